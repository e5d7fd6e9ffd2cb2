/*
 * Storage for the global palette list; its fields start null and zero.
 */
#include "core/PaletteList.h"

PaletteListData PaletteList;
