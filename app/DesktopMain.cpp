// tarnvale: the program in a desktop window.
//
//   tarnvale [--data DIR] [--screen WxH] [--orientation 0|1|2|4] [--debug-keys] [--help]

#include <cstdio>
#include <string>

#include "core/Core.h"
#include "platform/Platform.h"
#include "platform/common/ProgramOptions.h"
#include "platform/sdl/Sdl.h"

namespace {

const char kUsage[] = "usage: tarnvale [--data DIR] [--screen WxH] [--orientation 0|1|2|4] [--debug-keys] [--help]\n";

int Usage(const std::string& message)
{
    std::fprintf(stderr, "tarnvale: %s\n%s", message.c_str(), kUsage);
    return 2;
}

int Help()
{
    std::printf("%s"
                "The game in a desktop window; the mouse is the stylus, PageUp, PageDown, the arrows and\n"
                "Enter are the hardware buttons.\n"
                "  --data DIR             the game's data folder (default: Data beside the program)\n"
                "  --screen WxH           the device screen's size (default: 240x320)\n"
                "  --orientation 0|1|2|4  the system's display rotation\n"
                "  --debug-keys           the keys meant for testing act: on the map screen F wins\n"
                "                         and f loses the game at once\n"
                "  --help                 this text\n",
                kUsage);
    return 0;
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
    if (options.help)
        return Help();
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
