// Development: keep the capital garrisoned, rebuild a lost army, build castles and castle
// works, rob the richest player, take neutral provinces, balance the treasury and recruit
// across the provinces, nearest to the capital first.

#include "core/Clamp.h"
#include "strategy/MapAI.h"
#include "strategy/MapAIContext.h"
#include "strategy/ResourceOps.h"
#include "world/Castle.h"
#include "world/MapRules.h"

namespace CMapAI {

namespace {

// A cost less the current player's builder discount.
CResourceSet DiscountedCost(const CResourceSet& base)
{
    // Works on a copy, so the rules' base cost is left as it was; ApplyBuilderDiscount adjusts the
    // copy for the current player's hero.
    CResourceSet cost(base);
    ApplyBuilderDiscount(cost, GetCurrentPlayer()->hero);
    return cost;
}

// A building cost for the current player: the builder's discount, and a quarter off on
// Expert.
CResourceSet BuildingCost(const CResourceSet& base)
{
    CResourceSet cost = DiscountedCost(base);
    // On Expert a quarter is taken off using integer division: a cost of 99 gold loses 99 / 4 = 24
    // and becomes 75.
    if (Difficulty == 3)
        cost = SubtractResources(cost, DivideResources(cost, 4));
    return cost;
}

bool Affordable(const CResourceSet& cost)
{
    // Only tests the current player's treasury against the cost with AllAbove; nothing is reserved
    // or spent.
    return GetCurrentPlayer()->treasury.AllAbove(cost);
}

// The capital may hold two catapults more than other castles.
int32_t MaxCatapults(const CCastle& castle)
{
    const CProvince* p = castle.province;
    // A castle counts as the capital's when its province's owner names that province's index as
    // capital; an unowned province gets only the base limit.
    const bool capital = p && p->owner && p->owner->capital == p->index;
    return CMapRules::Castle().catapultLimit + (capital ? 2 : 0);
}

bool IsComplete(const CCastle& castle)
{
    // Only castles at full condition with nothing pending count, so CastleDevelopment and
    // UpgradeCastle pass over castles still being repaired or built.
    return castle.condition >= 100 && NothingPending(castle);
}

// What ordering every recruit the provinces can still take would cost.
CResourceSet RecruitsCost()
{
    const CPlayer* player = GetCurrentPlayer();
    CResourceSet sum;
    // Army entry j pairs with RecruitCapacity(j); a zero capacity or a squad without a unit type
    // adds nothing, so an army with no capacity yields an empty set.
    for (int32_t j = 0; j < player->army.GetCount(); ++j) {
        const int32_t capacity = RecruitCapacity(j);
        const CUnitType* type = player->army.GetAt(j)->GetUnitType();
        if (capacity > 0 && type)
            sum.Add(ScaleResources(type->GetCost(), capacity));
    }
    return sum;
}

} // namespace

int16_t CapitalThreatLevel()
{
    const CPlayer* player = GetCurrentPlayer();
    // c[d] counts other players' provinces at distance d from the capital; index 0 stays unused
    // because distance 0 is excluded.
    int64_t c[5] = {0, 0, 0, 0, 0};
    // The distance run overwrites the shared province graph, so its state is saved here and
    // restored before the result is computed.
    g_provGraph->SaveState();
    g_provGraph->DistancesAll(player->capital, 4);
    for (int32_t v = 0; v < ProvinceCount(); ++v) {
        const CProvince* p = ProvinceAt(v);
        const int32_t d = g_provGraph->GetDistance(v);
        if (d >= 1 && d <= 4 && p->owner && p->owner != player)
            ++c[d];
    }
    g_provGraph->RestoreState();
    // Near enemies weigh most: one enemy province at distance 1 and one at distance 2 give 90; a
    // single one at distance 3 gives 4, which the clamp below raises to 10.
    int64_t level = 70 * c[1] + 20 * c[2] + 4 * c[3] + c[4];
    level = level < 10 ? 10 : level > 90 ? 90 : level;
    return int16_t(level);
}

bool CanAffordRecruits()
{
    // Prices every recruit the army's squads can still take, then asks whether the treasury covers
    // all of it at once.
    return Affordable(RecruitsCost());
}

bool CanAffordWithRecruits(const CResourceSet& cost)
{
    CResourceSet wanted(cost);
    if (Difficulty == 3)
        wanted = SubtractResources(wanted, DivideResources(wanted, 4));
    // The recruit cost comes off the treasury first, so the answer says whether the cost fits in
    // what would be left after ordering every recruit.
    return SubtractResources(GetCurrentPlayer()->treasury, RecruitsCost()).AllAbove(wanted);
}

int32_t CastleShortfall(const CCastle& castle)
{
    // Each missing catapult weighs 5; walls 6, moat 2, bank, metal mine and market 8 each, stone
    // mine 7, so a castle lacking every work scores 5 times its catapult limit plus 39.
    return 5 * (MaxCatapults(castle) - castle.catapults) + (castle.fortifiedWalls ? 0 : 6) + (castle.moat ? 0 : 2) +
           ((castle.buildings & CCastle::kHasBank) ? 0 : 8) + ((castle.buildings & CCastle::kHasMetalMine) ? 0 : 8) +
           ((castle.buildings & CCastle::kHasMarket) ? 0 : 8) + ((castle.buildings & CCastle::kHasStoneMine) ? 0 : 7);
}

int32_t CastleDevelopment()
{
    const CPlayer* player = GetCurrentPlayer();
    int64_t s = 0;
    int64_t m = 0;
    for (int32_t v = 0; v < ProvinceCount(); ++v) {
        const CProvince* p = ProvinceAt(v);
        if (p->owner != player || !p->castled || !IsComplete(p->castle))
            continue;
        s += CastleShortfall(p->castle);
        // m adds up the shortfall each castle would have with nothing built, so (m - s) / m is the
        // share of works already in place.
        m += 5 * int64_t(MaxCatapults(p->castle)) + 39;
    }
    // With no complete castle m would be 0; setting it to 1 makes the result 100 instead of a
    // division by zero.
    if (m == 0)
        m = 1;
    // Example: one complete castle with a limit of 4 catapults, all built, but no walls or moat
    // gives m = 59, s = 8 and (59 - 8) * 100 / 59 = 86.
    return ClampToInt32((m - s) * 100 / m);
}

CProvince* MostThreatenedProvince(int32_t& value)
{
    const CPlayer* player = GetCurrentPlayer();
    CProvince* choice = nullptr;
    value = 0;
    // Scanning downward with a strict comparison keeps the highest-index province on ties; with no
    // owned province the result is null and value stays 0.
    for (int32_t v = ProvinceCount() - 1; v >= 0; --v) {
        CProvince* p = ProvinceAt(v);
        if (p->owner != player)
            continue;
        const int32_t threat = NeighbourhoodThreat(*p, 3);
        if (!choice || threat > value) {
            choice = p;
            value = threat;
        }
    }
    return choice;
}

bool BuildNewCastle()
{
    CPlayer* player = GetCurrentPlayer();
    CProvince* choice = nullptr;
    int32_t best = 0;
    g_provGraph->SaveState();
    // Distances from the capital are spread up to 6 steps, but candidates come only from rings 2
    // to 4, so neither the capital's neighbours nor far provinces are chosen here.
    g_provGraph->Distances(player->capital, 6, false);
    for (int32_t level = 2; level <= 4; ++level) {
        for (CProvince* p = g_provGraph->FindFirst(level); p; p = g_provGraph->FindNext()) {
            if (p->owner != player || p->castled)
                continue;
            const int32_t pressure = EnemyPressure(*p);
            // Among own provinces without a castle the highest EnemyPressure wins, with earlier
            // finds keeping ties.
            if (!choice || pressure > best) {
                choice = p;
                best = pressure;
            }
        }
    }
    g_provGraph->RestoreState();
    // When no ring province qualifies, the most threatened own province is used, but only if it
    // has no castle yet.
    if (!choice) {
        int32_t threat = 0;
        CProvince* p = MostThreatenedProvince(threat);
        if (p && !p->castled)
            choice = p;
    }
    if (!choice)
        return false;
    const CResourceSet cost = DiscountedCost(CMapRules::Castle().castleCost);
    const int32_t n = player->treasury.AffordableCount(cost);
    bool started = false;
    // Nothing is built when no castle is affordable; when exactly one is, a Roll() under 30 holds
    // it back so the last funds are not always spent.
    if (!(n <= 0 || (n == 1 && Roll() < 30))) {
        GetCurrentPlayerCtl()->BuildCastle(choice, cost);
        started = true;
    }
    // The chosen province gets recruits whether or not the castle was started.
    RecruitIn(choice, 90);
    return started;
}

bool UpgradeCastle()
{
    const CPlayer* player = GetCurrentPlayer();
    CPlayerCtl* ctl = GetCurrentPlayerCtl();
    CProvince* x = nullptr;
    int32_t lowest = 0;
    // The target is the own non-capital complete castle with the lowest shortfall, that is the
    // most developed one, so new works gather there.
    for (int32_t v = ProvinceCount() - 1; v >= 0; --v) {
        CProvince* p = ProvinceAt(v);
        if (p->owner != player || v == player->capital || !p->castled || !IsComplete(p->castle))
            continue;
        const int32_t shortfall = CastleShortfall(p->castle);
        if (!x || shortfall < lowest) {
            x = p;
            lowest = shortfall;
        }
    }
    if (!x)
        return false;
    const CCastle& castle = x->castle;
    const CastleRules& rules = CMapRules::Castle();

    uint8_t building = 0;
    // Each building gets its own roll and is taken only if still missing; when every roll fails or
    // all are built, one of the four is picked at random and may already exist.
    if (Roll() < 35 && !(castle.buildings & CCastle::kHasBank)) {
        building = CCastle::kHasBank;
    } else if (Roll() < 40 && !(castle.buildings & CCastle::kHasMetalMine)) {
        building = CCastle::kHasMetalMine;
    } else if (Roll() < 55 && !(castle.buildings & CCastle::kHasMarket)) {
        building = CCastle::kHasMarket;
    } else if (Roll() < 80 && !(castle.buildings & CCastle::kHasStoneMine)) {
        building = CCastle::kHasStoneMine;
    } else {
        static const uint8_t kAny[4] = {CCastle::kHasMarket, CCastle::kHasBank, CCastle::kHasMetalMine,
                                        CCastle::kHasStoneMine};
        building = kAny[GameRandom() % 4];
    }

    const int32_t most = rules.catapultLimit;
    const CResourceSet catapultCost = BuildingCost(rules.catapultCost);
    bool fallback = false;
    // The chance of a catapult falls as the castle fills: with a limit of 4 and 2 catapults the
    // roll must exceed 2 * 125 / 4 = 62, while with none any roll above 0 will do.
    if (castle.catapults < most && Roll() > castle.catapults * 125 / most) {
        if (Affordable(catapultCost))
            return ctl->AddCatapult(x, catapultCost, rules.catapultTime);
        // An unaffordable choice sets fallback, which skips walls and buildings and goes straight
        // to the last catapult attempt below.
        fallback = true;
    }
    if (!fallback && !castle.fortifiedWalls && Roll() < 30) {
        const CResourceSet wallsCost = BuildingCost(rules.fortWallsCost);
        if (Affordable(wallsCost)) {
            ctl->AddWalls(x, wallsCost, rules.fortWallsTime);
            return true;
        }
        fallback = true;
    }
    if (!fallback) {
        // A building already present, such as one picked at random above, leads instead to a 40
        // percent chance of a moat.
        if (!(castle.buildings & building)) {
            CResourceSet base;
            switch (building) {
            case CCastle::kHasBank:
                base = rules.bankCost;
                break;
            case CCastle::kHasMetalMine:
                base = rules.metalMineCost;
                break;
            case CCastle::kHasMarket:
                base = rules.marketCost;
                break;
            default:
                base = rules.stoneMineCost;
                break;
            }
            const CResourceSet cost = BuildingCost(base);
            if (Affordable(cost)) {
                ctl->AddBuilding(x, building, cost, rules.buildingTime);
                return true;
            }
        } else if (!castle.moat && Roll() < 40) {
            const CResourceSet moatCost = BuildingCost(rules.moatCost);
            if (Affordable(moatCost)) {
                ctl->DigMoat(x, moatCost, rules.moatTime);
                return true;
            }
        }
    }
    // As a last resort a catapult is added when there is room and money; otherwise nothing was
    // started and the result is false.
    if (castle.catapults < most && Affordable(catapultCost))
        return ctl->AddCatapult(x, catapultCost, rules.catapultTime);
    return false;
}

bool BuildOrUpgrade(int32_t score)
{
    // A new castle is sought only while the army still has move points and the plan score reaches
    // half of CastleDevelopment; otherwise an existing castle is improved.
    if (GetCurrentPlayerCtl()->movePoints > 0 && score >= CastleDevelopment() / 2)
        return BuildNewCastle();
    return UpgradeCastle();
}

void ProposeDiplomacy()
{
    // Diplomacy is never proposed: with three players or more in the game every candidate
    // rates 0.
}

void RobRichestPlayer(CPlayer* target)
{
    CPlayer* player = GetCurrentPlayer();
    if (Roll() > 87)
        ProposeDiplomacy();
    // Harder levels give up less often: the robbery is skipped when Roll() falls below 60 on
    // levels 0 and 1, below 50 on level 2 and below 40 on level 3.
    const int32_t stop = Difficulty == 3 ? 40 : Difficulty == 2 ? 50 : 60;
    if (Roll() < stop)
        return;
    if (!target)
        target = RichestOtherPlayer(player);
    if (!target)
        return;
    // The party is as many raiders as the treasury can pay for, capped at the hero's maximum.
    int32_t n = player->treasury.AffordableCount(CMapRules::Operations().robberyCost);
    const int32_t most = CMapRules::GetRobberyMaxRaiders(player->hero);
    if (n > most)
        n = most;
    // The move cost is charged even when the move points do not cover it.
    GetCurrentPlayerCtl()->Robbery(target, int16_t(n));
}

int32_t RecruitShare(int32_t provinces)
{
    // Example: 2 provinces give 50, capped to 30; 5 give 20; 20 give 5, raised to 7.
    const int32_t pct = provinces > 0 ? 100 / provinces : 100;
    return pct < 7 ? 7 : pct > 30 ? 30 : pct;
}

void ReinforceEmptyGarrisons()
{
    const CPlayer* player = GetCurrentPlayer();
    for (int32_t v = ProvinceCount() - 1; v >= 0; --v) {
        CProvince* p = ProvinceAt(v);
        // Only own provinces whose garrison has no living units draw 15 from their neighbours.
        if (p->owner == player && !p->garrison.IsAlive())
            ReinforceFromNeighbours(p, 15);
    }
}

} // namespace CMapAI

using namespace CMapAI;

bool CPlanExecutor3::Run()
{
    CPlayer* player = GetCurrentPlayer();
    CPlayerCtl* ctl = GetCurrentPlayerCtl();
    if (!player || !ctl)
        return true;
    CProvince* capital = CapitalOf(*player);
    if (capital) {
        // An empty capital garrison is refilled at 90; otherwise, on a Roll() under 60, recruiting
        // uses the capital threat level, which lies between 10 and 90.
        if (!capital->garrison.IsAlive())
            RecruitIn(capital, 90);
        else if (Roll() < 60)
            RecruitIn(capital, CapitalThreatLevel());
    }

    ctl->TakeGarrisonIntoArmy();
    // The second call happens only when the first left the army with no living units.
    if (!player->army.IsAlive())
        ctl->TakeGarrisonIntoArmy();
    // An army that is still empty overrides the chosen plan: recruiting at the army's province
    // becomes the task, with full score.
    if (!player->army.IsAlive()) {
        m_plan.action = CGoalPlan3::kRebuild;
        m_plan.province = ArmyProvinceOf(*player);
        m_plan.score = 100;
    }

    const CResourceSet castleCost = BuildingCost(CMapRules::Castle().castleCost);
    const CProvince* at = ArmyProvinceOf(*player);
    // The plan's actions run only while the army stands in an own province; elsewhere a general
    // build and a neutral capture follow, plus a robbery on every level but 0.
    if (at && at->owner == player) {
        switch (m_plan.action) {
        case CGoalPlan3::kRob:
            // The Expert quarter is taken off there.
            if (CanAffordWithRecruits(DiscountedCost(CMapRules::Castle().castleCost))) {
                if (Roll() < 61)
                    BuildOrUpgrade(m_plan.score);
                else
                    UpgradeCastle();
            }
            RobRichestPlayer(m_plan.player);
            if (Difficulty >= 2)
                RecruitIn(nullptr, 100);
            if (Difficulty != 0)
                TakeNeutralProvince(nullptr);
            break;
        case CGoalPlan3::kRebuild:
            RecruitIn(m_plan.province, 100);
            if (Roll() < 30)
                GatherReinforcements();
            if (CanAffordRecruits()) {
                if (Roll() < 71)
                    BuildOrUpgrade(m_plan.score);
                else
                    UpgradeCastle();
            }
            TakeNeutralProvince(nullptr);
            break;
        case CGoalPlan3::kTakeNeutral:
            if (Difficulty != 0)
                RecruitIn(nullptr, 100);
            if (CanAffordRecruits()) {
                if (Roll() < 81)
                    BuildOrUpgrade(m_plan.score);
                else
                    UpgradeCastle();
            }
            TakeNeutralProvince(m_plan.province);
            break;
        case CGoalPlan3::kDevelop:
            BuildOrUpgrade(m_plan.score);
            RecruitIn(nullptr, 100);
            // More castle work follows while the treasury holds at least five castle costs, and
            // stops at the first attempt that starts nothing.
            while (player->treasury.AffordableCount(castleCost) >= 5) {
                const bool started = Roll() < 51 ? BuildOrUpgrade(m_plan.score) : UpgradeCastle();
                if (!started)
                    break;
            }
            if (Difficulty != 0)
                TakeNeutralProvince(nullptr);
            break;
        default:
            break;
        }
    } else {
        if (CanAffordRecruits())
            BuildOrUpgrade(m_plan.score);
        TakeNeutralProvince(nullptr);
        if (Difficulty != 0)
            RobRichestPlayer(nullptr);
    }

    // When TreasuryMixOff reports the treasury's mix as off and recruits are covered, an existing
    // castle is improved.
    if (TreasuryMixOff(player->treasury, 50, 35, 15) && CanAffordRecruits())
        UpgradeCastle();

    const int32_t provinces = ctl->CountProvinces();
    // A player without provinces has nowhere to recruit, and RecruitShare never gets zero from
    // here.
    if (provinces == 0)
        return true;
    const int32_t pct = RecruitShare(provinces);
    int32_t level = 1;
    // Recruiting moves outward ring by ring from the capital: an empty ring advances, a made order
    // advances on half the rolls, and the loop ends when an order fails, on a Roll() under 20, or
    // once gold drops below 6.
    for (;;) {
        CProvince* x = ChooseRecruitProvince(player->capital, level);
        if (!x) {
            ++level;
        } else {
            if (!RecruitIn(x, pct))
                break;
            if (Roll() < 50)
                ++level;
        }
        if (Roll() < 20 || player->treasury.GetAmount(kResGold) < 6)
            break;
    }
    // Runs after all recruiting, so garrisons still empty at this point get a share from their
    // neighbours.
    ReinforceEmptyGarrisons();
    return true;
}
