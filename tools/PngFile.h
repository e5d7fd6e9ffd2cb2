#pragma once
// PNG files as the content compilers see them: indexed images keep their indexes, palette
// and per-entry alpha; every other kind is expanded to 8-bit RGBA.

#include <cstdint>
#include <string>
#include <vector>

namespace Png {

struct Image {
    int width = 0;
    int height = 0;
    bool indexed = false;
    std::vector<uint8_t> pixels;  // indexed: one index a pixel; else 4 bytes RGBA a pixel
    std::vector<uint8_t> palette; // indexed: 3 bytes a colour (as many as the file holds)
    std::vector<uint8_t> alpha;   // indexed: alpha of the first entries (tRNS); the rest 255

    uint8_t EntryAlpha(int index) const { return index < int(alpha.size()) ? alpha[size_t(index)] : 255; }
};

// Decodes a PNG held in memory. `name` only goes into the error message.
bool Decode(const std::string& bytes, const std::string& name, Image& out, std::string& error);

// Encodes an image: indexed with its palette (and alpha when not empty), or RGBA.
bool Encode(const Image& image, std::string& out, std::string& error);

} // namespace Png
