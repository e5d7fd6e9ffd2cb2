// Shipped texts that describe the play, held against what the program does: a unit that
// strikes some foes harder says so, the help tells the two taps of deployment, the moat is
// told as the barrier it is, a question shown in training and campaign battles alike speaks of
// neither alone, a castle hint stays true over a building that already stands, how a game is
// won and what the map's orders and events bring, and no text counts on a run of blanks, which
// a rich text shows as one.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Paths.h"

namespace {

std::vector<std::string> Lines(const std::string& path)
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

std::string Base() { return TestSupport::SourceDir() + "/content/base"; }

std::map<std::string, std::string> Locale()
{
    std::map<std::string, std::string> texts;
    for (const std::string& line : Lines(Base() + "/Locale/locale.txt")) {
        const size_t eq = line.find('=');
        if (line.rfind("//", 0) != 0 && eq != std::string::npos)
            texts[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return texts;
}

bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

} // namespace

// A unit type with attack bonuses over others has an ability to tell; "No special abilities"
// (shown for an empty third line of its texts) would deny it.
TEST(TextsTrueToPlay, AUnitThatStrikesSomeFoesHarderSaysSo)
{
    int32_t units = 0;
    for (const auto& folder : std::filesystem::directory_iterator(Base() + "/Objects/Units")) {
        const std::string unit = folder.path().filename().string();
        bool inAttack = false, bonus = false;
        for (const std::string& line : Lines(folder.path().string() + "/bonus.trtd")) {
            if (!line.empty() && line[0] == '[')
                inAttack = line == "[MeleeAttackBonuses]" || line == "[RangedAttackBonuses]";
            else if (inAttack && !line.empty() && line.find_first_not_of(" \t") != std::string::npos)
                bonus = true;
        }
        const std::vector<std::string> texts = Lines(folder.path().string() + "/unit.txt");
        ++units;
        if (bonus) {
            EXPECT_TRUE(texts.size() > 2 && !texts[2].empty()) << unit << " strikes some foes harder but tells no ability";
        }
    }
    EXPECT_EQ(units, 5);
}

// What each text must (or must not) say, with the play that makes it so.
TEST(TextsTrueToPlay, TextsTellThePlayAsItIs)
{
    const std::map<std::string, std::string> texts = Locale();
    struct Case {
        const char* key;
        const char* part;
        bool present;
        const char* why;
    };
    const Case cases[] = {
        {"DescMoat", "slows", false, "no squad enters a moat cell at all"},
        {"DescMoat", "cross", true, "no squad enters a moat cell at all"},
        {"EndBattleM", "campaign", false, "the question is asked in training battles too"},
        {"EndBattleM", "resumed", true, "battles are not saved"},
        {"SplitFmt", "  ", false, "a run of blanks shows as one"},
    };
    for (const Case& c : cases) {
        const auto it = texts.find(c.key);
        ASSERT_NE(it, texts.end()) << c.key;
        EXPECT_EQ(Has(it->second, c.part), c.present)
            << c.key << " \"" << it->second << "\" " << (c.present ? "lacks" : "says") << " \"" << c.part << "\": " << c.why;
    }
    // A castle window's building hint shows over a building that stands too: it tells how the
    // building comes to be, not a condition on having it.
    for (const char* key : {"HintUpgMoat", "HintUpgFWalls", "HintUpgMarket", "HintUpgTavern", "HintUpgBank",
                            "HintUpgGuild", "HintUpgMetlMine", "HintUpgStonMine"}) {
        const std::string& hint = texts.at(key);
        EXPECT_FALSE(Has(hint, "only while")) << key << " \"" << hint << "\"";
        EXPECT_TRUE(Has(hint, "while the castle is idle and whole")) << key << " \"" << hint << "\"";
    }
    for (const auto& [key, text] : texts)
        EXPECT_FALSE(Has(text, "  ")) << key << " \"" << text << "\": a rich text shows a run of blanks as one";
}

// Deployment: the first tap on a free marked cell marks it, a second moves the squad there.
TEST(TextsTrueToPlay, TheHelpTellsTheTwoTapsOfDeployment)
{
    std::string help;
    for (const std::string& line : Lines(Base() + "/Locale/battlehelp.txt"))
        help += line + "\n";
    const size_t page = help.find("Deployment");
    ASSERT_NE(page, std::string::npos);
    const std::string deployment = help.substr(page, help.find("{ff}", page) - page);
    EXPECT_TRUE(Has(deployment, "twice") || Has(deployment, "second")) << deployment;
    EXPECT_FALSE(Has(help, "  ")) << "a rich text shows a run of blanks as one";
}

// How a game is won and what the map's orders, events and end texts do: a game ends when one
// house is left, a house is out when its capital falls and every province it held passes to
// the taker, and free provinces may stay free. A row names a locale key, a page of the
// introduction ("intro:" and its heading) or a mission's text ("MissionNNN/name").
TEST(TextsTrueToPlay, TheWinAndTheMapsOrdersAreToldAsTheyAre)
{
    const std::map<std::string, std::string> texts = Locale();
    auto joined = [](const std::string& path) {
        std::string all;
        for (const std::string& line : Lines(path))
            all += (all.empty() ? "" : "\n") + line;
        return all;
    };
    const std::string intro = joined(Base() + "/Locale/Texts/introhelp.txt");
    auto text = [&](const std::string& name) -> std::string {
        if (name.rfind("intro:", 0) == 0) {
            const size_t page = intro.find(name.substr(6));
            return page == std::string::npos ? std::string() : intro.substr(page, intro.find("{ff}", page) - page);
        }
        if (name.find('/') != std::string::npos)
            return joined(TestSupport::SourceDir() + "/content/scenarios/Scenarios/scenario01/" + name + ".txt");
        const auto it = texts.find(name);
        return it == texts.end() ? std::string() : it->second;
    };
    struct Case {
        const char* name;
        const char* part;
        bool present;
        const char* why;
    };
    const Case cases[] = {
        {"intro:The aim", "whole land", false, "the game is won when one house is left; free provinces may stay free"},
        {"intro:The aim", "free provinces need not be taken", true, "the game is won when one house is left"},
        {"intro:The aim", "capital falls", true, "a house is out when its capital is taken, not before"},
        {"intro:Your turn", "against your neighbours", false, "raiders may rob any rival's capital, bordering or not"},
        {"intro:Your turn", "ends your turn", true, "an attack, a robbery or an assassination ends the turn"},
        {"intro:Battles", "without a battle", true, "a free or undefended province is taken without a battle"},
        {"RndEvt1M", "Unless your army", true, "the revolt is told also when the army or garrison held the province"},
        {"RepRndEvt1", "unless your army", true, "the revolt is reported also when the province was held"},
        {"RobberyEmptyMsg", "empty", false, "a successful theft takes nothing while a tenth of the gold is under one"},
        {"RobberyEmptyMsg", "brought back no gold", true, "against a computer one gold taken, cut by the difficulty, brings none"},
        {"RobberySuccessMsg", "stole", false, "a computer loses more or less than the gold brought back, by the difficulty"},
        {"RepRobbery", "stole", false, "a computer loses more or less than the gold brought back, by the difficulty"},
        {"DeceaseFailMsg", "caught", false, "an assassin who gets through may kill nothing within the stealth limit"},
        {"DeceaseFailMsg", "ends your turn", true, "an assassination that kills no one ends the turn too"},
        {"DeceaseIncome", "feared", false, "an assassination gives experience and ends the turn, nothing more"},
        {"PrefConfirms", "turn", true, "the option drops only the end-of-turn question; every other is asked"},
        {"RtTotalNum", "Battles fought", false, "a retreat counts a defeat too, an undefended capture a victory"},
        {"StatAssassinated", "Foes", true, "the strip holds the enemy units the player's assassins killed"},
        {"Mission001/shortdescr", "take the march", false, "the rival's capital wins; free provinces may stay free"},
        {"Mission002/shortdescr", "Only one will keep", false, "the last house wins; free provinces may stay free"},
        {"Mission001/victory", "Every castle", false, "a free castle may still be free when the game is won"},
        {"Mission002/victory", "alone", false, "free provinces may still be free when the game is won"},
        {"Mission003/victory", "the valleys", false, "free provinces may still be free when the game is won"},
        {"Mission002/defeat", "Two houses", false, "the taker of a capital takes every province its owner held"},
        {"Mission003/authnotes", "besieged by all three", false, "each rival plays for itself; no rule joins them"},
    };
    for (const Case& c : cases) {
        const std::string t = text(c.name);
        ASSERT_FALSE(t.empty()) << c.name;
        EXPECT_EQ(Has(t, c.part), c.present)
            << c.name << " \"" << t << "\" " << (c.present ? "lacks" : "says") << " \"" << c.part << "\": " << c.why;
    }
}
