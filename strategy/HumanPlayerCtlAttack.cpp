// The human player's attacks (a neutral province, an undefended one, a battle) and its
// part as a defender.

#include "battle/BattleGlobals.h"
#include "strategy/GameSession.h"
#include "strategy/HumanPlayerCtl.h"
#include "strategy/MapAI.h"
#include "strategy/ResourceOps.h"
#include "strategy/SessionHooks.h"
#include "world/Castle.h"
#include "world/Hero.h"
#include "world/LocaleText.h"
#include "world/MapRules.h"
#include "world/Player.h"
#include "world/Province.h"
#include "world/Requests.h"
#include "world/Squad.h"

namespace {

// A province counts as walled only when it has a castle whose condition is above zero, so a castle
// ruined to condition 0 asks no trebuchet price and is not charged for.
bool IsWalled(const CProvince& province)
{
    return province.castled && province.castle.condition > 0;
}

// Adds one battle line to a controller's report list; `won` is read from that controller's side,
// so the attacker and the defender get opposite values for the same battle. A null controller is
// skipped.
void AddBattleReport(CPlayerCtl* ctl, uint8_t won, const CArmy& losses, const CString& provinceName)
{
    if (!ctl)
        return;
    BattleReport report;
    report.outcome = won;
    report.losses.Assign(losses);
    report.provinceName = provinceName;
    ctl->GetReports().AddBattleResult(report);
}

} // namespace

// Does nothing when the army already stands in the province. When the army has no current
// province, the move notice starts from a default `Point`.
void CHumanPlayerCtl::MarchInto(CProvince& province)
{
    CPlayer& player = Player();
    if (player.armyLocation == province.index)
        return;
    const CProvince* old = ArmyProvince();
    const Point from = old ? MapPoint(*old) : Point();
    const Point to = MapPoint(province);
    player.armyLocation = province.index;
    InvokeDelegate(g_onArmyMoved, player.colour, &from, &to);
}

// For a walled province the trebuchet price comes first; when it is unaffordable or declined,
// false is returned and no invasion window opens. Nothing is spent here: `AttackProvince` pays
// after all the questions pass.
bool CHumanPlayerCtl::AskAttack(CProvince* province, uint8_t& quick)
{
    if (!province)
        return false;
    CPlayer& player = Player();
    if (IsWalled(*province)) {
        CostConfirmRequest price;
        price.cost = CMapRules::Battle().attackCost;
        // `left` is filled only for an affordable price, so the window must not read it when
        // `affordable` is 0.
        price.affordable = player.treasury.AnyBelow(price.cost) ? 0 : 1;
        if (price.affordable)
            price.left = SubtractResources(player.treasury, price.cost);
        CGameSession::RequestUI(kUiReqPrepareTrebuchet, &price);
        if (!price.affordable || !price.confirmed)
            return false;
    }
    CArmy defenders;
    InvasionRequest request;
    request.castle = province->castled ? 1 : 0;
    request.provinceName = province->name;
    if (province->owner)
        request.ownerName = province->owner->name;
    request.attackers = &player.army;
    // Defenders are shown only for a scouted province; otherwise `request.defenders` keeps its
    // default and the window has no defending army to list.
    if (IsScouted(*province)) {
        GatherDefenders(*province, defenders);
        request.defenders = &defenders;
    }
    request.quickAllowed = 1;
    CGameSession::RequestUI(kUiReqInvasion, &request);
    // The quick-battle choice is written back even when the attack is declined.
    quick = request.quick;
    return request.answer != 0;
}

// There are three cases: a neutral province (no owner), an owned but undefended one, and a
// defended one. Each finished case zeroes the move points and requests the end of the turn. A
// declined question returns before `kAttacked` is set and before the move range is recomputed.
void CHumanPlayerCtl::AttackProvince(CProvince* province, uint8_t quick, uint8_t confirmed)
{
    CPlayer& player = Player();
    if (!province || !IsReachable(*province) || !player.army.IsAlive())
        return;
    // Sent with the army's province before it moves, so listeners redraw the place being left.
    InvokeDelegate(g_onProvinceChanged, uint8_t(player.armyLocation));
    CPlayer* owner = province->owner;

    // A neutral province ignores `confirmed`: the end-turn question is always asked, as the header
    // states.
    if (!owner) {
        if (!ConfirmEndTurn())
            return;
        MarchInto(*province);
        TakeProvince(province);
        player.hero.AddExperience(CMapRules::Battle().captureExperience);
        movePoints = 0;
        RequestEndTurn();
    } else if (!IsProvinceDefended(*province)) {
        if (!confirmed) {
            // A scouted province skips `AskAttack`, so no invasion window opens and `quick` keeps
            // the value the caller passed.
            if (!IsScouted(*province) && !AskAttack(province, quick))
                return;
            if (!ConfirmEndTurn())
                return;
        }
        // The attacker's stats come first here, as in the won case below; the lost case puts the
        // owner first.
        CPlayerStats::CountBattle(player.stats, owner->stats);
        // A scouted province is taken without the trebuchet question, but still paid for.
        if (IsWalled(*province))
            player.Spend(CMapRules::Battle().attackCost);
        CGameSession::OnAttackBegins(&player, province, quick);
        MarchInto(*province);
        ShowMessage("Attack", LocalizedText("AtkProvEmpty"), 0, "/Sounds/msg_info");
        CMapAI::OnAttack(player.id, owner->id, 1);
        // The owner's army record no longer points at a province the owner is about to lose.
        if (owner->armyLocation == province->index)
            owner->armyLocation = owner->capital;
        // The name is copied before `TakeProvince` and used for the report after it.
        const CString name = province->name;
        TakeProvince(province);
        GetReports().Add(CReportList::kBattle, FormatWithName(LocalizedText("RepBtlWinNoDefender"), name));
        player.hero.AddExperience(CMapRules::Battle().undefendedCaptureExperience);
        movePoints = 0;
        RequestEndTurn();
    } else {
        if (!confirmed) {
            if (!AskAttack(province, quick))
                return;
            if (!ConfirmEndTurn())
                return;
        }
        // Catapults are counted only for a walled province. A catapult loss earns experience only
        // if the province is still walled after the battle.
        int32_t catapultsBefore = 0;
        if (IsWalled(*province)) {
            player.Spend(CMapRules::Battle().attackCost);
            catapultsBefore = province->castle.catapults;
        }
        CGameSession::OnAttackBegins(&player, province, quick);
        MarchInto(*province);
        CMapAI::OnAttack(player.id, owner->id, 1);

        // The battle is fought between the two players' armies: the garrison joins the
        // owner's army standing there, or the two change places.
        const bool ownerHere = owner->armyLocation == province->index;
        if (ownerHere) {
            // The merge stops at the shorter of the two slot counts. Garrison slots past the
            // army's count keep their units and do not fight.
            for (int32_t k = 0; k < province->garrison.GetCount() && k < owner->army.GetCount(); ++k) {
                owner->army.GetAt(k)->AddUnits(province->garrison.GetAt(k)->count);
                province->garrison.GetAt(k)->count = 0;
            }
        } else {
            SwapDefence(*owner, *province);
        }
        BattleResultRequest result;
        CArmy enemyLosses;
        // Both armies are copied whole before the battle; subtracting the survivors afterwards
        // leaves the losses. The forces before the battle feed the experience formula.
        result.ownLosses.Assign(player.army);
        enemyLosses.Assign(owner->army);
        const int32_t attackBefore = player.army.GetForce();
        const int32_t defenceBefore = owner->army.GetForce();

        int32_t outcome = kBattleFinished;
        // When either army is already dead, no battle is fought. The outcome stays
        // `kBattleFinished`, and the result depends only on whether the attacker's army is alive.
        if (player.army.IsAlive() && owner->army.IsAlive()) {
            CGameSession::StartMapBattle(&player, owner, province, quick);
            outcome = g_battleEndState;
            if (outcome == kBattleAborted) {
                // The game is being left: the defender's armies go back where they were.
                if (!ownerHere)
                    SwapDefence(*owner, *province);
                // Returns before the reports, the stats, the end-turn request and the `kAttacked`
                // flag. The treasury charge and the march into the province are already done.
                return;
            }
        }
        const int32_t catapultsLost = catapultsBefore - province->castle.catapults;
        // An attacker that retreated loses even with units left. A defender's retreat with the
        // attacker alive is a win, and a destroyed attacking army is a loss.
        const bool won = outcome != kBattleAttackerRetreated && player.army.IsAlive();
        if (won) {
            CPlayerStats::CountBattle(player.stats, owner->stats);
            if (outcome == kBattleDefenderRetreated) {
                // The retreat is carried out by the defender's own controller, when `Of` finds
                // one.
                if (CPlayerCtl* defender = Of(owner))
                    defender->Retreat(province, owner->army);
            }
        } else {
            CPlayerStats::CountBattle(owner->stats, player.stats);
            if (outcome == kBattleAttackerRetreated)
                Retreat(province, player.army);
            player.armyLocation = player.capital;
            // The flag stands at home under the result window from its first frame.
            FireRedrawMapMarks();
        }
        // Losses include the units a retreat left behind.
        result.ownLosses.SubtractCounts(player.army);
        enemyLosses.SubtractCounts(owner->army);
        result.enemyLosses.Assign(enemyLosses);
        // Each side's losses are the other's kills, so the same two armies are added crosswise.
        player.stats.lost.AddArmy(result.ownLosses);
        player.stats.killed.AddArmy(enemyLosses);
        owner->stats.lost.AddArmy(enemyLosses);
        owner->stats.killed.AddArmy(result.ownLosses);
        const CString name = province->name;

        if (won) {
            if (owner->human)
                AddBattleReport(Of(owner), 0, enemyLosses, name);
            // Given once, after the result window (not again as a conquest reward).
            result.experience = CMapRules::GetBattleExperience(attackBefore, defenceBefore, player.army.GetForce(),
                                                               owner->army.GetForce(), true, *province);
            if (IsWalled(*province))
                result.experience += catapultsLost * CMapRules::Battle().catapultExperience;
            // Undoes the earlier swap before `TakeProvince`, so the owner's army and garrison are
            // back in their own places when the province changes hands.
            if (!ownerHere)
                SwapDefence(*owner, *province);
            TakeProvince(province);
            result.won = 1;
        } else {
            // The defender's hero gets its experience at once, with the arguments in
            // defender-first order and `false` for the defending side.
            owner->hero.AddExperience(CMapRules::GetBattleExperience(
                defenceBefore, attackBefore, owner->army.GetForce(), player.army.GetForce(), false, *province));
            if (owner->human)
                AddBattleReport(Of(owner), 1, enemyLosses, name);
            if (!ownerHere)
                SwapDefence(*owner, *province);
            result.won = 0;
        }
        AddBattleReport(this, result.won, result.ownLosses, name);
        // A quick battle leaves the map up: the panels under the result window (and the
        // level-up after it) must show the castle and the province as the battle left them.
        RefreshAfterResourceChange();
        CGameSession::RequestUI(kUiReqBattleResult, &result);
        // Added after the result window returns, so a level-up shows after it.
        if (result.experience != 0)
            player.hero.AddExperience(result.experience);
        movePoints = 0;
        RequestEndTurn();
    }
    // Runs after each of the three cases once it has finished; the early returns above skip it.
    flags |= kAttacked;
    ComputeMoveRange();
    RefreshAfterResourceChange();
}

// With living defenders, the defence window decides: quick battles are not offered at the capital,
// and a zero answer means giving up. Without defenders no question is asked, and `giveUp` and
// `quick` keep the caller's values, as they do for a null province.
void CHumanPlayerCtl::OnProvinceAttacked(CArmy* attackers, CProvince* province, uint8_t& giveUp, uint8_t& quick)
{
    if (!province)
        return;
    CArmy defenders;
    GatherDefenders(*province, defenders);
    const CPlayer& player = Player();
    if (defenders.IsAlive()) {
        InvasionRequest request;
        request.castle = province->castled ? 1 : 0;
        request.provinceName = province->name;
        if (province->owner)
            request.ownerName = province->owner->name;
        request.attackers = attackers;
        request.defenders = &defenders;
        request.quickAllowed = province->index != player.capital ? 1 : 0;
        CGameSession::RequestUI(kUiReqDefence, &request);
        quick = request.quick;
        giveUp = request.answer == 0 ? 1 : 0;
        return;
    }
    CArmy none;
    // An empty army stands for the losses of a province that had nothing to lose.
    AddBattleReport(this, 0, none, province->name);
    // The attacker is named from the current player, since the attacking army passed in carries no
    // owner here.
    const CPlayer* attacker = GetCurrentPlayer();
    const CString attackerName = attacker ? attacker->name : CString();
    ShowMessage("OurProvEmptyT", FormatLocale(LocalizedText("OurProvEmpty"), LocaleArg(province->name), LocaleArg(attackerName)),
                0, "/Sounds/msg_bad");
}

// Only shows and records the result; the attacker argument is unused. The report uses the
// defender's losses from the defender's side.
void CHumanPlayerCtl::OnDefenceResult(bool defenderWon, CPlayer* attacker, CProvince* province,
                                      const CArmy& attackerLosses, const CArmy& defenderLosses, int32_t experience)
{
    (void)attacker;
    const CString name = province ? province->name : CString();
    AddBattleReport(this, defenderWon ? 1 : 0, defenderLosses, name);
    BattleResultRequest result;
    result.won = defenderWon ? 1 : 0;
    result.ownLosses.Assign(defenderLosses);
    result.enemyLosses.Assign(attackerLosses);
    result.experience = experience;
    CGameSession::RequestUI(kUiReqBattleResult, &result);
    // Given at the player's next turn. Losses and kills were counted by the attack itself.
    if (experience != 0)
        pendingExperience += experience;
}
