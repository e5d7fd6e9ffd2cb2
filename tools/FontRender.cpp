/*
 * Renders one monochrome bitmap glyph per character code from firstCode to lastCode through
 * FreeType and packs them into the "fnt" byte record in `out`. RenderFont checks the options,
 * opens the face and picks a size, then draws each glyph into 32-bit row masks. It then chooses
 * one row width from the widest ink and writes the header and the glyphs. The Library guard
 * releases FreeType on every return path.
 */
#include "tools/FontRender.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/Platform.h"

namespace Fonts {

namespace {

// One glyph drawn into `height` rows, with row 0 at the top of the line box and bit n of a row
// holding column n from the glyph origin.
struct GlyphBits {
    int advance = 0;
    std::vector<uint32_t> rows; // bit 0 leftmost
    int inkRight = 0;           // columns holding ink: 0..inkRight-1
};

// Owns the FreeType handles for one call; the destructor frees the face before the library that
// created it.
struct Library {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    ~Library()
    {
        if (face)
            FT_Done_Face(face);
        if (lib)
            FT_Done_FreeType(lib);
    }
};

} // namespace

bool RenderFont(const std::string& fontFile, const RenderOptions& options, std::string& out, std::string& error)
{
    if (options.pixelSize < 1 || options.pixelSize > 200) {
        error = "pixel size " + std::to_string(options.pixelSize) + " is not between 1 and 200";
        return false;
    }
    if (options.firstCode < 0 || options.lastCode > 255 || options.firstCode > options.lastCode) {
        error = "character codes must run from a first to a last code within 0..255";
        return false;
    }
    Library ft;
    if (FT_Init_FreeType(&ft.lib) != 0) {
        error = "FreeType cannot start";
        return false;
    }
    if (FT_New_Face(ft.lib, fontFile.c_str(), 0, &ft.face) != 0) {
        error = fontFile + ": not a font FreeType can read";
        return false;
    }
    // Fixed strikes cannot be scaled, so the strike of the closest height wins, and a tie keeps
    // the earlier one: strikes 10, 13 and 16 asked for 12 give 13. Faces with outlines take the
    // exact pixel size.
    if (!FT_IS_SCALABLE(ft.face) && ft.face->num_fixed_sizes > 0) {
        // A bitmap font (BDF, PCF): the strike nearest the size asked for.
        int best = 0;
        for (int i = 1; i < ft.face->num_fixed_sizes; ++i)
            if (std::abs(ft.face->available_sizes[i].height - options.pixelSize) <
                std::abs(ft.face->available_sizes[best].height - options.pixelSize))
                best = i;
        if (FT_Select_Size(ft.face, best) != 0) {
            error = fontFile + ": its bitmap size cannot be selected";
            return false;
        }
    } else if (FT_Set_Pixel_Sizes(ft.face, 0, FT_UInt(options.pixelSize)) != 0) {
        error = fontFile + ": cannot be set to " + std::to_string(options.pixelSize) + " pixels";
        return false;
    }
    // The size metrics are 26.6 fixed point; adding 63 before the shift rounds up, so an ascender
    // of 720 (11.25 pixels) gives 12. The descender lies below the baseline as a negative value,
    // hence the sign change.
    int ascender = int((ft.face->size->metrics.ascender + 63) >> 6);
    int descender = int((-ft.face->size->metrics.descender + 63) >> 6);
    int height = ascender + descender;
    if (height < 1 || height > 255) {
        error = fontFile + ": line height " + std::to_string(height) + " does not fit a font record";
        return false;
    }
    std::vector<GlyphBits> glyphs;
    int widest = 0;
    for (int code = options.firstCode; code <= options.lastCode; ++code) {
        GlyphBits g;
        g.rows.assign(size_t(height), 0);
        // The code page's unused bytes get no glyph, not the font's replacement mark.
        uint32_t ch = Plat::CodePageToUnicode(uint8_t(code));
        // FreeType's glyph index 0 means no glyph, so codes mapped to U+FFFD and codes the font
        // lacks both keep advance 0 and blank rows.
        FT_UInt index = ch != 0xFFFD ? FT_Get_Char_Index(ft.face, ch) : 0;
        if (index != 0 && FT_Load_Glyph(ft.face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
            FT_GlyphSlot slot = ft.face->glyph;
            g.advance = int((slot->advance.x + 32) >> 6);
            const FT_Bitmap& bm = slot->bitmap;
            for (unsigned y = 0; y < bm.rows; ++y) {
                // bitmap_top is the bitmap's top row above the baseline, and the baseline sits at
                // row `ascender`; rows that fall outside the line box are cut off.
                int row = ascender - slot->bitmap_top + int(y);
                if (row < 0 || row >= height)
                    continue;
                const unsigned char* src = bm.buffer + ptrdiff_t(y) * bm.pitch;
                for (unsigned x = 0; x < bm.width; ++x) {
                    // Mono bitmaps pack eight pixels a byte, leftmost in the top bit; other modes
                    // give one grey byte a pixel, counted as ink from 128.
                    bool ink = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (src[x >> 3] & (0x80 >> (x & 7))) != 0
                                                                   : src[x] >= 128;
                    int column = slot->bitmap_left + int(x);
                    if (!ink || column < 0 || column >= 32)
                        continue;
                    g.rows[size_t(row)] |= uint32_t(1) << column;
                    g.inkRight = std::max(g.inkRight, column + 1);
                }
            }
            if (g.advance > 255)
                g.advance = 255;
        }
        widest = std::max(widest, g.inkRight);
        glyphs.push_back(std::move(g));
    }
    // The width follows the widest ink of all glyphs, not their advances: widest ink of 11 columns
    // gives 2 bytes a row for every glyph.
    int bytesPerRow = widest <= 8 ? 1 : widest <= 16 ? 2 : 4;
    // Five header bytes, then per glyph one advance byte and `height` rows: 224 glyphs (32..255)
    // of height 14 at 2 bytes a row give 5 + 224 * 29 = 6501 bytes.
    size_t size = 5 + glyphs.size() * (1 + size_t(bytesPerRow) * height);
    if (size > 65535) {
        error = fontFile + ": " + std::to_string(size) + " bytes at this size; a font must be at most 65535";
        return false;
    }
    out.clear();
    out.push_back(char(height));
    out.push_back(0);
    out.push_back(char(options.firstCode));
    out.push_back(0);
    out.push_back(char(bytesPerRow));
    for (const GlyphBits& g : glyphs) {
        out.push_back(char(g.advance));
        // Rows go out low byte first, so column 0 is bit 0 of the row's first byte.
        for (uint32_t row : g.rows)
            for (int b = 0; b < bytesPerRow; ++b)
                out.push_back(char((row >> (8 * b)) & 0xFF));
    }
    return true;
}

} // namespace Fonts
