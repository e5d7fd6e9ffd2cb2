/*
 * Deploys the computer's squads and chooses what each of them does in battle. g_battleAIStrategies
 * holds a siege strategy followed by the general one. AIDeploy uses the first strategy that
 * applies, AIPlanTurn lets every applicable strategy plan, and AIChooseAction stops at the first
 * one that sets an action. The general strategy ranks the enemy squads by threat, raising an
 * enemy's threat for each own squad it can reach. It then gives each free squad an action in its
 * battle state: 1 with a target squad to attack, or 2 with a cell to move to. Distances and
 * reachability are read from the one shared path-finder map, so each lookup answers for whichever
 * map was built last.
 */
#include "battle/BattleAIStrategy.h"

#include <new>

#include "battle/BattleGlobals.h"
#include "battle/BattleGrid.h"
#include "battle/BattlePathFinder.h"
#include "battle/BattleSide.h"
#include "battle/BattleUiHooks.h"
#include "battle/SiegeAIStrategy.h"
#include "core/Core.h"
#include "world/Army.h"
#include "world/GameRandom.h"
#include "world/Squad.h"
#include "world/UnitType.h"

// Owns its strategies: InitBattleAI fills the array and DoneBattleAI deletes them.
CGrowArray<CBattleAIStrategy*> g_battleAIStrategies;

using namespace BattleAI;

// ---- Helpers ----------------------------------------------------------------------------

namespace BattleAI {

// A squad with no men left counts as dead, like a null one.
bool IsAlive(const CSquad* squad)
{
    return squad && squad->count > 0;
}

bool IsRanged(const CSquad* squad)
{
    const CUnitType* type = squad->GetUnitType();
    return type && type->GetRangedAttack() != 0;
}

uint16_t MovePoints(const CSquad* squad)
{
    const SquadBattleState* state = squad ? squad->GetBattleState() : nullptr;
    // No battle state means no move points.
    return state ? state->movePoints : 0;
}

uint16_t MoveSpeed(const CSquad* squad)
{
    const CUnitType* type = squad->GetUnitType();
    return type ? type->GetMoveSpeed() : 0;
}

bool AreNeighbours(uint8_t a, uint8_t b)
{
    // When a is not an inner cell the result is false, whatever b is.
    if (!g_battleGrid || !IsInnerCell(a))
        return false;
    for (uint8_t d = 0; d < g_battleGrid->directionCount; ++d)
        if (g_battleGrid->Neighbour(a, d) == b)
            return true;
    return false;
}

CSquad* AliveNeighbour(const CArmy* army, uint8_t cell)
{
    // Searches from the last squad, so when several are adjacent the one with the highest index is
    // returned.
    for (int32_t i = army ? army->GetCount() - 1 : -1; i >= 0; --i) {
        CSquad* s = army->GetAt(i);
        if (IsAlive(s) && AreNeighbours(cell, s->cell))
            return s;
    }
    return nullptr;
}

int16_t Saturate16(int64_t value)
{
    // Example: 40000 becomes 32767 and -40000 becomes -32768.
    if (value > 32767)
        return 32767;
    if (value < -32768)
        return -32768;
    return int16_t(value);
}

uint16_t Distance(uint8_t cell)
{
    // Without a path finder, every cell reads 255 away and unreachable.
    return g_battlePathFinder ? g_battlePathFinder->Distance(cell) : 255;
}

bool IsReachable(uint8_t cell)
{
    return g_battlePathFinder && g_battlePathFinder->IsReachable(cell);
}

} // namespace BattleAI

namespace {

CBattlePathFinder* Finder()
{
    return g_battlePathFinder;
}

} // namespace

bool CGeneralAIStrategy::BuildMap(const CSquad* squad, uint16_t limit)
{
    return Finder() && Finder()->Build(squad->cell, squad->GetUnitType(), limit, true);
}

void CGeneralAIStrategy::Attack(CSquad* squad, CSquad* target)
{
    if (SquadBattleState* state = squad->GetBattleState()) {
        // Action 1 attacks a squad, so no target cell is kept.
        state->action = 1;
        state->targetCell = kNoCell;
        state->targetSquad = target;
    }
}

void CGeneralAIStrategy::MoveTo(CSquad* squad, uint8_t cell)
{
    if (SquadBattleState* state = squad->GetBattleState()) {
        // Action 2 moves to a cell, with no target squad.
        state->action = 2;
        state->targetCell = cell;
        state->targetSquad = nullptr;
    }
}

CSquad* CGeneralAIStrategy::Candidate(const CArmy* army, const AICandidateList& list, int32_t i)
{
    // The list holds army indexes. A negative or out-of-range index gives null, and so does a null
    // army.
    const int32_t index = list[i];
    if (!army || index < 0 || index >= army->GetCount())
        return nullptr;
    return army->GetAt(index);
}

void CGeneralAIStrategy::MoveAtDeployment(CBattleSide* side, CSquad* squad, uint8_t cell)
{
    Point point;
    // The view is told the old cell's origin before the move and the new cell's origin after it. A
    // cell with no origin sends nothing.
    if (g_battleGrid && g_battleGrid->CellOrigin(squad->cell, point))
        InvokeDelegate(g_onBattleObjectMoved, squad->viewKey, point);
    side->MoveSquadTo(squad, cell);
    if (g_battleGrid && g_battleGrid->CellOrigin(cell, point))
        InvokeDelegate(g_onBattleObjectMoved, squad->viewKey, point);
}

// ---- Base -------------------------------------------------------------------------------

uint8_t CBattleAIStrategy::ApproachCell(const CSquad* squad)
{
    // Looks at the six neighbours of the squad and picks the reachable one nearest on the current
    // map. Ties keep the first one found, which has the higher direction. When no neighbour is
    // reachable, it takes the first enterable free or moat cell in the same order, even though the
    // map does not reach it.
    if (!g_battleGrid || !IsInnerCell(squad->cell))
        return kNoCell;
    uint8_t best = kNoCell;
    uint16_t bestDistance = 0;
    for (int32_t d = 5; d >= 0; --d) {
        const uint8_t n = g_battleGrid->Neighbour(squad->cell, uint8_t(d));
        if (IsReachable(n) && (best == kNoCell || Distance(n) < bestDistance)) {
            best = n;
            bestDistance = Distance(n);
        }
    }
    if (best != kNoCell)
        return best;
    for (int32_t d = 5; d >= 0; --d) {
        const uint8_t n = g_battleGrid->Neighbour(squad->cell, uint8_t(d));
        const BattleCellType type = g_battleGrid->GetType(n);
        if (g_battleGrid->IsEnterable(n) && (type == kCellFree || type == kCellMoat))
            return n;
    }
    return kNoCell;
}

// ---- Scores -----------------------------------------------------------------------------

int32_t CGeneralAIStrategy::AttackValue(const CSquad* squad)
{
    const CUnitType* type = squad->GetUnitType();
    if (!type)
        return 0;
    // Ranged squads are rated by their ranged attack, all others by their melee attack.
    return type->GetRangedAttack() != 0 ? type->GetRangedAttack() : type->GetMeleeAttack();
}

bool CGeneralAIStrategy::HasRangedSquad(const CArmy* army)
{
    if (!army)
        return false;
    for (int32_t i = army->GetCount() - 1; i >= 0; --i) {
        const CSquad* squad = army->GetAt(i);
        if (IsAlive(squad) && IsRanged(squad))
            return true;
    }
    return false;
}

int16_t CGeneralAIStrategy::WeightedThreat(const CArmy* army, const CSquad* squad, bool attackWeighs90)
{
    // The army's highest attack value and move speed, each at least 1.
    int32_t maxAttack = 0, maxSpeed = 0;
    for (int32_t i = 0; army && i < army->GetCount(); ++i) {
        const CSquad* s = army->GetAt(i);
        if (AttackValue(s) > maxAttack)
            maxAttack = AttackValue(s);
        if (MoveSpeed(s) > maxSpeed)
            maxSpeed = MoveSpeed(s);
    }
    if (maxAttack == 0)
        maxAttack = 1;
    if (maxSpeed == 0)
        maxSpeed = 1;
    // x grows with the squad's men, while maxAttack is one unit's attack. Example: 10 men of
    // attack 5 give x = 50. With maxAttack 10, speed 4 and maxSpeed 8, the 60/30 weights give
    // 50*60/10 + 4*30/8 = 300 + 15 = 315.
    const int64_t x = Saturate16(int64_t(squad->count) * AttackValue(squad));
    const int64_t speed = MoveSpeed(squad);
    if (attackWeighs90)
        return Saturate16(x * 90 / maxAttack + speed * 10 / maxSpeed);
    return Saturate16(x * 60 / maxAttack + speed * 30 / maxSpeed);
}

int16_t CGeneralAIStrategy::ThreatScore(const CArmy* army, const CSquad* squad)
{
    int16_t score;
    // Melee squads weigh attack 60 and speed 30. Ranged ones weigh 90 and 10, or get a flat 100
    // when g_battleDifficulty is 2. A negative result is raised to 0.
    if (!IsRanged(squad))
        score = WeightedThreat(army, squad, false);
    else if (g_battleDifficulty == 2)
        score = 100;
    else
        score = WeightedThreat(army, squad, true);
    return score < 0 ? int16_t(0) : score;
}

int16_t CGeneralAIStrategy::TotalForce(const CArmy* army)
{
    int64_t sum = 0;
    for (int32_t i = 0; army && i < army->GetCount(); ++i) {
        const CSquad* s = army->GetAt(i);
        const CUnitType* type = s->GetUnitType();
        // The sum is saturated after each squad, so it stays within the int16 range all along.
        sum = Saturate16(sum + int64_t(s->count) * (type ? type->GetForceCoefficient() : 0));
    }
    return int16_t(sum);
}

int16_t CGeneralAIStrategy::RangedForce(const CArmy* army)
{
    int64_t sum = 0;
    for (int32_t i = 0; army && i < army->GetCount(); ++i) {
        const CSquad* s = army->GetAt(i);
        if (!IsRanged(s))
            continue;
        // IsRanged has just returned true, so GetUnitType is non-null here.
        sum = Saturate16(sum + int64_t(s->count) * s->GetUnitType()->GetForceCoefficient());
    }
    return int16_t(sum);
}

void CGeneralAIStrategy::RangedThreats(const CArmy* a, const CArmy* b, int32_t& sa, int32_t& sb)
{
    sa = 0;
    sb = 0;
    // Dead squads add nothing. The sums are int32 and are not saturated.
    for (int32_t i = 0; a && i < a->GetCount(); ++i)
        if (IsAlive(a->GetAt(i)) && IsRanged(a->GetAt(i)))
            sa += ThreatScore(a, a->GetAt(i));
    for (int32_t i = 0; b && i < b->GetCount(); ++i)
        if (IsAlive(b->GetAt(i)) && IsRanged(b->GetAt(i)))
            sb += ThreatScore(b, b->GetAt(i));
}

int32_t CGeneralAIStrategy::RangedRatio(const CArmy* a, const CArmy* b)
{
    int32_t sa, sb;
    RangedThreats(a, b, sa, sb);
    // Integer division: 350 against 100 gives 3. With no enemy ranged threat, the own sum is
    // returned unchanged.
    return sb == 0 ? sa : sa / sb;
}

void CGeneralAIStrategy::RankEnemies(const CArmy* enemy, const CArmy* own, AICandidateList& list)
{
    const int32_t n = enemy ? enemy->GetCount() : 0;
    CGrowArray<int32_t> score;
    score.SetSize(n);
    list.SetSize(n);
    // If an allocation fails, the list is left empty, so callers find no candidates.
    if (score.GetSize() != n || list.GetSize() != n) {
        list.SetSize(0);
        return;
    }
    // The own squads' scores do not change while the enemies are rated.
    CGrowArray<int16_t> ownThreat;
    const int32_t m = own ? own->GetCount() : 0;
    ownThreat.SetSize(m);
    for (int32_t j = 0; j < ownThreat.GetSize(); ++j)
        ownThreat[j] = IsAlive(own->GetAt(j)) ? ThreatScore(own, own->GetAt(j)) : int16_t(0);
    // When an enemy's map builds, limited to its move points, its threat is multiplied by (own
    // threat + 100) / 100 for each living own squad whose side it can reach. Example: 50, with own
    // threats of 100 and 50, becomes 100 and then 150. Afterwards the path finder holds the map of
    // the last enemy built, the lowest index that built.
    for (int32_t i = n - 1; i >= 0; --i) {
        const CSquad* e = enemy->GetAt(i);
        int32_t s = ThreatScore(enemy, e);
        if (IsAlive(e) && Finder() && Finder()->Build(e->cell, e->GetUnitType(), MovePoints(e), true)) {
            for (int32_t j = ownThreat.GetSize() - 1; j >= 0; --j) {
                const CSquad* o = own->GetAt(j);
                if (IsAlive(o) && Finder()->CanReachNeighbourOf(o))
                    s = Saturate16(int64_t(s) * (ownThreat[j] + 100) / 100);
            }
        }
        score[i] = s < 0 ? 0 : s;
    }
    // A selection sort by falling score. Each pass takes the highest score not yet used, with ties
    // going to the lower index, then marks it -1. Every score starts at 0 or above, so each of the
    // n slots gets a distinct index, dead enemies included.
    for (int32_t k = 0; k < n; ++k) {
        int32_t best = -1;
        for (int32_t i = 0; i < n; ++i)
            if (score[i] >= 0 && (best < 0 || score[i] > score[best]))
                best = i;
        list[k] = best;
        if (best >= 0)
            score[best] = -1;
    }
}

bool CGeneralAIStrategy::IsCovered(const BattleSideSetup& setup, const CSquad* enemy)
{
    const int32_t t = ThreatScore(setup.enemyArmy, enemy);
    // Example: threat 100 needs 130; two attackers of 70 reach 140 and cover it. The test follows
    // each added squad, so with no attacker yet the result is false even when needed is 0.
    const int32_t needed = t * 130 / 100;
    int32_t sum = 0;
    const CArmy* own = setup.ownArmy;
    for (int32_t i = own ? own->GetCount() - 1 : -1; i >= 0; --i) {
        const CSquad* o = own->GetAt(i);
        const SquadBattleState* state = o->GetBattleState();
        if (!IsAlive(o) || !state || state->action != 1 || state->targetSquad != enemy)
            continue;
        sum += ThreatScore(own, o);
        if (sum >= needed)
            return true;
    }
    return false;
}

// ---- Helpers of the target choice -------------------------------------------------------

CSquad* CGeneralAIStrategy::NearestRangedAlly(const CArmy* own, const CSquad* squad)
{
    CSquad* answer = nullptr;
    uint32_t best = kDistanceUnreached;
    for (int32_t i = own ? own->GetCount() - 1 : -1; i >= 0; --i) {
        CSquad* r = own->GetAt(i);
        if (!IsAlive(r) || !IsRanged(r))
            continue;
        // An adjacent ranged ally counts as distance 0 and is taken directly. Other allies are
        // compared by the distance to their approach cell on the current map, so the result
        // concerns the squad only when its own map is current.
        if (AreNeighbours(squad->cell, r->cell)) {
            answer = r;
            best = 0;
            continue;
        }
        const uint8_t c = ApproachCell(r);
        if (c != kNoCell && Distance(c) < best) {
            answer = r;
            best = Distance(c);
        }
    }
    return answer;
}

CSquad* CGeneralAIStrategy::ReachableCandidate(const BattleSideSetup& setup, const CSquad* squad,
                                               const AICandidateList& list)
{
    // Returns the first living candidate in rank order whose approach cell lies within the squad's
    // move points on the current map.
    for (int32_t i = 0; i < list.GetSize(); ++i) {
        CSquad* t = Candidate(setup.enemyArmy, list, i);
        if (!IsAlive(t))
            continue;
        const uint8_t c = ApproachCell(t);
        if (c != kNoCell && Distance(c) <= MovePoints(squad))
            return t;
    }
    return nullptr;
}

CSquad* CGeneralAIStrategy::AdjacentEnemy(const BattleSideSetup& setup, const CSquad* squad)
{
    return AliveNeighbour(setup.enemyArmy, squad->cell);
}

CSquad* CGeneralAIStrategy::ResolveTarget(const BattleSideSetup& setup, const CSquad* squad, CSquad* enemy,
                                          const AICandidateList& list)
{
    const uint8_t c = ApproachCell(enemy);
    // An enemy with no reachable approach cell is dropped. One too far for this turn gives way to
    // the best-ranked enemy that can be reached now, if there is one.
    if (c == kNoCell || !IsReachable(c))
        return nullptr;
    if (Distance(c) > MovePoints(squad)) {
        if (CSquad* other = ReachableCandidate(setup, squad, list))
            return other;
    }
    return enemy;
}

// ---- Target choice ----------------------------------------------------------------------

void CGeneralAIStrategy::ChooseTarget(CBattleSide* side, CSquad* squad, const AICandidateList& list, uint8_t flag)
{
    const BattleSideSetup& setup = side->GetSetup();
    CArmy* enemy = setup.enemyArmy;
    CArmy* own = setup.ownArmy;
    const bool canShoot = side->CanShoot(squad);
    // A shooter goes for the first living ranged enemy in rank order. If a melee enemy ranked
    // before it has more than twice its threat, the loop stops and the general choice below runs
    // instead. Example: melee 300 ranked before ranged 140 gives 280 < 300, so the loop stops.
    if (canShoot) {
        CSquad* b = nullptr;
        for (int32_t i = 0; i < list.GetSize(); ++i) {
            CSquad* t = Candidate(enemy, list, i);
            if (!IsAlive(t))
                continue;
            if (IsRanged(t)) {
                if (b && 2 * ThreatScore(enemy, t) < ThreatScore(enemy, b))
                    break;
                Attack(squad, t);
                return;
            }
            if (!b || ThreatScore(enemy, t) > ThreatScore(enemy, b))
                b = t;
        }
    }
    // The squad's own map is built here, so the distance tests below measure from it. A squad that
    // can neither build the map nor shoot gets no action.
    if (!BuildMap(squad) && !canShoot)
        return;
    for (int32_t i = 0; i < list.GetSize(); ++i) {
        CSquad* t = Candidate(enemy, list, i);
        // With flag set, enemies that already have enough attackers are passed over.
        if (!IsAlive(t) || (flag && IsCovered(setup, t)))
            continue;
        // A shooter attacks the first remaining candidate, wherever it stands.
        if (canShoot) {
            Attack(squad, t);
            return;
        }
        // The threshold is 3 plus GameRandom() % 4. It is drawn afresh for each candidate, and
        // only when the enemy has ranged squads.
        if (HasRangedSquad(own) &&
            (!HasRangedSquad(enemy) || RangedRatio(own, enemy) >= 3 + GameRandom() % 4)) {
            // Work near the archers: only whether all three lookups fail counts.
            CSquad* r = nullptr;
            // The escort moves only when no enemy can be reached this turn, none is adjacent, and
            // the nearest ranged ally has no adjacent enemy. SearchApproachCell builds enemy maps
            // but puts the squad's map back when it managed to save it.
            if (!ReachableCandidate(setup, squad, list) && !AdjacentEnemy(setup, squad)) {
                r = NearestRangedAlly(own, squad);
                if (r && !AdjacentEnemy(setup, r)) {
                    const uint8_t c = BestApproachCell(r, squad->cell, enemy, own);
                    if (c != kNoCell) {
                        MoveTo(squad, c);
                        return;
                    }
                }
            }
        }
        CSquad* target = ResolveTarget(setup, squad, t, list);
        if (!target)
            continue;
        uint8_t c = ApproachCell(target);
        // A target that cannot be reached with points to spare is swapped for an adjacent enemy,
        // if there is one; an equal count counts as not enough. Setting c to 0 only marks that a
        // target was found. A target that is out of reach but has an approach cell is still
        // attacked when no enemy is adjacent.
        if (c == kNoCell || MovePoints(squad) <= Distance(c)) {
            if (CSquad* adjacent = AdjacentEnemy(setup, squad)) {
                target = adjacent;
                c = 0; // found
            }
        }
        if (c != kNoCell) {
            Attack(squad, target);
            return;
        }
    }
}

uint8_t CGeneralAIStrategy::GuardCell(const CSquad* guarded, const CArmy* /*own*/)
{
    // The own army is not consulted. The cell is measured on whatever map is current, which in
    // SearchApproachCell is the enemy map just built.
    return ApproachCell(guarded);
}

uint8_t CGeneralAIStrategy::SearchApproachCell(const CSquad* guarded, uint8_t current, const CArmy* enemy,
                                               const CArmy* own, bool orAsFewTurns)
{
    CBattlePathFinder* finder = Finder();
    if (!finder)
        return kNoCell;
    // The caller's map is saved before the enemy maps replace it and restored at the end. If
    // saving failed and there was no valid map before, the map is invalidated instead. If saving
    // failed and there was a map, the last enemy map stays.
    const bool hadMap = finder->IsValid();
    const bool saved = finder->SaveMap();
    uint8_t kept = kNoCell;
    int32_t keptTurns = 0;
    for (int32_t i = enemy ? enemy->GetCount() - 1 : -1; i >= 0; --i) {
        const CSquad* e = enemy->GetAt(i);
        const int32_t speed = MoveSpeed(e);
        // A squad that cannot move threatens no cell.
        if (!IsAlive(e) || speed == 0 || !finder->Build(e->cell, e->GetUnitType(), 0, false))
            continue;
        const uint8_t c = GuardCell(guarded, own);
        if (c == kNoCell)
            continue;
        // Turns are distance divided by the enemy's speed, rounded down. Example: with speed 4, a
        // cell 6 away and the current cell 10 away give 1 and 2 turns. The cell is then kept
        // unless one already kept needs as few turns or fewer.
        const int32_t tc = Distance(c) / speed;
        const int32_t tcur = Distance(current) / speed;
        if ((tc < tcur || (orAsFewTurns && tc == tcur)) && Distance(c) < Distance(current) &&
            (kept == kNoCell || tc < keptTurns)) {
            kept = c;
            keptTurns = tc;
        }
    }
    if (saved)
        finder->RestoreMap();
    else if (!hadMap)
        finder->Invalidate();
    return kept;
}

uint8_t CGeneralAIStrategy::BestApproachCell(const CSquad* guarded, uint8_t current, const CArmy* enemy,
                                             const CArmy* own)
{
    // Falls back to current, so the result is kNoCell only when current is kNoCell.
    const uint8_t c = SearchApproachCell(guarded, current, enemy, own, false);
    return c != kNoCell ? c : current;
}

// ---- Deployment cells -------------------------------------------------------------------

bool CGeneralAIStrategy::IsCornerCell(const CSquad* squad)
{
    if (!g_battleGrid)
        return false;
    const int32_t w = g_battleGrid->width, h = g_battleGrid->height;
    const int32_t c = squad->cell;
    // These are the four cells one step in from each corner of the grid. Example: width 11 and
    // height 9 give cells 12, 20, 78 and 86.
    return c == w + 1 || c == 2 * w - 2 || c == w * (h - 2) + 1 || c == w * (h - 1) - 2;
}

namespace {

// Walks the column from the cell by step (±width) over the inner rows; the first enterable
// cell, testing the start too when asked; kNoCell when there is none.
uint8_t WalkColumn(int32_t cell, int32_t step, bool testStart)
{
    if (!testStart)
        cell += step;
    for (; IsInnerCell(cell); cell += step)
        if (g_battleGrid->IsEnterable(uint8_t(cell)))
            return uint8_t(cell);
    return kNoCell;
}

} // namespace

uint8_t CGeneralAIStrategy::CornerExitCell(const CSquad* squad)
{
    if (!g_battleGrid || !IsCornerCell(squad))
        return squad->cell;
    const int32_t w = g_battleGrid->width;
    // Top corners walk down their column and bottom corners walk up it. The corner cell itself is
    // skipped, and it is kept when the walk finds nothing.
    const bool top = squad->cell == w + 1 || squad->cell == 2 * w - 2;
    const uint8_t c = WalkColumn(squad->cell, top ? w : -w, false);
    return c != kNoCell ? c : squad->cell;
}

uint8_t CGeneralAIStrategy::RangedDeployCell(const CSquad* squad, const BattleSideSetup& setup)
{
    if (!g_battleGrid)
        return squad->cell;
    const CSquad* chosen = nullptr;
    const CArmy* enemy = setup.enemyArmy;
    // Picks a living melee enemy: the first found from the last index, replaced only by one with
    // more attack and at least the same speed.
    for (int32_t i = enemy ? enemy->GetCount() - 1 : -1; i >= 0; --i) {
        const CSquad* e = enemy->GetAt(i);
        if (!IsAlive(e) || IsRanged(e))
            continue;
        if (!chosen || (AttackValue(e) > AttackValue(chosen) && MoveSpeed(e) >= MoveSpeed(chosen)))
            chosen = e;
    }
    const int32_t w = g_battleGrid->width, h = g_battleGrid->height;
    const bool attacker = setup.ownArmy && setup.ownArmy->attacker;
    uint8_t c;
    // With no such enemy, or one on a cell above 53, the squad goes to the first enterable cell
    // walking down from the top inner row; otherwise it walks up from the bottom inner row. The
    // column is 1 for the attacker and width-2 for the defender, and the start cell is tried too.
    if (!chosen || chosen->cell > 53)
        c = WalkColumn(attacker ? w + 1 : 2 * w - 2, w, true);
    else
        c = WalkColumn(attacker ? w * (h - 2) + 1 : w * (h - 1) - 2, -w, true);
    return c != kNoCell ? c : squad->cell;
}

// ---- Deployment and turns ---------------------------------------------------------------

bool CGeneralAIStrategy::Applies(CBattleSide* /*side*/)
{
    return true;
}

void CGeneralAIStrategy::Deploy(CBattleSide* side)
{
    const BattleSideSetup& setup = side->GetSetup();
    CArmy* own = setup.ownArmy;
    CArmy* enemy = setup.enemyArmy;
    if (!own)
        return;
    // Melee squads standing on the corner cells step out first.
    for (int32_t i = own->GetCount() - 1; i >= 0; --i) {
        CSquad* s = own->GetAt(i);
        if (IsAlive(s) && !IsRanged(s) && IsCornerCell(s))
            MoveAtDeployment(side, s, CornerExitCell(s));
    }
    // Without own ranged squads, nothing else moves.
    if (!HasRangedSquad(own))
        return;
    // Ranged squads are placed before the escorts look for them.
    for (int32_t i = own->GetCount() - 1; i >= 0; --i) {
        CSquad* s = own->GetAt(i);
        if (IsAlive(s) && IsRanged(s))
            MoveAtDeployment(side, s, RangedDeployCell(s, setup));
    }
    for (int32_t i = own->GetCount() - 1; i >= 0; --i) {
        CSquad* s = own->GetAt(i);
        if (!IsAlive(s) || IsRanged(s))
            continue;
        // As in ChooseTarget, escorting is skipped when the enemy has ranged squads and the ranged
        // ratio falls short of 3 plus a random part.
        if (HasRangedSquad(enemy) && RangedRatio(own, enemy) < 3 + GameRandom() % 4)
            continue;
        // The escort looks for its archers on whatever map is current.
        CSquad* r = NearestRangedAlly(own, s);
        if (!r)
            continue;
        const uint8_t c = BestApproachCell(r, s->cell, enemy, own);
        // The cell is used only when it is enterable. BestApproachCell may return the squad's own
        // cell.
        if (c != kNoCell && g_battleGrid && g_battleGrid->IsEnterable(c))
            MoveAtDeployment(side, s, c);
    }
}

void CGeneralAIStrategy::PlanTurn(CBattleSide* side)
{
    const BattleSideSetup& setup = side->GetSetup();
    AICandidateList list;
    // The enemies are ranked once for all squads of the pass.
    RankEnemies(setup.enemyArmy, setup.ownArmy, list);
    CArmy* own = setup.ownArmy;
    for (int32_t i = own ? own->GetCount() - 1 : -1; i >= 0; --i) {
        CSquad* s = own->GetAt(i);
        const SquadBattleState* state = s->GetBattleState();
        // Squads that already hold an action are left as they are.
        if (!state || state->action != 0 || !IsAlive(s))
            continue;
        // The planning pauses run frames, in which the battle can be left: then nothing more is planned.
        if (!g_battleSilent)
            CoreFrame();
        if (IsBattleAborted())
            return;
        // The first choice avoids enemies that are already covered. Only when that leaves the
        // squad without an action may any enemy be chosen.
        ChooseTarget(side, s, list, 1);
        if (!g_battleSilent)
            CoreFrame();
        if (IsBattleAborted())
            return;
        if (state->action == 0)
            ChooseTarget(side, s, list, 0);
    }
}

void CGeneralAIStrategy::ChooseAction(CBattleSide* side, CSquad* squad)
{
    const BattleSideSetup& setup = side->GetSetup();
    AICandidateList list;
    RankEnemies(setup.enemyArmy, setup.ownArmy, list);
    ChooseTarget(side, squad, list, 1);
    const SquadBattleState* state = squad->GetBattleState();
    if (state && state->action == 0)
        ChooseTarget(side, squad, list, 0);
}

// ---- Dispatch ---------------------------------------------------------------------------

void InitBattleAI()
{
    // Any earlier set is cleared first, so a second call does not leak.
    DoneBattleAI();
    g_battleAIStrategies.SetSize(2);
    if (g_battleAIStrategies.GetSize() != 2)
        return;
    // The siege strategy comes first, so it has first claim in each dispatch. The general one
    // applies to every side and takes whatever is left.
    g_battleAIStrategies[0] = new CSiegeAIStrategy;
    g_battleAIStrategies[1] = new CGeneralAIStrategy;
}

void DoneBattleAI()
{
    for (int32_t i = 0; i < g_battleAIStrategies.GetSize(); ++i)
        delete g_battleAIStrategies[i];
    g_battleAIStrategies.SetSize(0);
}

void AIDeploy(CBattleSide* side)
{
    for (int32_t i = 0; i < g_battleAIStrategies.GetSize(); ++i) {
        CBattleAIStrategy* strategy = g_battleAIStrategies[i];
        if (strategy && strategy->Applies(side)) {
            strategy->Deploy(side);
            return;
        }
    }
}

bool AIPlanTurn(CBattleSide* side)
{
    // Every applicable strategy plans in turn, and the general one plans only squads still without
    // an action. The result is always true.
    for (int32_t i = 0; i < g_battleAIStrategies.GetSize() && !IsBattleAborted(); ++i) {
        CBattleAIStrategy* strategy = g_battleAIStrategies[i];
        if (strategy && strategy->Applies(side))
            strategy->PlanTurn(side);
    }
    return true;
}

bool AIChooseAction(CBattleSide* side, CSquad* squad)
{
    SquadBattleState* state = squad->GetBattleState();
    if (!state)
        return false;
    // The action is cleared, so the first strategy that sets one wins. The result is false when
    // none does.
    state->action = 0;
    for (int32_t i = 0; i < g_battleAIStrategies.GetSize(); ++i) {
        CBattleAIStrategy* strategy = g_battleAIStrategies[i];
        if (!strategy || !strategy->Applies(side))
            continue;
        strategy->ChooseAction(side, squad);
        if (state->action != 0)
            return true;
    }
    return false;
}
