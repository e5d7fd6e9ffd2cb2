// Every option of the windows opened over a game screen, changed alone and then back, each
// frame held against a full repaint and the screen against what each frame presented (the
// runner's --check-repaint-frames), in portrait and in landscape:
//   the battle options and the game preferences' brightness and contrast over a training
//   siege: at the deployment, in the computer's turn as its crossbows shoot, while the stone
//   of the person's trebuchet is in the air, in the person's turn and with Auto playing;
//   the map preferences and the game preferences over the map of a new game.
// In the frame that closes an options window, the whole screen shows what it chose: the
// squad counts and the grid everywhere on the field, the split commands of the deployment.
// A shot with each window open says the tap reached the option; a shot in the frame the
// window closed, that it closed over the screen it was opened on.
// The game preferences changed and left so from the main menu: the screen in the frame Ok
// closes them, and the next start of the program on the same data, show what was kept.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/HeadlessRun.h"
#include "tests/support/ReplaceEvery.h"
#include "tests/support/Shots.h"
#include "tests/support/ShownWindows.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"

namespace {

struct Tap {
    int x;
    int y;
};

// A check box of an options window, where it stands and what it shows when the window first
// opens.
struct Box {
    const char* name;
    Tap at;
    bool checked;
};

constexpr int kBoxes = 5; // in each options window

// The game preferences' arrows, one step up and one down, its Ok, its Cancel and its Sound box.
struct GamePrefsTaps {
    Tap brightnessUp, brightnessDown, contrastUp, contrastDown, ok, cancel, sound;
};

struct Shape {
    const char* name;
    const char* screen;
    // The training siege: the main menu's Training battle, the set-up's Start, the battle's
    // Start, Auto, the battle menu's opener, its Battle options, Game preferences and Quit
    // program, the question's yes.
    Tap training, setUpStart, start, autoPlay, battleMenu, battleOptions, battleGamePrefs, quit, yes;
    Box battleBoxes[kBoxes];
    Tap battleOk;
    // A new game: the main menu's New game, its Start, the player set-up's Ok, the turn's
    // message away; the in-game menu, its Map preferences and Game preferences.
    Tap newGame, newGameStart, playerOk, middle, mapMenu, mapPrefs, mapGamePrefs;
    Box mapBoxes[kBoxes];
    Tap mapOk;
    GamePrefsTaps gamePrefs;
    Tap mainPrefs; // the main menu's Preferences
};

const Shape kShapes[] = {
    {"Portrait",
     "240x320",
     {120, 166},
     {170, 280},
     {140, 190},
     {20, 219},
     {20, 195},
     {120, 135},
     {120, 155},
     {120, 215},
     {70, 200},
     {{"CbGrid", {30, 98}, true},
      {"CbNumbers", {30, 120}, false},
      {"CbAutoTrebs", {30, 142}, true},
      {"CbAllowSplit", {30, 165}, false},
      {"CbExpertMode", {30, 187}, false}},
     {60, 230},
     {120, 118},
     {186, 306},
     {197, 302},
     {120, 160},
     {9, 10},
     {120, 167},
     {120, 187},
     {{"CbQuickBtls", {28, 96}, false},
      {"CbAutoTaxes", {28, 119}, true},
      {"CbConfirms", {28, 143}, true},
      {"CbMovingFlag", {28, 167}, false},
      {"CbReport", {28, 190}, true}},
     {65, 236},
     {{200, 153}, {13, 153}, {200, 195}, {13, 195}, {55, 298}, {183, 298}, {15, 33}},
     {120, 262}},
    {"Landscape",
     "320x240",
     {160, 111},
     {245, 195},
     {104, 190},
     {133, 190},
     {18, 193},
     {160, 95},
     {160, 115},
     {160, 175},
     {100, 160},
     {{"CbGrid", {58, 58}, true},
      {"CbNumbers", {58, 80}, false},
      {"CbAutoTrebs", {58, 102}, true},
      {"CbAllowSplit", {58, 125}, false},
      {"CbExpertMode", {58, 147}, false}},
     {90, 190},
     {160, 73},
     {266, 226},
     {272, 224},
     {160, 120},
     {228, 12},
     {245, 116},
     {245, 133},
     {{"CbQuickBtls", {97, 35}, false},
      {"CbAutoTaxes", {97, 59}, true},
      {"CbConfirms", {97, 83}, true},
      {"CbMovingFlag", {97, 107}, false},
      {"CbReport", {97, 130}, true}},
     {130, 217},
     {{275, 72}, {187, 72}, {275, 112}, {187, 112}, {70, 217}, {235, 217}, {15, 33}},
     {160, 187}},
};

std::string TapLine(Tap at, const std::string& what, int frames)
{
    return "tap " + std::to_string(at.x) + " " + std::to_string(at.y) + "  # " + what + "\nframes " +
           std::to_string(frames) + "\n";
}

std::string ShotLine(const std::string& name) { return "shot DIR/" + name + ".png\n"; }

// One option changed in its window and confirmed, then changed back the same way. Shots:
// NAME-open (the window with the option changed), NAME-set (the frame the window closed),
// NAME-back (the frame it closed again).
std::string ChangeAndBack(const std::string& name, Tap menu, Tap item, Tap option, Tap back, Tap ok)
{
    const std::string open = TapLine(menu, "the menu", 10) + TapLine(item, "the options window", 10);
    return open + TapLine(option, name, 4) + ShotLine(name + "-open") + TapLine(ok, "Ok", 1) + ShotLine(name + "-set") +
           open + TapLine(back, name + " back", 4) + TapLine(ok, "Ok", 1) + ShotLine(name + "-back") + "frames 10\n";
}

// The brightness and contrast each alone and back, then the brightness changed and cancelled
// (NAME-brightness-cancel-open, NAME-brightness-cancelled); last both options windows opened
// again with nothing changed (NAME-options, NAME-prefs), to show every change went back.
std::string GamePrefsAndCheck(const GamePrefsTaps& g, const std::string& name, Tap menu, Tap options, Tap optionsOk,
                              Tap gamePrefs)
{
    return ChangeAndBack(name + "-brightness", menu, gamePrefs, g.brightnessUp, g.brightnessDown, g.ok) +
           ChangeAndBack(name + "-contrast", menu, gamePrefs, g.contrastUp, g.contrastDown, g.ok) +
           TapLine(menu, "the menu", 10) + TapLine(gamePrefs, "the game preferences", 10) +
           TapLine(g.brightnessUp, "brightness", 4) + ShotLine(name + "-brightness-cancel-open") +
           TapLine(g.cancel, "Cancel", 1) + ShotLine(name + "-brightness-cancelled") + "frames 10\n" +
           TapLine(menu, "the menu", 10) + TapLine(options, "the options window", 10) + ShotLine(name + "-options") +
           TapLine(optionsOk, "Ok", 10) + TapLine(menu, "the menu", 10) +
           TapLine(gamePrefs, "the game preferences", 10) + ShotLine(name + "-prefs") + TapLine(g.ok, "Ok", 10);
}

// Every battle option alone and back, then the game preferences; shots named after the phase.
std::string EveryBattleOption(const Shape& s, const std::string& phase)
{
    std::string script;
    for (const Box& box : s.battleBoxes)
        script += ChangeAndBack(phase + "-" + box.name, s.battleMenu, s.battleOptions, box.at, box.at, s.battleOk);
    return script + GamePrefsAndCheck(s.gamePrefs, phase, s.battleMenu, s.battleOptions, s.battleOk, s.battleGamePrefs);
}

// Where in the training siege the options are changed: at the deployment, or so many frames
// after the battle's Start (then with Auto tapped 20 frames before).
struct Phase {
    const char* name;
    int afterStart; // -1: at the deployment
    bool autoPlay;
};
const Phase kPhases[] = {
    {"deploy", -1, false},
    {"computer", 10, false},  // the computer's turn: its crossbows shoot
    {"engines", 176, false},  // the person's trebuchet: its stone in the air
    {"turn", 250, false},     // the person's turn
    {"auto", 250, true},      // the person's turn played by Auto
};

// Every option changed alone and back in one phase, then the program left from the battle.
// Shots: PHASE (before the first option), and those of each option.
std::string BattleScript(const Shape& s, const Phase& phase)
{
    std::string script = "frames 10\n" + TapLine(s.training, "Training battle", 10) +
                         TapLine(s.setUpStart, "Start: the defaults, a siege the person attacks", 40);
    if (phase.afterStart >= 0)
        script += TapLine(s.start, "the battle's Start", phase.afterStart - (phase.autoPlay ? 20 : 0));
    if (phase.autoPlay)
        script += TapLine(s.autoPlay, "Auto", 20);
    return script + ShotLine(phase.name) + EveryBattleOption(s, phase.name) + TapLine(s.battleMenu, "the menu", 10) +
           TapLine(s.quit, "Quit program", 10) + TapLine(s.yes, "yes", 10);
}

// The person's trebuchet aimed by hand: automatic siege engines switched off at the deployment.
// Once it waits for a target, they are switched on: the battle AI fires. Taps where the window's
// Ok and a box stood come while the stone flies. Shots: waiting, ticked (the window with the box
// checked), after (100 frames on), options (the window opened again).
std::string TrebuchetScript(const Shape& s)
{
    const Box& autoEngines = s.battleBoxes[2];
    const Box& counts = s.battleBoxes[1];
    const std::string options = TapLine(s.battleMenu, "the menu", 10) + TapLine(s.battleOptions, "Battle options", 10);
    return "frames 10\n" + TapLine(s.training, "Training battle", 10) +
           TapLine(s.setUpStart, "Start: the defaults, a siege the person attacks", 40) + options +
           TapLine(autoEngines.at, "automatic siege engines off", 4) + TapLine(s.battleOk, "Ok", 10) +
           TapLine(s.start, "the battle's Start", 300) + ShotLine("waiting") + options +
           TapLine(autoEngines.at, "automatic siege engines on", 4) + ShotLine("ticked") +
           TapLine(s.battleOk, "Ok: the battle AI fires", 2) + TapLine(s.battleOk, "where Ok stood", 2) +
           TapLine(counts.at, "where the counts' box stood", 100) + ShotLine("after") + options +
           ShotLine("options") + TapLine(s.battleOk, "Ok", 10) + TapLine(s.battleMenu, "the menu", 10) +
           TapLine(s.quit, "Quit program", 10) + TapLine(s.yes, "yes", 10);
}

std::string MapScript(const Shape& s)
{
    std::string script = "frames 5\n" + TapLine(s.newGame, "New game", 6) + TapLine(s.newGameStart, "Start", 10) +
                         TapLine(s.playerOk, "the player's Ok: the game starts", 10) +
                         TapLine(s.middle, "the turn's message away", 10) + ShotLine("map");
    for (const Box& box : s.mapBoxes)
        script += ChangeAndBack(std::string("map-") + box.name, s.mapMenu, s.mapPrefs, box.at, box.at, s.mapOk);
    return script + GamePrefsAndCheck(s.gamePrefs, "map", s.mapMenu, s.mapPrefs, s.mapOk, s.mapGamePrefs);
}

// The game preferences from the main menu: the brightness two steps up, the contrast one down
// and the sound switched off, confirmed; the runner then closes the program, as it does at the
// end of every script. Shots: menu (before the window), changed (the window with the changes),
// kept (the frame Ok closed the window).
std::string KeepScript(const Shape& s)
{
    const GamePrefsTaps& g = s.gamePrefs;
    return "frames 5\n" + ShotLine("menu") + TapLine(s.mainPrefs, "Preferences", 10) +
           TapLine(g.brightnessUp, "brightness", 4) + TapLine(g.brightnessUp, "brightness", 4) +
           TapLine(g.contrastDown, "contrast", 4) + TapLine(g.sound, "Sound", 4) + ShotLine("changed") +
           TapLine(g.ok, "Ok", 1) + ShotLine("kept") + "frames 10\n";
}

// The next start on the same data folder: the main menu (next), the preferences opened
// (next-open) and cancelled (next-cancelled).
std::string NextStartScript(const Shape& s)
{
    return "frames 5\n" + ShotLine("next") + TapLine(s.mainPrefs, "Preferences", 10) + ShotLine("next-open") +
           TapLine(s.gamePrefs.cancel, "Cancel", 1) + ShotLine("next-cancelled") + "frames 10\n";
}

class OptionsShownOnClose : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { ASSERT_TRUE(TestSupport::CopyBuiltPacks(m_data)); }

    const Shape& GetShape() const { return kShapes[GetParam()]; }

    // Runs the script with DIR standing for the shots' folder; the exit code.
    int Run(const std::string& name, const std::string& script)
    {
        m_shots = std::filesystem::absolute("shots/options-shown/" + name + "-" + GetShape().name)
                      .lexically_normal()
                      .string();
        std::filesystem::remove_all(m_shots);
        std::filesystem::create_directories(m_shots);
        return TestSupport::RunHeadless(m_data, m_data, TestSupport::ReplaceEvery(script, "DIR", m_shots),
                                        std::string("--screen ") + GetShape().screen + " --check-repaint-frames");
    }

    TestSupport::Picture Picture(const std::string& shot) const
    {
        return TestSupport::ReadShot(m_shots + "/" + shot + ".png");
    }

    TestSupport::ShownWindows Shown(const std::string& shot) const
    {
        return TestSupport::ReadShownWindows(m_shots + "/" + shot + ".png");
    }

    void ExpectCleanRun(int code) const
    {
        EXPECT_EQ(code, 0) << m_data.Read("err.txt");
        EXPECT_EQ(m_data.Read("out.txt").find("box:"), std::string::npos) << m_data.Read("out.txt");
    }

    // The option's box shows the other state in its window; in the frame the window closed,
    // and again when it closed after the change back, the screen is there without it.
    void ExpectChangedAndBack(const std::string& name, const char* box, bool checked, const char* window,
                              const char* screen) const
    {
        SCOPED_TRACE(name);
        const TestSupport::ShownWindows open = Shown(name + "-open");
        const TestSupport::ShownWindow* shown = open.Find(box, open.Find(window));
        ASSERT_NE(shown, nullptr) << open.listing;
        EXPECT_EQ(shown->detail, checked ? "unchecked" : "checked") << open.listing;
        for (const char* after : {"-set", "-back"}) {
            const TestSupport::ShownWindows closed = Shown(name + after);
            EXPECT_FALSE(closed.Shows(window)) << after << ":\n" << closed.listing;
            EXPECT_TRUE(closed.Shows(screen)) << after << ":\n" << closed.listing;
        }
    }

    // A game preference's scroller one step from the default 5 in its window; the window gone
    // in the frames it closed.
    void ExpectSteppedAndBack(const std::string& name, const char* scroller, const char* screen) const
    {
        SCOPED_TRACE(name);
        const TestSupport::ShownWindows open = Shown(name + "-open");
        EXPECT_TRUE(open.Says(scroller, "6", open.Find("CGamePrefsWnd"))) << open.listing;
        for (const char* after : {"-set", "-back"}) {
            const TestSupport::ShownWindows closed = Shown(name + after);
            EXPECT_FALSE(closed.Shows("CGamePrefsWnd")) << after << ":\n" << closed.listing;
            EXPECT_TRUE(closed.Shows(screen)) << after << ":\n" << closed.listing;
        }
    }

    // The game preferences of GamePrefsAndCheck: each stepped and back, the brightness
    // cancelled; then every box of the options window and both scrollers as they were at first.
    void ExpectGamePrefsAndEverythingBack(const std::string& name, const char* window, const Box (&boxes)[kBoxes],
                                          const char* screen) const
    {
        ExpectSteppedAndBack(name + "-brightness", "ScrBrightness", screen);
        ExpectSteppedAndBack(name + "-contrast", "ScrContrast", screen);
        SCOPED_TRACE(name);
        const TestSupport::ShownWindows open = Shown(name + "-brightness-cancel-open");
        EXPECT_TRUE(open.Says("ScrBrightness", "6", open.Find("CGamePrefsWnd"))) << open.listing;
        const TestSupport::ShownWindows cancelled = Shown(name + "-brightness-cancelled");
        EXPECT_FALSE(cancelled.Shows("CGamePrefsWnd")) << cancelled.listing;
        const TestSupport::ShownWindows options = Shown(name + "-options");
        for (const Box& box : boxes) {
            const TestSupport::ShownWindow* shown = options.Find(box.name, options.Find(window));
            ASSERT_NE(shown, nullptr) << options.listing;
            EXPECT_EQ(shown->detail, box.checked ? "checked" : "unchecked") << box.name << " not back:\n"
                                                                            << options.listing;
        }
        const TestSupport::ShownWindows prefs = Shown(name + "-prefs");
        const TestSupport::ShownWindow* window2 = prefs.Find("CGamePrefsWnd");
        EXPECT_TRUE(window2 && prefs.Says("ScrBrightness", "5", window2) && prefs.Says("ScrContrast", "5", window2))
            << "brightness or contrast not back:\n"
            << prefs.listing;
    }

    TestSupport::TempDir m_data;
    std::string m_shots;
};

TEST_P(OptionsShownOnClose, OverATrainingSiege)
{
    const Shape& s = GetShape();
    for (const Phase& phase : kPhases) {
        SCOPED_TRACE(phase.name);
        ExpectCleanRun(Run(std::string("battle-") + phase.name, BattleScript(s, phase)));
        // The phase is where the script says it is.
        const TestSupport::ShownWindows at = Shown(phase.name);
        const TestSupport::ShownWindow* autoButton = at.Find("Auto");
        if (phase.afterStart < 0) {
            EXPECT_TRUE(at.Shows("Start")) << "not the deployment:\n" << at.listing;
        } else if (phase.afterStart < 200) {
            EXPECT_TRUE(autoButton && !at.Shows("Guard")) << "not before the person's turn:\n" << at.listing;
        } else if (phase.autoPlay) {
            EXPECT_TRUE(autoButton && autoButton->detail == "down") << "not with Auto:\n" << at.listing;
        } else {
            EXPECT_TRUE(at.Shows("Guard")) << "not the person's turn:\n" << at.listing;
        }

        for (const Box& box : s.battleBoxes)
            ExpectChangedAndBack(std::string(phase.name) + "-" + box.name, box.name, box.checked, "CBattlePrefsWnd",
                                 "CMapBattleWnd");
        ExpectGamePrefsAndEverythingBack(phase.name, "CBattlePrefsWnd", s.battleBoxes, "CMapBattleWnd");
        if (phase.afterStart < 0) {
            // Splitting allowed shows the split commands of the deployment; no longer allowed,
            // hides them.
            EXPECT_TRUE(Shown("deploy-CbAllowSplit-set").Shows("Split")) << Shown("deploy-CbAllowSplit-set").listing;
            EXPECT_FALSE(Shown("deploy-CbAllowSplit-back").Shows("Split")) << Shown("deploy-CbAllowSplit-back").listing;
        }
    }
}

// The trebuchet fires once the window has gone, and the battle goes on to the turn: the taps
// during the shot reach the field, not the window that closed.
TEST_P(OptionsShownOnClose, AutomaticEnginesSwitchedOnWhileTheTrebuchetWaits)
{
    ExpectCleanRun(Run("trebuchet", TrebuchetScript(GetShape())));
    const TestSupport::ShownWindows waiting = Shown("waiting");
    EXPECT_TRUE(waiting.Shows("Auto") && !waiting.Shows("Guard")) << "not the trebuchet's wait:\n" << waiting.listing;
    const TestSupport::ShownWindows ticked = Shown("ticked");
    const TestSupport::ShownWindow* box = ticked.Find("CbAutoTrebs");
    ASSERT_NE(box, nullptr) << ticked.listing;
    EXPECT_EQ(box->detail, "checked") << ticked.listing;
    const TestSupport::ShownWindows after = Shown("after");
    EXPECT_TRUE(after.Shows("Guard") && !after.Shows("CBattlePrefsWnd")) << "the turn did not come:\n"
                                                                         << after.listing;
    const TestSupport::ShownWindows options = Shown("options");
    const TestSupport::ShownWindow* counts = options.Find("CbNumbers");
    const TestSupport::ShownWindow* engines = options.Find("CbAutoTrebs");
    ASSERT_TRUE(counts && engines) << options.listing;
    EXPECT_EQ(counts->detail, "unchecked") << "a tap during the shot changed an option:\n" << options.listing;
    EXPECT_EQ(engines->detail, "checked") << options.listing;
}

TEST_P(OptionsShownOnClose, OverTheMap)
{
    const Shape& s = GetShape();
    ExpectCleanRun(Run("map", MapScript(s)));
    EXPECT_TRUE(Shown("map").Shows("CMapView")) << Shown("map").listing;
    for (const Box& box : s.mapBoxes)
        ExpectChangedAndBack(std::string("map-") + box.name, box.name, box.checked, "CMapPrefsWnd", "CMapView");
    ExpectGamePrefsAndEverythingBack("map", "CMapPrefsWnd", s.mapBoxes, "CMapView");
}

// What Ok keeps is what the player chose: the brightness and contrast show on the whole screen
// in the frame the window closes, and the next start shows the screen so, and the window with
// the values and the sound as they were left; its Cancel then keeps them.
TEST_P(OptionsShownOnClose, GamePreferencesKeptForTheNextStart)
{
    const Shape& s = GetShape();
    ExpectCleanRun(Run("kept", KeepScript(s)));
    const TestSupport::ShownWindows changed = Shown("changed");
    const TestSupport::ShownWindow* window = changed.Find("CGamePrefsWnd");
    const TestSupport::ShownWindow* sound = changed.Find("CbSounds", window);
    ASSERT_TRUE(window && sound) << changed.listing;
    EXPECT_TRUE(changed.Says("ScrBrightness", "7", window) && changed.Says("ScrContrast", "4", window) &&
                sound->detail == "unchecked")
        << "a tap missed:\n"
        << changed.listing;
    const TestSupport::Picture menu = Picture("menu"), kept = Picture("kept");
    ASSERT_GT(menu.width, 0);
    EXPECT_TRUE(Shown("kept").OnTop("/Main/MainMenu")) << Shown("kept").listing;
    TestSupport::ShotRect changedArea{};
    ASSERT_TRUE(TestSupport::DifferenceRect(menu, kept, &changedArea));
    EXPECT_TRUE(changedArea.left == 0 && changedArea.top == 0 && changedArea.right == menu.width - 1 &&
                changedArea.bottom == menu.height - 1)
        << "the menu under the window did not take the new look whole: (" << changedArea.left << ", "
        << changedArea.top << ")-(" << changedArea.right << ", " << changedArea.bottom << ")";

    ExpectCleanRun(Run("kept-next", NextStartScript(s)));
    const TestSupport::Picture next = Picture("next");
    const TestSupport::ShotArea sinceKept = TestSupport::DifferenceSize(kept, next);
    EXPECT_TRUE(sinceKept.width == 0 && sinceKept.height == 0)
        << "the next start does not look as the screen was left: " << sinceKept.width << " x " << sinceKept.height;
    const TestSupport::ShownWindows open = Shown("next-open");
    window = open.Find("CGamePrefsWnd");
    sound = open.Find("CbSounds", window);
    ASSERT_TRUE(window && sound) << open.listing;
    EXPECT_TRUE(open.Says("ScrBrightness", "7", window) && open.Says("ScrContrast", "4", window) &&
                sound->detail == "unchecked")
        << "the next start's preferences are not those kept:\n"
        << open.listing;
    const TestSupport::ShotArea cancelled = TestSupport::DifferenceSize(next, Picture("next-cancelled"));
    EXPECT_TRUE(Shown("next-cancelled").OnTop("/Main/MainMenu")) << Shown("next-cancelled").listing;
    EXPECT_TRUE(cancelled.width == 0 && cancelled.height == 0)
        << "Cancel changed the look kept: " << cancelled.width << " x " << cancelled.height;
}

INSTANTIATE_TEST_SUITE_P(Sizes, OptionsShownOnClose, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return kShapes[info.param].name; });

} // namespace
