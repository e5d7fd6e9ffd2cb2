// tarnvale-ui TEXT_FILE OUT
// Writes OUT.uit (the string pool) and OUT.uib (the node table) from a UI description's
// text form; OUT is a path without extension.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/PackBuilder.h"
#include "tools/UICompiler.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tarnvale-ui TEXT_FILE OUT   (writes OUT.uit and OUT.uib)\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "tarnvale-ui: %s: cannot be read\n", argv[1]);
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    UICompiler::Output out;
    std::string error;
    if (!UICompiler::Compile(text, argv[1], out, error)) {
        std::fprintf(stderr, "tarnvale-ui: %s\n", error.c_str());
        return 1;
    }
    const std::string base = argv[2];
    for (const auto& [ext, bytes] : {std::make_pair(".uit", &out.pool), std::make_pair(".uib", &out.table)}) {
        if (!PackBuilder::WriteFile(base + ext, std::vector<uint8_t>(bytes->begin(), bytes->end()), error)) {
            std::fprintf(stderr, "tarnvale-ui: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
