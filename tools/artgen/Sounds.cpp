#include "tools/artgen/ArtGen.h"

namespace ArtGen {

void MakeSounds(const Sources&, Output&) {}

} // namespace ArtGen
