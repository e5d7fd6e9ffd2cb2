#pragma once
// The window layer's globals put back as a fixture found them (see
// tests/support/KeptGlobal.h), with the core's: the hint and help hooks, the palette stack
// and the palette the display holds, the last hit value.

#include <cstdint>

#include "core/Drawing.h"
#include "tests/support/KeptGlobal.h"
#include "ui/LoadablePartHooks.h"
#include "ui/PaletteStack.h"

namespace TestSupport {

struct KeptUiGlobals {
    KeptCoreGlobals core;
    KeptGlobal<LoadablePartHooks> partHooks{PartHooks};
    KeptGlobal<PaletteStackData> paletteStack{PaletteStack};
    KeptGlobal<uint8_t> palette{CurrentPalette};
    KeptGlobal<uint8_t> paletteLock{PaletteLock};
    KeptGlobal<uint8_t> hitValue{HitValue};
};

} // namespace TestSupport
