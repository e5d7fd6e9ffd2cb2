/*
 * Gives the source and build folders, each from its environment variable or else the build's
 * default.
 */
#include "tests/support/Paths.h"

#include <cstdlib>

namespace TestSupport {

namespace {
std::string FromEnv(const char* name, const char* fallback)
{
    const char* v = std::getenv(name);
    // An empty variable counts as unset.
    return v && *v ? v : fallback;
}
} // namespace

std::string SourceDir() { return FromEnv("TARNVALE_SOURCE_DIR", TARNVALE_SOURCE_DIR_DEFAULT); }
std::string BinDir() { return FromEnv("TARNVALE_BIN_DIR", TARNVALE_BIN_DIR_DEFAULT); }

} // namespace TestSupport
