// The commands the screens send to the session, province selection, the panel refreshes,
// UI requests and the battle request.

#include "battle/BattleGlobals.h"
#include "battle/BattleSetup.h"
#include "core/PreferencesMgr.h"
#include "strategy/GameSession.h"
#include "strategy/HumanPlayerCtl.h"
#include "strategy/PlayerCtl.h"
#include "strategy/SessionHooks.h"
#include "world/Army.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/Province.h"
#include "world/Squad.h"
#include "world/UnitMgr.h"

// Null without a world; otherwise the province at the global SelectedProvince index.
CProvince* GetSelectedProvince()
{
    return g_world ? g_world->GetProvince(SelectedProvince) : nullptr;
}

// The treasury hook fires first, then the selected province's actions, the panels and the move
// points are refreshed, so each screen shows the new amounts.
void RefreshAfterResourceChange()
{
    if (CPlayer* player = GetCurrentPlayer())
        InvokeDelegate(g_onTreasuryChanged, &player->treasury);
    CGameSession::RefreshProvinceActions(SelectedProvince);
    CGameSession::RefreshPlayerPanels();
    FireMovePointsChanged();
}

namespace {

// Asks the current controller for the given action code of the selected province; with no
// controller the code is kActDisabled.
uint16_t Code(uint16_t (CPlayerCtl::*code)(const CProvince*) const)
{
    const CPlayerCtl* ctl = GetCurrentPlayerCtl();
    return ctl ? (ctl->*code)(GetSelectedProvince()) : uint16_t(CPlayerCtl::kActDisabled);
}

} // namespace

namespace CGameSession {

void SelectProvince(uint8_t index)
{
    // Province inputs go straight to the current controller and are dropped when there is none.
    if (CPlayerCtl* ctl = GetCurrentPlayerCtl())
        ctl->OnSelectProvince(index);
}

void TapProvince(uint8_t index)
{
    if (CPlayerCtl* ctl = GetCurrentPlayerCtl())
        ctl->OnTapProvince(index);
}

void MapCommand(int32_t code)
{
    // Code 1 leaves the game; code 2 toggles the pause, and turning it on blocks in PauseLoop
    // until it is turned off; any other code goes to the controller.
    if (code == 1) {
        LeaveGameFlag = 1;
    } else if (code == 2) {
        PauseFlag = PauseFlag ? 0 : 1;
        if (PauseFlag)
            PauseLoop();
    } else if (CPlayerCtl* ctl = GetCurrentPlayerCtl()) {
        ctl->OnMapCommand(code);
    }
}

void MenuCommand(int32_t code)
{
    // Codes 8 and 9 leave the game and never reach the controller.
    if (code == 8 || code == 9)
        LeaveGameFlag = 1;
    else if (CPlayerCtl* ctl = GetCurrentPlayerCtl())
        ctl->OnMenuCommand(code);
}

void CastleCommand(uint32_t bit)
{
    CPlayerCtl* ctl = GetCurrentPlayerCtl();
    // Only a human controller that is a CHumanPlayerCtl gets the command; any other is ignored.
    CHumanPlayerCtl* human = ctl && ctl->IsHuman() ? dynamic_cast<CHumanPlayerCtl*>(ctl) : nullptr;
    if (human)
        human->OnProvinceCommand(bit);
}

void RequestUI(int32_t id, void* record)
{
    InvokeDelegate(g_onUIRequest, id, record);
}

void PauseLoop()
{
    // Bit 2 stays clear while the loop runs and is set again when it ends, whether by unpausing or
    // by leaving the game.
    ClearSessionStateBits(2);
    // Only a frame can end the pause: without anything to run frames it is not entered.
    while (g_onPumpFrame && PauseFlag && !IsLeavingGame())
        FirePumpFrame();
    SetSessionStateBits(2);
}

void SelectProvinceIndex(uint8_t index, uint8_t centre)
{
    // An index outside the world is ignored.
    if (!g_world || index >= g_world->GetProvinceCount())
        return;
    if (index != SelectedProvince) {
        const CProvince* province = g_world->GetProvince(index);
        const CPlayer* current = GetCurrentPlayer();
        // Sound 1 for an ownerless province, 0 for the current player's, 2 for another's. The
        // sound and the selection hook fire only when the selection changes; the refresh below
        // runs every time.
        PlaySessionSound(!province->owner ? 1 : province->owner == current ? 0 : 2);
        InvokeDelegate(g_onProvinceSelected, index, centre, uint8_t(1));
    }
    SelectedProvince = index;
    RefreshProvinceActions(index);
    InvokeDelegate(g_onMoveActionChanged, Code(&CPlayerCtl::TapActionCode));
}

void RefreshProvinceActions(uint8_t index)
{
    if (!g_world)
        return;
    // The info hook gets the given province, but the two action codes come from the selected one.
    InvokeDelegate(g_onProvinceInfoChanged, g_world->GetProvince(index));
    InvokeDelegate(g_onOperationActionChanged, Code(&CPlayerCtl::OperationActionCode));
    InvokeDelegate(g_onCastleActionChanged, Code(&CPlayerCtl::CastleActionCode));
}

void RefreshPlayerPanels()
{
    if (CPlayer* player = GetCurrentPlayer())
        InvokeDelegate(g_onPlayerArmyChanged, &player->army);
    InvokeDelegate(g_onMoveActionChanged, Code(&CPlayerCtl::TapActionCode));
    InvokeDelegate(g_onOperationActionChanged, Code(&CPlayerCtl::OperationActionCode));
    InvokeDelegate(g_onCastleActionChanged, Code(&CPlayerCtl::CastleActionCode));
    FireRedrawMapMarks();
}

void StartMapBattle(CPlayer* attacker, CPlayer* defender, CProvince* province, uint8_t quick)
{
    if (!attacker || !defender || !province)
        return;
    PendingBattle.attacker = attacker->id;
    PendingBattle.defender = defender->id;
    PendingBattle.province = province->index;
    // The recorded battle is quick when asked or when the preferences want quick battles, while
    // the set-up's silence and sides follow only the request.
    PendingBattle.quick = uint8_t(quick | Prefs.QuickBattles);

    // The set-up points at the game's own records and owns none of them.
    BattleSetup setup;
    setup.silent = quick;
    setup.difficulty = int32_t(Difficulty);
    setup.attacker = attacker;
    setup.defender = defender;
    setup.attackerControl = quick ? kSideQuickComputer : attacker->human ? kSideHuman : kSideComputer;
    setup.defenderControl = quick ? kSideQuickComputer : defender->human ? kSideHuman : kSideComputer;
    // A siege needs a castle whose condition is above 0; otherwise an open field is seeded from
    // the province.
    if (province->castled && province->castle.condition > 0) {
        setup.fieldKind = kSiegeField;
        setup.castle = &province->castle;
    } else {
        setup.fieldKind = kOpenField;
        setup.obstacleSeed = province->battleSeed;
    }
    BattleInProgress = 1;
    // A battle nobody fights leaves 0, never an earlier battle's outcome.
    g_battleEndState = kBattleRunning;
    InvokeDelegate(g_onBattleRequested, &setup, quick);
    // Both armies are regrouped after the hook returns, whatever the outcome.
    RegroupArmy(attacker, attacker->army);
    RegroupArmy(defender, defender->army);
    // An aborted battle leaves the game and keeps BattleInProgress set.
    if (g_battleEndState == kBattleAborted)
        LeaveGameFlag = 1;
    else
        BattleInProgress = 0;
}

void RegroupArmy(CPlayer* player, CArmy& army)
{
    if (!player)
        return;
    // One squad per unit type the player recruits, in its order, with the summed counts.
    // Squads' paid recruit orders are summed too (merging would drop them), so that a
    // garrison that fought in the army's place keeps what it ordered.
    CArmy regrouped;
    // Squads whose type is not in the player's list, or whose listed name finds no type, are left
    // out of the result.
    for (int32_t k = 0; k < player->unitTypes.GetSize(); ++k) {
        CUnitType* type = CUnitMgr::FindByName(player->unitTypes[k]);
        CSquad squad;
        if (!type || !squad.SetUnitType(type))
            continue;
        int64_t recruits = 0;
        for (int32_t s = 0; s < army.GetCount(); ++s) {
            const CSquad* other = army.GetAt(s);
            if (other->GetUnitType() == type) {
                squad.AddUnits(other->count);
                recruits += other->recruits;
            }
        }
        // Summed recruit orders are clamped to 0 through INT32_MAX.
        squad.recruits = recruits > INT32_MAX ? INT32_MAX : recruits < 0 ? 0 : int32_t(recruits);
        regrouped.AddSquadCopy(squad);
    }
    army.MergeSameTypes();
    army.Assign(regrouped); // the flags return to a new army's
}

void ResumePendingBattle()
{
    if (!g_world)
        return;
    // Replays the recorded battle through the attacker's controller; nothing happens without a
    // world, a controller or a province.
    CPlayer* attacker = g_world->GetPlayer(PendingBattle.attacker);
    CProvince* province = g_world->GetProvince(PendingBattle.province);
    CPlayerCtl* ctl = CPlayerCtl::Of(attacker);
    if (!ctl || !province)
        return;
    ctl->AttackProvince(province, PendingBattle.quick, 1);
    // As in StartMapBattle, an abort keeps BattleInProgress set.
    if (g_battleEndState != kBattleAborted)
        BattleInProgress = 0;
}

} // namespace CGameSession
