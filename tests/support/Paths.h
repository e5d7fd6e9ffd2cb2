#pragma once
// Folders the tests read from: the source tree (content sources) and the folder of the
// built programs (with the packs the build made in Data/). The environment variables
// TARNVALE_SOURCE_DIR and TARNVALE_BIN_DIR override the build's own.

#include <string>

namespace TestSupport {

std::string SourceDir(); // no trailing '/'
std::string BinDir();    // no trailing '/'

} // namespace TestSupport
