// The gallery: every dialog, battle-screen and map-screen window that no other shot test
// paints, at both screen sizes, filled with the widest values a game can give it (four-digit
// gold, three-digit counts, the longest player and province names of the shipped missions),
// written as "gallery-<window>-<size>.png" for people to look at. Each lies inside the screen
// and shows no raw text key; a window opened over another is painted over it, as in the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleSetup.h"
#include "battle/BattleTrainer.h"
#include "battlescreen/BattlePrefsWnd.h"
#include "battlescreen/BattleResultsWnd.h"
#include "battlescreen/BattleTrainerWnd.h"
#include "battlescreen/MapBattleWnd.h"
#include "battlescreen/RecruitWnd.h"
#include "battlescreen/SplitSquadWnd.h"
#include "core/Display.h"
#include "core/ImageData.h"
#include "core/ResourceMgr.h"
#include "dialogs/AddBuildingWnd.h"
#include "dialogs/AddCatapultWnd.h"
#include "dialogs/AddWallsWnd.h"
#include "dialogs/BuildCastleWnd.h"
#include "dialogs/CompleteCastleWnd.h"
#include "dialogs/DeceaseSuccessWnd.h"
#include "dialogs/DeceaseWnd.h"
#include "dialogs/DemolishCastleWnd.h"
#include "dialogs/DigMoatWnd.h"
#include "dialogs/GameInfoWnd.h"
#include "dialogs/InvasionWnd.h"
#include "dialogs/NERWnd.h"
#include "dialogs/PrepTrebWnd.h"
#include "dialogs/RandomEventWnd.h"
#include "dialogs/RepairCastleWnd.h"
#include "dialogs/RobberySuccessWnd.h"
#include "dialogs/RobberyWnd.h"
#include "dialogs/ScoutSuccessWnd.h"
#include "dialogs/ScoutWnd.h"
#include "dialogs/SkillsWnd.h"
#include "dialogs/TaxesWnd.h"
#include "dialogs/TextPagesWnd.h"
#include "dialogs/TradingWnd.h"
#include "dialogs/TransferWnd.h"
#include "dialogs/VictoryDefeatWnd.h"
#include "dialogs/VolunteersWnd.h"
#include "gamewidgets/MenuWnd.h"
#include "gamewidgets/SquadDescrWnd.h"
#include "mapscreen/MapWnd.h"
#include "strategy/PlayerCtl.h"
#include "strategy/SessionHooks.h"
#include "strategy/UiRequests.h"
#include "tests/battlescreen/RecruitOrderFill.h"
#include "tests/dialogs/OperationDialogFixture.h"
#include "tests/mapscreen/MapScreenFixture.h"
#include "tests/support/ui/LayoutCheck.h"
#include "ui/FrameWnd.h"
#include "ui/ImageWnd.h"
#include "ui/LoadablePart.h"
#include "ui/UIMgr.h"
#include "widgets/LabelWnd.h"
#include "widgets/ScrollBar.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "world/Castle.h"
#include "world/HallOfFame.h"
#include "world/MapRules.h"
#include "world/Player.h"
#include "world/PlayerStats.h"
#include "world/Province.h"
#include "world/Requests.h"
#include "world/Squad.h"
#include "world/UnitMgr.h"

namespace {

// The longest names of the shipped missions: twelve letters for a province, eight for a player.
constexpr const char* kLongPlayer = "Hrothgar";
constexpr const char* kLongProvince = "Brackenfield";

constexpr int32_t kGold = 8888;
constexpr int32_t kOre = 888;
constexpr int32_t kCount = 888;

class GalleryTest : public MapScreenTest::MapScreen {
protected:
    struct Entry {
        const char* name;
        std::function<CWindow*()> make; // the window shown, filled; the shot is of it
        bool keysChecked = true;
    };

    static CResourceSet Wide(int32_t gold)
    {
        CResourceSet set;
        set.SetAmount(kResGold, gold);
        set.SetAmount(kResMetal, kOre);
        set.SetAmount(kResStone, kOre);
        return set;
    }
    // The human player's army, every squad three digits strong.
    CArmy WideArmy()
    {
        CArmy army(Human().army);
        for (int32_t i = 0; i < army.GetCount(); ++i)
            army.GetAt(i)->count = kCount - 111 * i;
        return army;
    }
    CostConfirmRequest Cost(bool affordable, uint8_t value1 = 12, uint8_t value2 = 0, int32_t value3 = 0)
    {
        CostConfirmRequest r;
        r.affordable = affordable ? 1 : 0;
        r.value1 = value1;
        r.value2 = value2;
        r.value3 = value3;
        r.cost = Wide(1500);
        if (affordable)
            r.left = Wide(kGold);
        return r;
    }
    template <class W>
    CWindow* Confirm(const char* node, CostConfirmRequest r)
    {
        auto* w = new W(nullptr, CString("/Map/MapWnd/") + node);
        w->Fill(Keep(r));
        return w;
    }

    // Records the windows keep pointers to live until the window goes.
    template <class T>
    T* Keep(T record)
    {
        auto kept = std::make_shared<T>(std::move(record));
        m_kept.push_back(kept);
        return kept.get();
    }

    // Where the map screen's top bar (or side column) and province panel stand at this size,
    // as loaded: a dialog opened over the map is held against them. The side column reaches
    // down to the province row when the army's panel is off: at that, its tallest, a dialog
    // that covers it covers it in every state.
    static std::vector<TestSupport::Panel> MapPanels()
    {
        std::vector<TestSupport::Panel> panels;
        for (const char* name : {"MapTopPanel", "MapInfoPanel"}) {
            const std::string path = std::string("/Map/MapWnd/") + name;
            CFrameWnd panel(nullptr, CString(path.c_str()), true);
            EXPECT_GT(panel.GetWindowRect().Width(), 0) << path;
            panels.push_back({path, panel.GetWindowRect()});
        }
        Rect& top = panels[0].rect;
        const Rect& row = panels[1].rect;
        if (top.GetLeft() > 0 && top.GetBottom() < row.GetTop())
            top.SetBottom(row.GetTop() - 1);
        return panels;
    }
    static bool OverTheMap(CWindow* wnd)
    {
        auto* part = static_cast<CLoadablePart*>(wnd->GetInterface(kIdLoadablePart));
        const std::string path = part ? part->GetPath().c_str() : "";
        return path.rfind("/Map/MapWnd/", 0) == 0 && path.rfind("/Map/MapWnd/MapBattleWnd/", 0) != 0;
    }

    void ShootAll(const std::vector<Entry>& entries)
    {
        for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
            ASSERT_NO_FATAL_FAILURE(AtSize(w, h));
            // As the program maps them: the size's own pictures (the game end's wallpapers) first.
            ASSERT_TRUE(CResourceMgr::AddMapping(CString(), CString(("/Size" + m_size).c_str())));
            const std::vector<TestSupport::Panel> panels = MapPanels();
            for (const Entry& e : entries) {
                SCOPED_TRACE(std::string(e.name) + " " + m_size);
                CWindow* wnd = e.make();
                ASSERT_NE(wnd, nullptr);
                wnd->Show(true, false);
                if (OverTheMap(wnd))
                    for (const std::string& f :
                         TestSupport::MapPanelFaults(e.name, wnd->GetWindowRect(), panels))
                        ADD_FAILURE() << f;
                if (g_display)
                    g_display->AddDirtyRect(g_display->GetScreenRect());
                Shoot(wnd, std::string("gallery-") + e.name);
                if (e.keysChecked)
                    ExpectOnScreenAndTranslated(wnd);
                delete wnd;
                m_kept.clear();
            }
        }
    }

    void UseLongNames()
    {
        Human().name = kLongPlayer;
        g_world->GetPlayer(1)->name = kLongPlayer;
        OwnProvince(true).name = kLongProvince;
        Human().treasury = Wide(kGold);
        Human().hero.experience = 9999;
        Human().hero.level = 12;
    }

    std::vector<std::shared_ptr<void>> m_kept;
    CPlayer m_player;
};

// Every window the map screen opens over itself, as placed, covers its top bar (the side
// column in landscape) and province panel whole or keeps off them: no strip of a panel shows
// beside its frame. The message boxes size themselves to their text and are not listed, nor
// the army editor, which opens inside the training window (TrainingBattleWindow).
TEST_F(GalleryTest, DialogsOverTheMapCoverItsPanelsWholeOrNotAtAll)
{
    const char* const dialogs[] = {
        "MainMenu", "BattleResultsWnd", "CastleInfoWnd", "BuildCastleWnd", "CompleteCastleWnd",
        "RepairCastleWnd", "DigMoatWnd", "DemolishCastleWnd", "AddCatapultWnd", "AddWallsWnd", "AddBuildingWnd",
        "PrepTrebWnd", "NERWnd", "GamePrefsWnd", "MapPrefsWnd", "GameInfoWnd", "ReportWnd", "RandomEventWnd",
        "VictoryWnd", "DefeatWnd", "SkillsWnd", "ScoutWnd", "ScoutFailureWnd", "ScoutSuccessWnd", "RobberyWnd",
        "RobberyEmptyWnd", "RobberyFailureWnd", "RobberySuccessWnd", "DeceaseWnd", "DeceaseFailureWnd",
        "DeceaseSuccessWnd", "TaxesWnd", "TradingWnd", "TransferWnd", "VolunteersWnd", "MapBtlAttackWnd",
        "MapBtlDefendWnd", "CustPlrWnd"};
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        ASSERT_NO_FATAL_FAILURE(AtSize(w, h));
        const std::vector<TestSupport::Panel> panels = MapPanels();
        for (const char* name : dialogs) {
            CFrameWnd dialog(nullptr, CString("/Map/MapWnd/") + name, true);
            EXPECT_GT(dialog.GetWindowRect().Width(), 0) << name << " " << m_size;
            for (const std::string& f : TestSupport::MapPanelFaults(name, dialog.GetWindowRect(), panels))
                ADD_FAILURE() << m_size << ": " << f;
        }
    }
}

TEST_F(GalleryTest, CastleAndCostDialogs)
{
    UseLongNames();
    ShootAll({
        {"build-castle", [&] { return Confirm<CBuildCastleWnd>("BuildCastleWnd", Cost(true)); }},
        {"build-castle-short", [&] { return Confirm<CBuildCastleWnd>("BuildCastleWnd", Cost(false)); }},
        {"complete-castle", [&] { return Confirm<CCompleteCastleWnd>("CompleteCastleWnd", Cost(true, 99, 12)); }},
        {"repair-castle", [&] { return Confirm<CRepairCastleWnd>("RepairCastleWnd", Cost(true, 1, 0, 35)); }},
        {"repair-castle-short", [&] { return Confirm<CRepairCastleWnd>("RepairCastleWnd", Cost(false, 1, 0, 35)); }},
        {"dig-moat", [&] { return Confirm<CDigMoatWnd>("DigMoatWnd", Cost(true)); }},
        {"dig-moat-short", [&] { return Confirm<CDigMoatWnd>("DigMoatWnd", Cost(false)); }},
        {"add-catapult", [&] { return Confirm<CAddCatapultWnd>("AddCatapultWnd", Cost(true)); }},
        {"add-walls-short", [&] { return Confirm<CAddWallsWnd>("AddWallsWnd", Cost(false)); }},
        {"add-tavern", [&] { return Confirm<CAddBuildingWnd>("AddBuildingWnd", Cost(true, 12, 0, 4)); }},
        {"add-guild-short", [&] { return Confirm<CAddBuildingWnd>("AddBuildingWnd", Cost(false, 12, 0, 8)); }},
        {"add-stone-mine", [&] { return Confirm<CAddBuildingWnd>("AddBuildingWnd", Cost(true, 12, 0, 32)); }},
        {"trebuchet", [&] { return Confirm<CPrepTrebWnd>("PrepTrebWnd", Cost(true)); }},
        {"demolish",
         [&] {
             auto& r = *Keep(DemolishRequest());
             r.refund = Wide(kGold);
             auto* w = new CDemolishCastleWnd(nullptr, "/Map/MapWnd/DemolishCastleWnd");
             w->Fill(&r);
             return w;
         }},
        {"not-enough",
         [&] {
             auto& r = *Keep(NotEnoughResourcesRequest());
             r.operation = 0;
             r.cost = Wide(1500);
             auto* w = new CNERWnd(nullptr, "/Map/MapWnd/NERWnd");
             w->Fill(&r);
             return w;
         }},
    });
}

TEST_F(GalleryTest, HeroOperationAndEconomyDialogs)
{
    UseLongNames();
    CPlayer& enemy = *g_world->GetPlayer(1);
    CArmy army = WideArmy();
    CCastle castle(OwnProvince(true).castle);
    castle.condition = 100;
    castle.catapults = 4;
    ShootAll({
        {"skills",
         [&] {
             auto& r = *Keep(SkillsRequest());
             r.name = kLongPlayer;
             r.level = 12;
             r.experience = 9999;
             r.battle = r.builder = r.stealth = 10;
             r.points = 9;
             r.hero = &Human().hero;
             auto* w = new CSkillsWnd(nullptr, "/Map/MapWnd/SkillsWnd");
             w->Fill(&r);
             return w;
         }},
        {"scout",
         [&] {
             auto& r = *Keep(ScoutRequest());
             r.provinceName = kLongProvince;
             r.ownerName = kLongPlayer;
             r.chance = 100;
             r.cost = Wide(1500);
             auto* w = new CScoutWnd(nullptr, "/Map/MapWnd/ScoutWnd");
             w->Fill(&r);
             return w;
         }},
        {"scout-report",
         [&] {
             auto& r = *Keep(ScoutReport());
             r.provinceName = kLongProvince;
             r.army = &army;
             r.castle = &castle;
             auto* w = new CScoutSuccessWnd(nullptr, "/Map/MapWnd/ScoutSuccessWnd");
             w->Fill(&r);
             return w;
         }},
        {"robbery",
         [&] {
             auto& r = *Keep(RobberyRequest());
             r.targetName = kLongPlayer;
             r.ownHero = &Human().hero;
             r.targetHero = &enemy.hero;
             r.resources = Wide(kGold);
             r.raiderPrice = CMapRules::Operations().robberyCost.GetAmount(kResGold);
             auto* w = new CRobberyWnd(nullptr, "/Map/MapWnd/RobberyWnd");
             w->Fill(&r);
             w->GetRaiders()->SetValue(w->GetRaiders()->GetMax(), true, true);
             return w;
         }},
        {"robbery-success",
         [&] {
             auto& r = *Keep(RobberyResult());
             r.name = kLongPlayer;
             r.stolen = kGold;
             r.experience = 999;
             auto* w = new CRobberySuccessWnd(nullptr, "/Map/MapWnd/RobberySuccessWnd");
             w->Fill(&r);
             return w;
         }},
        {"decease",
         [&] {
             auto& r = *Keep(OperationRequest());
             r.provinceName = kLongProvince;
             r.ownerName = kLongPlayer;
             r.actor = &Human().hero;
             r.target = &enemy.hero;
             r.province = &OwnProvince(true);
             r.treasury = Wide(kGold);
             auto* w = new CDeceaseWnd(nullptr, "/Map/MapWnd/DeceaseWnd");
             w->Fill(&r);
             w->GetRaiders()->SetValue(w->GetRaiders()->GetMax(), true, true);
             return w;
         }},
        {"decease-success",
         [&] {
             auto& r = *Keep(DeceaseResult());
             r.provinceName = kLongProvince;
             r.losses = &army;
             r.experience = 999;
             auto* w = new CDeceaseSuccessWnd(nullptr, "/Map/MapWnd/DeceaseSuccessWnd");
             w->Fill(&r);
             return w;
         }},
        {"taxes",
         [&] {
             auto& r = *Keep(TaxesRequest());
             r.taxRate = 3;
             r.baseIncome = 2500;
             auto* w = new CTaxesWnd(nullptr, "/Map/MapWnd/TaxesWnd");
             w->Fill(&r);
             return w;
         }},
        // The market with rates and the slider at its end.
        {"trading",
         [&] {
             DialogTest::BringInEveryResource(Human());
             auto& r = *Keep(TradingRequest());
             r.resources = Wide(kGold);
             r.player = &Human();
             auto* w = new CTradingWnd(nullptr, "/Map/MapWnd/TradingWnd");
             w->Fill(&r);
             EXPECT_GT(w->GetSlider()->GetMax(), 0);
             w->GetSlider()->SetPos(w->GetSlider()->GetMax(), true, true);
             return w;
         }},
        {"transfer",
         [&] {
             auto& r = *Keep(TransferRequest());
             r.army = &army;
             r.garrison = Keep(WideArmy());
             r.province = &OwnProvince(true);
             r.changes.SetSize(army.GetCount());
             auto* w = new CTransferWnd(nullptr, "/Map/MapWnd/TransferWnd");
             w->Fill(&r);
             return w;
         }},
        {"volunteers",
         [&] {
             auto& r = *Keep(VolunteersRequest());
             r.provinceName = kLongProvince;
             r.cost = Wide(1500);
             r.offered.AddSquadCopy(*army.GetAt(0));
             auto* w = new CVolunteersWnd(nullptr, "/Map/MapWnd/VolunteersWnd");
             w->Fill(&r);
             return w;
         }},
        {"attack",
         [&] {
             auto* w = new CInvasionWnd(nullptr, "/Map/MapWnd/MapBtlAttackWnd");
             w->Fill(CString(kLongProvince), CString(kLongPlayer), &army, &army, true, true);
             return w;
         }},
        // The defence of a capital: no way back, Ok alone; the guards of a province and its
        // owner's army together.
        {"defence",
         [&] {
             auto& both = *Keep(CArmy(army));
             for (int32_t i = 0; i < army.GetCount(); ++i)
                 both.AddSquadCopy(*army.GetAt(i));
             auto* w = new CInvasionWnd(nullptr, "/Map/MapWnd/MapBtlDefendWnd");
             w->Fill(CString(kLongProvince), CString(kLongPlayer), &army, &both, false, true);
             return w;
         }},
        {"random-event",
         [&] {
             auto& r = *Keep(RandomEventRequest());
             r.playerName = kLongPlayer;
             r.provinceName = kLongProvince;
             r.kind = CRandomEventWnd::kGoodEvent;
             r.resources = Wide(kGold);
             r.army.Assign(army);
             auto* w = new CRandomEventWnd(nullptr, "/Map/MapWnd/RandomEventWnd");
             w->Fill(r);
             return w;
         }},
        {"victory",
         [&] {
             auto* w = new CVictoryDefeatWnd(nullptr, "/Map/MapWnd/VictoryWnd");
             w->Fill(1, Human());
             return w;
         }},

        // The mission's description over the game information it opens from.
        {"game-info-description",
         [&] {
             auto* info = new CGameInfoWnd(nullptr, "/Map/MapWnd/GameInfoWnd");
             info->Show(true, false);
             auto* pages = new CTextPagesWnd(info, "/Map/MapWnd/GameInfoWnd/MissionInfoWnd");
             pages->LoadText(CString(DialogTest::kMission) + "/shortdescr");
             pages->Show(true, false);
             return info;
         }},
    });
}

TEST_F(GalleryTest, BattleAndMapScreenWindows)
{
    UseLongNames();
    CArmy army = WideArmy();
    ShootAll({
        {"battle-results",
         [&] {
             auto& r = *Keep(BattleResultRequest());
             r.won = 1;
             r.experience = 9999;
             r.ownLosses.Assign(army);
             r.enemyLosses.Assign(army);
             auto* w = new CBattleResultsWnd(nullptr, "/Map/MapWnd/BattleResultsWnd");
             w->Fill(r);
             return w;
         }},
        {"split-squad",
         [&] {
             auto* w = new CSplitSquadWnd(nullptr, "/Map/MapWnd/MapBattleWnd/SplitSquadWnd");
             w->most = kCount;
             w->answer = kCount / 2;
             return w;
         }},
        {"battle-prefs", [&] { return new CBattlePrefsWnd(nullptr, "/Map/MapWnd/MapBattleWnd/BattlePrefsWnd"); }},
        // Its title "Battle" is a text and also the key of the main menu's training battle.
        {"battle-menu", [&] { return new CMenuWnd(nullptr, "/Map/MapWnd/MapBattleWnd/BattleMenu"); }, false},
        {"game-menu", [&] { return new CMenuWnd(nullptr, "/Map/MapWnd/MainMenu"); }},
        // The unit description opens inside the battle screen too.
        {"battle-unit",
         [&] {
             auto* w = new CMapBattleWnd(nullptr, "/Map/MapWnd/MapBattleWnd");
             w->Show(true, false);
             auto* descr = new CSquadDescrWnd(w, "/Map/MapWnd/RecruitWnd/SquadDescrWnd");
             descr->SetUnitType(army.GetAt(0)->GetUnitType());
             descr->Show(true, false);
             return w;
         }},
    });
}

TEST_F(GalleryTest, TrainingBattleWindow)
{
    BattleSetup setup;
    SetTrainerWindowRunner(+[](BattleSetup&, CWindow*) { return int32_t(1); });
    ASSERT_TRUE(CBattleTrainer::SetupBattle(setup, nullptr));
    SetTrainerWindowRunner(nullptr);
    // The army editor opens inside the training window, as its child, and the unit description
    // inside the editor: each window they open in cuts off what reaches past it.
    RecruitOrder order;
    TestSupport::FillRecruitOrder(m_player, order, std::min<int32_t>(4, CUnitMgr::GetCount()),
                                  [](int32_t i) { return kCount - 111 * i; }, 99);
    const auto editor = [&](bool unit) {
        auto* trainer = new CBattleTrainerWnd(&setup, nullptr, "/Battle/BattleTrainerWnd");
        trainer->Show(true, false);
        auto* w = new CRecruitWnd(trainer, "/Map/MapWnd/RecruitWnd");
        w->SetText(CUIMgr::Translate("TrainerRecruit"), false);
        w->SetOrder(&order);
        w->Show(true, false);
        if (unit) {
            auto* descr = new CSquadDescrWnd(w, "/Map/MapWnd/RecruitWnd/SquadDescrWnd");
            descr->SetUnitType(m_player.army.GetAt(0)->GetUnitType());
            descr->Show(true, false);
        }
        return trainer;
    };
    ShootAll({{"training-battle", [&] { return new CBattleTrainerWnd(&setup, nullptr, "/Battle/BattleTrainerWnd"); }},
              {"training-battle-army", [&] { return editor(false); }},
              {"training-battle-unit", [&] { return editor(true); }}});
    setup.Release();
}

// Every unit type's name in the battle screen's squad panel, at both sizes, lies whole inside
// its label and keeps clear of the info button beside it.
TEST_F(GalleryTest, EveryUnitNameFitsTheSquadPanelClearOfTheInfoButton)
{
    constexpr int32_t kGap = 4;
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        ASSERT_NO_FATAL_FAILURE(AtSize(w, h));
        auto* screen = new CMapBattleWnd(nullptr, "/Map/MapWnd/MapBattleWnd"); // no battle to run
        screen->Show(true, false);
        CLabelWnd* label = screen->GetSquadNameLabel();
        const Rect info = screen->GetInfoButton()->GetWindowRect();
        for (int32_t type = 0; type < CUnitMgr::GetCount(); ++type) {
            CSquad squad;
            squad.SetUnitType(CUnitMgr::GetAt(type));
            squad.count = kCount;
            screen->ShowSquad(&squad, 1);
            SCOPED_TRACE(m_size + " " + label->GetText().c_str());
            const Rect& r = label->GetWindowRect();
            const int32_t left = r.GetLeft() + label->GetClientRect().GetLeft() + label->GetPosition().GetX();
            const int32_t right = left + label->GetWidth() - 1;
            EXPECT_GT(label->GetWidth(), 0);
            EXPECT_TRUE(left >= r.GetLeft() && right <= r.GetRight())
                << "the name in the columns " << left << ".." << right << " is cut by its label " << r.GetLeft()
                << ".." << r.GetRight();
            const bool beside = info.GetTop() <= r.GetBottom() && r.GetTop() <= info.GetBottom();
            EXPECT_TRUE(!beside || info.GetLeft() - right - 1 >= kGap)
                << "the name ends at " << right << ", the info button starts at " << info.GetLeft();
        }
        screen->Show(false, false);
        delete screen;
    }
}

// The training window opens over the main screen: it covers the title's letters whole or
// keeps off them, never leaving a band of them showing above it.
TEST_F(GalleryTest, TheTrainingWindowCoversTheTitleWholeOrLeavesItWhole)
{
    BattleSetup setup;
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        ASSERT_NO_FATAL_FAILURE(AtSize(w, h));
        SCOPED_TRACE(m_size);
        CImageWnd title(nullptr, "/Main/ScreenWnd/Title", true);
        const ImageHeader* image = title.GetImage().header;
        ASSERT_NE(image, nullptr);
        // The letters: the stored part of the picture, where it stands on the screen.
        const Rect& at = title.GetWindowRect();
        const Rect letters(at.GetLeft() + image->StoredX(), at.GetTop() + image->StoredY(),
                           at.GetLeft() + image->StoredX() + image->StoredWidth() - 1,
                           at.GetTop() + image->StoredY() + image->StoredHeight() - 1);
        CBattleTrainerWnd trainer(&setup, nullptr, "/Battle/BattleTrainerWnd");
        const Rect& r = trainer.GetWindowRect();
        EXPECT_TRUE(TestSupport::Inside(letters, r) || !TestSupport::Overlap(letters, r))
            << "the title's letters (" << letters.GetLeft() << "," << letters.GetTop() << ")-(" << letters.GetRight()
            << "," << letters.GetBottom() << ") under the training window (" << r.GetLeft() << "," << r.GetTop()
            << ")-(" << r.GetRight() << "," << r.GetBottom() << ")";
    }
    setup.Release();
}

// The map screen with a whole castle, three-digit armies and four-digit gold: the province
// and garrison view, then the domain of the longest-named player.
TEST_F(GalleryTest, MapScreenModes)
{
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_NO_FATAL_FAILURE(AtSize(w, h));
        CMapWnd* wnd = MakeScreen(); // the game a screen of its own, since the last one ended it
        UseLongNames();
        CProvince& capital = OwnProvince(true);
        capital.castle.condition = 100;
        capital.castle.moat = 1;
        capital.castle.fortifiedWalls = 1;
        capital.castle.catapults = 4;
        capital.castle.buildings =
            CCastle::kHasMarket | CCastle::kHasBank | CCastle::kHasMetalMine | CCastle::kHasStoneMine;
        for (CArmy* army : {&Human().army, &capital.garrison})
            for (int32_t i = 0; i < army->GetCount(); ++i)
                army->GetAt(i)->count = kCount - 111 * i;
        CResourceSet treasury = Wide(kGold);
        wnd->OnTreasuryChanged(&treasury);
        InvokeDelegate(g_onPlayerArmyChanged, &Human().army);
        InvokeDelegate(g_onProvinceInfoChanged, &capital);
        InvokeDelegate(g_onMoveActionChanged, uint16_t(0x01));
        // The own capital's actions, as the game sends them with the province.
        InvokeDelegate(g_onOperationActionChanged, uint16_t(0x08));
        InvokeDelegate(g_onCastleActionChanged, uint16_t(0x01));
        CPlayerCtl::Of(&Human())->movePoints = 99;
        InvokeDelegate(g_onMovePointsChanged);
        wnd->GetProvArmyButton()->SetChecked(true, false);
        wnd->LayoutInfoPanel();
        Settle();
        Shoot(wnd, "gallery-map");
        ExpectOnScreenAndTranslated(wnd);
        wnd->SetMode(CMapWnd::kModeDomain, false);
        Settle();
        Shoot(wnd, "gallery-map-domain");
        ExpectOnScreenAndTranslated(wnd);
    }
}

// The end of a long game: the statistics pages with four-digit amounts and three-digit armies,
// over the size's own wallpaper.
TEST_F(GalleryTest, GameEndStatistics)
{
    ASSERT_TRUE(CHallOfFame::Load());
    UseLongNames();
    CPlayerStats& stats = Human().stats;
    stats.taxes = stats.spent = Wide(kGold);
    stats.stolen.SetAmount(kResGold, kGold);
    stats.theft.SetAmount(kResGold, kGold);
    const CArmy army = WideArmy();
    for (CArmy* a : {&stats.recruited, &stats.joined, &stats.killed, &stats.lost, &stats.assassinated})
        a->Assign(army);
    stats.battles = stats.victories = stats.defeats = stats.retreats = 999;
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_NO_FATAL_FAILURE(AtSize(w, h));
        ASSERT_TRUE(CResourceMgr::AddMapping(CString(), CString(("/Size" + m_size).c_str())));
        auto* wnd = new CVictoryDefeatWnd(Screen(), "/Map/MapWnd/DefeatWnd");
        wnd->Fill(0, Human());
        wnd->Show(true, true);
        wnd->OnPenDown(Point(1, 1)); // the first tap turns the message into the statistics
        for (int32_t page = 1; page <= 4; ++page) {
            wnd->GetSelector()->SetValue(page, true, true);
            Shoot(wnd, "gallery-defeat-page" + std::to_string(page));
            ExpectOnScreenAndTranslated(wnd);
        }
        delete wnd;
    }
    CHallOfFame::Release();
}

} // namespace
