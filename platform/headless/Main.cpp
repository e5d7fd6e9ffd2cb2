// tarnvale-headless: the program on a virtual device, driven by a script.
//
//   tarnvale-headless [--data DIR] [--screen WxH] [--orientation 0|1|2|4] [--script FILE]
//
// Standard output carries only the message boxes ("box: CAPTION: TEXT"). The exit code is
// the program's, 3 when it would not close, 2 for a bad option or script line.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/headless/Headless.h"

namespace {

const uint32_t kUpTimeAtStart = 600000; // ten minutes, in milliseconds

int Usage(const char* message)
{
    std::fprintf(stderr, "tarnvale-headless: %s\n"
                         "usage: tarnvale-headless [--data DIR] [--screen WxH] [--orientation 0|1|2|4] [--script FILE]\n",
                 message);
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

void GiveUp()
{
    std::fprintf(stderr, "tarnvale-headless: the program did not quit after repeated close requests\n");
    std::fflush(stdout);
    std::exit(3);
}

} // namespace

int main(int argc, char** argv)
{
    int width = 240, height = 320, orientation = 0;
    const char* data = nullptr;
    const char* scriptPath = nullptr;
    for (int i = 1; i < argc; ++i) {
        const char* opt = argv[i];
        if (i + 1 >= argc)
            return Usage((std::string("missing value after ") + opt).c_str());
        const char* value = argv[++i];
        if (std::strcmp(opt, "--data") == 0) {
            data = value;
        } else if (std::strcmp(opt, "--screen") == 0) {
            if (!ParseSize(value, &width, &height))
                return Usage("--screen takes WxH, e.g. 240x320");
        } else if (std::strcmp(opt, "--orientation") == 0) {
            if (std::strcmp(value, "0") && std::strcmp(value, "1") && std::strcmp(value, "2") && std::strcmp(value, "4"))
                return Usage("--orientation takes 0, 1, 2 or 4");
            orientation = value[0] - '0';
        } else if (std::strcmp(opt, "--script") == 0) {
            scriptPath = value;
        } else {
            return Usage((std::string("unknown option ") + opt).c_str());
        }
    }

    std::vector<Plat::ScriptCommand> commands;
    if (scriptPath) {
        std::ifstream in(scriptPath, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "tarnvale-headless: cannot read the script %s\n", scriptPath);
            return 2;
        }
        std::ostringstream text;
        text << in.rdbuf();
        std::string error;
        if (!Plat::ParseScript(text.str(), &commands, &error)) {
            std::fprintf(stderr, "tarnvale-headless: %s: %s\n", scriptPath, error.c_str());
            return 2;
        }
    }

    Plat::HeadlessReset();
    // The device has been on for a while when the program starts, as its tick count shows:
    // timers that start at once fire in their first frame, whatever their period.
    Plat::HeadlessSetTicks(kUpTimeAtStart);
    Plat::HeadlessSetScreen(width, height);
    Plat::HeadlessSetOrientation(orientation);
    if (data)
        Plat::SetDataDirOverride(data);
    Plat::HeadlessEchoBoxes(true);
    Plat::HeadlessRunScript(commands, GiveUp);
    int code = WinMain(nullptr);
    std::fflush(stdout);
    return code;
}
