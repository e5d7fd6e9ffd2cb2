#pragma once
// The screens that bring their own palette push the one the display held, install theirs
// while they are up, and pop it back when they go. Pushes lock SelectPalette, so that every
// image is drawn with the screen's palette; callers clear PaletteLock before popping.

#include <cstdint>

#include "core/PaletteData.h"

struct PaletteStackData {
    static constexpr int kDepth = 8;

    uint8_t entries[kDepth] = {};
    uint16_t count = 0;
};

extern PaletteStackData PaletteStack;

// Sets PaletteLock and saves CurrentPalette on top. A full stack refuses: false, nothing
// changes, and the caller must not pop for it.
bool PushPalette();
// Hands the record's 256 colours to the display; CurrentPalette stays. A record without all
// 768 bytes (or no display) changes nothing.
void UsePalette(const PaletteData& palette);
// CurrentPalette becomes 255 and the saved index is selected again. False, with nothing
// changed, when the stack is empty.
bool PopPalette();
