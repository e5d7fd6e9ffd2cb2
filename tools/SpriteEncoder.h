#pragma once
// Run-length encoding of 8-bit palettized pictures into the engine's sprite rows, and the
// "img" and "ani" records built from them. A transparent pixel becomes part of a fill run
// of value 0 (the only thing transparent drawing skips); an opaque pixel of value 0 in a
// transparent picture is always written as a literal.

#include <cstdint>
#include <string>
#include <vector>

namespace Sprites {

// A picture: one palette index and one opacity flag per pixel, row by row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> index;
    std::vector<uint8_t> opaque; // 1 opaque, 0 transparent

    bool HasTransparency() const;
};

// The stored part of a picture: its rectangle and one encoded row per stored row.
struct Encoded {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<std::string> rows;

    bool NeedsWideTable() const; // some row longer than 255 bytes
    // The row table (8- or 16-bit) followed by the rows.
    std::string Data(bool wide) const;
};

// One row of n pixels. `transparent`: the picture is drawn transparent, so transparent
// pixels become fill-0 runs and trailing transparent pixels are left out.
std::string EncodeRow(const uint8_t* index, const uint8_t* opaque, int n, bool transparent);

// Encodes the picture; a transparent picture is cut to the rectangle of its opaque pixels.
Encoded Encode(const Picture& picture, bool transparent);

struct ImageOptions {
    uint8_t palette = 0; // index into the palette list; 0xFE keeps the display's palette
    int hotspotX = 0, hotspotY = 0;
};

// The "img" record; false with `error` set when a row is longer than 65535 bytes.
bool BuildImage(const Picture& picture, const ImageOptions& options, std::string& out, std::string& error);

struct AnimOptions {
    uint8_t palette = 0;
    int hotspotX = 0, hotspotY = 0;
    uint8_t rate = 10;       // tenths of a hertz
    uint8_t loopFrame = 255; // 255: stop on the last frame
    bool laterTransparent = false; // frame 0 opaque, the others transparent
};

// The "ani" record of 1..255 frames; frames may differ in size (the header takes the
// largest). Transparent when any frame has a transparent pixel, unless laterTransparent.
bool BuildAnimation(const std::vector<Picture>& frames, const AnimOptions& options, std::string& out,
                    std::string& error);

} // namespace Sprites
