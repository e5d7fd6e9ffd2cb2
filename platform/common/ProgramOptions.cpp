/*
 * Reads argv once, left to right. Flags set their fields, and valued options take the next
 * argument. The first bad option stops the reading with a message. Fields of options not given
 * keep whatever the caller's struct held, and a repeated option overwrites the earlier value.
 */
#include "platform/common/ProgramOptions.h"

#include <cstdlib>
#include <cstring>

namespace Plat {

namespace {

// Accepts "WxH" with both parts in 1..2047 and nothing after the height. Example: "240x320" gives
// 240 and 320, while "240x320p" or "0x320" fail. strtol also lets leading blanks and a sign
// through.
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

bool ParseProgramOptions(int argc, char** argv, bool withScript, ProgramOptions* options, std::string* error)
{
    for (int i = 1; i < argc; ++i) {
        const char* opt = argv[i];
        if (std::strcmp(opt, "--help") == 0) {
            options->help = true;
            // Returns at once, so later arguments are never checked.
            return true;
        }
        if (std::strcmp(opt, "--debug-keys") == 0) {
            options->debugKeys = true;
            continue;
        }
        if (withScript && std::strcmp(opt, "--check-repaint") == 0) {
            options->checkRepaint = true;
            continue;
        }
        if (withScript && std::strcmp(opt, "--check-repaint-frames") == 0) {
            options->checkRepaint = true;
            options->checkRepaintFrames = true;
            continue;
        }
        const bool valued = std::strcmp(opt, "--data") == 0 || std::strcmp(opt, "--screen") == 0 ||
                            std::strcmp(opt, "--orientation") == 0 || (withScript && std::strcmp(opt, "--script") == 0);
        if (!valued) {
            *error = std::string("unknown option ") + opt;
            return false;
        }
        // An option that needs a value but comes last is reported as missing its value.
        if (i + 1 >= argc) {
            *error = std::string("missing value after ") + opt;
            return false;
        }
        // ++i consumes the value, so the loop skips it. A value that looks like an option, as in
        // "--data --help", is still taken as the value.
        const char* value = argv[++i];
        if (std::strcmp(opt, "--data") == 0) {
            options->data = value;
        } else if (std::strcmp(opt, "--screen") == 0) {
            if (!ParseSize(value, &options->width, &options->height)) {
                *error = "--screen takes WxH, e.g. 240x320";
                return false;
            }
        } else if (std::strcmp(opt, "--orientation") == 0) {
            bool known = !std::strcmp(value, "0") || !std::strcmp(value, "1") || !std::strcmp(value, "2") ||
                         !std::strcmp(value, "4");
            if (!known) {
                *error = "--orientation takes 0, 1, 2 or 4";
                return false;
            }
            // The value is known to be a single digit, so its first character gives the number.
            options->orientation = value[0] - '0';
        } else { // --script
            // Pointers into argv are stored, so they live as long as argv.
            options->script = value;
        }
    }
    return true;
}

} // namespace Plat
