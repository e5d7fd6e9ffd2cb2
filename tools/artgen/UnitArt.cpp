#include "tools/artgen/ArtGen.h"

namespace ArtGen {

void MakeUnits(const Sources&, Output&, Sheets*) {}
std::vector<Pic> UnitIdleFrames(const std::string&, bool) { return {}; }

} // namespace ArtGen
