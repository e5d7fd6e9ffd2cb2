// Shipped texts that describe the play, held against what the program does: a unit that
// strikes some foes harder says so, the help tells the two taps of deployment, the moat, the
// castle works, the buildings and the units claim only what the play gives them, a question
// shown in training and campaign battles alike speaks of neither alone, a castle hint stays
// true over a building that already stands, how a game is won and what the map's orders and
// events bring, and no text counts on a run of blanks, which a rich text shows as one.

#include <gtest/gtest.h>

#include <algorithm>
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

std::string Joined(const std::string& path)
{
    std::string all;
    for (const std::string& line : Lines(path))
        all += (all.empty() ? "" : "\n") + line;
    return all;
}

// The locale texts, each unit's lines ("Crossbowman/3": the crossbows' third line, their
// abilities), the battle help's pages ("battlehelp/4": the fourth, on sieges), the
// introduction's pages by their headings ("intro:The aim") and the missions' texts
// ("Mission001/victory").
std::map<std::string, std::string> TextsOfPlay()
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
    return texts;
}

// What a text must (or must not) say, with the play that makes it so.
struct Claim {
    const char* key;
    const char* part;
    bool present;
    const char* why;
};

void ExpectClaims(const std::map<std::string, std::string>& texts, std::initializer_list<Claim> claims)
{
    for (const Claim& c : claims) {
        const auto it = texts.find(c.key);
        ASSERT_NE(it, texts.end()) << c.key;
        EXPECT_EQ(Has(it->second, c.part), c.present)
            << c.key << " \"" << it->second << "\" " << (c.present ? "lacks" : "says") << " \"" << c.part << "\": " << c.why;
    }
}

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
    const std::map<std::string, std::string> texts = TextsOfPlay();
    ExpectClaims(texts, {
        {"DescMoat", "slows", false, "no squad enters a moat cell at all"},
        {"DescMoat", "cross", true, "the moat is crossed at the gate and where a fallen wall filled it"},
        {"DescMoat", "drawbridge", true, "a drawbridge lowered, or broken, lets squads over the moat at the gate"},
        {"DescMarket", "gold", false, "a market adds nothing to a province's income"},
        {"DescMarket", "rates", true, "the more markets a player holds, the better its exchange rates"},
        {"DescTavern", "volunteers", false, "volunteers come by chance wherever the army stands"},
        {"DescTavern", "pull the castle down", true, "only the refund of a demolished castle counts the tavern"},
        {"DescGuild", "troops", false, "the guild trains nothing"},
        {"DescGuild", "capital", true, "only the guild of the capital's castle counts, and every castle offers one"},
        {"DescGuild", "robberies", true, "its level raises its owner's robbery chances and lowers those against it"},
        {"DescWalls", "catapults", false, "a trebuchet hit of 20 breaks a catapult of 5 or of 7 alike"},
        {"DescWalls", "half damage", true, "besiegers' shots are halved, not cut to two thirds, by fortified walls"},
        {"DescWalls", "shots", false, "only squads' arrows and bolts are halved, never the trebuchet's stones"},
        {"Crossbowman/3", "armour", false, "no shot passes armour: the target's ranged defence always counts"},
        {"Crossbowman/3", "knights", true, "crossbows shoot knights harder"},
        {"Crossbowman/1", "Slow", false, "crossbows move as fast as archers, pikemen and swordsmen"},
        {"Archer/3", "in range", false, "a shot reaches any enemy on the field"},
        {"Archer/3", "pikemen", true, "archers shoot pikemen harder (and swordsmen a little)"},
        {"Pikeman/3", "Holds off", false, "nothing keeps knights off pikemen; pikemen strike them harder"},
        {"battlehelp/4", "no squad can cross", false, "a drawbridge lowered, or broken, lets squads over the moat"},
        {"battlehelp/2", "take less damage", false, "a catapult's stone strikes a guarding squad in full"},
        {"battlehelp/2", "enemy squads", true, "only squads' blows and shots are softened, not a catapult's stone"},
        {"EndBattleM", "campaign", false, "the question is asked in training battles too"},
        {"EndBattleM", "resumed", true, "battles are not saved"},
        {"SplitFmt", "  ", false, "a run of blanks shows as one"},
    });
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
    ExpectClaims(TextsOfPlay(), {
        {"intro:The aim", "whole land", false, "the game is won when one house is left; free provinces may stay free"},
        {"intro:The aim", "free provinces need not be taken", true, "the game is won when one house is left"},
        {"intro:The aim", "capital falls", true, "a house is out when its capital is taken, not before"},
        {"intro:Your turn", "against your neighbours", false, "raiders may rob any rival's capital, bordering or not"},
        {"intro:Your turn", "ends your turn", true, "an attack, a robbery or an assassination ends the turn"},
        {"intro:Battles", "without a battle", true, "a free or undefended province is taken without a battle"},
        {"RndEvt1M", "Unless its garrison", true, "the revolt is told also when the garrison held the province"},
        {"RndEvt1M", "army", false, "no province where the army stands rises"},
        {"RepRndEvt1", "unless its garrison", true, "the revolt is reported also when the garrison held the province"},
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
    });
}
