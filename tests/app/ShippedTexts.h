#pragma once
// The shipped texts a player reads about the play, from their sources in content/ and the
// README: the locale, each unit's lines, the battle help's pages, the introduction's pages
// by their headings, the missions' texts and the README's aim.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/Paths.h"

namespace ShippedTexts {

inline std::vector<std::string> Lines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

inline std::string Base() { return TestSupport::SourceDir() + "/content/base"; }

inline std::string Joined(const std::string& path, const char* between = "\n")
{
    std::string all;
    for (const std::string& line : Lines(path))
        all += (all.empty() ? "" : between) + line;
    return all;
}

inline std::map<std::string, std::string> Locale()
{
    std::map<std::string, std::string> texts;
    for (const std::string& line : Lines(Base() + "/Locale/locale.txt")) {
        const size_t eq = line.find('=');
        if (line.rfind("//", 0) != 0 && eq != std::string::npos)
            texts[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return texts;
}

// The README's aim: from "The aim:" in its "How to play" to the sentence before the menus,
// the lines joined as a reader reads them.
inline std::string ReadmeAim()
{
    const std::string readme = Joined(TestSupport::SourceDir() + "/README.md", " ");
    const size_t section = readme.find("## How to play");
    const size_t from = readme.find("The aim:", section);
    const size_t to = readme.find(" From the main menu", from);
    if (section == std::string::npos || from == std::string::npos || to == std::string::npos)
        return "(no aim found in the README's How to play)";
    return readme.substr(from, to - from);
}

// The locale texts, each unit's lines ("Crossbowman/3": the crossbows' third line, their
// abilities), the battle help's pages ("battlehelp/4": the fourth, on sieges), the
// introduction's pages by their headings ("intro:The aim"), the missions' texts
// ("Mission001/victory") and the README's aim ("README:The aim").
inline std::map<std::string, std::string> TextsOfPlay()
{
    std::map<std::string, std::string> texts = Locale();
    for (const auto& folder : std::filesystem::directory_iterator(Base() + "/Objects/Units")) {
        const std::vector<std::string> lines = Lines(folder.path().string() + "/unit.txt");
        for (size_t i = 0; i < lines.size(); ++i)
            texts[folder.path().filename().string() + "/" + std::to_string(i + 1)] = lines[i];
    }
    std::string help;
    for (const std::string& line : Lines(Base() + "/Locale/battlehelp.txt"))
        help += line + "\n";
    for (size_t page = 1, at = 0; at <= help.size(); ++page) {
        const size_t end = std::min(help.find("{ff}", at), help.size());
        texts["battlehelp/" + std::to_string(page)] = help.substr(at, end - at);
        at = end + 4;
    }
    const std::string intro = Joined(Base() + "/Locale/Texts/introhelp.txt");
    for (size_t at = 0; at < intro.size();) {
        const size_t end = std::min(intro.find("{ff}", at), intro.size());
        const std::string page = intro.substr(at, end - at);
        const size_t heading = page.find('}') + 1, br = page.find("{br}");
        if (heading != 0 && br != std::string::npos && br > heading)
            texts["intro:" + page.substr(heading, br - heading)] = page;
        at = end + 4;
    }
    const std::string missions = TestSupport::SourceDir() + "/content/scenarios/Scenarios/scenario01";
    for (const auto& mission : std::filesystem::directory_iterator(missions))
        for (const auto& file : std::filesystem::directory_iterator(mission.path()))
            if (file.path().extension() == ".txt")
                texts[mission.path().filename().string() + "/" + file.path().stem().string()] = Joined(file.path().string());
    texts["README:The aim"] = ReadmeAim();
    return texts;
}

// A page's text after its heading and the markup that opens its body: what the reader
// reads under the heading (the whole page when it has no heading).
inline std::string Body(const std::string& page)
{
    const size_t br = page.find("{br}");
    const size_t open = br == std::string::npos ? std::string::npos : page.find('}', page.find("{span", br));
    std::string body = open == std::string::npos ? page : page.substr(open + 1);
    while (!body.empty() && body.back() == '\n')
        body.pop_back();
    return body;
}

} // namespace ShippedTexts
