#pragma once
// The command line both programs share: --data DIR, --screen WxH, --orientation 0|1|2|4,
// --debug-keys, --help and, where the program takes a script, --script FILE, --check-repaint
// and --check-repaint-frames.

#include <string>

namespace Plat {

struct ProgramOptions {
    int width = 240;
    int height = 320;
    int orientation = 0;
    const char* data = nullptr;   // null: Data beside the program
    const char* script = nullptr; // null: none given
    bool debugKeys = false;       // --debug-keys: the keys meant for testing act
    bool checkRepaint = false;    // --check-repaint: each shot held against a full repaint
    bool checkRepaintFrames = false; // --check-repaint-frames: every frame too (sets checkRepaint)
    bool help = false;            // --help: the program prints its usage and stops
};

// False with the reason in *error ("unknown option --x", ...) at the first bad option;
// --script and the --check-repaint options count as unknown unless `withScript`. --help stops
// the reading: what follows it is not looked at.
bool ParseProgramOptions(int argc, char** argv, bool withScript, ProgramOptions* options, std::string* error);

} // namespace Plat
