#pragma once
// Resource types: up to four lower-case letters packed little-endian into 32 bits, the
// first letter in the lowest byte ("img" is 0x00676D69).

#include <cstdint>

#include "core/CString.h"

using ResourceTag = uint32_t;

// Tag of the first four characters of text (fewer when it ends sooner); null gives 0.
constexpr ResourceTag MakeTag(const char* text)
{
    ResourceTag tag = 0;
    for (int i = 0; text && i < 4 && text[i]; ++i)
        tag |= static_cast<ResourceTag>(static_cast<uint8_t>(text[i])) << (8 * i);
    return tag;
}

ResourceTag TagFromString(const CString& text);

// The tag's characters up to its first zero byte (at most four).
CString TagToString(ResourceTag tag);

constexpr ResourceTag kTagImage = MakeTag("img");
constexpr ResourceTag kTagAnimation = MakeTag("ani");
constexpr ResourceTag kTagFont = MakeTag("fnt");
constexpr ResourceTag kTagPalette = MakeTag("pal");
constexpr ResourceTag kTagPaletteList = MakeTag("plt");
constexpr ResourceTag kTagSound = MakeTag("wav");
constexpr ResourceTag kTagText = MakeTag("txt");
constexpr ResourceTag kTagKeyboard = MakeTag("kbd");
constexpr ResourceTag kTagUIStrings = MakeTag("uit");
constexpr ResourceTag kTagUINodes = MakeTag("uib");
constexpr ResourceTag kTagData = MakeTag("dat");
constexpr ResourceTag kTagSave = MakeTag("sav");
constexpr ResourceTag kTagGameData = MakeTag("trtd");
constexpr ResourceTag kTagDirectory = MakeTag("...");
