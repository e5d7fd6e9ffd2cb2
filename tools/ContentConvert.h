#pragma once
// Turns the files people edit into resource records before a pack is built. Each source
// is consumed and replaced by the resource it makes (paths relative to the pack folder):
//
//   NAME.png            -> NAME.img  an image; settings in NAME.img.def (optional)
//   NAME.ani/           -> NAME.ani  frames 0.png, 1.png, ... (numbered, in number order);
//                                    settings in NAME.ani/anim.def (optional)
//   NAME.pal.png        -> NAME.pal  the palette of an indexed PNG (up to 256 colours)
//   NAME.pal.txt        -> NAME.pal  256 lines "red green blue" (0..255)
//   NAME.plt.txt        -> NAME.plt  the palette list: one palette name a line
//   NAME.fnt.def        -> NAME.fnt  a font rendered by FreeType from a TrueType/OpenType file,
//                                    or taken from a BDF bitmap font
//
// Settings files are lines "key = value"; '#' starts a comment.
//   images and animations:
//     palette = NAME | NUMBER | keep   the palette list entry the picture selects (default
//                                      entry 0); keep: leave the display's palette. RGB(A)
//                                      pictures are mapped onto that palette's colours
//                                      (nearest colour), so it must be built from these sources.
//     hotspot = X Y                    the point that lands on the draw position (default 0 0)
//     key = R G B                      pixels of this colour are transparent, as are pixels
//                                      of alpha 0 (RGBA) and palette entries of alpha 0
//   animations only:
//     rate = N                         tenths of a hertz (default 10)
//     loop = FRAME | stop              frame to go on with after the last (default stop)
//     transparent = later              frame 0 opaque, later frames transparent
//   fonts:
//     source = FILE                    the font file; relative to the settings file's folder
//     size = N                         pixel size (default 12); for a BDF the nearest strike
//     first = N, last = N              character codes (default 32 and 255)
// The palette list that names refer to is Palettes/pallist.plt.txt, or the only .plt.txt.

#include <string>
#include <vector>

#include "tools/PackBuilder.h"

namespace PackBuilder {

// Converts the sources among `items` in place. `sourceDir` is the folder the items were
// read from (font files named relative to a settings file are found there); empty for the
// current folder. False with `error` naming the file on the first refusal.
bool ConvertSources(std::vector<Item>& items, const std::string& sourceDir, std::string& error);

} // namespace PackBuilder
