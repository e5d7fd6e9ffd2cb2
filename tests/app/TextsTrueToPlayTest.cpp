// Shipped texts that describe the play, held against what the program does where a word
// shows it: the help tells the two taps of deployment, a question shown in training and
// campaign battles alike speaks of neither alone, a castle hint stays true over a building
// that already stands, what the map's orders, events and end texts bring, and no text counts
// on a run of blanks, which a rich text shows as one. The texts that state a rule are pinned
// and held to the rule itself in TextsHoldTheRulesTest.cpp.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/app/ShippedTexts.h"

using namespace ShippedTexts;

namespace {

bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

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

// What each text must (or must not) say, with the play that makes it so.
TEST(TextsTrueToPlay, TextsTellThePlayAsItIs)
{
    const std::map<std::string, std::string> texts = TextsOfPlay();
    ExpectClaims(texts, {
        {"Crossbowman/1", "Slow", false, "crossbows move as fast as archers, pikemen and swordsmen"},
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

// What the map's orders, events and end texts do: a game ends when one house is left, a
// house is out when its capital falls and every province it held passes to the taker, and
// free provinces may stay free. A row names a locale key or a mission's text
// ("MissionNNN/name").
TEST(TextsTrueToPlay, TheWinAndTheMapsOrdersAreToldAsTheyAre)
{
    ExpectClaims(TextsOfPlay(), {
        {"RndEvt1M", "Unless its garrison", true, "the revolt is told also when the garrison held the province"},
        {"RndEvt1M", "army", false, "no province where the army stands rises"},
        {"RepRndEvt1", "unless its garrison", true, "the revolt is reported also when the garrison held the province"},
        {"RobberyEmptyMsg", "empty", false, "a successful theft takes nothing while a tenth of the gold is under one"},
        {"RobberyEmptyMsg", "brought back no gold", true, "against a computer one gold taken, cut by the difficulty, brings none"},
        {"RobberySuccessMsg", "stole", false, "a computer loses more or less than the gold brought back, by the difficulty"},
        {"RepRobbery", "stole", false, "a computer loses more or less than the gold brought back, by the difficulty"},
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
