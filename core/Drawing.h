#pragma once
// Run-length sprites, text and palettes: the decoder every picture goes through, its
// replaceable per-run hooks, the pixel-exact hit tests, text measuring and the palette the
// display holds. The canvas's drawing members (CCanvas::DrawImage and the rest) build on
// these.
//
// Encoded sprite pixels: a row table (one 8-bit or 16-bit little-endian byte length per
// stored row), then the rows back to back. A row is a sequence of runs from column 0, each
// starting with a signed count c: 1..127 literal pixels follow; -128..0 one value byte
// follows, repeated -c times. A row may stop short of the width. Drawn transparent, fill
// runs of value 0 leave the destination alone; literal zeros are always written.

#include <cstdint>

#include "core/AnimData.h"
#include "core/Canvas.h"
#include "core/CString.h"
#include "core/DataBlock.h"
#include "core/FontData.h"
#include "core/ImageData.h"
#include "core/PaletteData.h"
#include "core/Rect.h"

// Writes count bytes of one run. The source column and row say where in the sprite's
// frame the run's first pixel lies.
using RowFillFn = void (*)(uint8_t* dest, uint8_t value, int32_t count, int32_t column, int32_t row);
using RowCopyFn = void (*)(uint8_t* dest, const uint8_t* source, int32_t count, int32_t column, int32_t row);
// A whole replacement decoder: the arguments of BlitSprite and the current row hooks.
using CustomBlitFn = void (*)(int32_t x, int32_t y, const Rect& clip, const CDataBlock& data,
                              uint32_t rowsOffset, bool wide, bool transparent, int32_t bytesPerRow,
                              uint8_t* pixels, RowFillFn fill, RowCopyFn copy);

void DefaultRowFill(uint8_t* dest, uint8_t value, int32_t count, int32_t column, int32_t row);
void DefaultRowCopy(uint8_t* dest, const uint8_t* source, int32_t count, int32_t column, int32_t row);
// The hit test's hooks: they only note the run's value (or first pixel) in HitValue.
void HitRowFill(uint8_t* dest, uint8_t value, int32_t count, int32_t column, int32_t row);
void HitRowCopy(uint8_t* dest, const uint8_t* source, int32_t count, int32_t column, int32_t row);

// Global drawing state; drawing is not re-entrant: a hook must not draw sprites itself.
extern RowFillFn RowFillHook;
extern RowCopyFn RowCopyHook;
extern CustomBlitFn CustomBlitHook; // null: the built-in decoders
extern uint8_t HitValue;
extern uint8_t CurrentPalette; // index into PaletteList of what the display holds; 255 none
extern uint8_t PaletteLock;    // while not 0 SelectPalette does nothing
extern PaletteData CurrentPaletteData;
extern PixelFormat DefaultPixelFormat; // for off-screen canvases: 8, 1, 0

// Puts the hooks, HitValue, CurrentPalette and PaletteLock back to their start values.
void ResetDrawHooks();

// Decodes the part `clip` (inclusive, in frame pixel coordinates) of a sprite so that the
// clip's top-left lands at (x, y) of the destination. `data` is positioned at the row
// table and `rowsOffset` is the table's size (rows × 1, or × 2 when wide). `pixels` is
// the destination's pixel (0, 0). Reads stay inside the data block's current piece and
// inside each row's own length; at most the clip's width and height are written.
void BlitSprite(int32_t x, int32_t y, const Rect& clip, const CDataBlock& data, uint32_t rowsOffset,
                bool wide, bool transparent, int32_t bytesPerRow, uint8_t* pixels);
// The two decoders BlitSprite chooses from: direct fills and copies, or through the hooks.
void BlitSpriteRle(int32_t x, int32_t y, const Rect& clip, const CDataBlock& data, uint32_t rowsOffset,
                   bool wide, bool transparent, int32_t bytesPerRow, uint8_t* pixels);
void BlitSpriteHooked(int32_t x, int32_t y, const Rect& clip, const CDataBlock& data, uint32_t rowsOffset,
                      bool wide, bool transparent, int32_t bytesPerRow, uint8_t* pixels);

// The palette index of the pixel at (x, y) in image coordinates (those of the stored
// pixels' rectangle); 0 outside the stored pixels, where no run covers the point, and on
// pixel value 0. A point p of a canvas the image was drawn on at d lies at p - d + hotspot.
uint8_t HitTestImage(int32_t x, int32_t y, const ImageData& image);
uint8_t HitTestAnimFrame(int32_t x, int32_t y, const AnimData& anim, uint8_t frame);

// Sum of the advances of the text's characters.
int16_t TextWidth(const CString& text, const FontData& font);
// Lines × font height: 0 for an empty text, else one line plus one per CR followed by LF.
int16_t TextHeight(const CString& text, const FontData& font);

// Makes palette `index` of PaletteList current and hands it to the display. Nothing
// happens while PaletteLock is set, for 0xFE (keep the display's palette) or for the
// index already current.
void SelectPalette(uint8_t index);
// Loads the palette named by entry `index` of PaletteList from the path table's palette
// folder ("/Palettes/").
bool LoadPaletteByIndex(uint8_t index, PaletteData& out);
