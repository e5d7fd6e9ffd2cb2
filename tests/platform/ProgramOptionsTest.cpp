// The programs' options: --debug-keys stands alone wherever it is given; the others take a value.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/common/ProgramOptions.h"

// --debug-keys may come before or after --screen and sets only its own flag; width stays at 240
// when no screen is given.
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
        // The program name comes first, as on a real command line, and the options follow it.
        std::vector<char*> argv{const_cast<char*>("tarnvale")};
        for (const std::string& a : c.args)
            argv.push_back(const_cast<char*>(a.c_str()));
        Plat::ProgramOptions options;
        std::string error;
        // The false third argument is the desktop program's case, which takes no script.
        EXPECT_EQ(Plat::ParseProgramOptions(int(argv.size()), argv.data(), false, &options, &error), c.ok) << error;
        // Even when the parse fails, the fields keep their defaults, as the last case checks:
        // debugKeys false, width 240.
        EXPECT_EQ(options.debugKeys, c.debugKeys);
        EXPECT_EQ(options.width, c.width);
    }
}

// Both repaint checks are accepted only by a program that takes a script. --check-repaint-frames
// turns on checkRepaint as well, while plain --check-repaint leaves the per-frame flag off.
// Without a script the parse fails with an error and neither flag is set.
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
            // The error text is empty exactly when the parse succeeds.
            EXPECT_EQ(error.empty(), withScript) << error;
        }
}

TEST(ProgramOptions, AnUnknownWordIsUnknownWhereverItStands)
{
    // Last on the line it has no value after it, yet it is no option that takes one.
    struct Case {
        std::vector<std::string> args;
        bool withScript;
        std::string error;
    };
    // A word that is not an option is unknown, even one without dashes such as help. --script is
    // unknown to a program without a script but asks for a value in one that has it. A known
    // valued option last on the line reports its missing value.
    const Case cases[] = {
        {{"--bogus"}, false, "unknown option --bogus"},
        {{"--bogus", "1"}, false, "unknown option --bogus"},
        {{"-h"}, false, "unknown option -h"},
        {{"--screen", "320x240", "help"}, true, "unknown option help"},
        {{"--script"}, false, "unknown option --script"}, // the desktop program takes no script
        {{"--script"}, true, "missing value after --script"},
        {{"--debug-keys", "--data"}, false, "missing value after --data"},
        {{"--orientation"}, true, "missing value after --orientation"},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv{const_cast<char*>("tarnvale")};
        std::string line;
        for (const std::string& a : c.args) {
            argv.push_back(const_cast<char*>(a.c_str()));
            line += " " + a;
        }
        // Prints the argument line with any failure, since every case shares the same
        // expectations.
        SCOPED_TRACE(line);
        Plat::ProgramOptions options;
        std::string error;
        EXPECT_FALSE(Plat::ParseProgramOptions(int(argv.size()), argv.data(), c.withScript, &options, &error));
        EXPECT_EQ(error, c.error);
    }
}
