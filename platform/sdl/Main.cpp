// tarnvale: the program in a desktop window.
//
//   tarnvale [--data DIR] [--screen WxH] [--orientation 0|1|2|4]

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Platform.h"
#include "platform/sdl/Sdl.h"

namespace {

int Usage(const std::string& message)
{
    std::fprintf(stderr, "tarnvale: %s\nusage: tarnvale [--data DIR] [--screen WxH] [--orientation 0|1|2|4]\n",
                 message.c_str());
    return 2;
}

bool ParseSize(const char* text, int* w, int* h)
{
    char* end = nullptr;
    long a = std::strtol(text, &end, 10);
    if (end == text || (*end != 'x' && *end != 'X'))
        return false;
    const char* second = end + 1;
    long b = std::strtol(second, &end, 10);
    if (end == second || *end != '\0' || a < 1 || b < 1 || a > 2047 || b > 2047)
        return false;
    *w = static_cast<int>(a);
    *h = static_cast<int>(b);
    return true;
}

} // namespace

// Sanitizer builds: the desktop's bus and graphics libraries keep allocations until exit,
// some made by driver modules already unloaded by then, which no suppression can name.
// Leaks of the program's own are caught by the headless program and the tests.
extern "C" const char* __lsan_default_options() { return "leak_check_at_exit=0"; }

int main(int argc, char** argv)
{
    int width = 240, height = 320, orientation = 0;
    for (int i = 1; i < argc; ++i) {
        const char* opt = argv[i];
        if (i + 1 >= argc)
            return Usage(std::string("missing value after ") + opt);
        const char* value = argv[++i];
        if (std::strcmp(opt, "--data") == 0) {
            Plat::SetDataDirOverride(value);
        } else if (std::strcmp(opt, "--screen") == 0) {
            if (!ParseSize(value, &width, &height))
                return Usage("--screen takes WxH, e.g. 240x320");
        } else if (std::strcmp(opt, "--orientation") == 0) {
            if (std::strcmp(value, "0") && std::strcmp(value, "1") && std::strcmp(value, "2") && std::strcmp(value, "4"))
                return Usage("--orientation takes 0, 1, 2 or 4");
            orientation = value[0] - '0';
        } else {
            return Usage(std::string("unknown option ") + opt);
        }
    }
    Plat::SdlSetScreen(width, height);
    Plat::SdlSetOrientation(orientation);
    int code = WinMain(nullptr);
    Plat::SdlShutdown();
    return code;
}
