// The map screen's request dispatch over a started game: for every id the dialog of its
// node, run and tapped as a player would, and what comes back into the record; the ids that
// show nothing; the blinking around a request; the castle information window kept open
// under its confirmations; the new-turn message; quick and map battles.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "battle/BattleCommandFlags.h"
#include "battle/BattleGlobals.h"
#include "battle/BattleHumanSide.h"
#include "battle/BattleRun.h"
#include "battle/BattleSetup.h"
#include "battlescreen/BatlAniCacheMgr.h"
#include "battlescreen/MapBattleWnd.h"
#include "ui/FrameWnd.h"
#include "core/Core.h"
#include "core/PreferencesMgr.h"
#include "dialogs/CastleInfoWnd.h"
#include "gamewidgets/CastleView.h"
#include "strategy/GameSession.h"
#include "strategy/PlayerCtl.h"
#include "strategy/SessionHooks.h"
#include "strategy/UiRequests.h"
#include "tests/battle/KeptBattleGlobals.h"
#include "tests/battlescreen/AutoButtonWatch.h"
#include "tests/mapscreen/MapScreenFixture.h"
#include "tests/support/ErrorBoxes.h"
#include "tests/support/KeptGlobal.h"
#include "tests/support/ArmyCounts.h"
#include "tests/support/ui/LayoutCheck.h"
#include "tests/support/ui/NodeChild.h"
#include "widgets/SimpleBtn.h"
#include "widgets/standard/MessageWnd.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/Province.h"
#include "world/Requests.h"
#include "world/Squad.h"
#include "world/UnitMgr.h"
#include "world/ReportList.h"
#include "widgets/Clickable.h"
#include "widgets/RichTextView.h"

using namespace MapScreenTest;
using TestSupport::ArmyCounts;

namespace {

class MapRequests : public MapScreen {
protected:
    void TearDown() override
    {
        CBatlAniCacheMgr::Done(); // the sets of a battle fought on its screen point into the pack
        MapScreen::TearDown();
    }

    // The request sent as the logic sends it, its dialog tapped on `button`.
    void Send(int32_t id, void* record, const std::string& button)
    {
        Tapper().Forget();
        Tapper().button = button;
        Tapper().pick = nullptr;
        if (button == "@ok")
            Tapper().pick = [](CWindow* top) -> CWindow* { return static_cast<CMessageWnd*>(top)->GetOkButton(); };
        ASSERT_NE(g_onUIRequest, nullptr);
        InvokeDelegate(g_onUIRequest, id, record);
    }

    // A box over the map screen covers each shown panel whole or keeps off it, and is tidy.
    static void ExpectClearOfPanels(CMapWnd* wnd, CWindow* box)
    {
        std::vector<TestSupport::Panel> panels;
        for (CFrameWnd* p : {wnd->GetMapTopPanel(), wnd->GetMapCampArmy(), wnd->GetMapInfoPanel(), wnd->GetDomainTopPanel(),
                             wnd->GetDomainInfoPanel(), wnd->GetAIInfoPanel(), wnd->GetRecruitTopPanel(),
                             wnd->GetRecruitActionPanel()})
            if (p != nullptr && p->IsVisible())
                panels.push_back({std::string("/Map/MapWnd/") + p->GetPath().c_str(), p->GetWindowRect()});
        EXPECT_FALSE(panels.empty());
        for (const std::string& f : TestSupport::MapPanelFaults("message box", box->GetWindowRect(), panels))
            ADD_FAILURE() << f;
        for (const std::string& f : TestSupport::LayoutFaults(box))
            ADD_FAILURE() << f;
    }
};

// A record for every request that shows a window, filled from the started game: the window
// each brings up, the button a player taps there and how the answer reads back.
struct EveryRequest {
    struct Record {
        void* at;
        size_t size; // 0: not compared
    };
    struct Row {
        int32_t id;
        Record record;
        const char* node;   // of the window that came up
        const char* button; // tapped; empty: the window's middle
        std::function<bool()> answered;
    };

    EveryRequest(CPlayer& human, CProvince& capital, CProvince& enemy) : own(CPlayerCtl::Of(&human))
    {
        cost.affordable = 1;
        cost.value1 = 2;
        cost.cost[0] = 10;
        cost.left[0] = 90;
        for (CostConfirmRequest& c : costs)
            c = cost;
        skills.name = human.hero.name;
        skills.hero = &human.hero;
        skills.battle = skills.builder = skills.stealth = 2;
        skills.points = 1;
        transfer.army = &human.army;
        transfer.garrison = &capital.garrison;
        transfer.province = &capital;
        trading.resources = human.treasury;
        trading.player = &human;
        taxes.taxRate = 100;
        taxes.baseIncome = 40;
        decease.provinceName = enemy.name;
        decease.ownerName = enemy.owner->name;
        decease.actor = &human.hero;
        decease.target = &enemy.owner->hero;
        decease.province = &enemy;
        decease.treasury = human.treasury;
        deceased.provinceName = enemy.name;
        deceased.losses = &enemy.garrison;
        robbery.targetName = enemy.owner->name;
        robbery.ownHero = &human.hero;
        robbery.targetHero = &enemy.owner->hero;
        robbery.resources = human.treasury;
        name = enemy.owner->name;
        robbed.name = enemy.owner->name;
        robbed.stolen = 12;
        robbed.succeeded = 1;
        scout.provinceName = enemy.name;
        scout.ownerName = enemy.owner->name;
        scout.chance = 60;
        scouted.provinceName = enemy.name;
        scouted.army = &enemy.garrison;
        short_.operation = 2;
        short_.cost[0] = 500;
        result.won = 1;
        event.playerName = human.name;
        event.provinceName = capital.name;
        attack.provinceName = enemy.name;
        attack.ownerName = enemy.owner->name;
        attack.attackers = &human.army;
        attack.defenders = &enemy.garrison;
        attack.quickAllowed = 1;
        defence = attack;
        question.title = "EndTurn";
        question.text = "EndTurnMsg";
        question.buttons = 3;
        question.sound = "/Sounds/msg_qst";
        volunteers.provinceName = capital.name;
        own->GetReports().Add(CReportList::kBattle, CString("A report"));
    }
    EveryRequest(const EveryRequest&) = delete;
    EveryRequest& operator=(const EveryRequest&) = delete;

    template <class R>
    static Record Rec(R& record)
    {
        return {&record, sizeof record};
    }

    std::vector<Row> Rows()
    {
        return {
            {0, {own, 0}, "ReportWnd", "BtnOk", [] { return true; }},
            {1, Rec(cost), "BuildCastleWnd", "BtnOk", [this] { return cost.confirmed == 1; }},
            {3, Rec(demolish), "DemolishCastleWnd", "BtnOk", [this] { return demolish.confirmed == 1; }},
            {4, Rec(costs[4]), "CompleteCastleWnd", "BtnOk", [this] { return costs[4].confirmed == 1; }},
            {5, Rec(costs[5]), "RepairCastleWnd", "BtnOk", [this] { return costs[5].confirmed == 1; }},
            {6, Rec(costs[6]), "DigMoatWnd", "BtnCancel", [this] { return costs[6].confirmed == 0; }},
            {7, Rec(costs[7]), "AddCatapultWnd", "BtnOk", [this] { return costs[7].confirmed == 1; }},
            {8, Rec(costs[8]), "AddWallsWnd", "BtnOk", [this] { return costs[8].confirmed == 1; }},
            {9, Rec(costs[9]), "AddBuildingWnd", "BtnOk", [this] { return costs[9].confirmed == 1; }},
            {14, Rec(skills), "SkillsWnd", "BtnOk", [this] { return skills.confirmed == 1; }},
            {15, Rec(transfer), "TransferWnd", "BtnOk", [this] { return transfer.confirmed == 1; }},
            {16, Rec(trading), "TradingWnd", "BtnOk", [this] { return trading.confirmed == 1; }},
            {17, Rec(taxes), "TaxesWnd", "BtnOk", [this] { return taxes.confirmed == 1; }},
            {18, Rec(decease), "DeceaseWnd", "BtnCancel", [this] { return decease.confirmed == 0; }},
            {19, {nullptr, 0}, "DeceaseFailureWnd", "", [] { return true; }},
            {20, Rec(deceased), "DeceaseSuccessWnd", "", [] { return true; }},
            {21, Rec(robbery), "RobberyWnd", "BtnCancel", [this] { return robbery.confirmed == 0; }},
            {22, Rec(name), "RobberyEmptyWnd", "", [] { return true; }},
            {23, {nullptr, 0}, "RobberyFailureWnd", "", [] { return true; }},
            {24, Rec(robbed), "RobberySuccessWnd", "", [] { return true; }},
            {25, Rec(scout), "ScoutWnd", "BtnOk", [this] { return scout.confirmed == 1; }},
            {26, Rec(name), "ScoutFailureWnd", "", [] { return true; }},
            {27, Rec(scouted), "ScoutSuccessWnd", "", [] { return true; }},
            {28, Rec(short_), "NERWnd", "BtnClose", [] { return true; }},
            {29, Rec(result), "BattleResultsWnd", "", [] { return true; }},
            {31, Rec(event), "RandomEventWnd", "", [] { return true; }},
            {33, Rec(attack), "MapBtlAttackWnd", "BtnOk", [this] { return attack.answer == 1 && attack.quick == 0; }},
            {34, Rec(defence), "MapBtlDefendWnd", "BtnCancel", [this] { return defence.answer == 0; }},
            {35, Rec(question), "", "@ok", [this] { return question.answer == 3; }},
            {36, Rec(cost), "PrepTrebWnd", "BtnCancel", [this] { return cost.confirmed == 0; }},
            {37, Rec(volunteers), "VolunteersWnd", "BtnYes", [this] { return volunteers.answer == 1; }},
        };
    }

    CPlayerCtl* own;
    CostConfirmRequest cost;
    CostConfirmRequest costs[10]; // one for each castle confirmation, 4 to 9
    DemolishRequest demolish;
    SkillsRequest skills;
    TransferRequest transfer;
    TradingRequest trading;
    TaxesRequest taxes;
    OperationRequest decease;
    DeceaseResult deceased;
    RobberyRequest robbery;
    CString name;
    RobberyResult robbed;
    ScoutRequest scout;
    ScoutReport scouted;
    NotEnoughResourcesRequest short_;
    BattleResultRequest result;
    RandomEventRequest event;
    InvasionRequest attack;
    InvasionRequest defence;
    MessageRequest question;
    VolunteersRequest volunteers;
};

} // namespace

TEST_F(MapRequests, EveryRowRunsItsDialogAndReadsTheAnswerBack)
{
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_NO_FATAL_FAILURE(AtSize(w, h));
        MakeScreen();
        CProvince& capital = OwnProvince(true);
        CProvince* enemy = ForeignProvince(true);
        ASSERT_NE(enemy, nullptr);
        EveryRequest every(Human(), capital, *enemy);
        const std::vector<EveryRequest::Row> cases = every.Rows();
        const size_t boxesBefore = TestSupport::ErrorBoxes().size();
        for (const EveryRequest::Row& c : cases) {
            SCOPED_TRACE("request " + std::to_string(c.id));
            Tapper().seen.clear();
            int32_t children = 0;
            for (CWindow* k = m_wnd->GetFirstChild(); k; k = k->GetNextSibling())
                ++children;
            Send(c.id, c.record.at, c.button);
            ASSERT_EQ(Tapper().seen.size(), 1u);
            EXPECT_EQ(Tapper().seen[0], c.node);
            EXPECT_TRUE(c.answered());
            EXPECT_EQ(CWindowMgr::ModalCount(), 0);
            for (CWindow* k = m_wnd->GetFirstChild(); k; k = k->GetNextSibling())
                --children;
            EXPECT_EQ(children, 0) << "the dialog is deleted";
        }
        EXPECT_EQ(TestSupport::ErrorBoxes().size(), boxesBefore);

        // With the quick-battle box ticked, the invasion comes back quick.
        InvasionRequest quick = every.attack;
        quick.answer = quick.quick = 0;
        Tapper().onShown = [](CWindow* top) {
            if (CWindow* box = FindChild(top, "CbQuick"))
                static_cast<CClickable*>(box->GetInterface(kIdClickable))->SetChecked(true, false);
        };
        Send(kUiReqInvasion, &quick, "BtnOk");
        Tapper().onShown = nullptr;
        EXPECT_EQ(quick.answer, 1);
        EXPECT_EQ(quick.quick, 1);
        every.own->GetReports().Clear();
    }
}

TEST_F(MapRequests, IdsWithoutAWindowLeaveTheRecordAsPreset)
{
    CMapWnd* wnd = MakeScreen();
    CMapView* view = wnd->GetMapFrame();
    view->Select(OwnProvince(true).index);
    view->PauseBlink(false);
    RecruitOrder order;
    order.confirmed = 7;
    DiplomacyRequest diplomacy;
    diplomacy.answer = 5;
    int32_t untouched = 42;
    for (int32_t id : {10, 11, 12, 38, -1, 1000})
        InvokeDelegate(g_onUIRequest, id, static_cast<void*>(&untouched));
    InvokeDelegate(g_onUIRequest, int32_t(kUiReqRecruit), static_cast<void*>(&order));
    InvokeDelegate(g_onUIRequest, int32_t(kUiReqDiplomacy), static_cast<void*>(&diplomacy));
    EXPECT_EQ(untouched, 42);
    EXPECT_EQ(order.confirmed, 7);
    EXPECT_EQ(diplomacy.answer, 5);
    EXPECT_TRUE(Tapper().seen.empty());
    EXPECT_FALSE(view->IsBlinkPaused());

    // A report request without reports shows nothing, and the blinking goes on.
    CPlayerCtl::Of(&Human())->GetReports().Clear();
    InvokeDelegate(g_onUIRequest, int32_t(kUiReqReport), static_cast<void*>(CPlayerCtl::Of(&Human())));
    EXPECT_TRUE(Tapper().seen.empty());
    EXPECT_FALSE(view->IsBlinkPaused());

    // A request raised while the blinking was paused (from inside another dialog) leaves it so.
    view->PauseBlink(true);
    CString name("Nowhere");
    Send(kUiReqScoutFailure, &name, "");
    EXPECT_EQ(Tapper().seen.size(), 1u);
    EXPECT_TRUE(view->IsBlinkPaused());
    view->PauseBlink(false);
    Send(kUiReqScoutFailure, &name, "");
    EXPECT_FALSE(view->IsBlinkPaused());
}

// Once the game is being left its screen is hidden or about to be: no request opens a window
// (nor the castle information window, the new-turn message or a question box), and every
// record keeps what its sender preset. A defence so left unanswered gives the province up:
// what the game settles from it is not saved. A battle asked for then is not fought: it ends
// as a battle left does, with no screen and no box, the save kept; a quick battle of computers
// alone, which opens nothing, is fought as ever. The game's end shows nothing either, and the
// save stays.
TEST_F(MapRequests, WhileTheGameIsLeftNothingOpensAndEveryRecordKeepsItsPresetAnswer)
{
    CMapWnd* wnd = MakeScreen();
    CProvince& capital = OwnProvince(true);
    CProvince* enemy = ForeignProvince(true);
    ASSERT_NE(enemy, nullptr);
    EveryRequest every(Human(), capital, *enemy);
    std::vector<EveryRequest::Row> rows = every.Rows();
    CastleInfoRequest info{&capital, capital.index, &capital.castle};
    PlayerTurnRequest turn;
    turn.player = &Human();
    rows.push_back({kUiReqCastleInfo, EveryRequest::Rec(info), "CastleInfoWnd", "", nullptr});
    rows.push_back({kUiReqPlayerTurn, EveryRequest::Rec(turn), "", "", nullptr});
    // The defence last: it keeps the save.
    std::stable_partition(rows.begin(), rows.end(), [](const EveryRequest::Row& r) { return r.id != kUiReqDefence; });
    auto children = [&wnd] {
        int32_t n = 0;
        for (CWindow* k = wnd->GetFirstChild(); k; k = k->GetNextSibling())
            ++n;
        return n;
    };
    auto bytes = [](const EveryRequest::Record& r) {
        return std::string(static_cast<const char*>(r.at), r.at ? r.size : 0);
    };
    LeaveGameFlag = 1;
    for (const EveryRequest::Row& row : rows) {
        SCOPED_TRACE("request " + std::to_string(row.id));
        const std::string before = bytes(row.record);
        const int32_t childrenBefore = children();
        Tapper().seen.clear();
        Send(row.id, row.record.at, row.button);
        EXPECT_EQ(Tapper().seen, std::vector<std::string>{});
        EXPECT_EQ(CWindowMgr::ModalCount(), 0);
        EXPECT_EQ(children(), childrenBefore) << "a window was made";
        EXPECT_TRUE(bytes(row.record) == before) << "the record was written";
        EXPECT_EQ(wnd->IsSaveKept(), row.id == kUiReqDefence);
    }
    EXPECT_EQ(wnd->GetCastleInfoWnd(), nullptr);
    EXPECT_FALSE(wnd->IsAutosaveAllowed());

    // Battles, on their screen or quick, with the person on a side: nothing is fought or shown.
    for (const bool resumed : {false, true})
        for (const uint8_t quick : {uint8_t(0), uint8_t(1)}) {
            SCOPED_TRACE(std::string(resumed ? "resumed, " : "") + (quick ? "quick" : "on its screen"));
            ASSERT_NO_FATAL_FAILURE(MakeScreen()); // a new game: a save not yet kept
            wnd = m_wnd;
            enemy = ForeignProvince(true);
            ASSERT_NE(enemy, nullptr);
            LeaveGameFlag = 1;
            BattleSetup setup;
            setup.silent = quick;
            setup.attacker = enemy->owner;
            setup.defender = &Human();
            setup.attackerControl = quick ? kSideQuickComputer : kSideComputer;
            setup.defenderControl = quick ? kSideQuickComputer : kSideHuman;
            const CArmy attackers(enemy->owner->army), defenders(Human().army);
            int32_t shown = 0;
            CFrameWatch watch([&] {
                for (CWindow* c = wnd->GetFirstChild(); c; c = c->GetNextSibling())
                    shown += c->IsVisible() && (dynamic_cast<CMessageWnd*>(c) || dynamic_cast<CMapBattleWnd*>(c)) ? 1 : 0;
            });
            Tapper().seen.clear();
            const int32_t childrenBefore = children();
            g_battleEndState = kBattleRunning;
            (wnd->*(resumed ? &CMapWnd::OnResumeBattleRequested : &CMapWnd::OnBattleRequested))(&setup, quick);
            EXPECT_EQ(g_battleEndState, kBattleAborted);
            EXPECT_EQ(shown, 0);
            EXPECT_EQ(Tapper().seen, std::vector<std::string>{});
            EXPECT_EQ(children(), childrenBefore);
            EXPECT_TRUE(ArmyCounts(enemy->owner->army) == ArmyCounts(attackers) && ArmyCounts(Human().army) == ArmyCounts(defenders))
                << "a battle was fought";
            EXPECT_TRUE(wnd->IsSaveKept());
            ASSERT_NE(wnd->GetMapFrame(), nullptr) << "the map was torn down";
        }

    // A quick battle of computers alone opens nothing: it is fought as ever, the save not kept.
    ASSERT_NO_FATAL_FAILURE(MakeScreen());
    enemy = ForeignProvince(true);
    ASSERT_NE(enemy, nullptr);
    CPlayer rival;
    rival.Assign(*enemy->owner);
    rival.colour = uint8_t((enemy->owner->colour + 1) % 6);
    BattleSetup computers;
    computers.silent = 1;
    computers.attacker = &rival;
    computers.defender = enemy->owner;
    computers.attackerControl = computers.defenderControl = kSideQuickComputer;
    const CArmy defenders(enemy->owner->army);
    LeaveGameFlag = 1;
    g_battleEndState = kBattleRunning;
    m_wnd->OnBattleRequested(&computers, 1);
    EXPECT_NE(g_battleEndState, kBattleRunning);
    EXPECT_NE(g_battleEndState, kBattleAborted);
    EXPECT_FALSE(m_wnd->IsSaveKept());
    enemy->owner->army.Assign(defenders);

    // The game's end, the person beaten, with no end window: the save stays.
    ASSERT_NO_FATAL_FAILURE(MakeScreen());
    wnd = m_wnd;
    LeaveGameFlag = 1;
    Tapper().seen.clear();
    const int32_t childrenBefore = children();
    m_wnd->OnGameEnd(0, &Human());
    EXPECT_EQ(Tapper().seen, std::vector<std::string>{});
    EXPECT_EQ(CWindowMgr::ModalCount(), 0);
    EXPECT_EQ(children(), childrenBefore);
    EXPECT_TRUE(m_wnd->IsSaveKept());
    EXPECT_NE(m_wnd->GetMapFrame(), nullptr) << "the map was torn down";
}

TEST_F(MapRequests, CastleWindowStaysOpenUnderItsConfirmations)
{
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_NO_FATAL_FAILURE(AtSize(w, h));
        CMapWnd* wnd = MakeScreen();
        CMapView* view = wnd->GetMapFrame();
        view->Select(OwnProvince(true).index);
        view->PauseBlink(false);
        CProvince& capital = OwnProvince(true);
        CastleInfoRequest info;
        info.province = &capital;
        info.index = capital.index;
        info.castle = &capital.castle;

        // Request 2 returns at once with the window open on the modal stack, the blinking paused.
        Tapper().ignore = "CastleInfoWnd";
        InvokeDelegate(g_onUIRequest, int32_t(kUiReqCastleInfo), static_cast<void*>(&info));
        CCastleInfoWnd* castle = wnd->GetCastleInfoWnd();
        ASSERT_NE(castle, nullptr);
        EXPECT_TRUE(castle->IsVisible());
        ASSERT_EQ(CWindowMgr::ModalCount(), 1);
        EXPECT_EQ(CWindowMgr::ModalAt(0)->window, castle);
        EXPECT_TRUE(view->IsBlinkPaused());
        Settle();
        Shoot(wnd, "mapwnd-castle-info");

        // Again: the same window.
        InvokeDelegate(g_onUIRequest, int32_t(kUiReqCastleInfo), static_cast<void*>(&info));
        EXPECT_EQ(wnd->GetCastleInfoWnd(), castle);
        EXPECT_EQ(CWindowMgr::ModalCount(), 1);

        // A confirmation runs above it with the castle window off the stack, which comes back.

        int32_t stackUnder = -1;
        Tapper().onShown = [&](CWindow*) { stackUnder = CWindowMgr::ModalCount(); };
        CostConfirmRequest cost;
        cost.affordable = 1;
        cost.value1 = 1;
        Send(kUiReqDigMoat, &cost, "BtnCancel");
        EXPECT_EQ(stackUnder, 1); // the confirmation alone
        EXPECT_TRUE(castle->IsVisible());
        EXPECT_EQ(CWindowMgr::ModalCount(), 1);
        EXPECT_TRUE(view->IsBlinkPaused());

        // Demolition refused: refreshed and still there; confirmed: hidden, and the blinking resumes.
        DemolishRequest demolish;
        Send(kUiReqDemolishCastle, &demolish, "BtnCancel");
        EXPECT_TRUE(castle->IsVisible());
        Send(kUiReqDemolishCastle, &demolish, "BtnOk");
        EXPECT_EQ(demolish.confirmed, 1);
        EXPECT_FALSE(castle->IsVisible());
        EXPECT_EQ(CWindowMgr::ModalCount(), 0);
        EXPECT_FALSE(view->IsBlinkPaused());
        Tapper().onShown = nullptr;

        // Hidden, it is reused by the next request 2; the teardown deletes it.
        InvokeDelegate(g_onUIRequest, int32_t(kUiReqCastleInfo), static_cast<void*>(&info));
        EXPECT_EQ(wnd->GetCastleInfoWnd(), castle);
        EXPECT_TRUE(castle->IsVisible());
        const bool palette = wnd->TeardownMapInterface();
        EXPECT_EQ(wnd->GetCastleInfoWnd(), nullptr);
        EXPECT_EQ(CWindowMgr::ModalCount(), 0);
        wnd->RebuildMapInterface(palette);
    }
}

TEST_F(MapRequests, NewTurnMessageNamesThePlayer)
{
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_NO_FATAL_FAILURE(AtSize(w, h));
        MakeScreen();
        for (int32_t variant : {0, 1}) {
            for (uint8_t several : {uint8_t(0), uint8_t(1)}) {
                PlayerTurnRequest request;
                request.player = &Human();
                request.severalHumans = several;
                request.finished = variant;
                std::string title, text, sound;
                int32_t mode = -1;
                Tapper().onShown = [&](CWindow* top) {
                    auto* box = static_cast<CMessageWnd*>(top);
                    title = box->GetText().c_str();
                    text = box->GetView()->GetText().c_str();
                    mode = box->GetMode();
                    sound = box->GetSoundPath().c_str();
                    if (variant == 0 && several == 1)
                        Shoot(top, "mapwnd-turn-message");
                };
                Send(kUiReqPlayerTurn, &request, several ? "@ok" : "");
                EXPECT_EQ(title, "Player 1");
                const std::string name = Human().name.c_str();
                // The player's flag picture, then the name.
                EXPECT_NE(text.find("{ico src=Flag" + std::to_string(Human().colour + 1) + "} " + name), std::string::npos)
                    << text;
                EXPECT_NE(text.find(variant ? "Out of the game" : "Turn " + std::to_string(CGameSession::GetTurnNumber())),
                          std::string::npos)
                    << text;
                EXPECT_EQ(mode, several ? 1 : 0);
                EXPECT_EQ(sound, "/Sounds/new_turn");
            }
        }
        Tapper().onShown = nullptr;
    }
}

// In landscape the top panel is a column at the right: a box keeps off it when it fits
// beside it, else covers it whole; a box on another window still centres on the screen.
TEST_F(MapRequests, MessageBoxesKeepOffTheSideColumn)
{
    struct Case {
        const char* name;
        const char* title;
        const char* text;
        bool beside; // in landscape: left of the column
        const char* shot = nullptr;
        bool portrait = true; // tried in portrait too
    };
    const Case cases[] = {
        {"short", "Spies", "The spies are back.", true},
        {"text wrapped beside the column", "Spies",
         "The spies are back from the hills with news of every castle and every army.", true},
        {"text too tall beside the column", "Spies",
         "The spies are back from the hills with news of every castle, every army and every field "
         "between the river and the sea, and of the roads, the fords and the bridges, and they ask to be paid.",
         false, "mapwnd-tall-message"},
        {"text taller than the column's free height", "Spies",
         "The spies are back from the hills with news of every castle, every army and every field "
         "between the river and the sea, of the roads, the fords and the bridges, of the mills and the "
         "granaries, of the watchtowers on the ridges and the boats on the lake, of the wells and the "
         "orchards, and they ask to be paid.",
         false, nullptr, false},
        {"wide title", "Spies from the northern hills", "Back.", false},
        {"title wider than the screen", "Spies from the northern hills and the eastern marshes", "Back.", false},
    };
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_NO_FATAL_FAILURE(AtSize(w, h));
        CMapWnd* wnd = MakeScreen();
        const Rect column = wnd->GetMapTopPanel()->GetWindowRect();
        const bool landscape = w > h;
        for (const Case& c : cases) {
            if (!landscape && !c.portrait)
                continue;
            SCOPED_TRACE(c.name);
            Rect box;
            Tapper().onShown = [&](CWindow* top) {
                box = top->GetWindowRect();
                EXPECT_EQ(top->GetParent(), wnd);
                // The whole text on the one page a box shows.
                if (auto* view = static_cast<CMessageWnd*>(top)->GetView()) {
                    EXPECT_EQ(view->GetPageCount(), 1);
                }
                ExpectClearOfPanels(wnd, top);
                if (c.shot)
                    Shoot(top, c.shot);
            };
            MessageRequest message;
            message.title = c.title;
            message.text = c.text;
            message.buttons = 1;
            Send(kUiReqMessage, &message, "@ok");
            ASSERT_TRUE(box.IsSet());
            EXPECT_EQ(message.answer, 1u);
            if (landscape && c.beside) {
                EXPECT_LT(box.GetRight(), column.GetLeft());
            }
            if (landscape && !c.beside) {
                EXPECT_LE(box.GetLeft(), column.GetLeft());
                EXPECT_EQ(box.GetRight(), column.GetRight());
                EXPECT_EQ(box.GetTop(), 0);
            }
            EXPECT_GE(box.GetLeft(), 0);
            EXPECT_LT(box.GetRight(), w);
            EXPECT_LT(box.GetBottom(), h);
        }
        // The turn greeting the same.
        PlayerTurnRequest turn;
        turn.player = &Human();
        turn.severalHumans = 1;
        Rect greeting;
        Tapper().onShown = [&](CWindow* top) {
            greeting = top->GetWindowRect();
            ExpectClearOfPanels(wnd, top);
        };
        Send(kUiReqPlayerTurn, &turn, "@ok");
        ASSERT_TRUE(greeting.IsSet());
        if (landscape) {
            EXPECT_LT(greeting.GetRight(), column.GetLeft());
        }
        Tapper().onShown = nullptr;

        // Not on the map screen (the menu's boxes): centred on the screen.
        auto* other = new CMessageWnd(nullptr);
        other->Show("The spies are back.", "Spies", 1, "", false);
        const Rect& r = other->GetWindowRect();
        EXPECT_LE(std::abs(r.GetLeft() - (w - r.GetRight() - 1)), 1);
        EXPECT_LE(std::abs(r.GetTop() - (h - r.GetBottom() - 1)), 1);
        delete other;
    }
}

// A box fits its text whatever the panels leave free: with the province rows open the
// landscape column is too short for the end-turn question, a notice or a hot seat's turn
// banner, and each covers the column from its top down as far as its own height, at most to
// the foot of the province row it would cut, not to the screen's foot.
TEST_F(MapRequests, BoxesAreAsTallAsTheirTextsWithTheProvinceRowsOpenOrClosed)
{
    const struct {
        const char* name;
        uint32_t buttons; // of a message; 0 for the turn banner
        const char* text;
    } cases[] = {{"the end-turn question", 2, "Do you want to end your turn?"},
                 {"a notice", 1, "The metal mine in Tarnford is built."},
                 {"the turn banner", 0, nullptr}};
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_NO_FATAL_FAILURE(AtSize(w, h));
        CMapWnd* wnd = MakeScreen();
        const CWindow* row = TestSupport::FindChild(wnd->GetMapInfoPanel(), "ProvinceDetails");
        ASSERT_NE(row, nullptr);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            int32_t closedHeight = -1;
            for (bool open : {false, true}) {
                SCOPED_TRACE(open ? "rows open" : "rows closed");
                wnd->GetProvArmyButton()->SetChecked(open, false);
                wnd->LayoutInfoPanel();
                Rect box;
                Tapper().onShown = [&](CWindow* top) {
                    box = top->GetWindowRect();
                    ExpectClearOfPanels(wnd, top);
                };
                if (c.buttons != 0) {
                    MessageRequest message;
                    message.title = "End turn";
                    message.text = c.text;
                    message.buttons = c.buttons;
                    Send(kUiReqMessage, &message, "@ok");
                } else {
                    PlayerTurnRequest turn;
                    turn.player = &Human();
                    turn.severalHumans = 1;
                    Send(kUiReqPlayerTurn, &turn, "@ok");
                }
                Tapper().onShown = nullptr;
                ASSERT_TRUE(box.IsSet());
                if (!open)
                    closedHeight = box.Height();
                EXPECT_GE(box.Height(), closedHeight);
                EXPECT_LE(box.Height(), closedHeight + row->GetWindowRect().Height());
                EXPECT_LT(box.GetBottom(), wnd->GetMapCampArmy()->GetWindowRect().GetTop());
            }
        }
    }
}

// In landscape a box taller than the side column keeps its own height, except where it would
// cut a bottom panel's row: there it ends at the row's foot, or at the panel's foot when less
// than 20 px of the panel would be left. A box beside the column keeps its own height; one
// too wide for that but not too tall covers the column down to its foot.
TEST_F(MapRequests, ABoxTallerThanTheColumnEndsAtTheFootOfTheRowItWouldCut)
{
    enum End { kOwnHeight, kColumnFoot, kRowFoot, kPanelFoot };
    const char* question = "Do you want to end your turn?";
    const char* tall = "The spies are back from the hills with news of every castle, every army and every field "
                       "between the river and the sea, and of the roads, the fords and the bridges, and they "
                       "ask to be paid.";
    const struct {
        const char* name;
        const char* title;
        const char* text;
        bool open; // the province rows
        End end;
        const char* row = nullptr; // of MapInfoPanel, that the box's own foot falls in
    } cases[] = {
        {"beside the column", "End turn", question, false, kOwnHeight},
        {"over the column whole", "Spies from the northern hills", "Back.", false, kColumnFoot},
        {"cutting a row", "End turn", question, true, kRowFoot, "ProvinceDetails"},
        {"cutting the only row", "Spies", tall, false, kPanelFoot, "ProvinceDetails"},
        {"cutting the last row", "Spies", tall, true, kPanelFoot, "CastleDetails"},
    };
    ASSERT_NO_FATAL_FAILURE(AtSize(320, 240));
    CMapWnd* wnd = MakeScreen();
    CWindow* panel = wnd->GetMapInfoPanel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wnd->GetProvArmyButton()->SetChecked(c.open, false);
        wnd->LayoutInfoPanel();
        const Rect column = wnd->ClientToScreen(wnd->GetMapTopPanel()->GetWindowRect());
        // The box's own height: the same box where nothing places it, on a window as wide as
        // the part left of the column.
        const Rect left(0, 0, column.GetLeft() - 1, wnd->GetClientRect().Height() - 1);
        auto* plain = new TestSupport::CTestWnd(nullptr, left, '1');
        auto* own = new CMessageWnd(plain);
        own->ShowLocalized(c.text, c.title, 1, CString(), false);
        const int32_t ownHeight = own->GetWindowRect().Height();
        const int32_t ownFoot = column.GetTop() + ownHeight - 1;
        delete own;
        delete plain;
        Rect box;
        Tapper().onShown = [&](CWindow* top) {
            box = wnd->ClientToScreen(top->GetWindowRect());
            ExpectClearOfPanels(wnd, top);
        };
        MessageRequest message;
        message.title = c.title;
        message.text = c.text;
        message.buttons = 1;
        Send(kUiReqMessage, &message, "@ok");
        Tapper().onShown = nullptr;
        ASSERT_TRUE(box.IsSet());
        if (c.end == kOwnHeight) {
            EXPECT_LT(box.GetRight(), column.GetLeft());
            EXPECT_EQ(box.Height(), ownHeight);
            continue;
        }
        EXPECT_EQ(box.GetTop(), column.GetTop());
        if (c.end == kColumnFoot) {
            ASSERT_LE(ownFoot, column.GetBottom());
            EXPECT_EQ(box.GetBottom(), column.GetBottom());
            continue;
        }
        // The case is what it says: the box's own foot falls inside the row, above its foot.
        const CWindow* row = TestSupport::FindChild(panel, c.row);
        ASSERT_NE(row, nullptr);
        const Rect cut = panel->ClientToScreen(row->GetWindowRect());
        const int32_t panelFoot = wnd->ClientToScreen(panel->GetWindowRect()).GetBottom();
        ASSERT_GE(ownFoot, cut.GetTop());
        ASSERT_LT(ownFoot, cut.GetBottom());
        ASSERT_EQ(panelFoot - cut.GetBottom() < 20, c.end == kPanelFoot);
        EXPECT_EQ(box.GetBottom(), c.end == kRowFoot ? cut.GetBottom() : panelFoot);
    }
}

// The window that tells a battle's end covers a map panel whole or leaves at least a row of it,
// with the province rows open and closed, in both shapes.
TEST_F(MapRequests, TheBattlesResultKeepsThePanelsWhole)
{
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_NO_FATAL_FAILURE(AtSize(w, h));
        CMapWnd* wnd = MakeScreen();
        for (bool open : {false, true}) {
            SCOPED_TRACE(open ? "rows open" : "rows closed");
            wnd->GetProvArmyButton()->SetChecked(open, false);
            wnd->LayoutInfoPanel();
            bool shown = false;
            Tapper().onShown = [&](CWindow* top) {
                shown = true;
                ExpectClearOfPanels(wnd, top);
            };
            BattleResultRequest result;
            result.won = 0;
            Send(kUiReqBattleResult, &result, "");
            Tapper().onShown = nullptr;
            EXPECT_TRUE(shown);
        }
    }
}

TEST_F(MapRequests, QuickBattleShowsItsBoxOnlyWithAHumanSide)
{
    CMapWnd* wnd = MakeScreen();
    CProvince* enemy = ForeignProvince(true);
    ASSERT_NE(enemy, nullptr);
    // The mission has one computer player: a copy of it attacks it.
    CPlayer rival;
    rival.Assign(*enemy->owner);
    rival.colour = uint8_t((enemy->owner->colour + 1) % 6);
    for (bool human : {true, false}) {
        SCOPED_TRACE(human ? "human attacker" : "computers only");
        BattleSetup setup;
        setup.silent = 1;
        setup.attacker = human ? &Human() : &rival;
        setup.defender = enemy->owner;
        setup.attackerControl = setup.defenderControl = kSideQuickComputer;
        // The box is painted in the frame before the battle is computed.
        int32_t boxesSeen = 0;
        CFrameWatch watch([&] {
            for (CWindow* c = wnd->GetFirstChild(); c; c = c->GetNextSibling())
                if (auto* box = dynamic_cast<CMessageWnd*>(c); box && box->IsVisible()) {
                    ++boxesSeen;
                    EXPECT_EQ(std::string(box->GetText().c_str()), std::string(CUIMgr::Translate("QuickBtlT").c_str()));
                    EXPECT_EQ(box->GetMode(), 4);
                }
        });
        const CArmy attackers(setup.attacker->army);
        const CArmy defenders(enemy->owner->army);
        g_battleEndState = kBattleRunning;
        wnd->StartQuickBattle(&setup, 0);
        EXPECT_EQ(boxesSeen > 0, human);
        for (CWindow* c = wnd->GetFirstChild(); c; c = c->GetNextSibling())
            EXPECT_EQ(dynamic_cast<CMessageWnd*>(c), nullptr) << "the box is deleted";
        EXPECT_NE(g_battleEndState, kBattleRunning);
        EXPECT_FALSE(wnd->GetMapFrame()->IsBlinkPaused());
        EXPECT_FALSE(IsLeavingGame());
        setup.attacker->army.Assign(attackers);
        enemy->owner->army.Assign(defenders);
    }
}

// A quick battle keeps the map up: as after a battle on its own screen, the panels are filled
// again when it ends, so that the castle row under what follows (the result window, a level-up)
// shows the castle as the siege left it. A market built while the battle runs is a change the
// row must show whatever the siege did.
TEST_F(MapRequests, AQuickBattleLeavesTheCastleRowShowingTheCastleAsItLeftIt)
{
    CMapWnd* wnd = MakeScreen();
    CProvince& capital = OwnProvince(true);
    CProvince* enemy = ForeignProvince(true);
    ASSERT_NE(enemy, nullptr);
    const uint8_t castled = capital.castled;
    const CCastle castle = capital.castle;
    capital.castled = 1;
    capital.castle.condition = 100;
    capital.castle.buildings = 0;
    SelectedProvince = uint8_t(capital.index);
    CGameSession::RefreshProvinceActions(SelectedProvince);
    CCastleView* view = wnd->GetCastleView();
    ASSERT_EQ(view->GetCastle(), &capital.castle);
    CGrowArray<Rect> before, after;
    view->GetDrawnRects(before);

    BattleSetup setup;
    setup.silent = 1;
    setup.attacker = enemy->owner;
    setup.defender = &Human();
    setup.attackerControl = setup.defenderControl = kSideQuickComputer;
    setup.fieldKind = kSiegeField;
    setup.castle = &capital.castle;
    bool built = false;
    CFrameWatch watch([&] {
        capital.castle.buildings |= CCastle::kHasMarket;
        built = true;
    });
    const CArmy attackers(enemy->owner->army), defenders(Human().army);
    g_battleEndState = kBattleRunning;
    wnd->StartQuickBattle(&setup, 0);
    view->GetDrawnRects(after);
    ASSERT_TRUE(built);
    EXPECT_EQ(after.GetSize(), before.GetSize() + 1);
    CString condition;
    condition.Format(" %ld%%", long(capital.castle.condition));
    EXPECT_STREQ(view->GetPercentage().GetText().c_str(), condition.c_str());
    enemy->owner->army.Assign(attackers);
    Human().army.Assign(defenders);
    capital.castle = castle;
    capital.castled = castled;
}

TEST_F(MapRequests, BattleEndedByQuitLeavesTheGameUnsaved)
{
    CMapWnd* wnd = MakeScreen();
    g_battleEndState = kBattleFinished;
    wnd->OnBattleFinished();
    EXPECT_TRUE(wnd->IsAutosaveAllowed());
    EXPECT_FALSE(IsLeavingGame());
    g_battleEndState = kBattleAborted;
    wnd->OnBattleFinished();
    EXPECT_FALSE(wnd->IsAutosaveAllowed());
    EXPECT_TRUE(IsLeavingGame());
}

TEST_F(MapRequests, MapBattleRebuildsTheScreenInAIMode)
{
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_NO_FATAL_FAILURE(AtSize(w, h));
        CMapWnd* wnd = MakeScreen();
        CProvince* enemy = ForeignProvince(true);
        ASSERT_NE(enemy, nullptr);
        // A castle window open before the battle goes with the teardown.
        CProvince& capital = OwnProvince(true);
        CastleInfoRequest info{&capital, capital.index, &capital.castle};
        Tapper().ignore = "CastleInfoWnd";
        InvokeDelegate(g_onUIRequest, int32_t(kUiReqCastleInfo), static_cast<void*>(&info));
        ASSERT_NE(wnd->GetCastleInfoWnd(), nullptr);

        // Computers on both sides and a defender without troops: decided at once.
        BattleSetup setup;
        setup.attacker = &Human();
        setup.defender = enemy->owner;
        setup.attackerControl = setup.defenderControl = kSideComputer;
        const CArmy defenders(enemy->owner->army);
        for (int32_t i = 0; i < enemy->owner->army.GetCount(); ++i)
            enemy->owner->army.GetAt(i)->count = 0;
        g_battleEndState = kBattleRunning;
        InvokeDelegate(g_onBattleRequested, &setup, uint8_t(0));
        enemy->owner->army.Assign(defenders);

        EXPECT_EQ(g_battleEndState, kBattleFinished) << "the battle ran to its end";
        EXPECT_EQ(wnd->GetBattleWnd(), nullptr);
        EXPECT_EQ(wnd->GetCastleInfoWnd(), nullptr);
        EXPECT_EQ(CWindowMgr::ModalCount(), 0);
        EXPECT_EQ(wnd->GetMode(), CMapWnd::kModeAIInfo);
        ASSERT_NE(wnd->GetMapFrame(), nullptr);
        EXPECT_TRUE(wnd->GetMapFrame()->IsVisible());
        EXPECT_TRUE(wnd->GetMapFrame()->GetRenderer().IsLoaded());
        EXPECT_FALSE(wnd->GetMapFrame()->IsBlinkPaused());
        EXPECT_TRUE(wnd->GetAIInfoPanel()->IsVisible());
        EXPECT_TRUE(wnd->GetCampArmyButton()->IsDown()); // as loaded
        EXPECT_FALSE(IsLeavingGame());
        EXPECT_TRUE(wnd->IsAutosaveAllowed());
        Settle();
        Shoot(wnd, "mapwnd-after-battle");
    }
}

// A campaign siege after a battle won with Auto, both on the map's battle screen as the game
// starts them: the defender's turn first shows Auto up and not in effect, and one tap on it
// starts the automatic play with the person's turn.
TEST_F(MapRequests, ASiegeAfterABattleWonWithAutoShowsAutoUpAndOneTapStartsIt)
{
    const BattleTest::KeptBattleGlobals keptBattle;
    const TestSupport::KeptGlobal<PrefsRecord> keptPrefs(Prefs);
    Prefs.AutoTrebuchets = Prefs.AutoCatapults = 1; // as shipped
    Prefs.QuickBattles = 0;
    CMapWnd* wnd = MakeScreen();
    CProvince* enemy = ForeignProvince(true);
    ASSERT_NE(enemy, nullptr);
    CPlayer* foe = enemy->owner;
    const CArmy own(Human().army), foes(foe->army);
    const CCastle castle(enemy->castle);
    const uint8_t castled = enemy->castled;
    // `count` of each kind the player recruits.
    const auto muster = [](CPlayer& player, int32_t count) {
        player.army.Clear();
        for (int32_t k = 0; k < player.unitTypes.GetSize(); ++k) {
            CSquad squad;
            if (squad.SetUnitType(CUnitMgr::FindByName(player.unitTypes[k]))) {
                squad.count = count;
                player.army.AddSquadCopy(squad);
            }
        }
        ASSERT_GT(player.army.GetCount(), 0);
    };
    SetFrameLimit(30000);
    SetBattleRoundLimit(40);
    const BattleScreenTest::ScreenOf screenOf = [wnd] { return wnd->GetBattleWnd(); };

    // Won with Auto, in the open field.
    ASSERT_NO_FATAL_FAILURE(muster(Human(), 10));
    ASSERT_NO_FATAL_FAILURE(muster(*foe, 1));
    enemy->castled = 0;
    BattleScreenTest::AutoHolder holder(screenOf);
    ASSERT_TRUE(CTaskMgr::Add(&holder));
    CGameSession::StartMapBattle(&Human(), foe, enemy, 0);
    CTaskMgr::Remove(&holder);
    ASSERT_EQ(g_battleEndState, kBattleFinished);
    ASSERT_FALSE(foe->army.IsAlive());
    ASSERT_TRUE(holder.lastShownDown && holder.lastPressed) << "the battle was not won with Auto on";

    // The siege of the province's castle.
    ASSERT_NO_FATAL_FAILURE(muster(Human(), 10));
    ASSERT_NO_FATAL_FAILURE(muster(*foe, 10));
    enemy->castled = 1;
    enemy->castle.condition = 100;
    enemy->castle.RebuildStructures();
    BattleScreenTest::AutoButtonWatch watch(screenOf, kBattleCmdRetreat); // the turn seen, the army leaves
    ASSERT_TRUE(CTaskMgr::Add(&watch));
    CGameSession::StartMapBattle(&Human(), foe, enemy, 0);
    CTaskMgr::Remove(&watch);
    EXPECT_EQ(g_battleEndState, kBattleAttackerRetreated);
    watch.ExpectUpThenStartedByOneTap();

    Human().army.Assign(own);
    foe->army.Assign(foes);
    enemy->castle = castle;
    enemy->castled = castled;
}
