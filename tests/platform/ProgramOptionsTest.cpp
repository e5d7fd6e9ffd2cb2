// The programs' options: --debug-keys stands alone wherever it is given; the others take a value.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/common/ProgramOptions.h"

TEST(ProgramOptions, DebugKeysIsAFlagAmongTheValuedOptions)
{
    struct Case {
        std::vector<std::string> args;
        bool ok, debugKeys;
        int width;
    };
    const Case cases[] = {
        {{}, true, false, 240},
        {{"--debug-keys"}, true, true, 240},
        {{"--debug-keys", "--screen", "320x240"}, true, true, 320},
        {{"--screen", "320x240", "--debug-keys"}, true, true, 320},
        {{"--screen", "--debug-keys"}, false, false, 240}, // the flag is no size
    };
    for (const Case& c : cases) {
        std::vector<char*> argv{const_cast<char*>("tarnvale")};
        for (const std::string& a : c.args)
            argv.push_back(const_cast<char*>(a.c_str()));
        Plat::ProgramOptions options;
        std::string error;
        EXPECT_EQ(Plat::ParseProgramOptions(int(argv.size()), argv.data(), false, &options, &error), c.ok) << error;
        EXPECT_EQ(options.debugKeys, c.debugKeys);
        EXPECT_EQ(options.width, c.width);
    }
}

TEST(ProgramOptions, CheckRepaintOnlyWhereAScriptIsTaken)
{
    // The per-frame check holds the shots too.
    for (const char* option : {"--check-repaint", "--check-repaint-frames"})
        for (bool withScript : {true, false}) {
            SCOPED_TRACE(option);
            std::vector<char*> argv{const_cast<char*>("tarnvale"), const_cast<char*>(option),
                                    const_cast<char*>("--screen"), const_cast<char*>("320x240")};
            Plat::ProgramOptions options;
            std::string error;
            EXPECT_EQ(Plat::ParseProgramOptions(int(argv.size()), argv.data(), withScript, &options, &error),
                      withScript);
            EXPECT_EQ(options.checkRepaint, withScript);
            EXPECT_EQ(options.checkRepaintFrames, withScript && std::string(option) == "--check-repaint-frames");
            EXPECT_EQ(error.empty(), withScript) << error;
        }
}
