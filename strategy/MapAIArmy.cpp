// The AI's army: how much of it stays behind as a garrison, how much of a garrison joins it,
// which way it marches and where it collects troops.

#include "strategy/MapAI.h"
#include "strategy/MapAIContext.h"
#include "world/MapRules.h"

namespace CMapAI {

// Leaves part of the army as the capital's garrison, but only when the capital exists, the army
// stands in it and has some force. A neighbour that is neutral or another player's counts as
// exposure. After the garrison is taken into the army, each squad gives up 80 % if ranged and 40 %
// otherwise, halved when unexposed: a ranged squad of 10 gives 8, or 4 unexposed; a melee squad of
// 2 gives 0.
void SplitArmyAtCapital()
{
    CPlayer* player = GetCurrentPlayer();
    CPlayerCtl* ctl = GetCurrentPlayerCtl();
    CProvince* capital = CapitalOf(*player);
    if (!capital || player->armyLocation != player->capital || ArmyForce(player->army) == 0)
        return;
    bool exposed = false;
    for (int32_t i = NeighbourCount(*capital) - 1; i >= 0; --i) {
        const CProvince* n = NeighbourAt(*capital, i);
        if (n && n->owner != player)
            exposed = true;
    }
    ctl->TakeGarrisonIntoArmy();
    CArmy& army = player->army;
    for (int32_t i = army.GetCount() - 1; i >= 0; --i) {
        CSquad& squad = *army.GetAt(i);
        int32_t a = int32_t(int64_t(squad.count) * (IsRanged(squad) ? 80 : 40) / 100);
        if (!exposed)
            a /= 2;
        // The share is never the whole squad: one unit stays in the army.
        if (a == squad.count)
            a = squad.count - 1;
        if (a > 0) {
            squad.count = squad.count > a ? squad.count - a : 0;
            // Only slots present in the garrison receive the amount, which replaces their count.
            if (i < capital->garrison.GetCount())
                capital->garrison.GetAt(i)->count = a;
        }
    }
}

// Builds one count per army squad for TransferUnits: pct percent of each live squad, at least 1,
// as a negative number; empty squads stay 0. At pct 10 a squad of 25 gives -2, a squad of 5 gives
// -1.
void GarrisonFromArmy(uint8_t pct)
{
    CPlayer* player = GetCurrentPlayer();
    CArmy& army = player->army;
    SquadCounts counts;
    counts.SetSize(army.GetCount());
    for (int32_t i = 0; i < army.GetCount(); ++i) {
        const int32_t count = army.GetAt(i)->count;
        if (count <= 0)
            continue;
        int32_t amount = int32_t(int64_t(count) * pct / 100);
        counts[i] = -(amount < 1 ? 1 : amount);
    }
    GetCurrentPlayerCtl()->TransferUnits(ArmyProvinceOf(*player), counts);
}

// Each live garrison squad gets (100 - pct) percent, at least 1, as a positive count: pct 30 on a
// squad of 10 gives 7.
void ArmyFromGarrison(uint8_t pct)
{
    if (pct == 0)
        return;
    CPlayer* player = GetCurrentPlayer();
    CProvince* at = ArmyProvinceOf(*player);
    if (!at)
        return;
    SquadCounts counts;
    counts.SetSize(at->garrison.GetCount());
    for (int32_t i = 0; i < at->garrison.GetCount(); ++i) {
        const int32_t count = at->garrison.GetAt(i)->count;
        if (count <= 0)
            continue;
        int32_t amount = int32_t(int64_t(count) * (100 - pct) / 100);
        counts[i] = amount < 1 ? 1 : amount;
    }
    GetCurrentPlayerCtl()->TransferUnits(at, counts);
}

// 80 minus 20 for each neighbour owned by another player (neutral ones do not count), never below
// 0: two such neighbours give 40, four or more give 0.
int16_t GarrisonShare(const CProvince& province)
{
    const CPlayer* player = GetCurrentPlayer();
    int32_t enemies = 0;
    for (int32_t i = NeighbourCount(province) - 1; i >= 0; --i) {
        const CProvince* n = NeighbourAt(province, i);
        if (n && n->owner && n->owner != player)
            ++enemies;
    }
    const int32_t share = 80 - 20 * enemies;
    return int16_t(share < 0 ? 0 : share);
}

namespace {

// A share from 10 to 25.
uint8_t ApproachShare()
{
    return uint8_t(10 + GameRandom() % 16);
}

} // namespace

void ApproachTarget(CProvince* target)
{
    CPlayer* player = GetCurrentPlayer();
    CPlayerCtl* ctl = GetCurrentPlayerCtl();
    ArmyFromGarrison(ApproachShare());
    if (!target)
        return;
    // The target's distance is read from the move range the graph holds.
    const int32_t d = g_provGraph->GetDistance(target->index);
    if (d < 2) {
        // Close in from an own province next to the army, from which the target lies within
        // the moves left (the army is put there directly).
        bool relocated = true;
        // Each relocation costs one move point and the loop stops below 2, so it ends. With 4
        // points, a province 2 steps from the target qualifies (2 + 1 < 4) and leaves 3.
        while (relocated) {
            relocated = false;
            if (ctl->movePoints < 2)
                break;
            for (int32_t v = ProvinceCount() - 1; v >= 0; --v) {
                CProvince* x = ProvinceAt(v);
                if (x->owner != player || v == player->armyLocation || g_provGraph->GetDistance(v) != 1)
                    continue;
                // Distances from v replace the move range in the single backup slot; they are
                // restored before the move range is computed for the new location.
                g_provGraph->SaveState();
                g_provGraph->Distances(v, ctl->movePoints, false);
                const int32_t h = g_provGraph->GetDistance(target->index);
                if (h + 1 < ctl->movePoints) {
                    player->armyLocation = int16_t(v);
                    ctl->movePoints = int16_t(ctl->movePoints > 0 ? ctl->movePoints - 1 : 0);
                    ArmyFromGarrison(ApproachShare());
                    relocated = true;
                }
                g_provGraph->RestoreState();
                if (relocated)
                    ctl->ComputeMoveRange();
            }
        }
        return;
    }
    CGrowArray<uint8_t> route;
    g_provGraph->GetRoute(target->index, route, nullptr);
    const int32_t last = route.GetSize() - 2;
    // Walks the route from index min(size - 2, move points) down to 0, moving into each owned step
    // and drawing on its garrison there.
    for (int32_t k = last < ctl->movePoints ? last : ctl->movePoints; k >= 0; --k) {
        CProvince* step = ProvinceAt(route[k]);
        if (step && step->owner == player) {
            ctl->MoveArmyTo(step);
            ArmyFromGarrison(ApproachShare());
        }
    }
}

// Distances from the target replace the move range, so both later paths compute the move range
// again, the second before IsReachable reads it. Returns the target when the move points reach it,
// else the last route entry within the move range, or null.
CProvince* NextStepToward(CProvince* target)
{
    CPlayer* player = GetCurrentPlayer();
    CPlayerCtl* ctl = GetCurrentPlayerCtl();
    if (!target || !g_provGraph->Distances(target->index, 0, false))
        return nullptr;
    if (g_provGraph->CanReach(target->index, ctl->movePoints, player)) {
        ctl->ComputeMoveRange();
        return target;
    }
    CGrowArray<uint8_t> route;
    g_provGraph->GetRoute(player->armyLocation, route, nullptr);
    ctl->ComputeMoveRange();
    for (int32_t i = route.GetSize() - 1; i >= 0; --i) {
        CProvince* step = ProvinceAt(route[i]);
        if (IsReachable(step))
            return step;
    }
    return nullptr;
}

// Picks the own province, other than the army's, with the highest defence plus 5 per step of
// move-range distance; ties keep the lowest index. Defence 100 two steps away (110) beats 105 at
// distance 0.
void GatherReinforcements()
{
    const CPlayer* player = GetCurrentPlayer();
    CProvince* choice = nullptr;
    uint64_t best = 0;
    for (int32_t v = 0; v < ProvinceCount(); ++v) {
        CProvince* p = ProvinceAt(v);
        if (p->owner != player || v == player->armyLocation)
            continue;
        const uint64_t value = ProvinceDefence(*p) + 5 * uint64_t(g_provGraph->GetDistance(v));
        if (!choice || value > best) {
            choice = p;
            best = value;
        }
    }
    if (choice)
        MarchGathering(choice);
}

void MarchGathering(CProvince* destination)
{
    CPlayer* player = GetCurrentPlayer();
    CPlayerCtl* ctl = GetCurrentPlayerCtl();
    if (!destination)
        return;
    CGrowArray<uint8_t> route;
    g_provGraph->GetRoute(destination->index, route, player);
    for (int32_t i = 0; i < route.GetSize(); ++i) {
        const CProvince* here = ArmyProvinceOf(*player);
        // A share of 0, with four or more enemy neighbours, makes ArmyFromGarrison do nothing.
        if (here)
            ArmyFromGarrison(uint8_t(GarrisonShare(*here)));
        // A move out of reach leaves the army where it is; the next step is tried all the same.
        ctl->MoveArmyTo(ProvinceAt(route[i]));
    }
}

// For each own neighbour and squad index within the army's count and both garrisons, moves pct
// percent of the neighbour's squad, capped at half the recruit quantity of the province's squad. A
// take of the whole squad is cut to a third: 9 units at pct 100 with quantity 20 give 3; with
// quantity 10 they give 5.
void ReinforceFromNeighbours(CProvince* province, int32_t pct)
{
    CPlayer* player = GetCurrentPlayer();
    if (!province)
        return;
    const int32_t squads = player->army.GetCount();
    for (int32_t i = NeighbourCount(*province) - 1; i >= 0; --i) {
        CProvince* y = NeighbourAt(*province, i);
        if (!y || y->owner != player)
            continue;
        for (int32_t j = squads - 1; j >= 0; --j) {
            if (j >= province->garrison.GetCount() || j >= y->garrison.GetCount())
                continue;
            CSquad& into = *province->garrison.GetAt(j);
            CSquad& from = *y->garrison.GetAt(j);
            const int32_t q = CMapRules::GetRecruitQuantity(&player->hero, into);
            const int32_t n = from.count;
            int32_t take = int32_t(int64_t(n) * pct / 100);
            if (q / 2 < take)
                take = q / 2;
            if (take == n)
                take /= 3;
            if (take > 0) {
                from.count = from.count > take ? from.count - take : 0;
                into.AddUnits(take);
            }
        }
    }
}

} // namespace CMapAI
