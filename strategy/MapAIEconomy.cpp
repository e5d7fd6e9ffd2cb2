// The AI's economy: recruit orders and where to place them, neutral provinces to take, the
// enemy force around a province, and market trades toward a mix of gold, metal and stone.

#include "core/Clamp.h"
#include "strategy/MapAI.h"
#include "strategy/MapAIContext.h"
#include "strategy/ResourceOps.h"
#include "world/MapRules.h"

namespace CMapAI {

// Sums, over the player's provinces, the recruit quantity of this squad slot minus recruits
// already ordered; a slot out of range adds nothing, and the 64-bit sum is clamped to 32 bits.
int32_t RecruitCapacity(int32_t squad)
{
    const CPlayer* player = GetCurrentPlayer();
    int64_t sum = 0;
    for (int32_t v = 0; v < ProvinceCount(); ++v) {
        const CProvince* p = ProvinceAt(v);
        if (p->owner != player || squad < 0 || squad >= p->garrison.GetCount())
            continue;
        const CSquad& s = *p->garrison.GetAt(squad);
        sum += int64_t(CMapRules::GetRecruitQuantity(&player->hero, s)) - s.recruits;
    }
    return ClampToInt32(sum);
}

// Each neighbour owned by another player adds its defence plus 10, so an undefended enemy still
// counts; neutral neighbours add nothing. Defences 30 and 0 give 50.
int32_t EnemyPressure(const CProvince& province)
{
    const CPlayer* player = GetCurrentPlayer();
    int64_t sum = 0;
    for (int32_t i = NeighbourCount(province) - 1; i >= 0; --i) {
        const CProvince* n = NeighbourAt(province, i);
        if (n && n->owner && n->owner != player)
            sum += int64_t(ProvinceDefence(*n)) + 10;
    }
    return ClampToInt32(sum);
}

// Adds defence plus 10 for other players' provinces 1 to levels steps away; the province itself,
// at distance 0, is left out. The move range is saved and restored around the search.
int32_t NeighbourhoodThreat(const CProvince& province, int32_t levels)
{
    const CPlayer* player = GetCurrentPlayer();
    g_provGraph->SaveState();
    g_provGraph->DistancesAll(province.index, levels + 1);
    int64_t sum = 0;
    for (int32_t v = 0; v < ProvinceCount(); ++v) {
        const CProvince* p = ProvinceAt(v);
        const int32_t d = g_provGraph->GetDistance(v);
        if (d >= 1 && d <= levels && p->owner && p->owner != player)
            sum += int64_t(ProvinceDefence(*p)) + 10;
    }
    g_provGraph->RestoreState();
    return ClampToInt32(sum);
}

// Searches rings 1 to levels around from (levels 0: as many rings as provinces) and stops after
// the first ring that yields a candidate, so from itself is never chosen. Candidates are own
// provinces with no castle and none being built, or the capital.
CProvince* ChooseRecruitProvince(int32_t from, int32_t levels)
{
    const CPlayer* player = GetCurrentPlayer();
    g_provGraph->SaveState();
    g_provGraph->Distances(from, levels, false);
    if (levels == 0)
        levels = ProvinceCount();
    CProvince* choice = nullptr;
    int64_t value = 0;
    for (int32_t j = 1; j <= levels && !choice; ++j) {
        for (CProvince* p = g_provGraph->FindFirst(j); p; p = g_provGraph->FindNext()) {
            if (p->owner != player)
                continue;
            const bool capital = p->index == player->capital;
            if (!((!p->castled && p->castle.pending != CCastle::kBuildCastle) || capital))
                continue;
            // Nearer rings weigh more: with 3 levels, ring 1 multiplies the pressure by 3, ring 3
            // by 1.
            const int64_t d = int64_t(EnemyPressure(*p)) * (levels - j + 1);
            if (!choice || d > value) {
                choice = p;
                value = d;
            } else if (value * 4 / 5 < d && (Roll() < 50 || p->resources.Covers(choice->resources))) {
                choice = p;
                value = d;
            } else if (!p->garrison.IsAlive() && value < 3 * d) {
                choice = p;
                value = 3 * d / 2;
            }
        }
    }
    g_provGraph->RestoreState();
    return choice;
}

bool RecruitIn(CProvince* province, int32_t pct)
{
    CPlayer* player = GetCurrentPlayer();
    CPlayerCtl* ctl = GetCurrentPlayerCtl();
    // Without a province: 35 of 101 rolls pick the army's province, the rest search 3 rings around
    // the army, then the capital, then fall back on the army's province.
    if (!province) {
        if (Roll() < 35) {
            province = ArmyProvinceOf(*player);
        } else {
            province = ChooseRecruitProvince(player->armyLocation, 3);
            if (!province)
                province = ChooseRecruitProvince(player->capital, 3);
            if (!province)
                province = ArmyProvinceOf(*player);
        }
    }
    // Recruits are only ordered into the player's own garrisons.
    if (!province || !province->owner || province->owner != player)
        return false;

    // At most three trades toward 50 % gold, 35 % metal and 15 % stone, each after TreasuryMixOff
    // still reports the mix off.
    if (TreasuryMixOff(player->treasury, 50, 35, 15)) {
        int32_t trades = 0;
        do {
            TradeTowardMix(50, 35, 15);
        } while (++trades < 3 && TreasuryMixOff(player->treasury, 50, 35, 15));
    }

    CArmy& garrison = province->garrison;
    const int32_t n = garrison.GetCount();
    // The budget is a copy of the treasury, used only to size the orders.
    CResourceSet budget(player->treasury);
    CGrowArray<int64_t> priority;
    priority.SetSize(n);
    int32_t top = -1;
    for (int32_t j = n - 1; j >= 0; --j) {
        const CSquad& squad = *garrison.GetAt(j);
        const CUnitType* type = squad.GetUnitType();
        const int64_t speed = type ? type->GetMoveSpeed() : 0;
        const int64_t melee = type ? type->GetMeleeAttack() : 0;
        const int64_t ranged = type ? type->GetRangedAttack() : 0;
        int64_t value = 0;
        // Shooters in a castled province rate highest; the army's province values speed more than
        // others. Each unit of the type the budget pays for adds 2; top ends at the highest index
        // among ties.
        if (province->castled && ranged != 0)
            value = 7 * speed + 8 * melee + 10 * ranged;
        else if (player->armyLocation == province->index)
            value = 5 * speed + 8 * melee;
        else
            value = 3 * speed + 8 * melee;
        if (type)
            value += 2 * int64_t(budget.AffordableCount(type->GetCost()));
        priority[j] = value;
        if (top < 0 || value > priority[top])
            top = j;
    }

    // Highest priority first; a served squad's priority drops below every other.
    CGrowArray<int32_t> order;
    order.SetSize(n);
    // Selection sort: order[0] is the highest priority, ties taking the lowest index; -1 marks a
    // served squad.
    for (int32_t i = 0; i < n; ++i) {
        int32_t best = i;
        for (int32_t j = 0; j < n; ++j) {
            if (priority[j] > priority[best])
                best = j;
        }
        order[i] = best;
        priority[best] = -1;
    }

    SquadCounts counts;
    counts.SetSize(n);
    bool ordered = false;
    // The order is walked from its end, so squads of lower priority take their share of the budget
    // first.
    for (int32_t i = n - 1; i >= 0; --i) {
        const int32_t j = order[i];
        const CUnitType* type = garrison.GetAt(j)->GetUnitType();
        if (!type)
            continue;
        // The count is what the slots can still take, cut to what the budget pays: capacity 10,
        // affordable 6, not top, pct 100 gives 4.
        int64_t count = RecruitCapacity(j);
        const int64_t affordable = budget.AffordableCount(type->GetCost());
        if (affordable < count)
            count = affordable;
        // Others get 70 %, but a single unit is not cut to none.
        if (j != top && count * 70 / 100 > 0)
            count = count * 70 / 100;
        count = count * pct / 100;
        // Orders above a province's share are never cancelled below nothing.
        if (count < 0)
            count = 0;
        if (count > 0) {
            budget.Subtract(ScaleResources(type->GetCost(), int32_t(count)));
            ordered = true;
        }
        counts[j] = int32_t(count);
    }
    // Returns true when any squad got a positive count.
    ctl->SetGarrisonCounts(province, counts);
    return ordered;
}

CProvince* ChooseNeutralTarget(int32_t from, int32_t levels)
{
    const int32_t count = ProvinceCount();
    CGrowArray<uint8_t> reachable;
    reachable.SetSize(count);
    // Reachability is recorded first, because the distances from from replace the move range that
    // IsReachable reads.
    for (int32_t v = 0; v < count; ++v)
        reachable[v] = IsReachable(ProvinceAt(v)) ? 1 : 0;
    g_provGraph->SaveState();
    g_provGraph->Distances(from, levels, false);
    if (levels == 0)
        levels = count;
    CProvince* choice = nullptr;
    int64_t value = 0;
    // Only rings 1 to levels - 1 are scanned, stopping at the first ring that holds a neutral
    // province.
    for (int32_t i = 1; i < levels && !choice; ++i) {
        for (CProvince* p = g_provGraph->FindFirst(i); p; p = g_provGraph->FindNext()) {
            if (p->owner)
                continue;
            const int64_t e = EnemyPressure(*p);
            // A reachable province displaces an unreachable choice; otherwise lower pressure wins,
            // or pressure under 1.5 times the choice's with resources above it in every kind.
            if (!choice || (reachable[p->index] && !reachable[choice->index]) || e < value ||
                (e * 2 / 3 < value && p->resources.AllAbove(choice->resources))) {
                choice = p;
                value = e;
            }
        }
    }
    g_provGraph->RestoreState();
    return choice;
}

void TakeNeutralProvince(CProvince* target)
{
    CPlayer* player = GetCurrentPlayer();
    CPlayerCtl* ctl = GetCurrentPlayerCtl();
    // Nothing happens once the controller's attacked flag is set.
    if (ctl->flags & CPlayerCtl::kAttacked)
        return;
    if (!target) {
        // First within 4 rings of the capital, then within 3 rings of each castled province, from
        // the last index.
        target = ChooseNeutralTarget(player->capital, 4);
        for (int32_t v = ProvinceCount() - 1; v >= 0 && !target; --v) {
            const CProvince* p = ProvinceAt(v);
            if (p->owner == player && v != player->capital && p->castled)
                target = ChooseNeutralTarget(v, 3);
        }
    }
    // The move range is computed again so that IsReachable below reads it for the current
    // location.
    ctl->ComputeMoveRange();
    if (!target) {
        int64_t value = 0;
        for (int32_t v = ProvinceCount() - 1; v >= 0; --v) {
            CProvince* p = ProvinceAt(v);
            if (p->owner || !IsReachable(p))
                continue;
            const int64_t c = NeighbourhoodThreat(*p, 2);
            // Fallback: the reachable neutral province with the least threat within 2 rings, or
            // one under 1.25 times that threat whose resources are above it.
            if (!target || c < value || (c * 4 / 5 < value && p->resources.AllAbove(target->resources))) {
                target = p;
                value = c;
            }
        }
    }
    if (!target)
        return;
    // The army leaves a garrison: the capital split, elsewhere 5 to 20 %.
    if (player->armyLocation == player->capital)
        SplitArmyAtCapital();
    else
        GarrisonFromArmy(uint8_t(5 + GameRandom() % 16));
    if (!player->army.IsAlive()) {
        ArmyFromGarrison(30);
        if (!player->army.IsAlive())
            return;
    }
    if (ctl->movePoints > 0 && IsReachable(target)) {
        ctl->AttackProvince(target, 0, 0);
        // Both calls do nothing unless the attack left the province with the player.
        RecruitIn(target, 100);
        if (NothingPending(target->castle))
            CompleteTakenCastle(*target);
        return;
    }
    ctl->MoveArmyTowards(target);
}

void CompleteTakenCastle(CProvince& province)
{
    CPlayer* player = GetCurrentPlayer();
    if (province.owner != player || !province.castled || province.castle.condition >= 100)
        return;
    const CastleRules& rules = CMapRules::Castle();
    // The price is castleCost scaled by the missing condition: condition 40 pays 60 % of it.
    const CResourceSet cost = DivideResources(ScaleResources(rules.castleCost, 100 - province.castle.condition), 100);
    if (player->treasury.AllAbove(cost))
        GetCurrentPlayerCtl()->CompleteCastle(&province, cost, rules.completionTime);
}

namespace {

// 64-bit sums, so the total of three 32-bit amounts cannot overflow.
struct Mix {
    int64_t gold = 0;
    int64_t metal = 0;
    int64_t stone = 0;
    int64_t total = 0;
};

Mix MixOf(const CResourceSet& set)
{
    Mix mix;
    mix.gold = set.GetAmount(kResGold);
    mix.metal = set.GetAmount(kResMetal);
    mix.stone = set.GetAmount(kResStone);
    mix.total = mix.gold + mix.metal + mix.stone;
    return mix;
}

} // namespace

bool TreasuryMixOff(const CResourceSet& set, int32_t gold, int32_t metal, int32_t stone)
{
    // Rolls 81 to 100, 20 of 101, report the mix off whatever the treasury holds; an empty
    // treasury is off as well.
    if (Roll() >= 81)
        return true;
    const Mix mix = MixOf(set);
    if (mix.total == 0)
        return true;
    // Off when any share lies more than 5 points below its target: with targets 50/35/15, 40 %
    // gold is off.
    return !(mix.gold * 100 / mix.total >= gold - 5 && mix.metal * 100 / mix.total >= metal - 5 &&
             mix.stone * 100 / mix.total >= stone - 5);
}

void TradeTowardMix(int32_t gold, int32_t metal, int32_t stone)
{
    CPlayer* player = GetCurrentPlayer();
    CResourceSet& treasury = player->treasury;
    const Mix mix = MixOf(treasury);
    const int64_t t = mix.total;
    if (t == 0)
        return;
    // Excess over target plus 5 points. Metal is sold only above both others, stone above gold;
    // with no positive excess there is no trade. Gold 60, metal 30, stone 10 against 50/35/15 give
    // excesses 5, -10, -10, so gold is sold.
    const int64_t xg = mix.gold * 100 / t - gold - 5;
    const int64_t xm = mix.metal * 100 / t - metal - 5;
    const int64_t xs = mix.stone * 100 / t - stone - 5;
    uint32_t source = 0;
    if (xm > 0 && xm > (xg > xs ? xg : xs))
        source = kResMetal;
    else if (xs > 0 && xs > xg)
        source = kResStone;
    else if (xg > 0)
        source = kResGold;
    else
        return;
    const uint32_t keys[3] = {kResGold, kResMetal, kResStone};
    const int64_t shares[3] = {mix.gold, mix.metal, mix.stone};
    const int32_t targets[3] = {gold, metal, stone};
    int16_t shortfall[3];
    for (int32_t i = 0; i < 3; ++i) {
        // Points below target, never negative: the example gives gold 0, metal 5, stone 5.
        const int64_t s = targets[i] - shares[i] * 100 / t;
        shortfall[i] = int16_t(s < 0 ? 0 : s);
    }
    const int32_t amount = treasury.GetAmount(source);
    if (amount == 0)
        return;
    const int32_t from = treasury.IndexOfKey(source);
    // Both exchanges are sized from the source amount read before either runs.
    for (int32_t i = 0; i < 3; ++i) {
        if (keys[i] != source)
            ExchangeAtMarketRate(*player, from, amount, ClampCount(t),
                                 treasury.IndexOfKey(keys[i]), shortfall[i]);
    }
}

void ExchangeAtMarketRate(CPlayer& player, int32_t from, int32_t amount, int32_t total, int32_t to,
                          int32_t shortfall)
{
    int32_t given = 0;
    int32_t received = 0;
    // No market rate, nothing to measure by: no trade.
    if (!CMapRules::GetExchangeRate(player, from, to, given, received) || given == 0 || total == 0)
        return;
    const int64_t e = amount;
    // The spend is shortfall times amount over total, taken as a percent of amount, saturating to
    // the 32-bit limits on overflow: shortfall 5, amount 60, total 100 give part 3 and spend 1; at
    // a rate of 1 for 1, 1 is gained.
    const int64_t part = int64_t(shortfall) * e / total;
    const int64_t spend = (e != 0 && (part > INT64_MAX / 100 / e || part < -INT64_MAX / 100 / e))
                              ? (part > 0) == (e > 0) ? INT32_MAX : INT32_MIN
                              : ClampToInt32(e * part / 100);
    const int64_t gain = ClampToInt32(int64_t(received) * spend / given);
    if (gain <= 0 || from < 0 || to < 0 || from >= player.treasury.GetSize() || to >= player.treasury.GetSize())
        return;
    // The source is floored at 0 and the target clamped to 32 bits.
    const int64_t left = int64_t(player.treasury[from]) - spend;
    player.treasury[from] = int32_t(left < 0 ? 0 : left);
    player.treasury[to] = ClampToInt32(int64_t(player.treasury[to]) + gain);
}

} // namespace CMapAI
