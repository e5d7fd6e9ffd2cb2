#pragma once
// A loaded "img": a 22-byte header, a row table (8- or 16-bit byte lengths, one per stored
// row) and the encoded rows, all read in place inside the pack.

#include <cstdint>

#include "core/DataBlock.h"

struct ImageHeader {
    static constexpr int kSize = 22;
    static constexpr uint8_t kTransparent = 1;
    static constexpr uint8_t kWideRowTable = 2;

    uint8_t bytes[kSize];

    uint8_t PaletteIndex() const { return bytes[0]; }
    uint8_t Flags() const { return bytes[1]; }
    bool IsTransparent() const { return (bytes[1] & kTransparent) != 0; }
    bool HasWideRowTable() const { return (bytes[1] & kWideRowTable) != 0; }
    int16_t Width() const { return ReadLE16s(bytes + 2); }
    int16_t Height() const { return ReadLE16s(bytes + 4); }
    int16_t HotspotX() const { return ReadLE16s(bytes + 6); }
    int16_t HotspotY() const { return ReadLE16s(bytes + 8); }
    int16_t StoredX() const { return ReadLE16s(bytes + 10); }
    int16_t StoredY() const { return ReadLE16s(bytes + 12); }
    int16_t StoredWidth() const { return ReadLE16s(bytes + 14); }
    int16_t StoredHeight() const { return ReadLE16s(bytes + 16); }
};

// The block is positioned at the row table. Without a header the record stands for no
// image, and drawing it draws nothing.
struct ImageData {
    CDataBlock block;
    const ImageHeader* header = nullptr;

    bool IsEmpty() const { return header == nullptr; }
    void Clear()
    {
        block.Free();
        header = nullptr;
    }
};

// Builds the record from a block positioned at the start of an "img". False, with out
// untouched, when the header, the row table or the rows it announces run past the bytes.
bool MakeImageData(const CDataBlock& block, ImageData& out);

// Whether a row table of `rows` entries (16-bit when wide) and the rows it measures fit in
// the `available` bytes that start at the table. Negative row counts hold no rows.
bool RowDataFits(const uint8_t* rowTable, uint64_t available, int32_t rows, bool wide);
