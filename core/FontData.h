#pragma once
// A loaded "fnt": a 5-byte header, then one glyph record per character code from the first
// one: an advance width byte, then one little-endian row value of 1, 2 or 4 bytes per pixel
// line (bit 0 is the leftmost pixel, a set bit inks it).

#include <cstdint>

struct FontHeader {
    static constexpr int kSize = 5;

    uint8_t bytes[kSize];

    uint8_t Height() const { return bytes[0]; } // also the line height
    uint8_t FirstCode() const { return bytes[2]; }
    uint8_t BytesPerRow() const { return bytes[4]; }
};

// One glyph of a font: its advance and pixel rows (bit 0 the leftmost pixel). A character
// the font has no glyph for gives the empty glyph: no rows, advance 0.
struct Glyph {
    const uint8_t* start = nullptr; // the advance byte; the rows follow
    uint8_t bytesPerRow = 0;        // 1, 2 or 4
    uint8_t height = 0;

    bool IsEmpty() const { return start == nullptr; }
    uint8_t Advance() const { return start ? start[0] : 0; }
    // Row j as an unsigned value; 0 past the glyph's rows.
    uint32_t Row(int32_t j) const;
};

struct FontData {
    const uint8_t* glyphs = nullptr; // first glyph record
    uint16_t size = 0;               // of the whole resource
    const FontHeader* header = nullptr;
    uint16_t glyphSize = 0; // bytes per row × height + 1

    bool IsEmpty() const { return header == nullptr; }
    // Whole glyph records inside the resource.
    int GlyphCount() const;
    // The glyph record of a character, or null when the font has no glyph for it.
    const uint8_t* GlyphAt(uint8_t character) const;
    // The decoded glyph of a character (drawing, core/Drawing.h).
    Glyph GetGlyph(uint8_t character) const;
};

// Builds the record over a resource's bytes. False, with out untouched, when the header
// does not fit or its bytes per row is not 1, 2 or 4.
bool MakeFontData(const uint8_t* data, uint16_t size, FontData& out);
