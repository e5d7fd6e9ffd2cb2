/*
 * Makes the computer side's choices in a battle over a castle and aims its siege engines. Small
 * questions about the castle (is a squad past the moat line, is there a breach, which wall is
 * weakest) feed the cell choices for spreading out and guarding, the catapult-weighted scores and
 * the per-squad target choice, which falls back to the general strategy's choice. The engine
 * functions pick a wall, catapult or squad and hand the shot to the siege field. Everything reads
 * the battle globals g_battleField, g_battleGrid and g_battleRules; the local helpers answer zero
 * or null when there is no field, so loops over objects then run zero times.
 */
#include "battle/SiegeAIStrategy.h"

#include "battle/BattleGlobals.h"
#include "battle/BattleGrid.h"
#include "battle/BattleRules.h"
#include "battle/BattleSide.h"
#include "battle/Catapult.h"
#include "battle/FieldObjectCodes.h"
#include "battle/Gates.h"
#include "battle/SiegeBattleField.h"
#include "battle/Trebuchet.h"
#include "world/Army.h"
#include "world/GameRandom.h"
#include "world/Squad.h"
#include "world/UnitType.h"

using namespace BattleAI;

namespace {

uint16_t ObjectCount()
{
    return g_battleField ? g_battleField->GetObjectCount() : 0;
}

CBattleObject* ObjectAt(int32_t i)
{
    return g_battleField ? g_battleField->GetObject(uint16_t(i)) : nullptr;
}

bool IsStandingWall(const CBattleObject* object)
{
    return object && object->IsKindOf(kTypeWall) && object->strength > 0;
}

// The weakest standing wall (walked from the last object) or catapult (walked upwards); a
// later one of equal strength takes over on a draw of 51..100.
CBattleObject* WeakestOf(uint32_t kind, bool fromLast)
{
    // Walls are walked from the last object down and catapults upwards, so which equal-strength
    // object is "later" depends on that direction. GameRandom() % 101 gives 0..100, and 51..100 is
    // 50 of those 101 values, so a tie is taken over slightly less than half the time.
    CBattleObject* kept = nullptr;
    const int32_t n = ObjectCount();
    for (int32_t k = 0; k < n; ++k) {
        // With n = 5 and fromLast, k = 0 reads object 4 and k = 4 reads object 0.
        CBattleObject* object = ObjectAt(fromLast ? n - 1 - k : k);
        if (!object || !object->IsKindOf(kind) || object->strength <= 0)
            continue;
        if (!kept || object->strength < kept->strength ||
            (object->strength == kept->strength && GameRandom() % 101 >= 51))
            kept = object;
    }
    return kept;
}

} // namespace

// ---- Castle questions -------------------------------------------------------------------

bool CSiegeAIStrategy::IsInsideCastle(const CSquad* squad)
{
    Point at;
    // A squad whose cell has no origin on the grid counts as outside.
    if (!g_battleGrid || !g_battleGrid->CellOrigin(squad->cell, at))
        return false;
    const int32_t row = squad->cell / g_battleGrid->width;
    // Only the first moat cell found on the squad's row decides. A row with no moat cell gives
    // outside.
    for (int32_t i = 0; i < g_battleRules.moatCells.GetSize(); ++i) {
        const uint8_t moat = g_battleRules.moatCells[i];
        Point m;
        if (moat / g_battleGrid->width != row || !g_battleGrid->CellOrigin(moat, m))
            continue;
        // Inside means the squad's origin lies strictly more than one cell width to the right of
        // that moat cell's origin.
        return at.GetX() > m.GetX() + g_battleGrid->cellWidth;
    }
    return false;
}

bool CSiegeAIStrategy::EnemyInsideCastle(const BattleSideSetup& setup)
{
    const CArmy* enemy = setup.enemyArmy;
    for (int32_t i = 0; enemy && i < enemy->GetCount(); ++i)
        if (IsAlive(enemy->GetAt(i)) && IsInsideCastle(enemy->GetAt(i)))
            return true;
    return false;
}

bool CSiegeAIStrategy::HasBreach()
{
    for (int32_t i = 0; i < ObjectCount(); ++i) {
        const CBattleObject* object = ObjectAt(i);
        // A breach is a wall at strength exactly 0. Walls with negative strength do not count.
        if (object && object->IsKindOf(kTypeWall) && object->strength == 0)
            return true;
    }
    return false;
}

bool CSiegeAIStrategy::StandingWallExists()
{
    CSiegeBattleField* field = GetSiegeField();
    // Once the drawbridge is passable, this reports no standing wall even if walls still stand.
    if (!field || (field->GetBridge() && field->GetBridge()->passable))
        return false;
    return WeakestOf(kTypeWall, true) != nullptr;
}

uint8_t CSiegeAIStrategy::WeakestWallCell(const CSquad* squad)
{
    // When no map can be built, the squad's own cell comes back, which ChooseTarget reads as "no
    // wall to go to".
    if (!BuildMap(squad))
        return squad->cell;
    const CBattleObject* kept = nullptr;
    for (int32_t i = ObjectCount() - 1; i >= 0; --i) {
        const CBattleObject* object = ObjectAt(i);
        // Unlike WeakestOf this draws nothing: with the strict < and the downward walk, the
        // highest-indexed of equally weak walls is kept.
        if (IsStandingWall(object) && (!kept || object->strength < kept->strength))
            kept = object;
    }
    return kept ? kept->cell : squad->cell;
}

bool CSiegeAIStrategy::AllyAdjacent(const CArmy* army, uint8_t cell, const CSquad* excluded)
{
    for (int32_t i = 0; army && i < army->GetCount(); ++i) {
        const CSquad* s = army->GetAt(i);
        // Only the excluded squad is skipped. Any other listed squad next to the cell counts.
        if (s != excluded && AreNeighbours(cell, s->cell))
            return true;
    }
    return false;
}

bool CSiegeAIStrategy::UncoveredEnemyAdjacent(const BattleSideSetup& setup, const CSquad* squad)
{
    const CArmy* enemy = setup.enemyArmy;
    for (int32_t i = 0; enemy && i < enemy->GetCount(); ++i) {
        const CSquad* e = enemy->GetAt(i);
        if (AreNeighbours(squad->cell, e->cell) && !IsCovered(setup, e))
            return true;
    }
    return false;
}

// ---- Cells ------------------------------------------------------------------------------

uint8_t CSiegeAIStrategy::SpreadCell(const CArmy* own, const CSquad* squad)
{
    // A squad outside the inner cells gets no spread cell.
    if (!g_battleGrid || !own || !IsInnerCell(squad->cell))
        return kNoCell;
    const int32_t w = g_battleGrid->width, h = g_battleGrid->height;
    const int32_t column = squad->cell % w;
    const bool attacker = own->attacker != 0;
    // First choice: a neighbour in the army's own deployment columns, 1 and 2 for the attacker and
    // w-3 and w-2 for the defender. Neighbours are tried from direction 5 down to 0.
    for (int32_t d = 5; d >= 0; --d) {
        const uint8_t n = g_battleGrid->Neighbour(squad->cell, uint8_t(d));
        const int32_t c = n % w;
        const bool wanted = attacker ? (c == 1 || c == 2) : (c == w - 3 || c == w - 2);
        if (wanted && g_battleGrid->IsEnterable(n) && !AllyAdjacent(own, n, squad))
            return n;
    }
    int32_t cell = squad->cell;
    // Second choice: walk down the same column. Reaching the last row wraps to row 1, and there
    // are h steps at most. With w = 11 and h = 11 (121 cells), the walk from cell 101 goes to 112,
    // which is at least 110, so it jumps to 11 + 2 = 13.
    for (int32_t k = 0; k < h; ++k) {
        cell += w;
        if (cell >= g_battleGrid->cellCount - w)
            cell = w + column;
        if (g_battleGrid->IsEnterable(uint8_t(cell)) && !AllyAdjacent(own, uint8_t(cell), squad))
            return uint8_t(cell);
    }
    return kNoCell;
}

uint8_t CSiegeAIStrategy::ProtectCell(const CSquad* guarded, const CArmy* own)
{
    // The approach cell starts the search; its fallback (never reachable) is the answer itself.
    const uint8_t b = ApproachCell(guarded);
    // With no approach cell, or one that cannot be reached, that cell is returned unchanged.
    if (b == kNoCell || !IsReachable(b))
        return b;
    uint8_t c = b;
    uint16_t best = Distance(b);
    for (int32_t d = 5; d >= 0; --d) {
        const uint8_t n = g_battleGrid->Neighbour(b, uint8_t(d));
        // Candidates are the reachable neighbours of b that do not touch the guarded squad.
        if (AreNeighbours(guarded->cell, n) || !IsReachable(n))
            continue;
        const bool allyNextToN = AllyAdjacent(own, n, nullptr);
        // This is recomputed each pass because c may have changed in an earlier pass.
        const bool allyNextToC = AllyAdjacent(own, c, nullptr);
        // A cell with an ally next to it never replaces one without. Otherwise n wins if it is
        // closer, or if it frees c from an adjacent ally even at a greater distance.
        if (allyNextToN && !allyNextToC)
            continue;
        if (Distance(n) < best || (allyNextToC && !allyNextToN)) {
            c = n;
            best = Distance(n);
        }
    }
    return c;
}

uint8_t CSiegeAIStrategy::BestApproachCell(const CSquad* guarded, uint8_t current, const CArmy* enemy,
                                           const CArmy* own)
{
    const uint8_t c = SearchApproachCell(guarded, current, enemy, own, true);
    // When the search finds nothing, the fallback is a guard cell next to the ally.
    return c != kNoCell ? c : ProtectCell(guarded, own);
}

// ---- Scores -----------------------------------------------------------------------------

int16_t CSiegeAIStrategy::ThreatScore(const CArmy* army, const CSquad* squad)
{
    return WeightedThreat(army, squad, IsRanged(squad) || IsInsideCastle(squad));
}

int32_t CSiegeAIStrategy::RangedRatio(const CArmy* a, const CArmy* b)
{
    int32_t sa, sb;
    RangedThreats(a, b, sa, sb);
    const CSiegeBattleField* field = GetSiegeField();
    // The castle's catapults add 30 each to whichever of the two armies is not the attacker. With
    // sa = 90, sb = 40, two standing catapults and a attacking, sb becomes 100 and the integer
    // ratio is 0.
    const int32_t catapults = field ? 30 * field->CountCatapults() : 0;
    if (a && a->attacker)
        sb += catapults;
    if (b && b->attacker)
        sa += catapults;
    // With sb = 0, sa itself is returned, not a ratio.
    return sb == 0 ? sa : sa / sb;
}

// ---- Decisions --------------------------------------------------------------------------

bool CSiegeAIStrategy::Applies(CBattleSide* /*side*/)
{
    return g_battleField && g_battleField->GetKind() == kSiegeField;
}

void CSiegeAIStrategy::Deploy(CBattleSide* side)
{
    CGeneralAIStrategy::Deploy(side);
    CArmy* own = side->GetSetup().ownArmy;
    // Only an attacking army that has a ranged squad spreads out after the general deployment.
    if (!own || !own->attacker || !HasRangedSquad(own) || !g_battleGrid)
        return;
    // Every move leaves the mover with no squad of its army next to it and gives none a new
    // neighbour, so the passes end.
    for (bool moved = true; moved;) {
        moved = false;
        for (int32_t i = 0; i < own->GetCount(); ++i) {
            CSquad* s = own->GetAt(i);
            // Ranged squads stay where the general deployment put them. Only melee squads touching
            // another squad of the army move.
            if (!IsAlive(s) || IsRanged(s) || !AllyAdjacent(own, s->cell, nullptr))
                continue;
            const uint8_t c = SpreadCell(own, s);
            if (c != kNoCell && g_battleGrid->IsEnterable(c)) {
                MoveAtDeployment(side, s, c);
                moved = true;
            }
        }
    }
}

void CSiegeAIStrategy::ChooseTarget(CBattleSide* side, CSquad* squad, const AICandidateList& list, uint8_t flag)
{
    const BattleSideSetup& setup = side->GetSetup();
    CArmy* own = setup.ownArmy;
    CArmy* enemy = setup.enemyArmy;
    const bool attacker = own && own->attacker;
    // The attacker, or a defender whose castle has been entered, shoots ranged targets first, then
    // goes for the walls, then leaves the rest to the general choice with flag 1.
    if (attacker || EnemyInsideCastle(setup)) {
        if (side->CanShoot(squad)) {
            for (int32_t i = 0; i < list.GetSize(); ++i) {
                CSquad* t = Candidate(enemy, list, i);
                if (IsAlive(t) && IsRanged(t)) {
                    Attack(squad, t);
                    return;
                }
            }
        }
        if (attacker && !HasBreach() && StandingWallExists()) {
            const uint8_t w = WeakestWallCell(squad);
            if (w != squad->cell) {
                // The cell just left of the weakest wall, the side the attacker's columns face.
                // This is a plain byte subtraction, so cell 0 gives 255.
                const uint8_t c = uint8_t(w - 1);
                // A human-controlled side is never moved here, and neither is a squad already next
                // to that cell.
                if (!AreNeighbours(squad->cell, c) && side->GetControllerKind() != kSideHuman) {
                    MoveTo(squad, c);
                    return;
                }
            }
        }
        CGeneralAIStrategy::ChooseTarget(side, squad, list, 1);
        return;
    }

    // A defender inside its castle with no map and no shot does nothing this turn.
    if (!BuildMap(squad) && !side->CanShoot(squad))
        return;
    for (int32_t i = 0; i < list.GetSize(); ++i) {
        CSquad* t = Candidate(enemy, list, i);
        // A nonzero flag skips candidates that IsCovered reports.
        if (!IsAlive(t) || (flag && IsCovered(setup, t)))
            continue;
        if (side->CanShoot(squad) || AreNeighbours(squad->cell, t->cell)) {
            Attack(squad, t);
            return;
        }
        // A melee defender with ranged allies, no uncovered enemy touching it, and either a breach
        // or a still-standing wall after round 1 moves to guard its nearest ranged ally instead of
        // attacking.
        if (HasRangedSquad(own) && !UncoveredEnemyAdjacent(setup, squad) &&
            (HasBreach() || (StandingWallExists() && g_battleRound > 1))) {
            CSquad* r = NearestRangedAlly(own, squad);
            if (!r)
                return;
            const uint8_t c = BestApproachCell(r, squad->cell, enemy, own);
            if (c == kNoCell)
                return;
            MoveTo(squad, c);
            return;
        }
        // Without ranged squads of its own against a ranged enemy, the defender considers lowering
        // the bridge. It always considers this while no breach exists, and with a breach only on a
        // draw of 81..100 (20 of 101 values).
        if (!HasRangedSquad(own) && HasRangedSquad(enemy) && (!HasBreach() || GameRandom() % 101 > 80)) {
            // The AI lowers the drawbridge to let its melee squads out; it never raises it.
            if (CSiegeBattleField* field = GetSiegeField()) {
                const int32_t force = TotalForce(own);
                const int32_t catapults = field->CountCatapults();
                const int32_t ranged = RangedForce(enemy);
                // The bridge is lowered when the defence is outmatched: force 100 with 2 catapults
                // against ranged 90 gives 160 < 180, so it is lowered. It is always lowered when
                // no catapult stands.
                if (force + 30 * catapults < 2 * ranged || catapults == 0)
                    field->LowerBridge();
            }
            // The drawbridge's fall is waited for: the battle may have been left meanwhile.
            if (IsBattleAborted())
                return;
        }
        // Still here: ResolveTarget may substitute another squad for the candidate, and a null
        // result moves on to the next candidate.
        if (CSquad* target = ResolveTarget(setup, squad, t, list)) {
            Attack(squad, target);
            return;
        }
    }
}

// ---- Engines ----------------------------------------------------------------------------

void AITrebuchetShot(const BattleSideSetup& setup)
{
    CSiegeBattleField* field = GetSiegeField();
    if (!field || !field->GetTrebuchet() || field->GetTrebuchet()->strength <= 0 || IsBattleAborted())
        return;
    // Counts walls marked passable, the breaches DeriveCellTypes opens.
    int32_t breaches = 0;
    for (int32_t i = 0; i < ObjectCount(); ++i) {
        const CBattleObject* object = ObjectAt(i);
        if (object && object->IsKindOf(kTypeWall) && object->passable)
            ++breaches;
    }
    const int32_t r = GameRandom() % 101;
    CBattleObject* target;
    // r is 0..100, so with no breach the catapults are never preferred. One breach prefers them on
    // 30 of 101 draws, and four or more breaches always do.
    if (r < 30 * breaches) {
        target = WeakestOf(kTypeCatapult, false);
        if (!target)
            target = WeakestOf(kTypeWall, true);
    } else {
        target = WeakestOf(kTypeWall, true);
        if (!target)
            target = WeakestOf(kTypeCatapult, false);
    }
    if (target)
        field->TrebuchetShot(setup.ownHero, target->cell);
}

namespace {

int32_t AliveNeighbours(const CArmy* army, const CSquad* squad)
{
    int32_t n = 0;
    for (int32_t i = 0; army && i < army->GetCount(); ++i) {
        const CSquad* s = army->GetAt(i);
        if (IsAlive(s) && AreNeighbours(squad->cell, s->cell))
            ++n;
    }
    return n;
}

} // namespace

void AICatapultShots(const BattleSideSetup& setup, int32_t firstTower)
{
    CSiegeBattleField* field = GetSiegeField();
    if (!field)
        return;
    const CArmy* enemy = setup.enemyArmy;
    // A negative firstTower starts at tower 0. The abort check runs before each catapult, since
    // every shot waits on its animation.
    for (int32_t i = firstTower < 0 ? 0 : firstTower; i < field->GetCatapultListSize() && !IsBattleAborted(); ++i) {
        CCatapult* catapult = field->CatapultOfTower(i);
        if (!catapult || catapult->strength <= 0)
            continue;
        CSquad* target = nullptr;
        int64_t best = 0;
        for (int32_t j = 0; enemy && j < enemy->GetCount(); ++j) {
            CSquad* e = enemy->GetAt(j);
            if (!IsAlive(e) || !IsCatapultTarget(e->cell))
                continue;
            const CUnitType* type = e->GetUnitType();
            int64_t weight = 0;
            if (type && type->GetRangedAttack() != 0)
                weight = int64_t(type->GetRangedAttack()) * (g_battleDifficulty == 0 ? 4 : 16);
            else if (type)
                weight = type->GetMeleeAttack();
            // Clustered enemies score higher and enemies next to defenders lower. Ten archers with
            // ranged attack 3 at difficulty 1, with two live enemy neighbours and one defender
            // neighbour, score 480 + 50 - 30 = 500.
            const int64_t score = int64_t(e->count) * weight + 25 * AliveNeighbours(enemy, e) -
                                  30 * AliveNeighbours(g_defenderArmy, e);
            // The first eligible squad is taken whatever its score, including a negative one.
            // Later squads replace it only when strictly higher.
            if (!target || score > best) {
                target = e;
                best = score;
            }
        }
        if (IsAlive(target))
            field->CatapultShot(setup.ownHero, catapult, target->cell);
    }
}
