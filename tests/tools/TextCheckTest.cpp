// The pack builder refuses a text the program would read as fewer lines than its author
// wrote: the program splits lines only at CR LF.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/TempDir.h"
#include "tools/PackBuilder.h"

namespace {

TEST(TextCheck, PackBuildRefusesTextLinesNotEndingInCrLf)
{
    const std::string events = "// Random events.\r\n25       // event chance\r\n0\r\n40\r\n";
    auto lf = [](std::string text) {
        for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
            text.erase(at, 1);
        return text;
    };
    struct Case {
        const char* path;
        std::string bytes;
        const char* error; // empty: packed
    } cases[] = {
        {"Rules/Map/events.trtd", events, ""},
        {"Rules/Map/events.trtd", lf(events), "Rules/Map/events.trtd:1: a LF without CR (lines end in CR LF)"},
        {"Rules/Map/events.trtd", events.substr(0, 40) + "\n" + events.substr(40),
         "Rules/Map/events.trtd:2: a LF without CR (lines end in CR LF)"},
        // A one-line mission text with a stray line end.
        {"Scen/Mission003/author.txt", "Tarnvale team\n", "Scen/Mission003/author.txt:1: a LF without CR"},
        {"Scen/Mission003/author.txt", "Tarnvale team\r\n", ""},
        {"Scen/Mission003/author.txt", "Tarnvale team", ""},
        {"Locale/Keyboards/Latin.kbd", "[LowerCase]\r\nqwerty\r123\r\n",
         "Locale/Keyboards/Latin.kbd:2: a CR without LF (lines end in CR LF)"},
        {"Locale/Texts/credits.TXT", "{b}Credits{/b}\n", "Locale/Texts/credits.TXT:1: a LF without CR"},
        // Not read as lines: packed as they are.
        {"Data/map.dat", "\n\r\n\r", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TestSupport::TempDir src, out;
        const std::string path = c.path;
        std::filesystem::create_directories(src.File(path.substr(0, path.rfind('/'))));
        src.Write(path, c.bytes);
        std::string error;
        const bool built = PackBuilder::BuildFromDir(src.Path(), out.File("t.pak"), {}, error);
        if (*c.error) {
            EXPECT_FALSE(built);
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
            EXPECT_FALSE(std::filesystem::exists(out.File("t.pak")));
        } else {
            EXPECT_TRUE(built) << error;
        }
    }
}

} // namespace
