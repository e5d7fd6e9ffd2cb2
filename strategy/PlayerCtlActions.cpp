// What a province offers the player, army moves, transfers, recruit orders, the attack, the
// retreat and the conquest.

#include <algorithm>

#include "battle/BattleGlobals.h"
#include "strategy/GameSession.h"
#include "strategy/MapAI.h"
#include "strategy/PlayerCtl.h"
#include "strategy/ResourceOps.h"
#include "strategy/SessionHooks.h"
#include "world/Castle.h"
#include "world/Map.h"
#include "world/MapRules.h"
#include "world/Player.h"
#include "world/ProvGraph.h"
#include "world/Province.h"
#include "world/Squad.h"
#include "world/UnitType.h"

namespace {

bool IsWalled(const CProvince& province)
{
    return province.castled && province.castle.condition > 0;
}

// Units added to a squad, the sum floored at 0.
void AddFloored(CSquad& squad, int32_t n)
{
    const int64_t sum = int64_t(squad.count) + n;
    squad.count = sum < 0 ? 0 : sum > INT32_MAX ? INT32_MAX : int32_t(sum);
}

// The copies taken before the battle become the losses, and each side's statistics count
// its own losses and what it killed.
void CountLosses(CPlayer& attacker, CArmy& attackLosses, CPlayer& defender, CArmy& defenceLosses)
{
    attackLosses.SubtractCounts(attacker.army);
    defenceLosses.SubtractCounts(defender.army);
    attacker.stats.lost.AddArmy(attackLosses);
    attacker.stats.killed.AddArmy(defenceLosses);
    defender.stats.lost.AddArmy(defenceLosses);
    defender.stats.killed.AddArmy(attackLosses);
}

} // namespace

// Range shading is computed from the army's current province with the remaining move points as the
// limit; MoveArmyTo reads its step cost from the distances this leaves in the graph, so it must
// run again after every change of location or move points.
void CPlayerCtl::ComputeMoveRange()
{
    if (g_provGraph)
        g_provGraph->Distances(Player().armyLocation, uint8_t(movePoints), false);
}

bool CPlayerCtl::IsReachable(const CProvince& province) const
{
    // The moves go in signed: a negative remainder reaches nothing.
    return g_provGraph && g_provGraph->CanReach(province.index, movePoints, GetPlayer());
}

// An own province where the army stands offers a transfer, which is never disabled; another own
// province offers a move; any other province offers an attack.
uint16_t CPlayerCtl::TapActionCode(const CProvince* province) const
{
    const CProvince* p = province ? province : GetSelectedProvince();
    if (!p)
        return kActDisabled;
    const bool alive = Player().army.IsAlive();
    if (p->owner == GetPlayer()) {
        if (Player().armyLocation == p->index)
            return kActTransfer;
        return (alive && IsReachable(*p)) ? kActMove : kActMove | kActDisabled;
    }
    // An attack is disabled after one has been made this turn, when the army has no living units,
    // or when the province is out of range.
    return (!(flags & kAttacked) && alive && IsReachable(*p)) ? kActAttack : kActAttack | kActDisabled;
}

// On an own province, a full transfer needs a living garrison and the army standing there. On an
// enemy province, scouting comes first; once it is scouted, the offer becomes an assassination.
uint16_t CPlayerCtl::OperationActionCode(const CProvince* province) const
{
    const CProvince* p = province ? province : GetSelectedProvince();
    if (!p)
        return kActDisabled;
    if (p->owner == GetPlayer()) {
        const bool possible = p->garrison.IsAlive() && Player().armyLocation == p->index;
        return possible ? kOpFullTransfer : kOpFullTransfer | kActDisabled;
    }
    if (!p->owner)
        return kActDisabled;
    if (IsScouted(*p))
        return CanDecease(*p) ? kOpDecease : kOpDecease | kActDisabled;
    return CanScout(*p) ? kOpScout : kOpScout | kActDisabled;
}

// Robbery is only offered on another player's capital; other foreign provinces and unowned ones
// get a plain disabled code.
uint16_t CPlayerCtl::CastleActionCode(const CProvince* province) const
{
    const CProvince* p = province ? province : GetSelectedProvince();
    if (!p)
        return kActDisabled;
    if (p->owner == GetPlayer())
        return kCastleOrders;
    if (!p->owner || p->owner->capital != p->index)
        return kActDisabled;
    return CanRobbery(*p) ? kCastleRobbery : kCastleRobbery | kActDisabled;
}

// The first enabled action wins, in the order tap, operation, castle. A tap of kActAttack |
// kActDisabled (130) is skipped, so an enemy province already attacked this turn can still show
// the scout icon. Masking with 15 drops the disabled bit before the codes are compared.
uint8_t CPlayerCtl::ActionKindFor(const CProvince* province) const
{
    const uint16_t tap = TapActionCode(province);
    if (!(tap & kActDisabled)) {
        switch (tap & 15) {
        case kActMove:
            return kIconMove;
        case kActAttack:
            return kIconAttack;
        case kActTransfer:
            return kIconTransfer;
        default:
            break;
        }
    }
    const uint16_t operation = OperationActionCode(province);
    if (!(operation & kActDisabled)) {
        if ((operation & 15) == kOpScout)
            return kIconScout;
        if ((operation & 15) == kOpDecease)
            return kIconDecease;
    }
    const uint16_t castle = CastleActionCode(province);
    return (!(castle & kActDisabled) && (castle & 15) == kCastleRobbery) ? kIconRobbery : kIconNone;
}

// A province counts as defended by a living garrison, or by its owner's living army standing in
// it.
bool CPlayerCtl::IsProvinceDefended(const CProvince& province) const
{
    if (province.garrison.IsAlive())
        return true;
    const CPlayer* owner = province.owner;
    return owner && owner->armyLocation == province.index && owner->army.IsAlive();
}

// Every province on the map is scanned for one this player owns that lists the given province as a
// neighbour. Without a world this is false.
bool CPlayerCtl::BordersProvince(const CProvince& province) const
{
    for (int32_t v = 0; g_world && v < g_world->GetProvinceCount(); ++v) {
        const CProvince* own = g_world->GetProvince(v);
        if (own->owner == GetPlayer() && own->HasNeighbour(province.index))
            return true;
    }
    return false;
}

void CPlayerCtl::MoveArmyTo(CProvince* province)
{
    // Moving to the province the army already holds, or to one out of range, does nothing and
    // costs nothing.
    if (!province || Player().armyLocation == province->index || !IsReachable(*province))
        return;
    CGameSession::PlaySessionSound(3);
    // The cost is the distance found by the last ComputeMoveRange, measured from the province the
    // army is leaving.
    movePoints = int16_t(movePoints - uint8_t(g_provGraph->GetDistance(province->index)));
    const CProvince* fromProvince = ArmyProvince();
    const Point from = fromProvince ? MapPoint(*fromProvince) : Point();
    const Point to = MapPoint(*province);
    Player().armyLocation = province->index;
    // Range is recomputed from the new province so that the next move, or the next step of
    // MoveArmyTowards, is priced from there.
    ComputeMoveRange();
    InvokeDelegate(g_onArmyMoved, Player().colour, &from, &to);
    FireRedrawMapMarks();
    CGameSession::RefreshPlayerPanels();
}

void CPlayerCtl::MoveArmyTowards(CProvince* target)
{
    // The walk only goes through this player's own provinces and stops at the first foreign step,
    // so the army never enters enemy ground this way.
    if (!target || !g_provGraph || Player().armyLocation == target->index || movePoints == 0)
        return;
    // Distances are recomputed from the army before the route is asked for, because the graph may
    // still hold the range shading from another origin.
    g_provGraph->Distances(Player().armyLocation, 0, false);
    CGrowArray<uint8_t> route;
    g_provGraph->GetRoute(target->index, route, nullptr);
    for (int32_t i = 0; i < route.GetSize(); ++i) {
        CProvince* step = g_world->GetProvince(route[i]);
        if (!step || step->owner != GetPlayer())
            break;
        MoveArmyTo(step);
        if (movePoints <= 0)
            break;
    }
    // The range shading is rebuilt after the route search, whether or not the army moved.
    ComputeMoveRange();
}

void CPlayerCtl::TransferUnits(CProvince* province, const SquadCounts& counts)
{
    if (!province)
        return;
    CArmy& army = Player().army;
    // A positive count moves units from the garrison into the army, capped by the garrison's
    // count; a negative count moves them the other way, capped by the army's count. For example,
    // -7 against an army squad of 4 gives b = -4: the army squad drops to 0 and the garrison squad
    // gains 4.
    for (int32_t k = 0; k < army.GetCount() && k < counts.GetSize() && k < province->garrison.GetCount(); ++k) {
        CSquad& own = *army.GetAt(k);
        CSquad& garrison = *province->garrison.GetAt(k);
        const int32_t a = counts[k];
        const int32_t b = a >= 0 ? std::min(a, garrison.count) : std::max(a, -own.count);
        AddFloored(own, b);
        AddFloored(garrison, -b);
    }
}

// Every squad slot of the garrison where the army stands is added to the army and then zeroed.
// Slots stop at the smallest of the unit type count and the two squad counts.
void CPlayerCtl::TakeGarrisonIntoArmy()
{
    CProvince* province = ArmyProvince();
    if (!province)
        return;
    CArmy& army = Player().army;
    for (int32_t k = 0; k < Player().unitTypes.GetSize(); ++k) {
        if (k >= army.GetCount() || k >= province->garrison.GetCount())
            break;
        AddFloored(*army.GetAt(k), province->garrison.GetAt(k)->count);
        province->garrison.GetAt(k)->count = 0;
    }
}

namespace {

// The old recruit order is compared with the new one, and the price moves with the difference.
// Lowering an order from 5 to 3 gives d = 2, and two unit prices go back to the treasury; raising
// it gives a negative d, which goes through Spend.
void SetRecruits(CPlayer& player, CArmy& army, const SquadCounts& counts)
{
    for (int32_t k = 0; k < player.unitTypes.GetSize(); ++k) {
        if (k >= army.GetCount() || k >= counts.GetSize())
            break;
        CSquad& squad = *army.GetAt(k);
        const CUnitType* type = squad.GetUnitType();
        const int64_t d = int64_t(squad.recruits) - counts[k];
        if (type && d < 0)
            player.Spend(ScaleResources(type->GetCost(), int32_t(std::max<int64_t>(d, -INT32_MAX))));
        else if (type && d > 0)
            player.treasury.Add(ScaleResources(type->GetCost(), int32_t(std::min<int64_t>(d, INT32_MAX))));
        squad.recruits = counts[k];
    }
}

} // namespace

void CPlayerCtl::SetGarrisonCounts(CProvince* province, const SquadCounts& counts)
{
    if (province)
        SetRecruits(Player(), province->garrison, counts);
}

void CPlayerCtl::SetArmyRecruits(const SquadCounts& counts)
{
    SetRecruits(Player(), Player().army, counts);
}

// Exchanges the owner's army with the province's garrison; calling it twice restores both.
void CPlayerCtl::SwapDefence(CPlayer& owner, CProvince& province)
{
    CArmy held;
    held.Assign(owner.army);
    owner.army.Assign(province.garrison);
    province.garrison.Assign(held);
}

void CPlayerCtl::AttackProvince(CProvince* province, uint8_t quick, uint8_t resume)
{
    (void)resume;
    CPlayer& player = Player();
    if (!province || !IsReachable(*province) || !player.army.IsAlive())
        return;
    // repeatCount counts consecutive attacks on the same province and restarts at 0 when the
    // target changes.
    if (lastTarget == province->index) {
        ++repeatCount;
    } else {
        lastTarget = province->index;
        repeatCount = 0;
    }
    CGameSession::OnAttackBegins(&player, province, quick);
    InvokeDelegate(g_onProvinceChanged, uint8_t(player.armyLocation));
    if (player.armyLocation != province->index) {
        const CProvince* fromProvince = ArmyProvince();
        const Point from = fromProvince ? MapPoint(*fromProvince) : Point();
        const Point to = MapPoint(*province);
        player.armyLocation = province->index;
        InvokeDelegate(g_onArmyMoved, player.colour, &from, &to);
    }
    CPlayer* owner = province->owner;
    uint8_t giveUp = 0;
    if (CPlayerCtl* ownerCtl = Of(owner))
        ownerCtl->OnProvinceAttacked(&player.army, province, giveUp, quick);

    // An unowned or undefended province is taken without a battle. A walled province still charges
    // the attack cost, and a battle is counted against its owner.
    if (!owner || !IsProvinceDefended(*province)) {
        if (owner) {
            if (IsWalled(*province))
                player.Spend(CMapRules::Battle().attackCost);
            CPlayerStats::CountBattle(player.stats, owner->stats);
        }
        TakeProvince(province);
        movePoints = 0;
    } else {
        int32_t catapults = 0;
        if (IsWalled(*province)) {
            // The catapult count is remembered here; after the battle it is subtracted from,
            // leaving the number of catapults destroyed.
            catapults = province->castle.catapults;
            player.Spend(CMapRules::Battle().attackCost);
        }
        CMapAI::OnAttack(player.id, owner->id, 1);
        // The battle is fought between the two players' armies: the garrison joins the
        // owner's army standing there, or takes its place.
        const bool ownerHere = owner->armyLocation == province->index;
        if (ownerHere) {
            for (int32_t k = 0; k < province->garrison.GetCount() && k < owner->army.GetCount(); ++k) {
                AddFloored(*owner->army.GetAt(k), province->garrison.GetAt(k)->count);
                province->garrison.GetAt(k)->count = 0;
            }
        } else {
            // With the owner's army away, the garrison takes the army's place for the battle, and
            // the swap is undone after the losses are counted.
            SwapDefence(*owner, *province);
        }
        const int32_t defenceBefore = owner->army.GetForce();
        const int32_t attackBefore = player.army.GetForce();
        // Full copies of both fighting armies are taken now; CountLosses later subtracts the
        // survivors from them.
        CArmy attackLosses;
        attackLosses.Assign(player.army);
        CArmy defenceLosses;
        defenceLosses.Assign(owner->army);

        int32_t outcome = kBattleRunning;
        if (giveUp == 0 && player.army.IsAlive() && owner->army.IsAlive()) {
            CGameSession::StartMapBattle(&player, owner, province, quick);
            outcome = g_battleEndState;
            // A battle left unfinished, or that nobody fought, is settled by the forces.
            if (outcome == kBattleAborted || outcome == kBattleRunning) {
                const int64_t a = player.army.GetForce();
                const int64_t d = owner->army.GetForce();
                // Behind intact walls the attacker needs more than three times the defence force.
                // For example, with a = 100 and d = 40 it wins in the open but loses behind walls,
                // since 100 is not more than 120.
                const bool attackerWins = IsWalled(*province) ? a > 3 * d : a > d;
                outcome = attackerWins ? kBattleDefenderRetreated : kBattleAttackerRetreated;
            }
        }
        if (IsWalled(*province))
            catapults -= province->castle.catapults;

        CPlayerCtl* ownerCtl = Of(owner);
        // Giving up always hands the win to the attacker. Without giving up, the defender wins
        // when the attacker retreated or has no living units left.
        const bool defenderWins = giveUp == 0 && (outcome == kBattleAttackerRetreated || !player.army.IsAlive());
        if (defenderWins) {
            CPlayerStats::CountBattle(owner->stats, player.stats);
            // The retreat halves the attacker's squads, and it sends the army to its capital
            // because the army already stands in the attacked province.
            if (outcome == kBattleAttackerRetreated)
                Retreat(province, player.army);
            player.armyLocation = player.capital;
            // The flag stands at home under the defender's result window from its first frame.
            FireRedrawMapMarks();
            // Losses are counted before the defence is swapped back, because the defender's
            // survivors are read from owner->army.
            CountLosses(player, attackLosses, *owner, defenceLosses);
            const int32_t e = CMapRules::GetBattleExperience(defenceBefore, attackBefore, owner->army.GetForce(),
                                                             player.army.GetForce(), false, *province);
            if (!ownerHere)
                SwapDefence(*owner, *province);
            if (ownerCtl)
                ownerCtl->OnDefenceResult(true, &player, province, attackLosses, defenceLosses, e);
        } else {
            CPlayerStats::CountBattle(player.stats, owner->stats);
            if ((giveUp || outcome == kBattleDefenderRetreated) && ownerCtl)
                ownerCtl->Retreat(province, owner->army);
            CountLosses(player, attackLosses, *owner, defenceLosses);
            int32_t e = CMapRules::GetBattleExperience(attackBefore, defenceBefore, player.army.GetForce(),
                                                       owner->army.GetForce(), true, *province);
            // Each catapult destroyed in the battle adds the rules' catapult experience to the
            // attacker's share.
            if (IsWalled(*province))
                e += catapults * CMapRules::Battle().catapultExperience;
            player.hero.AddExperience(e);
            if (!ownerHere)
                SwapDefence(*owner, *province);
            if (CPlayerCtl* defender = Of(owner))
                defender->OnDefenceResult(false, &player, province, attackLosses, defenceLosses, 0);
            TakeProvince(province);
        }
    }
    // Any attack ends the army's moves for the turn and blocks further attacks until kAttacked is
    // cleared.
    movePoints = 0;
    flags |= kAttacked;
    ComputeMoveRange();
    RefreshAfterResourceChange();
}

void CPlayerCtl::Retreat(CProvince* province, CArmy& army)
{
    CPlayer& player = Player();
    player.stats.CountRetreat();
    for (int32_t k = 0; k < army.GetCount(); ++k) {
        CSquad& squad = *army.GetAt(k);
        // Each squad keeps half its units, rounded down.
        squad.count = squad.count / 2 < 0 ? 0 : squad.count / 2;
    }
    if (!g_world || !province)
        return;
    CProvince* target = nullptr;
    // A player whose army was standing in the province falls back to its capital. Otherwise the
    // last listed neighbour it owns takes the survivors, with the capital as the fallback.
    if (player.armyLocation == province->index) {
        target = CapitalProvince();
        player.armyLocation = player.capital;
    } else {
        const int32_t listed = std::min<int32_t>(province->neighbourCount, province->neighbours.GetSize());
        for (int32_t i = listed - 1; i >= 0; --i) {
            CProvince* neighbour = g_world->GetProvince(province->neighbours[i]);
            if (neighbour && neighbour->owner == GetPlayer()) {
                target = neighbour;
                break;
            }
        }
        if (!target)
            target = CapitalProvince();
    }
    if (!target)
        return;
    // The halved count of each slot is added to the same slot of the target's garrison.
    for (int32_t k = 0; k < army.GetCount() && k < target->garrison.GetCount(); ++k)
        AddFloored(*target->garrison.GetAt(k), army.GetAt(k)->count);
}

void CPlayerCtl::TakeProvince(CProvince* province)
{
    if (!province)
        return;
    CPlayer* owner = province->owner;
    // Taking a capital conquers its whole player instead of changing just this one province.
    if (owner && owner->capital == province->index) {
        ConquerPlayer(province);
        return;
    }
    // The former owner's army standing in the province is sent to its capital before the owner
    // changes.
    if (owner && owner->armyLocation == province->index)
        owner->armyLocation = owner->capital;
    province->SetOwner(GetPlayer());
    InvokeDelegate(g_onProvinceChanged, province->index);
    FirePumpFrame();
}

void CPlayerCtl::ConquerPlayer(CProvince* capital)
{
    if (!capital || !g_world)
        return;
    CPlayer* loser = capital->owner;
    CGameSession::RefreshPlayerPanels();
    // Every other province of the loser passes to this player before the loser is eliminated; the
    // capital changes hands last.
    for (int32_t v = 0; loser && v < g_world->GetProvinceCount(); ++v) {
        CProvince* province = g_world->GetProvince(v);
        if (province == capital || province->owner != loser)
            continue;
        province->SetOwner(GetPlayer());
        InvokeDelegate(g_onProvinceChanged, province->index);
    }
    CGameSession::EliminatePlayer(loser);
    capital->SetOwner(GetPlayer());
    CCastle& castle = capital->castle;
    // The conquered capital keeps at most two catapults and loses its capital mark, its buildings
    // and its guild level.
    if (castle.catapults > 2)
        castle.catapults = 2;
    castle.capital = 0;
    castle.buildings = 0;
    castle.guildLevel = 0;
    InvokeDelegate(g_onProvinceChanged, capital->index);
    FirePumpFrame();
}
