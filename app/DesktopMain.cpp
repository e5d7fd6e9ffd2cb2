// tarnvale: the program in a desktop window.
//
//   tarnvale [--data DIR] [--screen WxH] [--orientation 0|1|2|4] [--debug-keys]

#include <cstdio>
#include <string>

#include "core/Core.h"
#include "platform/Platform.h"
#include "platform/common/ProgramOptions.h"
#include "platform/sdl/Sdl.h"

namespace {

int Usage(const std::string& message)
{
    std::fprintf(stderr, "tarnvale: %s\nusage: tarnvale [--data DIR] [--screen WxH] [--orientation 0|1|2|4] [--debug-keys]\n",
                 message.c_str());
    return 2;
}

} // namespace

// Sanitizer builds: the desktop's bus and graphics libraries keep allocations until exit,
// some made by driver modules already unloaded by then, which no suppression can name.
// Leaks of the program's own are caught by the headless program and the tests.
extern "C" const char* __lsan_default_options() { return "leak_check_at_exit=0"; }

int main(int argc, char** argv)
{
    Plat::ProgramOptions options;
    std::string error;
    if (!Plat::ParseProgramOptions(argc, argv, false, &options, &error))
        return Usage(error);
    if (options.data)
        Plat::SetDataDirOverride(options.data);
    DebugKeys = options.debugKeys ? 1 : 0;
    Plat::SdlSetScreen(options.width, options.height);
    Plat::SdlSetOrientation(options.orientation);
    if (!Plat::SdlOpenDisplay()) {
        Plat::SdlShutdown();
        return 1;
    }
    int code = WinMain(nullptr);
    if (code == 0 && StartupFailed)
        code = 1;
    Plat::SdlShutdown();
    return code;
}
