#include "tools/artgen/ArtGen.h"

namespace ArtGen {

void MakeMaps(const Sources&, Output&, Sheets*) {}
void MakeMapSprites(Output&, Sheets*) {}

} // namespace ArtGen
