#pragma once
// A loaded "ani": a 13-byte header, one 32-bit offset per frame, then the frames. Frame 0
// starts at the frame data, frame k at table value k - 1; each frame is an 8-byte frame
// header, a row table and encoded rows, as in an image.

#include <cstdint>

#include "core/DataBlock.h"
#include "core/Rect.h"

struct AnimationHeader {
    static constexpr int kSize = 13;
    static constexpr uint8_t kTransparent = 1;
    static constexpr uint8_t kWideRowTables = 2;
    static constexpr uint8_t kLaterFramesTransparent = 4;
    static constexpr uint8_t kStopOnLast = 255; // loop frame value

    uint8_t bytes[kSize];

    uint8_t PaletteIndex() const { return bytes[0]; }
    uint8_t Flags() const { return bytes[1]; }
    bool IsTransparent() const { return (bytes[1] & kTransparent) != 0; }
    bool HasWideRowTables() const { return (bytes[1] & kWideRowTables) != 0; }
    bool LaterFramesTransparent() const { return (bytes[1] & kLaterFramesTransparent) != 0; }
    int16_t Width() const { return ReadLE16s(bytes + 2); }
    int16_t Height() const { return ReadLE16s(bytes + 4); }
    int16_t HotspotX() const { return ReadLE16s(bytes + 6); }
    int16_t HotspotY() const { return ReadLE16s(bytes + 8); }
    uint8_t FrameCount() const { return bytes[10]; }
    uint8_t Rate() const { return bytes[11]; } // tenths of a hertz
    uint8_t LoopFrame() const { return bytes[12]; }
};

// Stored pixels of a frame, relative to the animation's origin; height = rows.
struct AnimFrameHeader {
    static constexpr int kSize = 8;

    uint8_t bytes[kSize];

    int16_t X() const { return ReadLE16s(bytes); }
    int16_t Y() const { return ReadLE16s(bytes + 2); }
    int16_t Width() const { return ReadLE16s(bytes + 4); }
    int16_t Height() const { return ReadLE16s(bytes + 6); }
};

// One frame in the image layout: the block is positioned at the frame's row table.
struct AnimFrame {
    CDataBlock block;
    const AnimFrameHeader* header = nullptr;

    bool IsEmpty() const { return header == nullptr; }
};

struct AnimData {
    CDataBlock block; // positioned at the start of the resource
    const uint8_t* frameTable = nullptr;
    uint32_t frameDataOffset = 0; // from the start of the resource
    const AnimationHeader* header = nullptr;

    bool IsEmpty() const { return header == nullptr; }
    int FrameCount() const { return header ? header->FrameCount() : 0; }
    // Indexes past the last frame give the last frame; an empty record gives an empty frame.
    AnimFrame GetFrame(uint8_t index) const;
    void Clear()
    {
        block.Free();
        frameTable = nullptr;
        frameDataOffset = 0;
        header = nullptr;
    }
};

// Builds the record from a block positioned at the start of an "ani". False, with out
// untouched, unless the animation has at least one frame and every frame's header, row
// table and rows lie inside the bytes.
bool MakeAnimData(const CDataBlock& block, AnimData& out);

// The frame's stored pixels {x, y, x + width - 1, y + height - 1} relative to the
// animation's origin; unset for an empty frame.
Rect AnimFrameRect(const AnimFrame& frame);
