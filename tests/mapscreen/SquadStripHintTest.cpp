// Every squad strip of the shipped UI descriptions, built in the window that holds it and
// tapped as a player taps, at both screen sizes: a tap on each squad shows its troops' name in
// a bubble pointing at the squad, a tap beside the squads shows the strip's own hint, and the
// custom player window's strip opens the squad's description instead. The notices that any tap
// closes (battle results, scouting, assassination, random event) keep their strips out of the
// taps: the tap closes the notice and no bubble comes up. Each strip's own hint is held to what
// its tap does: its text is approved whole, and it ends by promising the troops' name, or their
// description where the tap opens it.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "battlescreen/BattleResultsWnd.h"
#include "dialogs/CustPlrWnd.h"
#include "dialogs/DeceaseSuccessWnd.h"
#include "dialogs/InvasionWnd.h"
#include "dialogs/RandomEventWnd.h"
#include "dialogs/ScoutSuccessWnd.h"
#include "dialogs/StatsPages.h"
#include "dialogs/VictoryDefeatWnd.h"
#include "dialogs/VolunteersWnd.h"
#include "gamewidgets/SquadDescrWnd.h"
#include "gamewidgets/SquadStrip.h"
#include "mapscreen/MapWnd.h"
#include "tests/mapscreen/MapScreenFixture.h"
#include "tests/support/Paths.h"
#include "tests/support/ui/OnScreen.h"
#include "ui/LoadablePart.h"
#include "ui/UIMgr.h"
#include "widgets/SimpleBtn.h"
#include "widgets/standard/HintWnd.h"
#include "world/Squad.h"
#include "world/UnitMgr.h"
#include "world/UnitType.h"

using namespace MapScreenTest;

namespace {

// The paths of the squad strips' nodes in a UI description's source: the placement, then a
// text and four numbers (empty caption, alignments, cell width, compact), and not a list of
// amounts ("Res...", which takes the same values).
std::set<std::string> StripNodes(const std::string& file)
{
    std::set<std::string> found;
    std::vector<std::string> stack;
    std::ifstream in(file);
    EXPECT_TRUE(in.good()) << file;
    const std::regex nodeLine(R"(^(\t*)(\w+)\((.*)\)\s*$)");
    const std::regex value(R"("[^"]*"|-?\d+)");
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        const size_t first = line.find_first_not_of('\t');
        if (first == std::string::npos || line.compare(first, 2, "//") == 0 || !std::regex_match(line, m, nodeLine))
            continue;
        stack.resize(size_t(m[1].length()));
        stack.push_back(m[2]);
        std::string sig;
        const std::string values = m[3];
        for (auto v = std::sregex_iterator(values.begin(), values.end(), value); v != std::sregex_iterator(); ++v)
            sig += v->str()[0] == '"' ? 's' : 'n';
        if (sig != "nnnnnnsnnnn" || stack.back().rfind("Res", 0) == 0)
            continue;
        std::string path;
        for (const std::string& s : stack)
            path += "/" + s;
        found.insert(path);
    }
    return found;
}

// The node a window was built from: its own path, after its parents' up to the first whole one.
std::string NodePathOf(CWindow* w)
{
    std::string path;
    for (; w != nullptr; w = w->GetParent()) {
        auto* part = static_cast<CLoadablePart*>(w->GetInterface(kIdLoadablePart));
        const std::string own = part ? part->GetPath().c_str() : "";
        if (own.empty())
            continue;
        path = (own[0] == '/' ? own : "/" + own) + path;
        if (own[0] == '/')
            break;
    }
    return path;
}

// What each strip node under the map window shows beside its squads: the key of its own hint
// and the hint's text, approved whole, so that a rewording comes back here; and whether its
// squads open their description in place of a bubble. A notice's strips have no hint: any tap
// closes the notice.
struct StripHint {
    const char* key;
    const char* text = nullptr;
    bool describes = false;
};
const char kCamp[] = "Your army on campaign. Tap a squad for the name of its troops.";
const char kGarrison[] = "This province's garrison. Tap a squad for the name of its troops.";
const char kVolunteers[] = "The squad that offers to join you. Tap it for the name of its troops.";
const char kAttackers[] = "The attacking army. Tap a squad for the name of its troops.";
const char kDefenders[] = "The defending army. Tap a squad for the name of its troops.";
const char kStats[] = "Tap a squad for the name of its troops.";
const char kCustom[] = "The army this player starts with. Tap a squad to read about its troops.";
const std::map<std::string, StripHint> kStripHints = {
    {"MapCampArmy/ArmyCtrl", {"HintStripCamp", kCamp}},
    {"MapInfoPanel/ArmyDetails/ArmyCtrl", {"HintStripGarrison", kGarrison}},
    {"VolunteersWnd/ArmyIncom", {"HintStripVolunteers", kVolunteers}},
    {"MapBtlAttackWnd/ArmyInvade", {"HintStripAttackers", kAttackers}},
    {"MapBtlAttackWnd/ArmyGuard", {"HintStripDefenders", kDefenders}},
    {"MapBtlDefendWnd/ArmyInvade", {"HintStripAttackers", kAttackers}},
    {"MapBtlDefendWnd/ArmyGuard", {"HintStripDefenders", kDefenders}},
    {"VictoryWnd/Page3/ArmyRecr", {"HintStripStats", kStats}},
    {"VictoryWnd/Page3/ArmyJoin", {"HintStripStats", kStats}},
    {"VictoryWnd/Page3/ArmyAssasin", {"HintStripStats", kStats}},
    {"VictoryWnd/Page3/ArmyFinal", {"HintStripStats", kStats}},
    {"VictoryWnd/Page4/ArmyKilled", {"HintStripStats", kStats}},
    {"VictoryWnd/Page4/ArmyLost", {"HintStripStats", kStats}},
    {"DefeatWnd/Page3/ArmyRecr", {"HintStripStats", kStats}},
    {"DefeatWnd/Page3/ArmyJoin", {"HintStripStats", kStats}},
    {"DefeatWnd/Page3/ArmyAssasin", {"HintStripStats", kStats}},
    {"DefeatWnd/Page3/ArmyFinal", {"HintStripStats", kStats}},
    {"DefeatWnd/Page4/ArmyKilled", {"HintStripStats", kStats}},
    {"DefeatWnd/Page4/ArmyLost", {"HintStripStats", kStats}},
    {"CustPlrWnd/Army", {"HintStripCust", kCustom, true}},
    {"BattleResultsWnd/OwnerLost", {nullptr}},
    {"BattleResultsWnd/EnemyLost", {nullptr}},
    {"ScoutSuccessWnd/GuardianArmy", {nullptr}},
    {"DeceaseSuccessWnd/EnemyArmy", {nullptr}},
    {"RandomEventWnd/ArmyLost", {nullptr}},
};

// Whether a hint ends by promising what the tap on a squad did: the troops' name in a bubble,
// or their description to read. Nothing else may be promised.
bool PromisesWhatTheTapDoes(const std::string& hint, bool described)
{
    const size_t at = hint.rfind("Tap ");
    if (at == std::string::npos)
        return false;
    const std::string claim = hint.substr(at);
    if (described)
        return claim == "Tap a squad to read about its troops.";
    return claim == "Tap a squad for the name of its troops." || claim == "Tap it for the name of its troops.";
}

// The table's entry for a strip node's path, or null.
const StripHint* HintOf(const std::string& path)
{
    const std::string root = "/Map/MapWnd/";
    if (path.rfind(root, 0) != 0)
        return nullptr;
    auto it = kStripHints.find(path.substr(root.size()));
    return it == kStripHints.end() ? nullptr : &it->second;
}

void StripsUnder(CWindow* w, std::vector<CSquadStrip*>& out)
{
    if (auto* strip = dynamic_cast<CSquadStrip*>(w))
        out.push_back(strip);
    for (CWindow* c = w->GetFirstChild(); c != nullptr; c = c->GetNextSibling())
        StripsUnder(c, out);
}

// What the hint bubble showed since the last reset.
struct Bubble {
    int shows = 0;
    std::string text;
    Rect rect;
    Point tip; // the arrow's hotspot on the screen
};
Bubble g_bubble;

void OnBubbleShown(CWindow* w)
{
    auto* bubble = static_cast<CHintWnd*>(w);
    ++g_bubble.shows;
    g_bubble.text = bubble->GetView()->GetText().c_str();
    g_bubble.rect = bubble->GetWindowRect();
    g_bubble.tip = Point(g_bubble.rect.GetLeft() + bubble->GetArrowPos().GetX(),
                         g_bubble.rect.GetTop() + bubble->GetArrowPos().GetY());
}

std::string Str(Point p) { return "(" + std::to_string(p.GetX()) + ", " + std::to_string(p.GetY()) + ")"; }

class SquadStripHints : public MapScreen {
protected:
    void SetUp() override
    {
        MapScreen::SetUp();
        // One squad of each kind, three digits strong, and a lone one that leaves room beside it.
        ASSERT_GT(CUnitMgr::GetCount(), 1);
        for (int32_t i = 0; i < CUnitMgr::GetCount(); ++i)
            Add(m_every, i, 888);
        Add(m_lone, 0, 7);
    }

    static void Add(CArmy& army, int32_t type, int32_t count)
    {
        CSquad squad;
        squad.SetUnitType(CUnitMgr::GetAt(type));
        squad.count = count;
        army.AddSquadCopy(squad);
    }

    void Size(int w, int h)
    {
        AtSize(w, h);
        BindFuncDelegate(CHintMgr::GetHintWnd()->showDelegate, &OnBubbleShown);
        m_covered.clear();
    }

    // Frames each tap may take: a hang fails at once, whatever the number of taps.
    static constexpr int kTapFrames = 100;

    // A player's tap at p (screen), then a second one there, which closes a bubble or a
    // description the first brought up.
    void TapTwice(Point p)
    {
        g_bubble = Bubble();
        m_described.clear();
        m_descriptions = 0;
        SetFrameLimit(kTapFrames);
        Play({TestSupport::Tap(p.GetX(), p.GetY()), TestSupport::Wait(2), TestSupport::Tap(p.GetX(), p.GetY())});
        ASSERT_TRUE(RunScript()) << "the taps at " << Str(p) << " did not end";
        EXPECT_FALSE(CHintMgr::GetHintWnd()->IsVisible());
    }

    // The bubble lies on the screen with its arrow on `at` and shows `text`.
    void ExpectBubble(const std::string& text, Point at, const std::string& what)
    {
        EXPECT_EQ(g_bubble.shows, 1) << what << ": no hint bubble";
        if (g_bubble.shows == 0)
            return;
        EXPECT_EQ(g_bubble.text, text) << what;
        EXPECT_TRUE(g_bubble.tip.Equals(at)) << what << ": the arrow at " << Str(g_bubble.tip) << ", not " << Str(at);
        const Rect& screen = Screen()->GetWindowRect();
        Rect inside = g_bubble.rect;
        inside.Intersect(screen);
        EXPECT_EQ(inside, g_bubble.rect) << what << ": the bubble leaves the screen";
    }

    // Every shown strip under the host, filled with every kind of squad: each squad tapped,
    // then the lone squad and a tap beside it.
    void TapStrips(CWindow* host)
    {
        std::vector<CSquadStrip*> strips;
        StripsUnder(host, strips);
        for (CSquadStrip* strip : strips) {
            if (!strip->IsShownChain())
                continue;
            const std::string path = NodePathOf(strip);
            m_covered.insert(path);
            const std::string where = m_size + " " + path;
            SCOPED_TRACE(where);
            const StripHint* want = HintOf(path);
            ASSERT_TRUE(want != nullptr && want->key != nullptr) << "a strip that takes taps, with no hint in the table";
            ASSERT_TRUE(strip->IsEnabled());
            strip->SetArmy(&m_every, false, true, false, false);
            Settle();
            const Point origin = TestSupport::OnScreen(strip).TopLeft();
            CGrowArray<Rect> drawn;
            strip->GetDrawnRects(drawn);
            ASSERT_EQ(drawn.GetSize(), CUnitMgr::GetCount());
            for (int32_t i = 0; i < drawn.GetSize(); ++i) {
                const std::string name = strip->GetUnitType(i)->GetDisplayName().c_str();
                Point p((drawn[i].GetLeft() + drawn[i].GetRight()) / 2, (drawn[i].GetTop() + drawn[i].GetBottom()) / 2);
                const Point pen(origin.GetX() + p.GetX(), origin.GetY() + p.GetY());
                ASSERT_EQ(strip->ItemAt(p), i); // p moves to the cell's middle, where the bubble points
                ASSERT_NO_FATAL_FAILURE(TapTwice(pen));
                if (want->describes) {
                    // Open from the first tap to the second, which closes it.
                    EXPECT_EQ(g_bubble.shows, 0) << name;
                    EXPECT_EQ(m_described, name);
                    EXPECT_EQ(m_descriptions, 1) << name << ": opened and closed by each tap";
                    EXPECT_FALSE(m_describing) << name;
                } else {
                    ExpectBubble(name, Point(origin.GetX() + p.GetX(), origin.GetY() + p.GetY()), name);
                }
            }
            // Beside the lone squad: the strip's own hint, a text for people, at the pen.
            strip->SetArmy(&m_lone, false, true, false, false);
            Settle();
            const Rect& r = strip->GetWindowRect();
            Point beside(-1, -1);
            for (int32_t y = 0; y < r.Height() && beside.GetX() < 0; ++y)
                for (int32_t x = 0; x < r.Width() && beside.GetX() < 0; ++x) {
                    Point q(x, y);
                    if (strip->ItemAt(q) < 0)
                        beside = Point(x, y);
                }
            ASSERT_GE(beside.GetX(), 0) << "no room beside a lone squad";
            const Point pen(origin.GetX() + beside.GetX(), origin.GetY() + beside.GetY());
            ASSERT_NO_FATAL_FAILURE(TapTwice(pen));
            const std::string own = strip->GetOwnHint().c_str();
            EXPECT_EQ(own, CUIMgr::Translate(CString(want->key)).c_str());
            EXPECT_EQ(own, want->text) << "the shipped hint is not the text approved for this strip";
            EXPECT_TRUE(PromisesWhatTheTapDoes(own, want->describes))
                << "\"" << own << "\" does not say what a tap on a squad does here: "
                << (want->describes ? "opens its description" : "names its troops");
            ExpectNotAKey(strip->GetOwnHint(), where);
            ExpectBubble(own, pen, "beside the squads");

            // Empty: each tap goes at once to the strip's click delegate, and no bubble comes up.
            strip->Clear(true);
            Settle();
            struct Sink {
                int clicks = 0;
                void On(CWindow*, Point) { ++clicks; }
            } sink;
            BindEventDelegate(strip->clickDelegate, &sink, &Sink::On);
            ASSERT_NO_FATAL_FAILURE(TapTwice(TestSupport::ScreenMiddle(*strip)));
            ReleaseDelegate(strip->clickDelegate);
            EXPECT_EQ(sink.clicks, 2);
            EXPECT_EQ(g_bubble.shows, 0) << "a bubble over an empty strip";
        }
    }

    // A notice's strips take no tap: a tap on a squad reaches the notice, which closes.
    void TapNotice(CWindow* host)
    {
        std::vector<CSquadStrip*> strips;
        StripsUnder(host, strips);
        ASSERT_FALSE(strips.empty());
        for (CSquadStrip* strip : strips) {
            const std::string path = NodePathOf(strip);
            m_covered.insert(path);
            SCOPED_TRACE(m_size + " " + path);
            const StripHint* want = HintOf(path);
            ASSERT_TRUE(want != nullptr && want->key == nullptr) << "a notice's strip that the table gives a hint";
            host->Show(true, true);
            strip->SetArmy(&m_every, false, true, false, false);
            Settle();
            ASSERT_TRUE(strip->IsShownChain());
            EXPECT_FALSE(strip->IsEnabled());
            CGrowArray<Rect> drawn;
            strip->GetDrawnRects(drawn);
            ASSERT_GT(drawn.GetSize(), 0);
            const Point origin = TestSupport::OnScreen(strip).TopLeft();
            g_bubble = Bubble();
            SetFrameLimit(kTapFrames);
            Play(TestSupport::Tap(origin.GetX() + (drawn[0].GetLeft() + drawn[0].GetRight()) / 2,
                                  origin.GetY() + (drawn[0].GetTop() + drawn[0].GetBottom()) / 2));
            ASSERT_TRUE(RunScript());
            EXPECT_EQ(g_bubble.shows, 0);
            EXPECT_FALSE(host->IsVisible()) << "the tap did not close the notice";
        }
    }

    CArmy m_every, m_lone;
    std::set<std::string> m_covered;
    std::string m_described; // the title of the last squad description shown
    int m_descriptions = 0;  // how many came up
    bool m_describing = false;
};

} // namespace

TEST_F(SquadStripHints, EveryShippedStripNamesATappedSquadAndShowsItsOwnHintBesideTheSquads)
{
    for (const auto& [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        ASSERT_NO_FATAL_FAILURE(Size(w, h));
        // The squad description, where a strip opens it in place of a bubble.
        CFrameWatch descriptions([this] {
            bool shown = false;
            for (CWindow* c = Screen()->GetFirstChild(); c != nullptr; c = c->GetNextSibling())
                if (dynamic_cast<CSquadDescrWnd*>(c) != nullptr && c->IsVisible()) {
                    shown = true;
                    m_described = c->GetText().c_str();
                }
            m_descriptions += shown && !m_describing;
            m_describing = shown;
        });

        const std::string root = "/Map/MapWnd/";
        for (const char* node : {"VolunteersWnd", "MapBtlAttackWnd", "MapBtlDefendWnd"}) {
            CWindow* dialog = std::string(node) == "VolunteersWnd"
                                  ? static_cast<CWindow*>(new CVolunteersWnd(nullptr, CString((root + node).c_str())))
                                  : new CInvasionWnd(nullptr, CString((root + node).c_str()));
            dialog->Show(true, true);
            Settle();
            ASSERT_NO_FATAL_FAILURE(TapStrips(dialog));
            delete dialog;
        }
        for (const char* node : {"VictoryWnd", "DefeatWnd"}) {
            auto* end = new CVictoryDefeatWnd(Screen(), CString((root + node).c_str()));
            end->Fill(std::string(node) == "VictoryWnd" ? 1 : 0, Human());
            end->Show(true, true);
            end->SetStatisticsMode(true);
            for (int32_t page : {3, 4}) {
                end->ShowPage(page);
                Settle();
                ASSERT_NO_FATAL_FAILURE(TapStrips(end));
            }
            delete end;
        }
        auto* custom = new CCustPlrWnd(Screen(), CString((root + "CustPlrWnd").c_str()));
        custom->Fill(g_world->GetPlayer(0));
        custom->Show(true, true);
        Settle();
        ASSERT_NO_FATAL_FAILURE(TapStrips(custom));
        delete custom;

        for (CWindow* notice : std::initializer_list<CWindow*>{
                 new CBattleResultsWnd(nullptr, CString((root + "BattleResultsWnd").c_str())),
                 new CScoutSuccessWnd(nullptr, CString((root + "ScoutSuccessWnd").c_str())),
                 new CDeceaseSuccessWnd(nullptr, CString((root + "DeceaseSuccessWnd").c_str())),
                 new CRandomEventWnd(nullptr, CString((root + "RandomEventWnd").c_str()))}) {
            EXPECT_NO_FATAL_FAILURE(TapNotice(notice));
            delete notice;
        }

        // Last, as the screen goes with it: the map screen's campaign army and, with the
        // province's sections open, its garrison.
        CMapWnd* map = MakeScreen();
        map->GetProvArmyButton()->SetChecked(true, false);
        map->LayoutInfoPanel();
        Settle();
        ASSERT_TRUE(map->GetCampArmyStrip()->IsShownChain());
        ASSERT_TRUE(map->GetGuardStrip()->IsShownChain());
        ASSERT_NO_FATAL_FAILURE(TapStrips(map));

        // Every strip node of the description was built and tapped.
        const std::set<std::string> nodes = StripNodes(TestSupport::SourceDir() + "/content/base/UI/" + m_size + ".ui");
        EXPECT_EQ(m_covered, nodes) << m_size;
        EXPECT_EQ(nodes.size(), 25u) << m_size;
    }
}
