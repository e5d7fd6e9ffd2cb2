// tarnvale-mission DESCRIPTION OUT_DAT [OUT_TXT]
// Writes a mission's "mission" world stream (and its "mission" text) from a description.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/MissionCompiler.h"
#include "tools/PackBuilder.h"

namespace {

// Exit status 2 marks wrong arguments; every read, compile or write failure below returns 1
// instead.
int Usage()
{
    std::fprintf(stderr, "usage: tarnvale-mission DESCRIPTION OUT_DAT [OUT_TXT]\n");
    return 2;
}

// Into a folder made on demand, through the pack builder's all-or-nothing write.
bool WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // A failure to create the folder is swallowed here; the write below then fails and reports the
    // path.
    std::error_code ec;
    const std::filesystem::path target(path);
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), ec);
    std::string error;
    // The pack builder's own message is dropped, since main prints its own with the path.
    return PackBuilder::WriteFile(path, bytes, error);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4)
        return Usage();
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "tarnvale-mission: %s: cannot be read\n", argv[1]);
        return 1;
    }
    // Read in binary so the description's bytes, line endings included, reach the compiler
    // unchanged.
    const std::string description((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> stream;
    std::string text;
    std::string error;
    if (!MissionCompiler::Compile(description, stream, text, error)) {
        std::fprintf(stderr, "tarnvale-mission: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (!WriteWhole(argv[2], stream)) {
        std::fprintf(stderr, "tarnvale-mission: %s: cannot be written\n", argv[2]);
        return 1;
    }
    // The text is written only when a third argument is given and only after the stream, so a
    // failure here leaves the stream file already written.
    if (argc == 4 && !WriteWhole(argv[3], std::vector<uint8_t>(text.begin(), text.end()))) {
        std::fprintf(stderr, "tarnvale-mission: %s: cannot be written\n", argv[3]);
        return 1;
    }
    return 0;
}
