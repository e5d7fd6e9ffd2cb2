#include "tools/artgen/ArtGen.h"

namespace ArtGen {

void MakeBattleField(Output&, Sheets*) {}

} // namespace ArtGen
