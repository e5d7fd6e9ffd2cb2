#pragma once
// The start-up step that loads the palette list and the three fonts every screen draws
// with, and its counterpart at shutdown.

// Loads "pallist" of the palette folder ("/Palettes/") and the fonts "font", "smallnum" and
// "smallestnum" of the font folder ("/Locale/Fonts/"). Only when all four loaded are
// PaletteList and FontList (indexes 0, 1, 2) filled; otherwise both are left as they were
// and the result is false. Nothing is logged.
bool LoadPaletteListAndFonts();

// Forgets the palette list, the fonts and the palette last handed to the display, and
// stops the sounds still playing (a click's temporary sound may outlive the quit): they
// all point into the packs, so this runs before the resource manager closes them.
void ReleasePaletteListAndFonts();
