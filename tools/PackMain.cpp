// tarnvale-pack [--key N] [--scrambled] SOURCE_DIR OUT.pak

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/PackBuilder.h"

// Prints the usage line and returns status 2, the same status as every other argument error in
// main; a failed build returns 1 instead.
static int Usage()
{
    std::fprintf(stderr, "usage: tarnvale-pack [--key N] [--scrambled] SOURCE_DIR OUT.pak\n");
    return 2;
}

int main(int argc, char** argv)
{
    PackBuilder::Options options;
    std::string source, out;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--scrambled") {
            options.scrambled = true;
        } else if (arg == "--key") {
            // "--key" takes the next argument as its value, so a trailing "--key" with nothing
            // after it is a usage error.
            if (++i >= argc)
                return Usage();
            char* end = nullptr;
            errno = 0;
            // Base 0 accepts decimal, "0x" hexadecimal and leading-zero octal; for example "0x10"
            // gives 16.
            unsigned long long key = std::strtoull(argv[i], &end, 0);
            // A leading '-' is refused outright, because strtoull would otherwise negate the value
            // as unsigned. Trailing characters and values above 32 bits are refused too.
            if (errno || end == argv[i] || *end || argv[i][0] == '-' || key > 0xFFFFFFFFull) {
                std::fprintf(stderr, "tarnvale-pack: ordering key \"%s\" is not a number from 0 to 4294967295\n", argv[i]);
                return 2;
            }
            options.key = uint32_t(key);
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else if (source.empty()) {
            // The first two plain arguments are the source folder and then the output path; a
            // third plain argument is refused.
            source = arg;
        } else if (out.empty()) {
            out = arg;
        } else {
            return Usage();
        }
    }
    if (source.empty() || out.empty())
        return Usage();
    std::string error;
    if (!PackBuilder::BuildFromDir(source, out, options, error)) {
        std::fprintf(stderr, "tarnvale-pack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
