// Every text key that a shipped UI description or the program's code names has a text in the
// shipped locale, found by the program's own lookup: no raw key reaches the screen.
//
// The keys are read from the sources:
// - the UI descriptions (content/base/UI/*.ui): every string value shaped like a key (letters,
//   digits and "_") that names no file or folder of the content (skins, button faces,
//   palettes, sounds, keyboards) is a caption, title or preset key;
// - the code: string literals shaped like a key, or like one with a number to fill in
//   ("rtRndEvt%dT"), that stand in the arguments of the locale's lookups and of the helpers
//   that pass a key on to them (message boxes, questions, report and statistics lines,
//   notices), or in what is given to a variable named for a key, a title or a text.
// The road the whole program walks (ContentAuditTest) catches the keys these forms miss.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Paths.h"
#include "ui/UIMgr.h"

namespace {

struct KeyUse {
    std::string key;
    std::string where; // FILE:LINE
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Relative(const std::filesystem::path& path)
{
    return std::filesystem::relative(path, TestSupport::SourceDir()).generic_string();
}

int LineAt(const std::string& text, size_t at)
{
    return 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n'));
}

const std::regex kKeyShape(R"([A-Za-z][A-Za-z0-9_]*)");
// A key with one number to fill in.
const std::regex kFormatShape(R"([A-Za-z][A-Za-z0-9_]*%l?d[A-Za-z0-9_]*)");

// Every file and folder name under content/, without its extensions.
std::set<std::string> ContentNames()
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TestSupport::SourceDir() + "/content")) {
        const std::string name = entry.path().filename().string();
        names.insert(name.substr(0, name.find('.')));
    }
    return names;
}

std::vector<KeyUse> UiKeyUses(const std::filesystem::path& file, const std::set<std::string>& contentNames)
{
    std::vector<KeyUse> uses;
    std::ifstream in(file, std::ios::binary);
    const std::regex value(R"re("((?:[^"\\]|\\.)*)")re");
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        const size_t first = line.find_first_not_of('\t');
        if (first == std::string::npos || line.compare(first, 2, "//") == 0)
            continue;
        for (std::sregex_iterator m(line.begin(), line.end(), value), end; m != end; ++m) {
            const std::string s = (*m)[1];
            if (std::regex_match(s, kKeyShape) && !contentNames.count(s))
                uses.push_back({s, Relative(file) + ":" + std::to_string(number)});
        }
    }
    return uses;
}

// The text with its comments blanked (line breaks kept), string literals left whole.
std::string WithoutComments(const std::string& text)
{
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '"' || out[i] == '\'') {
            const char quote = out[i];
            for (++i; i < out.size() && out[i] != quote; ++i)
                if (out[i] == '\\')
                    ++i;
        } else if (out.compare(i, 2, "//") == 0) {
            for (; i < out.size() && out[i] != '\n'; ++i)
                out[i] = ' ';
        } else if (out.compare(i, 2, "/*") == 0) {
            const size_t end = out.find("*/", i + 2);
            for (const size_t stop = end == std::string::npos ? out.size() : end + 2; i < stop; ++i)
                if (out[i] != '\n')
                    out[i] = ' ';
        }
    }
    return out;
}

// Where the argument list that opens before `at` closes, string literals skipped.
size_t ClosingParen(const std::string& text, size_t at)
{
    int depth = 1;
    for (size_t i = at; i < text.size(); ++i) {
        if (text[i] == '"' || text[i] == '\'') {
            const char quote = text[i];
            for (++i; i < text.size() && text[i] != quote; ++i)
                if (text[i] == '\\')
                    ++i;
        } else if (text[i] == '(') {
            ++depth;
        } else if (text[i] == ')' && --depth == 0) {
            return i;
        }
    }
    return text.size();
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A key variable: named for a key, or a title or a text of its own.
bool NamesAKey(const std::string& name)
{
    return EndsWith(name, "key") || EndsWith(name, "Key") || EndsWith(name, "keys") || EndsWith(name, "Keys") ||
           name == "title" || name == "text";
}

std::vector<KeyUse> CodeKeyUses(const std::filesystem::path& file)
{
    const std::string text = WithoutComments(ReadFile(file.string()));
    // The helpers that hand a key on to the lookups.
    static const std::set<std::string> kHelpers = {"GetLocaleText", "LocalizedText", "Localized",    "LocaleFormat",
                                                   "ShowMessage",   "Ask",           "NoticeBuilt",  "Fill",
                                                   "SetLine",       "SetWord",       "SetHintKey",   "ShowCastleOf"};
    auto preceded = [&](size_t at, const std::string& what) {
        return at >= what.size() && text.compare(at - what.size(), what.size(), what) == 0;
    };
    auto skipBlanks = [&](size_t i) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        return i;
    };
    // The stretches of text whose literals are keys: a call's arguments, a key variable's value.
    std::vector<std::pair<size_t, size_t>> spans;
    std::string receiver; // the name before the last "."
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '"' || text[i] == '\'') {
            const char quote = text[i];
            for (++i; i < text.size() && text[i] != quote; ++i)
                if (text[i] == '\\')
                    ++i;
            ++i;
            continue;
        }
        if (!IsWordChar(text[i]) || std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < text.size() && IsWordChar(text[j]))
            ++j;
        const std::string name = text.substr(i, j - i);
        size_t next = skipBlanks(j);
        const bool call = next < text.size() && text[next] == '(';
        const bool lookup = (kHelpers.count(name) && !preceded(i, ".") && !preceded(i, "->")) ||
                            ((name == "Translate" || name == "GetText") && preceded(i, "CUIMgr::")) ||
                            (name == "Show" && preceded(i, "->")) ||
                            (name == "Format" && preceded(i, ".") && NamesAKey(receiver));
        if (call && lookup) {
            spans.emplace_back(next + 1, ClosingParen(text, next + 1));
        } else if (NamesAKey(name) && !preceded(i, ".") && !preceded(i, "->")) {
            if (next < text.size() && text[next] == '[')
                next = skipBlanks(text.find(']', next) + 1);
            const bool given = next < text.size() && (text[next] == '(' || text[next] == '{' ||
                                                      (text[next] == '=' && text.compare(next, 2, "==") != 0));
            if (given) {
                const size_t stop = text.find(';', next);
                spans.emplace_back(next, stop == std::string::npos ? text.size() : stop);
            }
        }
        receiver = j < text.size() && text[j] == '.' ? name : std::string();
        i = j;
    }
    std::map<size_t, KeyUse> uses; // by place: a literal inside two spans counts once
    for (const auto& [from, to] : spans) {
        for (size_t i = from; i < to && i < text.size(); ++i) {
            if (text[i] != '"')
                continue;
            size_t j = i + 1;
            while (j < text.size() && text[j] != '"')
                j += text[j] == '\\' ? 2 : 1;
            const std::string s = text.substr(i + 1, j - i - 1);
            if (std::regex_match(s, kKeyShape) || std::regex_match(s, kFormatShape))
                uses[i] = {s, Relative(file) + ":" + std::to_string(LineAt(text, i))};
            i = j;
        }
    }
    std::vector<KeyUse> out;
    for (auto& [at, use] : uses)
        out.push_back(std::move(use));
    return out;
}

std::vector<KeyUse> ShippedUiKeyUses()
{
    const std::set<std::string> names = ContentNames();
    std::vector<KeyUse> uses;
    for (const auto& entry : std::filesystem::directory_iterator(TestSupport::SourceDir() + "/content/base/UI"))
        if (entry.path().extension() == ".ui")
            for (KeyUse& use : UiKeyUses(entry.path(), names))
                uses.push_back(std::move(use));
    return uses;
}

std::vector<KeyUse> ProgramKeyUses()
{
    std::vector<KeyUse> uses;
    for (const char* folder : {"core", "ui", "widgets", "gamewidgets", "dialogs", "battlescreen", "mapscreen", "app",
                               "world", "battle", "strategy"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(TestSupport::SourceDir() + "/" + folder))
            if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h")
                for (KeyUse& use : CodeKeyUses(entry.path()))
                    uses.push_back(std::move(use));
    return uses;
}

// Both scans, made once.
const std::vector<KeyUse>& AllKeyUses()
{
    static const std::vector<KeyUse> all = [] {
        std::vector<KeyUse> uses = ShippedUiKeyUses(), code = ProgramKeyUses();
        uses.insert(uses.end(), code.begin(), code.end());
        return uses;
    }();
    return all;
}

std::set<std::string> g_missing;

void OnMissingKey(const CString& key) { g_missing.insert(key.GetText()); }

// Each use whose key the locale lacks, as "KEY (FILE:LINE)". A key with a number to fill in
// is found when some digit gives a key of the locale.
std::vector<std::string> WithoutText(std::string locale, const std::vector<KeyUse>& uses)
{
    std::vector<std::string> lacking;
    const bool taken = locale.size() <= UINT16_MAX &&
                       CUIMgr::UseLocale(reinterpret_cast<const uint8_t*>(locale.data()), uint16_t(locale.size()));
    if (!taken) {
        ADD_FAILURE() << "the locale was not taken";
        return lacking;
    }
    CUIMgr::OnMissingKey = &OnMissingKey;
    for (const KeyUse& use : uses) {
        bool found = false;
        const size_t number = use.key.find('%');
        for (char digit = '0'; digit <= '9' && !found; ++digit) {
            std::string key = use.key;
            if (number != std::string::npos)
                key.replace(number, key.find('d', number) + 1 - number, 1, digit);
            g_missing.clear();
            CUIMgr::Translate(CString(key.c_str()));
            found = g_missing.empty();
            if (number == std::string::npos)
                break;
        }
        if (!found)
            lacking.push_back(use.key + " (" + use.where + ")");
    }
    CUIMgr::OnMissingKey = nullptr;
    CUIMgr::Done();
    return lacking;
}

std::string ShippedLocale() { return ReadFile(TestSupport::SourceDir() + "/content/base/Locale/locale.txt"); }

bool Uses(const std::vector<KeyUse>& uses, const std::string& key)
{
    return std::any_of(uses.begin(), uses.end(), [&](const KeyUse& u) { return u.key == key; });
}

} // namespace

TEST(LocaleKeys, EveryKeyTheUiDescriptionsAndTheCodeNameHasAText)
{
    std::vector<KeyUse> ui, code;
    for (const KeyUse& use : AllKeyUses())
        (use.where.find(".ui:") != std::string::npos ? ui : code).push_back(use);
    // The scans find what they are for: captions and presets of both sizes, the keys of
    // message boxes, reports and windows the code fills, and keys with a number.
    EXPECT_GT(ui.size(), 600u);
    EXPECT_GT(code.size(), 120u);
    for (const char* key : {"BmQuit", "BmEndBattle", "RndEvt2M", "DeceaseAssassins", "SelDifficulty"})
        EXPECT_TRUE(Uses(ui, key)) << key << " not found in the UI descriptions";
    for (const char* key : {"EndBattleM", "QuitGameT", "Arrivals", "Average", "RepTreasury", "CaslBuildComp",
                            "CaslComplComp", "rtRndEvt%dT", "RepRndEvt%ld", "SIHeroName", "DiplRespTN"})
        EXPECT_TRUE(Uses(code, key)) << key << " not found in the code";

    for (const std::string& use : WithoutText(ShippedLocale(), AllKeyUses()))
        ADD_FAILURE() << "no text for the key " << use;
}

// A locale without a key the UI descriptions name, one the code names and the numbered keys
// of the events' titles names each, with where it is used.
TEST(LocaleKeys, AKeyTheLocaleLacksIsNamedWithItsUse)
{
    std::string locale = ShippedLocale();
    for (const char* line : {"BmQuit=", "EndBattleM=", "rtRndEvt"}) {
        for (size_t at; (at = locale.find(std::string("\r\n") + line)) != std::string::npos;)
            locale.erase(at, locale.find("\r\n", at + 2) - at);
    }
    std::set<std::string> keys;
    for (const std::string& use : WithoutText(locale, AllKeyUses())) {
        keys.insert(use.substr(0, use.find(' ')));
        EXPECT_TRUE(use.find(".ui:") != std::string::npos || use.find(".cpp:") != std::string::npos) << use;
    }
    EXPECT_EQ(keys, (std::set<std::string>{"BmQuit", "EndBattleM", "rtRndEvt%dT"}));
}
