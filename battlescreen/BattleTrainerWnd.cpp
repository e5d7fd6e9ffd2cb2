/*
 * Builds a battle setup editor out of seven label and scroller rows, two army buttons and Start
 * and Cancel. kRowSettings gives each scroller's range and first value. The value handlers show or
 * hide the siege and open-field rows and write word texts in place of numbers. The army buttons
 * run a recruit window with a fixed budget over a side's army and copy confirmed counts back.
 * OnStart copies the row values into the BattleSetup before closing. RunBattleTrainerWnd creates
 * the window, runs it modally and deletes it.
 */
#include "battlescreen/BattleTrainerWnd.h"

#include <initializer_list>
#include <new>

#include "battle/BattleSetup.h"
#include "battlescreen/RecruitWnd.h"
#include "strategy/UiRequests.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "widgets/IconTextBtn.h"
#include "widgets/LabelWnd.h"
#include "widgets/MenuItemWnd.h"
#include "widgets/ValueScroller.h"
#include "world/Army.h"
#include "world/Castle.h"
#include "world/Player.h"
#include "world/Squad.h"

namespace {

// Listed in the row order used everywhere here: battle type, seed, moat, walls, catapults,
// attacker, defender.
const char* const kLabelNames[CBattleTrainerWnd::kRows] = {"LblBtlType",    "LblOFSeed",     "LblSiegeMoat",
                                                           "LblSiegeWalls", "LblSiegeCatap", "LblAtkType",
                                                           "LblDfdType"};
const char* const kScrollerNames[CBattleTrainerWnd::kRows] = {"ScrBtlType",    "ScrOFSeed",     "ScrSiegeMoat",
                                                              "ScrSiegeWalls", "ScrSiegeCatap", "ScrAtkType",
                                                              "ScrDfdType"};

// min and max bound the scroller and first is its starting value. When words is set, the handler
// writes the text instead of the number.
struct RowSetting {
    int32_t min, max, first;
    bool words; // the window writes the text
};
// The defaults are siege, moat, walls, 2 catapults (range 1 to 4), a human attacker and a computer
// defender. The seed row ranges from 0 to 100.
constexpr RowSetting kRowSettings[CBattleTrainerWnd::kRows] = {
    {0, 1, 1, true}, {0, 100, 1, false}, {0, 1, 1, true}, {0, 1, 1, true},
    {1, 4, 2, false}, {0, 1, 0, true}, {0, 1, 1, true},
};

// Put into every resource of the recruit order, so the budget does not depend on the player's real
// resources.
constexpr int32_t kBudget = 65535;
// Set as each squad's purchase limit.
constexpr int32_t kMostUnits = 99;

} // namespace

CBattleTrainerWnd::CBattleTrainerWnd(BattleSetup* setup, CWindow* parent, const CString& path)
    : CDialogWnd(parent, path, true), m_setup(setup)
{
    if (UIReader.PushPos()) {
        UIReader.Enter(path);
        for (int i = 0; i < kRows; ++i)
            m_labels[i] = new (std::nothrow) CLabelWnd(this, kLabelNames[i], true);
        for (int i = 0; i < kRows; ++i)
            m_scrollers[i] = new (std::nothrow) CValueScroller(this, kScrollerNames[i], true);
        m_ownArmy = new (std::nothrow) CMenuItemWnd(this, "BtnOwnArmy", true);
        m_enemyArmy = new (std::nothrow) CMenuItemWnd(this, "BtnEnemyArmy", true);
        m_cancel = new (std::nothrow) CIconTextBtn(this, "BtnCancel");
        m_start = new (std::nothrow) CIconTextBtn(this, "BtnStart");
        UIReader.PopPos();
    }
    for (int i = 0; i < kRows; ++i)
        if (m_scrollers[i] && kRowSettings[i].words)
            m_scrollers[i]->flags |= CValueScroller::kOwnText;
    // The seed and catapult rows get no handler, so they keep showing plain numbers.
    auto bind = [this](int row, int (CBattleTrainerWnd::*handler)(CValueScroller*)) {
        if (m_scrollers[row])
            BindEventDelegate(m_scrollers[row]->valueChangedDelegate, this, handler);
    };
    bind(kBtlType, &CBattleTrainerWnd::OnBattleType);
    bind(kSiegeMoat, &CBattleTrainerWnd::OnMoat);
    bind(kSiegeWalls, &CBattleTrainerWnd::OnWalls);
    bind(kAtkType, &CBattleTrainerWnd::OnSideType);
    bind(kDfdType, &CBattleTrainerWnd::OnSideType);
    if (m_ownArmy)
        BindEventDelegate(m_ownArmy->clickDelegate, this, &CBattleTrainerWnd::OnOwnArmy);
    if (m_enemyArmy)
        BindEventDelegate(m_enemyArmy->clickDelegate, this, &CBattleTrainerWnd::OnEnemyArmy);
    if (m_start)
        BindEventDelegate(m_start->clickDelegate, this, &CBattleTrainerWnd::OnStart);
    if (m_cancel)
        BindEventDelegate(m_cancel->clickDelegate, this, &CBattleTrainerWnd::OnCancel);

    // The ranges are set before the first values so that each starting value falls inside them.
    for (int i = 0; i < kRows; ++i)
        if (m_scrollers[i]) {
            m_scrollers[i]->SetMin(kRowSettings[i].min, false);
            m_scrollers[i]->SetMax(kRowSettings[i].max, false);
        }
    // The handlers give the rows their texts and visibility.
    for (int i = 0; i < kRows; ++i)
        if (m_scrollers[i])
            m_scrollers[i]->SetValue(kRowSettings[i].first, true, true);
}

CBattleTrainerWnd::~CBattleTrainerWnd() { Teardown(); }

void CBattleTrainerWnd::SetWord(CValueScroller* scroller, const char* key)
{
    scroller->SetText(CUIMgr::Translate(key), true);
}

// Value 1 means siege. The seed row is shown only in an open field and the three siege rows only
// in a siege: with value 1, (row == kOFSeed) != true hides the seed row and shows moat, walls and
// catapults.
int CBattleTrainerWnd::OnBattleType(CValueScroller* scroller)
{
    const bool siege = scroller->GetValue() == 1;
    for (int row : {kOFSeed, kSiegeMoat, kSiegeWalls, kSiegeCatap}) {
        const bool shown = (row == kOFSeed) != siege;
        if (m_labels[row])
            m_labels[row]->Show(shown, false);
        if (m_scrollers[row])
            m_scrollers[row]->Show(shown, false);
    }
    SetWord(scroller, siege ? "Siege" : "OpenField");
    return 0;
}

int CBattleTrainerWnd::OnMoat(CValueScroller* scroller)
{
    SetWord(scroller, scroller->GetValue() == 1 ? "Yes" : "No");
    return 0;
}

int CBattleTrainerWnd::OnWalls(CValueScroller* scroller)
{
    SetWord(scroller, scroller->GetValue() == 1 ? "Yes" : "No");
    return 0;
}

int CBattleTrainerWnd::OnSideType(CValueScroller* scroller)
{
    SetWord(scroller, scroller->GetValue() == 1 ? "Computer" : "Human");
    return 0;
}

void CBattleTrainerWnd::EditArmy(CPlayer* player)
{
    if (!player)
        return;
    // Runs in front of this window.
    CRecruitWnd* window = new (std::nothrow) CRecruitWnd(this, "/Map/MapWnd/RecruitWnd");
    if (!window)
        return;
    window->SetText(CUIMgr::Translate("TrainerRecruit"), false);
    RecruitOrder order;
    for (int32_t i = 0; i < order.resources.GetSize(); ++i)
        order.resources[i] = kBudget;
    order.player = player;
    order.army = &player->army;
    const int32_t squads = player->army.GetCount();
    // If either array cannot be sized, the order goes out with no squads, and nothing is copied
    // back because the copy is bounded by pending's size.
    if (order.pending.SetSize(squads) && order.purchase.SetSize(squads))
        for (int32_t i = 0; i < squads; ++i) {
            // Starts each squad's pending count at its current count.
            order.pending[i] = player->army.GetAt(i)->count;
            order.purchase[i] = kMostUnits;
        }
    order.confirmed = 0;
    window->SetOrder(&order);
    // Blocks until the recruit window closes, which keeps the order on the stack alive for the
    // whole run.
    window->DoModal();
    if (order.confirmed)
        for (int32_t i = 0; i < squads && i < order.pending.GetSize(); ++i)
            player->army.GetAt(i)->count = order.pending[i] > 0 ? order.pending[i] : 0;
    delete window;
}

int CBattleTrainerWnd::OnOwnArmy(CWindow*, Point)
{
    // The own army is the attacker.
    if (m_setup)
        EditArmy(m_setup->attacker);
    return 0;
}

int CBattleTrainerWnd::OnEnemyArmy(CWindow*, Point)
{
    // The enemy army is the defender.
    if (m_setup)
        EditArmy(m_setup->defender);
    return 0;
}

int CBattleTrainerWnd::OnStart(CWindow*, Point)
{
    // A row whose scroller was never created reads as 0.
    auto value = [this](int row) { return m_scrollers[row] ? m_scrollers[row]->GetValue() : 0; };
    if (m_setup) {
        if (value(kBtlType) == 1) {
            m_setup->fieldKind = kSiegeField;
            // The siege rows are written only when the setup has a castle. Otherwise only the
            // field kind changes.
            if (CCastle* castle = m_setup->castle) {
                castle->moat = uint8_t(value(kSiegeMoat) == 1);
                castle->fortifiedWalls = uint8_t(value(kSiegeWalls) == 1);
                // The catapult row ranges from 1 to 4, so it fits in uint8_t.
                castle->catapults = uint8_t(value(kSiegeCatap));
            }
        } else {
            m_setup->fieldKind = kOpenField;
            m_setup->obstacleSeed = uint8_t(value(kOFSeed));
        }
        m_setup->attackerControl = value(kAtkType) == 1 ? kSideComputer : kSideHuman;
        m_setup->defenderControl = value(kDfdType) == 1 ? kSideComputer : kSideHuman;
        // The difficulty is always 1, whatever the rows say.
        m_setup->difficulty = 1;
    }
    // Closes with OK even when there is no setup to write.
    CloseWith(kResultOk);
    return 0;
}

int CBattleTrainerWnd::OnCancel(CWindow*, Point)
{
    CloseWith(kResultCancel);
    return 0;
}

int32_t RunBattleTrainerWnd(BattleSetup& setup, CWindow* parent)
{
    CBattleTrainerWnd* window = new (std::nothrow) CBattleTrainerWnd(&setup, parent, "/Battle/BattleTrainerWnd");
    // A failed allocation reports Cancel without running anything.
    if (!window)
        return CFrameWnd::kResultCancel;
    // The result is saved before the window is deleted.
    const int32_t result = window->DoModal();
    delete window;
    return result;
}
