/*
 * Reads glyph records out of a font resource: MakeFontData checks the header and fixes glyphSize,
 * and GlyphCount and GlyphAt index records by that size alone.
 */
#include "core/FontData.h"

int FontData::GlyphCount() const
{
    if (!header || glyphSize == 0 || size < FontHeader::kSize)
        return 0;
    // A trailing partial record is dropped: height 8 at 1 byte per row gives glyphSize 9, so a
    // 100-byte resource holds (100 - 5) / 9 = 10 glyphs.
    return (size - FontHeader::kSize) / glyphSize;
}

const uint8_t* FontData::GlyphAt(uint8_t character) const
{
    // A code below the header's first code gives a negative index and null.
    int index = int(character) - (header ? header->FirstCode() : 0);
    if (index < 0 || index >= GlyphCount())
        return nullptr;
    return glyphs + index * glyphSize;
}

bool MakeFontData(const uint8_t* data, uint16_t size, FontData& out)
{
    if (!data || size < FontHeader::kSize)
        return false;
    auto header = reinterpret_cast<const FontHeader*>(data);
    uint8_t bytesPerRow = header->BytesPerRow();
    if (bytesPerRow != 1 && bytesPerRow != 2 && bytesPerRow != 4)
        return false;
    out.glyphs = data + FontHeader::kSize;
    out.size = size;
    out.header = header;
    out.glyphSize = uint16_t(bytesPerRow * header->Height() + 1);
    return true;
}
