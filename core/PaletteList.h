#pragma once
// The palette list ("/Palettes/pallist") that palette indexes of images select from; empty
// until the application start-up loads it.

#include "core/PaletteListData.h"

extern PaletteListData PaletteList;
