#pragma once
// Bitmap fonts ("fnt") rendered from a TrueType or OpenType file through FreeType, one
// monochrome glyph per 8-bit character code (Windows-1252, the program's code page). Bitmap
// fonts FreeType reads (BDF, PCF) are taken at their strike nearest the pixel size.

#include <cstdint>
#include <string>

namespace Fonts {

struct RenderOptions {
    int pixelSize = 12; // em size in pixels
    int firstCode = 32;
    int lastCode = 255;
};

// The "fnt" record: glyph height = ascender + descender at that size, 1, 2 or 4 bytes a
// glyph row by the widest glyph (ink past 32 columns is dropped). Codes without a glyph in
// the font get an empty glyph of advance 0.
bool RenderFont(const std::string& fontFile, const RenderOptions& options, std::string& out, std::string& error);

} // namespace Fonts
