// Defence: the province most exposed to the threatening player gets recruits and troops from
// its neighbours, the army comes home when that is the capital, and the strongest enemy
// province next to the capital is harassed by chance.

#include "strategy/MapAI.h"
#include "strategy/MapAIContext.h"
#include "strategy/ResourceOps.h"
#include "world/MapRules.h"

namespace CMapAI {

void AttackIfStronger(CProvince* province)
{
    CPlayer* player = GetCurrentPlayer();
    CPlayerCtl* ctl = GetCurrentPlayerCtl();
    if (!province || !IsReachable(province))
        return;
    const uint32_t b = ProvinceDefence(*province);
    const CProvince* at = ArmyProvinceOf(*player);
    const uint32_t c = at ? ProvinceDefence(*at) : 0;
    if (Roll() < 95 && c < WantedForce(b))
        return;
    ctl->TakeGarrisonIntoArmy();
    GarrisonFromArmy(10);
    const bool quick = !province->owner || !province->owner->human;
    ctl->AttackProvince(province, quick ? 1 : 0, 0);
}

void TryRobbery(CProvince* province)
{
    CPlayer* player = GetCurrentPlayer();
    CPlayerCtl* ctl = GetCurrentPlayerCtl();
    const OperationRules& rules = CMapRules::Operations();
    // Another player's only: the harassment may have taken the province already.
    if (!province || !province->owner || province->owner == player || ctl->movePoints < rules.robberyMoves)
        return;
    int32_t n = player->treasury.AffordableCount(rules.robberyCost);
    const int32_t most = CMapRules::GetRobberyMaxRaiders(player->hero);
    if (n > most)
        n = most;
    if (n != 0)
        ctl->Robbery(province->owner, int16_t(n));
}

void TryDecease(CProvince* province)
{
    CPlayer* player = GetCurrentPlayer();
    CPlayerCtl* ctl = GetCurrentPlayerCtl();
    const OperationRules& rules = CMapRules::Operations();
    if (!province || !province->owner || province->owner == player || ctl->movePoints < rules.deceaseMoves)
        return;
    int32_t n = player->treasury.AffordableCount(rules.deceaseCost);
    if (n > rules.deceaseRaiders)
        n = rules.deceaseRaiders;
    // The raider count travels in 16 bits: a larger party is the largest one, none is no party.
    if (n > INT16_MAX)
        n = INT16_MAX;
    if (n > 0) {
        CArmy losses;
        ctl->Decease(province, int16_t(n), losses);
    }
}

void ReinforceGarrison(CProvince* province)
{
    ReinforceFromNeighbours(province, 50);
}

} // namespace CMapAI

using namespace CMapAI;

namespace {

// The own province the threatening player can reach with the lowest defence, the capital
// first; null when it reaches none.
CProvince* MostExposedProvince(CPlayer* player, CPlayer* threat)
{
    // An army outside the world reaches nothing: the graph would still hold the last range.
    if (!ArmyProvinceOf(*threat))
        return nullptr;
    CPlayerCtl* threatCtl = CPlayerCtl::Of(threat);
    threatCtl->ComputeMoveRange();
    CProvince* choice = nullptr;
    for (int32_t v = ProvinceCount() - 1; v >= 0; --v) {
        CProvince* p = ProvinceAt(v);
        if (p->owner != player || !g_provGraph->CanReach(v, threatCtl->movePoints, threat))
            continue;
        if (!choice || v == player->capital || ProvinceDefence(*p) < ProvinceDefence(*choice))
            choice = p;
    }
    return choice;
}

// Pending recruits for the defended province: ranged squads of a castle first, then the
// others by the plan's score.
void OrderDefenders(CPlayer& player, CProvince& province, int32_t score)
{
    CResourceSet budget(player.treasury);
    SquadCounts counts;
    counts.SetSize(player.unitTypes.GetSize());
    const int64_t share = score < 50 ? score : 50;
    for (int32_t pass = 0; pass < 2; ++pass) {
        for (int32_t j = province.garrison.GetCount() - 1; j >= 0; --j) {
            const CSquad& squad = *province.garrison.GetAt(j);
            const bool first = province.castled && IsRanged(squad);
            if ((pass == 0) != first || j >= counts.GetSize() || !squad.GetUnitType())
                continue;
            const CResourceSet& cost = squad.GetUnitType()->GetCost();
            const int64_t q = CMapRules::GetRecruitQuantity(&player.hero, squad);
            const int64_t a = budget.AffordableCount(cost);
            const int64_t most = q < a ? q : a;
            int64_t count = 0;
            if (pass == 0) {
                count = most * (80 + GameRandom() % 21) / 100;
            } else {
                count = most * (50 + GameRandom() % 31) / 100;
                count = count * share / 100;
            }
            counts[j] = int32_t(count);
            if (count > 0)
                budget.Subtract(ScaleResources(cost, int32_t(count)));
        }
    }
    GetCurrentPlayerCtl()->SetGarrisonCounts(&province, counts);
}

} // namespace

bool CPlanExecutor2::Run()
{
    CPlayer* player = GetCurrentPlayer();
    CPlayer* threat = m_plan.threatPlayer;
    if (!player || !GetCurrentPlayerCtl() || !threat || !CPlayerCtl::Of(threat))
        return false;
    CProvince* strongest = StrongestEnemyNeighbour(*player);
    const uint32_t s = strongest ? ProvinceDefence(*strongest) : 0;
    CProvince* capital = CapitalOf(*player);

    CProvince* x = m_plan.defendProvince;
    if (!x) {
        g_provGraph->SaveState();
        x = MostExposedProvince(player, threat);
    }
    if (Roll() > 70) {
        x = capital;
        if (Roll() > 80 && capital) {
            // Without neighbours the capital stays the choice.
            const int32_t n = NeighbourCount(*capital);
            if (n > 0) {
                CProvince* y = NeighbourAt(*capital, GameRandom() % n);
                x = (y && y->owner == player) ? y : capital;
            }
        }
    }
    g_provGraph->RestoreState();
    if (!x)
        return false;

    if (x == capital) {
        CProvince* step = NextStepToward(capital);
        if (step) {
            if (step->owner == player)
                GetCurrentPlayerCtl()->MoveArmyTo(step);
            else
                AttackIfStronger(step);
        }
    }

    if (x->owner == player) {
        OrderDefenders(*player, *x, m_plan.score);
        if (uint64_t(uint32_t(x->garrison.GetForce())) < uint64_t(s) * 5 / 4)
            ReinforceGarrison(x);
    }

    if (strongest) {
        static const int32_t kEasy[3] = {30, 40, 50};
        static const int32_t kOther[3] = {40, 45, 60};
        const int32_t* limits = Difficulty == 0 ? kEasy : kOther;
        if (Roll() < limits[0])
            AttackIfStronger(strongest);
        if (Roll() < limits[1])
            TryRobbery(strongest);
        if (Roll() < limits[2])
            TryDecease(strongest);
    }
    return true;
}
