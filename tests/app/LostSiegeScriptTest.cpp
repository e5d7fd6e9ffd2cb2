// A siege lost on the battle screen, in portrait and in landscape, every frame held against a
// full repaint (the runner's --check-repaint-frames): Four Banners, Aldric's army moved from
// Ashford to Greywater, Marrowgate taken in a quick battle, then Hrothgar's castle at
// Stonecross besieged and the battle left at once by the battle menu's Retreat. The defeat
// window opens over the map with the army back home in Ashford, whose flag the map must show
// from the window's first frame.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tests/support/HeadlessRun.h"
#include "tests/support/ShownWindows.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"

namespace {

struct Tap {
    int x;
    int y;
};

struct Step {
    Tap at;
    int frames;
};

struct Shape {
    const char* name;
    const char* screen;
    Tap newGame, chooser, fourBanners, chooserOk, start, playerOk, middle;
    Tap greywater, marrowgate, stonecross, armyAction, quickBattle, attackOk, yes, reportOk;
    Tap trebuchetOk, battleStart, battleMenu, retreat, retreatYes;
};

const Shape kShapes[] = {
    {"Portrait", "240x320", {120, 118}, {208, 150}, {80, 270}, {197, 243}, {186, 306}, {197, 302}, {120, 160},
     {30, 125}, {25, 150}, {28, 170}, {200, 277}, {80, 229}, {55, 252}, {75, 201}, {190, 272},
     {65, 260}, {132, 192}, {20, 193}, {120, 115}, {73, 199}},
    {"Landscape", "320x240", {160, 73}, {260, 94}, {60, 96}, {74, 175}, {266, 226}, {272, 224}, {160, 120},
     {30, 95}, {25, 120}, {28, 115}, {285, 206}, {120, 193}, {86, 220}, {62, 118}, {270, 222},
     {110, 217}, {104, 190}, {15, 192}, {160, 75}, {100, 159}},
};

std::string Steps(std::initializer_list<Step> steps)
{
    std::string script;
    for (const Step& s : steps)
        script += "tap " + std::to_string(s.at.x) + " " + std::to_string(s.at.y) + "\nframes " +
                  std::to_string(s.frames) + "\n";
    return script;
}

std::string Script(const Shape& s, const std::string& dir)
{
    return "frames 5\n" +
           Steps({{s.newGame, 6}, {s.chooser, 6}, {s.fourBanners, 6}, {s.chooserOk, 6}, {s.start, 10},
                  {s.playerOk, 10}, {s.middle, 10},                   // the turn's message away
                  {s.greywater, 6}, {s.armyAction, 10},               // the army moves there
                  {s.marrowgate, 6}, {s.armyAction, 10},              // Hrothgar's: attack
                  {s.quickBattle, 6}, {s.attackOk, 6}, {s.yes, 60},   // a quick battle, won
                  {s.middle, 60}, {s.reportOk, 10},                   // the victory away, the next turn
                  {s.stonecross, 6}, {s.armyAction, 10},              // Hrothgar's castle
                  {s.trebuchetOk, 6}, {s.attackOk, 6}, {s.yes, 20},   // the battle screen
                  {s.battleStart, 20}, {s.battleMenu, 10}}) +
           "shot " + dir + "siege.png\n" +
           Steps({{s.retreat, 10}, {s.retreatYes, 30}}) + "shot " + dir + "defeat.png\n";
}

class LostSiege : public ::testing::TestWithParam<int> {};

TEST_P(LostSiege, TheDefeatWindowOpensOverTheArmyAtHome)
{
    const Shape& shape = kShapes[GetParam()];
    TestSupport::TempDir data, work;
    ASSERT_TRUE(TestSupport::CopyBuiltPacks(data));
    const int code = TestSupport::RunHeadless(data, work, Script(shape, work.Path()),
                                              std::string("--screen ") + shape.screen + " --check-repaint-frames");
    EXPECT_EQ(code, 0) << work.Read("err.txt");
    const TestSupport::ShownWindows siege = TestSupport::ReadShownWindows(work.File("siege.png"));
    EXPECT_TRUE(siege.Shows("CMapBattleWnd") && siege.Says("CMenuItemWnd", "Retreat")) << siege.listing;
    const TestSupport::ShownWindows defeat = TestSupport::ReadShownWindows(work.File("defeat.png"));
    EXPECT_TRUE(defeat.OnTop("CBattleResultsWnd") && defeat.Says("CBattleResultsWnd", "Defeat")) << defeat.listing;
    const TestSupport::ShownWindow* view = defeat.Find("CMapView");
    EXPECT_TRUE(view && view->detail.find("army in Ashford") != std::string::npos) << defeat.listing;
}

INSTANTIATE_TEST_SUITE_P(Shapes, LostSiege, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return kShapes[info.param].name; });

} // namespace
