#include "tools/artgen/ArtGen.h"

namespace ArtGen {

void MakeSiege(const Sources&, Output&, Sheets*) {}

} // namespace ArtGen
