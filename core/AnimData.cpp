/*
 * Reads an animation from a packed block: a header, a table of little-endian frame offsets, then
 * each frame's header and row data. MakeAnimData checks once that every frame fits, so GetFrame
 * can later find frames without bounds checks.
 */
#include "core/AnimData.h"

#include "core/ImageData.h"

namespace {

uint32_t FrameOffset(const uint8_t* frameTable, int index)
{
    // Frame 0 starts the frame data, so table entry i holds frame i+1's offset: index 3 reads
    // bytes 8 to 11.
    return index == 0 ? 0 : ReadLE32(frameTable + 4 * (index - 1));
}

} // namespace

AnimFrame AnimData::GetFrame(uint8_t index) const
{
    AnimFrame frame;
    if (!header || header->FrameCount() == 0)
        return frame;
    // An index past the end gives the last frame rather than failing.
    if (index >= header->FrameCount())
        index = uint8_t(header->FrameCount() - 1);
    CDataBlock at = block.Advanced(int64_t(frameDataOffset) + FrameOffset(frameTable, index));
    frame.header = reinterpret_cast<const AnimFrameHeader*>(at.GetPtr());
    frame.block = at.Advanced(AnimFrameHeader::kSize);
    return frame;
}

bool MakeAnimData(const CDataBlock& block, AnimData& out)
{
    const uint8_t* start = block.GetPtr();
    uint64_t available = block.ContiguousBytes();
    if (!start || available < AnimationHeader::kSize)
        return false;
    auto header = reinterpret_cast<const AnimationHeader*>(start);
    int count = header->FrameCount();
    uint32_t dataOffset = AnimationHeader::kSize + 4 * uint32_t(count);
    if (count == 0 || dataOffset > available)
        return false;
    const uint8_t* table = start + AnimationHeader::kSize;
    for (int i = 0; i < count; ++i) {
        uint64_t frameStart = uint64_t(dataOffset) + FrameOffset(table, i);
        // Compared before subtracting so the unsigned difference cannot wrap; out is left
        // untouched on any failure.
        if (frameStart > available || available - frameStart < AnimFrameHeader::kSize)
            return false;
        auto frame = reinterpret_cast<const AnimFrameHeader*>(start + frameStart);
        uint64_t rowsStart = frameStart + AnimFrameHeader::kSize;
        if (!RowDataFits(start + rowsStart, available - rowsStart, frame->Height(), header->HasWideRowTables()))
            return false;
    }
    out.block = block;
    out.frameTable = table;
    out.frameDataOffset = dataOffset;
    out.header = header;
    return true;
}

Rect AnimFrameRect(const AnimFrame& frame)
{
    if (!frame.header)
        return Rect();
    const AnimFrameHeader& h = *frame.header;
    // Edges are inclusive: X 10 with width 4 gives right edge 13.
    return Rect(h.X(), h.Y(), h.X() + h.Width() - 1, h.Y() + h.Height() - 1);
}
