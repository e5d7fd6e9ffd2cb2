// The custom player window on the shipped missions: the colour search and its exchanges, the
// start-position swaps (each undone before the next, each bringing its hero's name), the
// province hand-over in one pass, the army buttons and the shared mini-map colour rule, with
// shots of both screen shapes; and every shipped ruler, each one a person may take, within the
// skills window's share.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/Delegate.h"
#include "core/Drawing.h"
#include "core/FontData.h"
#include "core/FontList.h"
#include "core/Stream.h"
#include "core/TimerTask.h"
#include "dialogs/CustPlrWnd.h"
#include "dialogs/CustSkillsWnd.h"
#include "dialogs/StatsPages.h"
#include "dialogs/VictoryDefeatWnd.h"
#include "gamewidgets/MiniMap.h"
#include "gamewidgets/SquadDescrWnd.h"
#include "gamewidgets/SquadStrip.h"
#include "platform/headless/Headless.h"
#include "strategy/GameSession.h"
#include "strategy/GameSessionSave.h"
#include "tests/dialogs/ShippedDialogFixture.h"
#include "tests/support/Paths.h"
#include "tests/support/SameRect.h"
#include "tests/support/Serialized.h"
#include "tests/support/ui/LayoutCheck.h"
#include "tools/MissionCompiler.h"
#include "ui/ImageWnd.h"
#include "ui/WindowMgr.h"
#include "widgets/Button.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextView.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "world/HallOfFame.h"
#include "world/Hero.h"
#include "world/Map.h"
#include "world/Squad.h"

namespace {

const char kPath[] = "/Map/MapWnd/CustPlrWnd";
const char kThreeCrowns[] = "/Scenarios/scenario01/Mission002";

class CustPlrWndTest : public DialogTest::ShippedDialogs {
protected:
    void TearDown() override
    {
        delete m_window;
        m_window = nullptr;
        DialogTest::ShippedDialogs::TearDown();
    }
    // Another mission with that many humans, in place of the fixture's game.
    void Start(const char* mission, uint8_t humans)
    {
        m_game->EndGame();
        ASSERT_TRUE(m_game->NewGame(CString(mission), humans, 1));
        m_game->BindHooks();
    }
    CCustPlrWnd* Open(int32_t player)
    {
        m_window = new CCustPlrWnd(Screen(), kPath);
        m_window->Fill(g_world->GetPlayer(player));
        m_window->Show(true, true);
        return m_window;
    }
    // What a save would hold of the world: the mission's part and every record's state.
    static std::vector<uint8_t> WorldBytes()
    {
        EXPECT_TRUE(g_world->PrepareSave());
        std::vector<uint8_t> bytes = TestSupport::Serialized(*g_world);
        CStreamSizer sizer;
        g_world->SerializeState(sizer);
        std::vector<uint8_t> state(sizer.Size());
        CMemWriter writer(state.data(), uint32_t(state.size()));
        EXPECT_TRUE(g_world->SerializeState(writer));
        bytes.insert(bytes.end(), state.begin(), state.end());
        return bytes;
    }
    static std::vector<uint8_t> Owners()
    {
        std::vector<uint8_t> owners;
        for (int32_t i = 0; i < g_world->GetProvinceCount(); ++i)
            owners.push_back(g_world->GetProvince(i)->ownerId);
        return owners;
    }

    CCustPlrWnd* m_window = nullptr;
};

// Every shipped mission as the mission compiler gives it to the game: its world and the lines
// of its text (the title, one per player, one per province).
struct ShippedMission {
    std::string path;
    std::vector<uint8_t> stream;
    std::vector<std::string> lines;
};

std::vector<ShippedMission> ShippedMissions()
{
    std::vector<ShippedMission> missions;
    for (const auto& e :
         std::filesystem::recursive_directory_iterator(TestSupport::SourceDir() + "/content/scenarios")) {
        if (e.path().extension() != ".mis")
            continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream description;
        description << in.rdbuf();
        ShippedMission m{e.path().string(), {}, {}};
        std::string text, error;
        if (!MissionCompiler::Compile(description.str(), m.stream, text, error)) {
            ADD_FAILURE() << e.path() << ": " << error;
            continue;
        }
        for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
            m.lines.push_back(text.substr(at, end - at));
        missions.push_back(std::move(m));
    }
    return missions;
}

bool ReadWorld(const ShippedMission& m, CMap& world)
{
    CMemReader reader(m.stream.data(), uint32_t(m.stream.size()));
    world.Serialize(reader);
    return !reader.HasError();
}

// The province names of the shipped missions: the lines after the title and one per player.
std::vector<std::string> ShippedProvinceNames()
{
    std::vector<std::string> names;
    for (const ShippedMission& m : ShippedMissions()) {
        CMap world;
        EXPECT_TRUE(ReadWorld(m, world)) << m.path;
        const size_t first = 1 + size_t(world.GetPlayerCount());
        EXPECT_EQ(m.lines.size(), first + size_t(world.GetProvinceCount())) << m.path;
        for (size_t i = first; i < m.lines.size(); ++i)
            names.push_back(m.lines[i]);
    }
    return names;
}

} // namespace

TEST_F(CustPlrWndTest, FirstHumanTakesColourZeroAndTheComputerHolderHisOld)
{
    g_world->GetPlayer(0)->colour = 3;
    g_world->GetPlayer(1)->colour = 0;
    CCustPlrWnd* w = Open(0);
    EXPECT_EQ(g_world->GetPlayer(0)->colour, 0);
    EXPECT_EQ(g_world->GetPlayer(1)->colour, 3);
    EXPECT_EQ(w->GetColour()->GetValue(), 0);
    EXPECT_TRUE(w->GetColour()->IsEnabled());
    EXPECT_EQ(w->GetText(), "Player 1");
    EXPECT_EQ(w->GetHeroName()->GetText(), "Aldric");
    EXPECT_EQ(w->GetSkills()->GetText(), "2 2 2");
    EXPECT_EQ(w->GetCapital()->GetMin(), 0);
    EXPECT_EQ(w->GetCapital()->GetMax(), 1);
    EXPECT_EQ(w->GetCapital()->GetText(), "Tarnford");
    EXPECT_EQ(w->GetMiniMap()->GetBlinkProvince(), 0);
    Shoot(w, "custplr");
    ExpectOnScreenAndTranslated(w);
    delete w;
    m_window = nullptr;
    // The window took its colour rule with it.
    EXPECT_EQ(MiniMapColourDelegate, nullptr);

    ASSERT_NO_FATAL_FAILURE(UseSize(320, 240));
    w = Open(0);
    Shoot(w, "custplr");
    ExpectOnScreenAndTranslated(w);
}

TEST_F(CustPlrWndTest, ColourSearchSkipsEarlierHumansAndEnds)
{
    // Seven players by hand: earlier humans first, the player set up, then a computer.
    struct Case {
        std::vector<uint8_t> earlier; // their colours
        uint8_t present;
        uint8_t computer;
        uint8_t expected;
        uint8_t computerAfter;
        bool enabled;
    } cases[] = {
        {{0}, 1, 5, 5, 1, true},                 // up to 1, then the notified search down to 5: exchanged
        {{0}, 1, 2, 5, 2, true},                 // colour 0 held: the highest free one
        {{0, 1, 2, 4, 5}, 0, 3, 3, 0, true},    // five earlier humans: the free colour, taken in exchange
        {{0, 1, 2, 3, 4, 5}, 2, 4, 2, 4, false}, // all six held: the present colour stays
    };
    for (const Case& c : cases) {
        CMap world;
        const int32_t n = int32_t(c.earlier.size()) + 2;
        ASSERT_TRUE(world.SetPlayerCount(n));
        for (int32_t i = 0; i < n; ++i) {
            CPlayer& p = *world.GetPlayer(i);
            p.id = uint8_t(i);
            p.human = i < n - 1;
            p.computer = p.human ? 0 : 1;
            p.colour = i < n - 2 ? c.earlier[size_t(i)] : i == n - 2 ? c.present : c.computer;
        }
        CMap* running = g_world;
        g_world = &world;
        auto* w = new CCustPlrWnd(Screen(), kPath);
        w->Fill(world.GetPlayer(n - 2));
        EXPECT_EQ(world.GetPlayer(n - 2)->colour, c.expected) << int(c.present);
        EXPECT_EQ(world.GetPlayer(n - 1)->colour, c.computerAfter) << int(c.present);
        EXPECT_EQ(w->GetColour()->GetValue(), c.expected);
        EXPECT_EQ(w->GetColour()->IsEnabled(), c.enabled);
        for (int32_t i = 0; i < n - 2; ++i)
            EXPECT_EQ(world.GetPlayer(i)->colour, c.earlier[size_t(i)]);
        delete w;
        g_world = running;
    }
}

TEST_F(CustPlrWndTest, AnotherPositionAndBackLeavesTheWorldAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(Start(kThreeCrowns, 2));
    // The second human: an earlier human holds colour 0, so the search ends on 5.
    CCustPlrWnd* w = Open(1);
    CPlayer& second = *g_world->GetPlayer(1);
    CPlayer& first = *g_world->GetPlayer(0);
    EXPECT_EQ(second.colour, 5);
    EXPECT_EQ(w->GetText(), "Player 2");
    // Its range starts at its own place: the first human's slot is not offered, the third
    // player's (the computer's in this game) is.
    EXPECT_EQ(w->GetCapital()->GetMin(), 1);
    EXPECT_EQ(w->GetCapital()->GetMax(), 2);
    delete w;
    m_window = nullptr;

    // The first human may take the second slot; the world changes at once, and back again.
    const std::vector<uint8_t> start = WorldBytes();
    const std::vector<uint8_t> owners = Owners();
    const uint8_t firstCapital = first.capital, secondCapital = second.capital;
    w = Open(0);
    ASSERT_EQ(w->GetCapital()->GetMax(), 2);
    w->GetCapital()->SetValue(1, true, true);
    EXPECT_EQ(w->GetHeldPosition(), 1);
    EXPECT_EQ(first.capital, secondCapital);
    EXPECT_EQ(second.capital, firstCapital);
    EXPECT_EQ(first.name, "Morwen");
    EXPECT_EQ(w->GetHeroName()->GetText(), "Morwen");
    EXPECT_EQ(w->GetSkills()->GetText(), "3 2 1");
    EXPECT_EQ(w->GetMiniMap()->GetBlinkProvince(), secondCapital);
    // One pass: every province of one changed hands, and none went back.
    for (int32_t i = 0; i < g_world->GetProvinceCount(); ++i) {
        const CProvince& p = *g_world->GetProvince(i);
        const uint8_t before = owners[size_t(i)];
        const uint8_t expected = before == 0 ? 1 : before == 1 ? 0 : before;
        EXPECT_EQ(p.ownerId, expected) << i;
        if (p.owner) {
            EXPECT_EQ(p.owner->id, expected);
        }
        if (p.ownerId == 0 || p.ownerId == 1) {
            EXPECT_EQ(p.garrisoned, 1);
        }
    }
    // Capitals moved in pairs: both stay capitals.
    EXPECT_EQ(g_world->GetProvince(firstCapital)->castle.capital, 1);
    EXPECT_EQ(g_world->GetProvince(secondCapital)->castle.capital, 1);
    // The colour rule hides the other players' provinces.
    uint8_t own = first.capital, other = second.capital;
    InvokeDelegate(MiniMapColourDelegate, &own);
    InvokeDelegate(MiniMapColourDelegate, &other);
    EXPECT_EQ(own, first.colour);
    EXPECT_EQ(other, CCustPlrWnd::kOtherOwnerColour);

    w->GetCapital()->SetValue(0, true, true);
    EXPECT_EQ(w->GetHeldPosition(), 0);
    EXPECT_EQ(WorldBytes(), start);
    EXPECT_EQ(w->GetHeroName()->GetText(), "Aldric");
}

// Where the unit description stood while it ran, in its parent's coordinates.
Rect g_description;
void NoteDescription(CTimerTask*)
{
    const int count = CWindowMgr::ModalCount();
    CWindow* top = count > 0 ? CWindowMgr::ModalAt(count - 1)->window : nullptr;
    if (dynamic_cast<CSquadDescrWnd*>(top) != nullptr)
        g_description = top->GetWindowRect();
}

TEST_F(CustPlrWndTest, ArmyButtonsShowTheSquadsAndTheDescriptionChangesNothing)
{
    CPlayer& human = Human();
    CArmy two;
    ASSERT_GE(human.army.GetCount(), 2);
    two.AddSquadCopy(*human.army.GetAt(0));
    two.AddSquadCopy(*human.army.GetAt(1));
    human.army.Assign(two);
    for (const bool portrait : {true, false}) {
        SCOPED_TRACE(portrait ? "240x320" : "320x240");
        if (!portrait) {
            delete m_window;
            m_window = nullptr;
            ASSERT_NO_FATAL_FAILURE(UseSize(320, 240));
        }
        CCustPlrWnd* w = Open(0);
        EXPECT_TRUE(w->GetArmyButton(0)->IsVisible());
        EXPECT_TRUE(w->GetArmyButton(1)->IsVisible());
        EXPECT_FALSE(w->GetArmyButton(2)->IsVisible());
        EXPECT_FALSE(w->GetArmyButton(3)->IsVisible());
        EXPECT_EQ(w->GetArmy()->GetCount(), 2);
        EXPECT_NE(w->GetArmy()->flags & CSquadStrip::kDescribeOnTap, 0);

        const std::vector<uint8_t> start = WorldBytes();
        // The description over the window, closed by a tap, then Start.
        Play({TestSupport::TapOn(w->GetArmyButton(0)), TestSupport::Wait(3), TestSupport::Tap(60, 60),
              TestSupport::Wait(3), TestSupport::TapOn(w->GetStart())});
        g_description = UnsetRect;
        CTimerTask watch(200);
        BindFuncDelegate(watch.Handler, &NoteDescription);
        EXPECT_EQ(w->DoModal(), CFrameWnd::kResultOk);
        EXPECT_EQ(WorldBytes(), start);
        // At the window's left edge, raised by half the window's top inset from where its
        // description puts it, its size kept; whole inside the window, whose canvas it draws
        // through.
        ASSERT_TRUE(g_description.IsSet()) << "the description did not run";
        auto* plain = new CSquadDescrWnd(w, "/Map/MapWnd/RecruitWnd/SquadDescrWnd");
        const Rect loaded = plain->GetWindowRect();
        delete plain;
        const int32_t top = loaded.GetTop() - w->GetClientRect().GetTop() / 2;
        ASSERT_GT(w->GetClientRect().GetTop(), 1);
        EXPECT_TRUE(TestSupport::SameRect(g_description, Rect(0, top, loaded.Width() - 1, top + loaded.Height() - 1)));
        EXPECT_GE(g_description.GetLeft(), 0);
        EXPECT_GE(g_description.GetTop(), 0);
        EXPECT_LT(g_description.GetRight(), w->GetWindowRect().Width());
        EXPECT_LT(g_description.GetBottom(), w->GetWindowRect().Height());
    }
}

TEST_F(CustPlrWndTest, HeroSkillsRunAndComeBack)
{
    CCustPlrWnd* w = Open(0);
    CCustSkillsWnd* skills = w->GetSkillsWnd();
    ASSERT_NE(skills, nullptr);
    EXPECT_EQ(w->GetSkills()->GetText(), "2 2 2");
    // Another six-point share: the skills window opens on it, Ok, and the window shows it.
    Human().hero.battle = 1;
    Human().hero.stealth = 3;
    Play({TestSupport::Wait(2), TestSupport::TapOn(skills->GetOk())});
    w->OnCustomizeHero(nullptr, Point());
    EXPECT_EQ(skills->GetModalResult(), CFrameWnd::kResultOk);
    EXPECT_EQ(w->GetSkills()->GetText(), "1 2 3");
    EXPECT_EQ(w->GetMiniMap()->GetBlinkProvince(), Human().capital);
}

// The army buttons' unit pictures stay inside the buttons' frames: each button's rim, two
// pixels deep, looks as that of a bare button on the same node. The hero skills window,
// opened over the window, hides all of it, Ok included.
TEST_F(CustPlrWndTest, ArmyPicturesStayInTheirFramesAndTheSkillsWindowCoversTheWindow)
{
    auto rim = [](const Rect& r) {
        std::vector<uint16_t> pixels;
        for (int32_t y = r.GetTop(); y <= r.GetBottom(); ++y)
            for (int32_t x = r.GetLeft(); x <= r.GetRight(); ++x)
                if (y - r.GetTop() < 2 || r.GetBottom() - y < 2 || x - r.GetLeft() < 2 || r.GetRight() - x < 2)
                    pixels.push_back(Plat::HeadlessPixel(x, y));
        return pixels;
    };
    for (const auto& [width, height] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        ASSERT_NO_FATAL_FAILURE(UseSize(width, height));
        CCustPlrWnd* w = Open(0);
        int32_t pictures = 0;
        for (int32_t i = 0; i < 4; ++i) {
            CTextBtn* b = w->GetArmyButton(i);
            if (!b || !b->IsVisible())
                continue;
            ++pictures;
            Shoot(w, "custplr-army");
            const Rect r = TestSupport::OnScreen(b);
            const std::vector<uint16_t> shown = rim(r);
            b->Show(false, true);
            const std::string node = std::string(kPath) + "/BtnArmy" + std::to_string(i + 1);
            auto* bare = new CTextBtn(w, CString(node.c_str()), true);
            bare->Show(true, true);
            Shoot(w, "custplr-army");
            EXPECT_EQ(TestSupport::OnScreen(bare), r);
            EXPECT_TRUE(rim(r) == shown) << "the picture of army button " << i + 1 << " lies over its frame";
            delete bare;
            b->Show(true, true);
        }
        EXPECT_GT(pictures, 0);

        CCustSkillsWnd* skills = w->GetSkillsWnd();
        ASSERT_NE(skills, nullptr);
        const Rect over = skills->GetWindowRect();
        const Rect& client = w->GetClientRect();
        EXPECT_TRUE(over.GetLeft() <= client.GetLeft() && over.GetTop() <= client.GetTop() &&
                    over.GetRight() >= client.GetRight() && over.GetBottom() >= client.GetBottom());
        delete w;
        m_window = nullptr;
    }
}

TEST_F(CustPlrWndTest, WalkingThroughEveryPositionUndoesEachSwapFirst)
{
    // The shipped mission with the most players, two humans; a human may take every slot.
    const char* missions[] = {"/Scenarios/scenario01/Mission001", kThreeCrowns, "/Scenarios/scenario01/Mission003"};
    const char* chosen = nullptr;
    int32_t most = 0;
    for (const char* mission : missions) {
        ASSERT_NO_FATAL_FAILURE(Start(mission, 2));
        if (g_world->GetPlayerCount() > most) {
            most = g_world->GetPlayerCount();
            chosen = mission;
        }
    }
    ASSERT_NO_FATAL_FAILURE(Start(chosen, 2));
    ASSERT_GE(g_world->CountSelectablePlayers(), 3);
    most = g_world->CountSelectablePlayers();
    // The colours settle at the first fill; the positions are what the walk changes.
    delete Open(0);
    m_window = nullptr;
    const std::vector<uint8_t> start = WorldBytes();

    // Each position taken straight from the start, as the reference for the walk.
    std::vector<std::vector<uint8_t>> direct(static_cast<size_t>(most));
    for (int32_t place = 0; place < most; ++place) {
        CCustPlrWnd* w = Open(0);
        w->GetCapital()->SetValue(place, true, true);
        direct[size_t(place)] = WorldBytes();
        w->GetCapital()->SetValue(0, true, true);
        ASSERT_EQ(WorldBytes(), start) << place;
        delete w;
        m_window = nullptr;
    }

    CCustPlrWnd* w = Open(0);
    EXPECT_EQ(w->GetCapital()->GetMin(), 0);
    EXPECT_EQ(w->GetCapital()->GetMax(), most - 1);
    for (int32_t place = 1; place < most; ++place) {
        w->GetCapital()->SetValue(place, true, true);
        EXPECT_EQ(WorldBytes(), direct[size_t(place)]) << place;
    }
    for (int32_t place = most - 2; place >= 0; --place) {
        w->GetCapital()->SetValue(place, true, true);
        EXPECT_EQ(WorldBytes(), direct[size_t(place)]) << place;
    }
    EXPECT_EQ(WorldBytes(), start);
    delete w;
    m_window = nullptr;

    // The second human's range starts at its own place.
    w = Open(1);
    const std::vector<uint8_t> second = WorldBytes();
    EXPECT_EQ(w->GetCapital()->GetMin(), 1);
    EXPECT_EQ(w->GetCapital()->GetMax(), most - 1);
    w->GetCapital()->SetValue(most - 1, true, true);
    EXPECT_NE(WorldBytes(), second);
    w->GetCapital()->SetValue(1, true, true);
    EXPECT_EQ(WorldBytes(), second);
}

TEST_F(CustPlrWndTest, TheStartProvincesNameKeepsClearOfTheArrows)
{
    const std::vector<std::string> names = ShippedProvinceNames();
    ASSERT_FALSE(names.empty());
    // A second human in a hot-seat game, at the other player's start (the one the shots show),
    // then with the widest name of all in the label's font.
    Start(DialogTest::kMission, 2);
    for (const auto& [width, height] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        ASSERT_NO_FATAL_FAILURE(UseSize(width, height));
        CCustPlrWnd* w = Open(1);
        CValueScroller* capital = w->GetCapital();
        EXPECT_EQ(capital->GetText(), "Ravenspire");
        Shoot(w, "custplr-second");
        const FontData& font = SelectFont(capital->GetLabel()->GetFont());
        std::string widest;
        for (const std::string& n : names)
            if (TextWidth(CString(n.c_str()), font) > TextWidth(CString(widest.c_str()), font))
                widest = n;
        capital->SetText(CString(widest.c_str()), true);
        EXPECT_EQ(TestSupport::ScrollerValueFault(capital), "") << widest;
        Shoot(w, "custplr-widest");
        delete w;
        m_window = nullptr;
    }
}

// Every ruler of every shipped mission may be taken by a person (the computer may still take
// all but the first), and opens the set-up's skills window with its whole share given out:
// no point left over and Ok offered, no skill below the window's least.
TEST_F(CustPlrWndTest, EveryShippedRulerMayBeTakenWithTheSetUpsShareOfSkills)
{
    const std::vector<ShippedMission> missions = ShippedMissions();
    ASSERT_GE(missions.size(), 3u);
    auto* w = new CCustSkillsWnd(Screen(), "/Map/MapWnd/CustPlrWnd/CustSkillsWnd");
    for (const ShippedMission& m : missions) {
        CMap world;
        ASSERT_TRUE(ReadWorld(m, world)) << m.path;
        EXPECT_EQ(world.CountSelectablePlayers(), world.GetPlayerCount()) << m.path;
        EXPECT_EQ(world.GetMaxHumanPlayers(), 1) << m.path;
        for (int32_t i = 0; i < world.GetPlayerCount(); ++i) {
            const CPlayer& p = *world.GetPlayer(i);
            SCOPED_TRACE(m.path + ", player " + std::to_string(i));
            CHero hero;
            hero.battle = p.savedSkills[0];
            hero.builder = p.savedSkills[1];
            hero.stealth = p.savedSkills[2];
            w->Fill(&hero);
            EXPECT_EQ(w->GetPointsLeft(), 0);
            EXPECT_TRUE(w->GetOk()->IsEnabled());
            for (CValueScroller* s : {w->GetBattle(), w->GetBuilder(), w->GetStealth()})
                EXPECT_GE(s->GetValue(), CCustSkillsWnd::kLowest);
        }
    }
    delete w;
}

// A start position comes with its hero: whoever takes Yarrowfield on Four Banners plays
// Sigrun, on the set-up, on the statistics of the game's end (live and as the hall of fame
// keeps it) and in a saved game; and the slot he left plays his own hero meanwhile.
TEST_F(CustPlrWndTest, ATakenStartPositionNamesItsHeroOnEveryPage)
{
    ASSERT_NO_FATAL_FAILURE(Start("/Scenarios/scenario01/Mission003", 1));
    CPlayer& first = *g_world->GetPlayer(0);
    CCustPlrWnd* w = Open(0);
    CValueScroller* start = w->GetCapital();
    for (int32_t place = start->GetMin(); place <= start->GetMax() && start->GetText() != "Yarrowfield"; ++place)
        start->SetValue(place, true, true);
    ASSERT_EQ(start->GetText(), "Yarrowfield");
    CPlayer& left = *g_world->FindPlayerById(w->GetHeldPosition());

    const auto heroes = [&](const char* hero, const char* leftHero) {
        SCOPED_TRACE(hero);
        EXPECT_STREQ(w->GetHeroName()->GetText().c_str(), hero);
        EXPECT_STREQ(first.name.c_str(), hero);
        EXPECT_STREQ(left.name.c_str(), leftHero);
        StatsFacts live, kept;
        CStatsPages::FromPlayer(first, live);
        EXPECT_STREQ(live.heroName.c_str(), hero);
        CStatsPages::FromPlayer(left, live);
        EXPECT_STREQ(live.heroName.c_str(), leftHero);
        CHofEntry entry;
        CHallOfFame::BuildEntry(first, entry);
        CStatsPages::FromEntry(entry, kept);
        EXPECT_STREQ(kept.heroName.c_str(), hero);
        auto* end = new CVictoryDefeatWnd(Screen(), "/Map/MapWnd/VictoryWnd");
        end->Fill(1, first);
        const std::string page1 = end->GetPages().GetHero()->GetText().c_str();
        EXPECT_EQ(page1.rfind(std::string("Hero ") + hero + "{br}", 0), 0u) << page1;
        delete end;
    };
    heroes("Sigrun", "Aldric");
    // Taken back: each slot its own hero again.
    start->SetValue(0, true, true);
    heroes("Aldric", "Sigrun");

    // Taken once more, the game saved and resumed.
    for (int32_t place = start->GetMin(); place <= start->GetMax() && start->GetText() != "Yarrowfield"; ++place)
        start->SetValue(place, true, true);
    const uint8_t leftId = left.id;
    delete w;
    m_window = nullptr;
    ASSERT_TRUE(CGameSession::SaveGame(CString("swapped")));
    CGameSession::EndGame();
    CGameSession::NewWorld(0);
    ASSERT_TRUE(CGameSession::LoadGame(CString("swapped")));
    StatsFacts resumed;
    CStatsPages::FromPlayer(*g_world->GetPlayer(0), resumed);
    EXPECT_STREQ(resumed.heroName.c_str(), "Sigrun");
    CStatsPages::FromPlayer(*g_world->FindPlayerById(leftId), resumed);
    EXPECT_STREQ(resumed.heroName.c_str(), "Aldric");
}
