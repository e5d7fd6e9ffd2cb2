/*
 * Accepts an image resource only when its header, row table and row data all fit in the block's
 * contiguous bytes, then gives back the header and the block advanced past it.
 */
#include "core/ImageData.h"

bool RowDataFits(const uint8_t* rowTable, uint64_t available, int32_t rows, bool wide)
{
    if (rows <= 0)
        return true;
    // The table holds one length per row, one byte each or two little-endian bytes when wide. For
    // 3 wide rows of lengths 10, 0 and 4, the table takes 6 bytes and 20 are needed in all. The
    // table's size is checked before it is read, and the sum is kept in 64 bits.
    uint64_t needed = uint64_t(rows) * (wide ? 2 : 1);
    if (needed > available)
        return false;
    for (int32_t r = 0; r < rows; ++r)
        needed += wide ? ReadLE16(rowTable + 2 * r) : rowTable[r];
    return needed <= available;
}

bool MakeImageData(const CDataBlock& block, ImageData& out)
{
    const uint8_t* start = block.GetPtr();
    uint64_t available = block.ContiguousBytes();
    if (!start || available < ImageHeader::kSize)
        return false;
    auto header = reinterpret_cast<const ImageHeader*>(start);
    if (!RowDataFits(start + ImageHeader::kSize, available - ImageHeader::kSize, header->StoredHeight(),
                     header->HasWideRowTable()))
        return false;
    out.block = block.Advanced(ImageHeader::kSize);
    out.header = header;
    return true;
}
