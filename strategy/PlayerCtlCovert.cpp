// Scouting, assassination ("decease"), robbery and theft, and the castle orders.

#include <algorithm>

#include "strategy/GameSession.h"
#include "strategy/MapAI.h"
#include "strategy/PlayerCtl.h"
#include "strategy/ResourceOps.h"
#include "strategy/SessionHooks.h"
#include "world/Castle.h"
#include "world/GameRandom.h"
#include "world/Map.h"
#include "world/MapRules.h"
#include "world/Player.h"
#include "world/Province.h"
#include "world/Squad.h"
#include "world/UnitMgr.h"
#include "world/UnitType.h"

namespace {

// The first gold amount of a set.
CResourceSet GoldSet(int32_t amount)
{
    CResourceSet set;
    set.SetAmount(kResGold, amount);
    return set;
}

// Rolls fall in 0..100, and success is a roll below the chance, so a chance of 100 still misses on
// a roll of 100.
int32_t Roll()
{
    return GameRandom() % 101;
}

// Units taken off a squad, floored at 0; how many were there to take.
int32_t TakeUnits(CSquad& squad, int32_t n)
{
    const int32_t taken = std::min(n, squad.count);
    squad.count -= taken;
    return taken;
}

} // namespace

bool CPlayerCtl::IsScouted(const CProvince& province) const
{
    // Membership only; RevealAllProvinces can append an index more than once.
    return scouted.FindLast(province.index) >= 0;
}

bool CPlayerCtl::CanScout(const CProvince& province) const
{
    return province.owner && province.owner != GetPlayer() &&
           !Player().treasury.AnyBelow(CMapRules::GetScoutCost(province)) && BordersProvince(province);
}

bool CPlayerCtl::CanDecease(const CProvince& province) const
{
    const OperationRules& rules = CMapRules::Operations();
    return movePoints >= rules.deceaseMoves && province.owner && province.owner != GetPlayer() &&
           !Player().treasury.AnyBelow(rules.deceaseCost) && IsProvinceDefended(province) &&
           BordersProvince(province);
}

bool CPlayerCtl::CanRobbery(const CProvince& province) const
{
    const OperationRules& rules = CMapRules::Operations();
    return movePoints >= rules.robberyMoves && province.owner && province.owner != GetPlayer() &&
           !Player().treasury.AnyBelow(rules.robberyCost);
}

// The price is paid whether or not the scouting succeeds, and a success records the province only
// once.
bool CPlayerCtl::Scout(CProvince* province)
{
    if (!province || !province->owner)
        return false;
    Player().Spend(CMapRules::GetScoutCost(*province));
    const int32_t r = Roll();
    const bool success = r < CMapRules::GetScoutChance(Player().hero, province->owner->hero);
    if (success && !IsScouted(*province))
        scouted.Append(province->index);
    return success;
}

bool CPlayerCtl::Decease(CProvince* province, int16_t raiders, CArmy& losses)
{
    CPlayer* owner = province ? province->owner : nullptr;
    if (!owner)
        return false;
    const OperationRules& rules = CMapRules::Operations();
    CMapAI::OnCovertOperation(Player().id, owner->id);
    // The moves and the price, scaled by the number of raiders, are taken before any roll, so a
    // failed attempt still costs both.
    movePoints = int16_t(movePoints - rules.deceaseMoves);
    losses.Clear();
    Player().Spend(ScaleResources(rules.deceaseCost, raiders));
    const int32_t chance = CMapRules::GetDeceaseChance(Player().hero, owner->hero, *province);

    int64_t killed = 0;
    bool struck = false;
    // Each raider rolls once, and the first success strikes. No success leaves killed at 0 and
    // returns false.
    for (int32_t i = 0; i < raiders; ++i) {
        if (Roll() < chance) {
            struck = true;
            break;
        }
    }
    if (struck) {
        const bool ownerHere = owner->armyLocation == province->index;
        CArmy victims;
        // The garrison and, when the owner's army stands there, the army are combined, so both the
        // percentage and the force cap apply to the total.
        victims.Assign(province->garrison);
        if (ownerHere)
            victims.AddArmy(owner->army);
        // The total force killed is capped by both a share of the victims' force and the hero's
        // stealth; intact walls halve that cap.
        int64_t cap = std::min<int64_t>(int64_t(victims.GetForce()) * rules.deceaseKillPercent / 100,
                                        int64_t(Player().hero.stealth) * rules.deceaseLimitPerStealth);
        if (province->castled && province->castle.condition > 0)
            cap /= 2;
        for (int32_t k = victims.GetCount() - 1; k >= 0; --k) {
            if (k >= owner->unitTypes.GetSize())
                continue;
            CUnitType* type = CUnitMgr::FindByName(owner->unitTypes[k]);
            if (!type)
                continue;
            const int64_t units = int64_t(victims.GetAt(k)->count) * rules.deceaseKillPercent;
            // The kill count rounds up: 25 units at 10 percent give 250, which becomes 2 plus 1
            // for the remainder, so 3. With force 4 and a cap of 10, n drops to 2, because 3 × 4 =
            // 12 is over the cap.
            int64_t n = units / 100 + (units % 100 != 0 ? 1 : 0);
            const int64_t force = type->GetForceCoefficient();
            while (n > 0 && killed + n * force > cap)
                --n;
            if (n <= 0)
                continue;
            int32_t left = int32_t(n);
            // Kills come out of the garrison first, and only what is left over comes out of the
            // owner's army.
            if (k < province->garrison.GetCount())
                left -= TakeUnits(*province->garrison.GetAt(k), left);
            if (ownerHere && left > 0 && k < owner->army.GetCount())
                TakeUnits(*owner->army.GetAt(k), left);
            killed += n * force;
            CSquad dead;
            if (dead.SetUnitType(type)) {
                dead.count = int32_t(n);
                losses.AddSquad(dead);
                Player().stats.assassinated.AddSquad(dead);
            }
        }
    }
    if (killed == 0)
        return false;
    if (owner->human) {
        if (CPlayerCtl* ownerCtl = Of(owner))
            ownerCtl->GetReports().AddDeceased(*province, losses);
    }
    Player().hero.AddExperience(CMapRules::GetDeceaseEffect(int32_t(std::min<int64_t>(killed, INT32_MAX))));
    RequestEndTurn();
    return true;
}

// Nothing is rolled here. The moves and the price are paid, the target and raiders are kept under
// kRobberyPending for later resolution, and the turn is asked to end.
void CPlayerCtl::Robbery(CPlayer* target, int16_t raiders)
{
    const OperationRules& rules = CMapRules::Operations();
    movePoints = int16_t(movePoints - rules.robberyMoves);
    Player().Spend(ScaleResources(rules.robberyCost, raiders));
    flags |= kRobberyPending;
    robberyTarget = target;
    robberyRaiders = raiders;
    RequestEndTurn();
}

bool CPlayerCtl::ResolveTheft(CPlayer* victim, int32_t attempts, int32_t& amount)
{
    if (!victim || !victim->GetController())
        return false;
    const OperationRules& rules = CMapRules::Operations();
    amount = 0;
    const int64_t gold = victim->treasury.GetAmount(kResGold);
    // Each successful attempt adds a fixed share of the victim's gold, and the total is held to 75
    // percent. With 1000 gold and a 20 percent share, step is 200 and most is 750; a fourth
    // success reaches 800, which is cut to 750, and the loop stops.
    const int64_t step = gold * rules.theftGoldPercent / 100;
    const int64_t most = gold * 75 / 100;
    int64_t sum = 0;
    bool succeeded = false;
    for (int32_t i = 0; i < attempts; ++i) {
        if (Roll() < CMapRules::GetRobberyChance(Player().hero, victim->hero)) {
            sum += step;
            succeeded = true;
            if (sum >= most) {
                sum = most;
                break;
            }
        }
        // A failed attempt changes no standing.
    }
    if (!succeeded) {
        CMapAI::OnCovertOperation(Player().id, victim->id);
        return false;
    }
    amount = int32_t(sum);
    victim->treasury.Subtract(GoldSet(amount));
    // The victim loses the full sum, but a thief robbing a computer player receives an amount
    // scaled by Difficulty. For example, 750 becomes 562 at Difficulty 2.
    if (!victim->GetController()->IsHuman()) {
        int64_t scaled = amount;
        switch (Difficulty) {
        case 0:
            scaled = scaled * 4 / 3;
            break;
        case 2:
            scaled = scaled * 3 / 4;
            break;
        case 3:
            scaled = scaled * 3 / 5;
            break;
        default:
            break;
        }
        amount = int32_t(std::min<int64_t>(scaled, INT32_MAX));
    }
    const CResourceSet stolen = GoldSet(amount);
    Player().stats.stolen.Add(stolen);
    Player().treasury.Add(stolen);
    // Experience from the theft is not given now; it is added to pendingExperience.
    pendingExperience += CMapRules::GetTheftAmount(amount);
    victim->stats.theft.Add(stolen);
    if (victim->human) {
        if (CPlayerCtl* victimCtl = Of(victim))
            victimCtl->GetReports().AddTheft(amount);
    }
    return true;
}

void CPlayerCtl::BuildCastle(CProvince* province, const CResourceSet& cost)
{
    if (!province)
        return;
    Player().Spend(cost);
    province->castled = 1;
    // The castle record is reset and pointed back at its province before construction starts.
    province->castle.Reset();
    province->castle.province = province;
    // The hero's builder skill sets the percent of condition gained per turn, and the turn count
    // rounds up. A builder of 3 gives gain 30 and turns (100 + 29) / 30 = 4.
    const int32_t gain = Player().hero.builder * 5 + 15;
    const int32_t turns = (100 + gain - 1) / gain;
    province->castle.StartConstruction(CCastle::kBuildCastle, uint8_t(turns), uint8_t(std::min(gain, 255)));
    FireRedrawMapMarks();
}

void CPlayerCtl::CompleteCastle(CProvince* province, const CResourceSet& cost, uint8_t turns)
{
    if (!province)
        return;
    Player().hero.AddExperience(CMapRules::GetCommandExperience());
    Player().Spend(cost);
    // A count of zero becomes one so that the division below is defined.
    if (turns == 0)
        turns = 1;
    const int32_t missing = 100 - province->castle.condition;
    // The missing condition is spread evenly over the turns: condition 40 over 3 turns gains 60 /
    // 3 = 20 per turn.
    province->castle.StartConstruction(CCastle::kComplete, turns, uint8_t(std::max(missing, 0) / turns));
}

void CPlayerCtl::RepairCastle(CProvince* province, const CResourceSet& cost)
{
    if (!province)
        return;
    Player().hero.AddExperience(CMapRules::GetCommandExperience());
    Player().Spend(cost);
    // The condition is full at once; the construction order is started with zero turns and no
    // gain.
    province->castle.condition = 100;
    province->castle.StartConstruction(CCastle::kRepair, 0, 0);
}

void CPlayerCtl::DemolishCastle(CProvince* province, const CResourceSet& refund)
{
    if (!province)
        return;
    // The refund is added with no experience granted, and the castle record is cleared along with
    // the castled mark.
    Player().treasury.Add(refund);
    province->castled = 0;
    province->castle.Reset();
}

void CPlayerCtl::DigMoat(CProvince* province, const CResourceSet& cost, uint8_t turns)
{
    if (!province)
        return;
    Player().hero.AddExperience(CMapRules::GetCommandExperience());
    Player().Spend(cost);
    province->castle.StartConstruction(CCastle::kMoat, turns, 0);
}

bool CPlayerCtl::AddCatapult(CProvince* province, const CResourceSet& cost, uint8_t turns)
{
    // The castle record holds at most seven catapults.
    if (!province || province->castle.catapults >= CCastle::kMaxPackedCatapults)
        return false;
    Player().hero.AddExperience(CMapRules::GetCommandExperience());
    Player().Spend(cost);
    province->castle.StartConstruction(CCastle::kCatapult, turns, 0);
    return true;
}

void CPlayerCtl::AddWalls(CProvince* province, const CResourceSet& cost, uint8_t turns)
{
    if (!province)
        return;
    Player().hero.AddExperience(CMapRules::GetCommandExperience());
    Player().Spend(cost);
    province->castle.StartConstruction(CCastle::kFortWalls, turns, 0);
}

void CPlayerCtl::AddBuilding(CProvince* province, uint8_t flag, const CResourceSet& cost, uint8_t turns)
{
    if (!province)
        return;
    Player().hero.AddExperience(CMapRules::GetCommandExperience());
    Player().Spend(cost);
    // Each building flag maps to its construction order code.
    uint32_t code = 0;
    switch (flag) {
    case CCastle::kHasMarket:
        code = CCastle::kMarket;
        break;
    case CCastle::kHasBank:
        code = CCastle::kBank;
        break;
    case CCastle::kHasTavern:
        code = CCastle::kTavern;
        break;
    case CCastle::kHasGuild:
        code = CCastle::kGuild;
        break;
    case CCastle::kHasMetalMine:
        code = CCastle::kMetalMine;
        break;
    case CCastle::kHasStoneMine:
        code = CCastle::kStoneMine;
        break;
    default:
        return; // an unknown flag orders nothing (the experience and the price stay taken)
    }
    province->castle.StartConstruction(code, turns, 0);
}

void CPlayerCtl::RevealAllProvinces()
{
    // Every province index is appended from the last down to 0, even ones already scouted, and the
    // screens are then refreshed.
    for (int32_t v = (g_world ? g_world->GetProvinceCount() : 0) - 1; v >= 0; --v)
        scouted.Append(uint8_t(v));
    RefreshAfterResourceChange();
}
