/*
 * Carries out the battle AI's orders for one side. BuildOrders groups the living squads whose
 * battle states share action, target squad and target cell into one order made by CreateAIOrder,
 * and ranks orders with a ranged member first. RunAll then runs each order. An attack order
 * shoots, fights in melee with its members sorted by expected outcome, and moves the rest closer.
 * A move order walks members to their cell, and a hold order fights or ends the turn. Attack cells
 * are weighed by CellDanger, with reach caches lent through m_reach and m_allyReaches.
 */
#include "battle/BattleAIOrder.h"

#include <new>

#include "battle/BattleAIStrategy.h"
#include "battle/BattleGlobals.h"
#include "battle/BattleGrid.h"
#include "battle/BattlePathFinder.h"
#include "battle/BattleRules.h"
#include "battle/BattleRun.h"
#include "battle/BattleUiHooks.h"
#include "core/Clamp.h"
#include "world/Army.h"
#include "world/Squad.h"
#include "world/UnitType.h"

using namespace BattleAI;

namespace {

// Returns true so callers can record a removal in the same statement; loops do not advance i after
// it, because the next member moves into slot i.
bool RemoveMember(CGrowArray<CSquad*>& members, int32_t i)
{
    members.RemoveAt(i);
    return true;
}

} // namespace

// ---- Base -------------------------------------------------------------------------------

void CBattleAIOrder::Init(CBattleSide* side_, const SquadBattleState& state)
{
    // action, targetSquad and targetCell form the key that Find matches orders by.
    side = side_;
    action = state.action;
    targetSquad = state.targetSquad;
    targetCell = state.targetCell;
}

bool CBattleAIOrder::Stopped() const
{
    // Every phase checks this after each squad and stops when it is true.
    return abort || IsBattleAborted();
}

bool CBattleAIOrder::TargetAlive() const
{
    return IsAlive(targetSquad);
}

void CBattleAIOrder::Redraw(CSquad* squad) const
{
    if (!g_battleSilent)
        InvokeDelegate(g_onBattleObjectRedraw, squad->viewKey, uint8_t(2));
}

void CBattleAIOrder::ClearAction(CSquad* squad)
{
    // Action 0 makes CreateAIOrder return no order for the squad the next time orders are built.
    if (SquadBattleState* state = squad->GetBattleState()) {
        state->action = 0;
        state->targetSquad = nullptr;
        state->targetCell = 0;
    }
}

CSquad* CBattleAIOrder::FirstAdjacentEnemy(const CSquad* squad) const
{
    return AliveNeighbour(side ? side->GetSetup().enemyArmy : nullptr, squad->cell);
}

bool CBattleAIOrder::HasAdjacentEnemy(const CSquad* squad) const
{
    return FirstAdjacentEnemy(squad) != nullptr;
}

void CBattleAIOrder::MeleeAdjacentEnemy(CSquad* squad)
{
    if (CSquad* enemy = FirstAdjacentEnemy(squad))
        side->Melee(squad, enemy);
}

void CBattleAIOrder::TrimPath(CBattlePath& path, uint16_t movePoints)
{
    // A path within the move points stays whole and zero points leave no path; without a path
    // finder, a longer path stays uncut.
    if (movePoints >= path.cost)
        return;
    if (movePoints == 0) {
        path.Free();
        return;
    }
    if (g_battlePathFinder)
        CutPathToMovePoints(path, movePoints, *g_battlePathFinder);
}

int32_t CBattleAIOrder::CellDanger(CSquad* squad, uint8_t cell)
{
    int64_t sum = 0;
    CBattlePathFinder* finder = g_battlePathFinder;
    const BattleSideSetup& setup = side->GetSetup();
    const CArmy* enemy = setup.enemyArmy;
    if (squad->count > 0 && finder) {
        // Enemies are scanned from the last one, and the squad being attacked is left out.
        for (int32_t i = enemy ? enemy->GetCount() - 1 : -1; i >= 0; --i) {
            const CSquad* r = enemy->GetAt(i);
            if (r == targetSquad)
                continue;
            bool counts;
            // A ranged enemy counts only when it is next to the cell; a melee enemy counts when it
            // can reach the cell.
            if (IsRanged(r)) {
                counts = AreNeighbours(r->cell, cell);
            } else if (m_reach && i < ReachCache::kMostEnemies) {
                // known[i] is 0 when not built yet, 1 when built and 2 when the build failed. Cell
                // c sets bit c & 7 of byte c >> 3; example: cell 19 is bit 3 of byte 2.
                if (!m_reach->known[i]) {
                    const bool built = finder->Build(r->cell, r->GetUnitType(), MoveSpeed(r), false);
                    m_reach->known[i] = built ? 1 : 2;
                    for (int32_t c = 0; built && c < kGridCells; ++c)
                        if (finder->IsReachable(uint8_t(c)))
                            m_reach->reach[i][c >> 3] |= uint8_t(1 << (c & 7));
                }
                counts = m_reach->known[i] == 1 && cell < kGridCells && (m_reach->reach[i][cell >> 3] >> (cell & 7) & 1);
            } else {
                // Without the cache, or past its enemy count, the enemy's reach is rebuilt for
                // every cell asked about.
                counts = finder->Build(r->cell, r->GetUnitType(), MoveSpeed(r), false) && finder->IsReachable(cell);
            }
            // Each enemy that counts adds the damage of its melee strike on the squad.
            if (counts)
                sum += MeleeStrikeDamage(side->enemyHero, side->ownHero, r, squad);
        }
    }
    const CArmy* own = setup.ownArmy;
    // On a siege field with an attacking own army, 40 is added for each neighbouring living own
    // squad on a catapult target cell. Then 30 is added when the cell itself is a target, or else
    // 20 when the cell two before it is. Example: a target cell with one such neighbour adds 70.
    if (g_battleFieldKind == kSiegeField && own && own->attacker && g_battleGrid && IsInnerCell(cell)) {
        for (uint8_t d = 0; d < g_battleGrid->directionCount; ++d) {
            const uint8_t n = g_battleGrid->Neighbour(cell, d);
            const CSquad* q = SquadAtCell(n);
            if (q && q != squad && IsAlive(q) && own->Contains(q) && IsCatapultTarget(n))
                sum += 40;
        }
        if (IsCatapultTarget(cell))
            sum += 30;
        else if (cell >= 2 && IsCatapultTarget(uint8_t(cell - 2)))
            sum += 20;
    }
    // The sum is kept in 64 bits and clamped, so many strong enemies cannot wrap it negative.
    return sum > INT32_MAX ? INT32_MAX : int32_t(sum);
}

bool CBattleAIOrder::ChooseAttackCell(CSquad* squad, uint8_t& cell, bool limited)
{
    CBattlePathFinder* finder = g_battlePathFinder;
    const SquadBattleState* state = squad->GetBattleState();
    if (!finder || !state || !g_battleGrid)
        return false;
    const uint16_t points = MovePoints(squad);
    // The finder's map is built from the squad's cell, with its move points when limited and 0
    // otherwise; reachability below is read from this map.
    if (!finder->Build(squad->cell, squad->GetUnitType(), limited ? points : 0, true))
        return false;
    const CSquad* t = state->targetSquad;
    const uint8_t d = state->targetCell;
    // A target with a fixed direction gives the cell in that direction at once, with no danger
    // check; a dead target, or one outside the inner cells, fails.
    if (t && d != kNoCell) {
        if (t->count <= 0 || !IsInnerCell(t->cell))
            return false;
        cell = g_battleGrid->Neighbour(t->cell, d);
        return true;
    }
    uint8_t centre;
    if (t) {
        centre = t->cell;
    } else {
        // Without a target squad, the target cell is the centre and also the default answer, left
        // in cell even when no neighbour qualifies and false is returned.
        centre = d;
        cell = d;
    }
    if (!IsInnerCell(centre))
        return false;
    bool found = false;
    int32_t bestDanger = 0;
    uint16_t bestDistance = 0;
    // The cache lives only for this call. m_reach points at it so that CellDanger builds each
    // enemy's reach once for all six neighbours, and it is cleared before returning.
    ReachCache cache;
    m_reach = &cache;
    // Neighbours are tried from direction 5 down to 0; when danger and distance tie, the one found
    // first is kept.
    for (int32_t dir = 5; dir >= 0; --dir) {
        const uint8_t e = g_battleGrid->Neighbour(centre, uint8_t(dir));
        if (e == squad->cell)
            continue;
        if (limited ? finder->Distance(e) > points : !finder->IsReachable(e))
            continue;
        // CellDanger rebuilds the finder's map for enemies, so the squad's own map is saved and
        // restored before Distance is read.
        const bool saved = finder->SaveMap();
        const int32_t danger = CellDanger(squad, e);
        if (saved)
            finder->RestoreMap();
        const uint16_t distance = finder->Distance(e);
        // Least danger wins, then the shorter distance. Example: danger 12 at distance 3 beats
        // danger 12 at distance 5, and loses to danger 8 at any distance.
        if (!found || danger < bestDanger || (danger == bestDanger && distance < bestDistance)) {
            found = true;
            bestDanger = danger;
            bestDistance = distance;
            cell = e;
        }
    }
    m_reach = nullptr;
    return found;
}

bool CBattleAIOrder::WouldBlockAlly(CSquad* squad, uint8_t cell, const CSquad* target)
{
    CBattlePathFinder* finder = g_battlePathFinder;
    if (!finder || !g_battleGrid || cell >= g_battleGrid->cellCount)
        return false;
    const bool saved = finder->SaveMap();
    const CArmy* own = side->GetSetup().ownArmy;
    bool blocked = false;
    // Stops at the first ally that becomes cut off.
    for (int32_t i = own ? own->GetCount() - 1 : -1; i >= 0 && !blocked; --i) {
        const CSquad* q = own->GetAt(i);
        if (q == squad || !IsAlive(q))
            continue;
        bool before;
        // m_allyReaches caches, for SortAttackers, whether each ally reaches the target: 0
        // unknown, 1 reaches, 2 does not.
        if (m_allyReaches && i < ReachCache::kMostEnemies && m_allyReaches[i]) {
            before = m_allyReaches[i] == 1;
        } else {
            before = finder->Build(q->cell, q->GetUnitType(), MovePoints(q), true) && finder->CanReachNeighbourOf(target);
            if (m_allyReaches && i < ReachCache::kMostEnemies)
                m_allyReaches[i] = before ? 1 : 2;
        }
        // An ally that cannot reach the target now is cut off by nothing.
        if (!before)
            continue;
        // The cell is blocked and the squad is lifted off its own cell, as if it had moved there,
        // before the ally's reach is rebuilt; both are restored afterwards.
        const BattleCellType type = g_battleGrid->GetType(cell);
        CBattleObjectBase* occupant = CellOccupant(squad->cell);
        const bool onOwnCell = occupant == squad;
        g_battleGrid->SetType(cell, kCellBlocked);
        if (onOwnCell)
            SetCellOccupant(squad->cell, nullptr);
        const bool after = finder->Build(q->cell, q->GetUnitType(), MovePoints(q), true) &&
                           finder->CanReachNeighbourOf(target);
        if (onOwnCell)
            SetCellOccupant(squad->cell, squad);
        g_battleGrid->SetType(cell, type);
        blocked = before && !after;
    }
    // Restores the map the caller had built before this call.
    if (saved)
        finder->RestoreMap();
    return blocked;
}

// ---- Attack -----------------------------------------------------------------------------

void CAttackOrder::Init(CBattleSide* side_, const SquadBattleState& state)
{
    CBattleAIOrder::Init(side_, state);
    finder = g_battlePathFinder;
}

bool CAttackOrder::Run()
{
    // Each run clears its own abort flag first.
    abort = 0;
    if (Stopped())
        return false;
    RangedPhase();
    if (Stopped())
        return false;
    // A target killed by the shooting ends the order with success.
    if (!TargetAlive())
        return true;
    MeleePhase();
    if (Stopped())
        return false;
    if (TargetAlive()) {
        // Members still away from a living target move toward it.
        ApproachPhase();
        return !Stopped();
    }
    return true;
}

void CAttackOrder::RangedPhase()
{
    for (int32_t i = 0; i < members.GetSize();) {
        CSquad* s = members[i];
        if (!TargetAlive() || MovePoints(s) == 0) {
            RemoveMember(members, i);
        } else if (IsRanged(s) && !side->HasAdjacentEnemy(s)) {
            side->RangedAttack(s, targetSquad);
            if (IsBattleAborted())
                return;
            Redraw(s);
            if (!TargetAlive())
                ClearAction(s);
            RemoveMember(members, i);
        } else {
            ++i;
        }
        if (Stopped())
            return;
    }
}

void CAttackOrder::SortAttackers()
{
    const int32_t n = members.GetSize();
    CGrowArray<int32_t> scores;
    scores.SetSize(n);
    // Without room for the scores, or without a path finder, the members keep their order.
    if (scores.GetSize() != n || !finder)
        return;
    CSquad* target = targetSquad;
    uint8_t allyReaches[ReachCache::kMostEnemies] = {};
    m_allyReaches = allyReaches;
    for (int32_t i = 0; i < n; ++i) {
        CSquad* q = members[i];
        // Members that cannot reach the target keep 65535 and sort last.
        int32_t score = 65535;
        const bool engages = IsAlive(q) && IsAlive(target) &&
                             (AreNeighbours(q->cell, target->cell) ||
                              (finder->Build(q->cell, q->GetUnitType(), MovePoints(q), true) &&
                               finder->CanReachNeighbourOf(target)));
        if (engages) {
            int32_t qAfter = q->count, tAfter = target->count;
            side->PreviewMelee(q, target, qAfter, tAfter);
            // In 64 bits: a restored squad's front unit may carry any hit points.
            const int64_t killed = (int64_t(target->count) - tAfter) * 100 / target->count;
            const int64_t lost = (int64_t(q->count) - qAfter) * 100 / q->count;
            const SquadBattleState* state = q->GetBattleState();
            // Lower is better. Example: the target going from 50 to 30 gives killed 40, the member
            // going from 20 to 18 gives lost 10, and further is 1, so the score is 100 - 40 + 20 +
            // 4 = 84.
            score = ClampToInt32(100 - killed + 2 * lost + 4 * (state ? state->further : 0));
            finder->Build(q->cell, q->GetUnitType(), 0, true);
            uint8_t c = 0;
            // A member whose attack cell would cut an ally off from the target has its score
            // halved, which sorts it earlier.
            if (ChooseAttackCell(q, c, true) && WouldBlockAlly(q, c, target))
                score /= 2;
        }
        scores[i] = score;
    }
    m_allyReaches = nullptr;
    // An exchange sort: not stable, kept so that equal scores land where they always did.
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = i + 1; j < n; ++j) {
            if (scores[j] < scores[i]) {
                const int32_t s = scores[i];
                scores[i] = scores[j];
                scores[j] = s;
                CSquad* m = members[i];
                members[i] = members[j];
                members[j] = m;
            }
        }
    }
}

void CAttackOrder::MeleePhase()
{
    SortAttackers();
    for (int32_t i = 0; i < members.GetSize();) {
        CSquad* s = members[i];
        if (MovePoints(s) == 0 || !TargetAlive()) {
            RemoveMember(members, i);
            if (Stopped())
                return;
            continue;
        }
        uint8_t c = 0;
        // A member already next to the target with no fixed direction moves only to a neighbour
        // cell of strictly lower danger that its move points reach.
        if (AreNeighbours(s->cell, targetSquad->cell) && targetCell == kNoCell) {
            if (ChooseAttackCell(s, c, true) && c != s->cell && CellDanger(s, c) < CellDanger(s, s->cell)) {
                CBattlePath path;
                if (finder->Build(s->cell, s->GetUnitType(), MovePoints(s), true) &&
                    MovePoints(s) >= finder->Distance(c) && finder->PathTo(c, path))
                    side->MoveAlongPath(s, path);
            }
        } else if (ChooseAttackCell(s, c, true) && c != s->cell) {
            CBattlePath path;
            if (finder->Build(s->cell, s->GetUnitType(), MovePoints(s), true) && finder->PathTo(c, path))
                side->MoveAlongPath(s, path);
        }
        if (IsBattleAborted())
            return;
        // Members now next to the target fight and leave the order; the rest stay for
        // ApproachPhase.
        if (AreNeighbours(s->cell, targetSquad->cell)) {
            side->Melee(s, targetSquad);
            if (IsBattleAborted())
                return;
            if (!TargetAlive())
                ClearAction(s);
            RemoveMember(members, i);
            if (s->count > 0)
                Redraw(s);
        } else {
            ++i;
        }
        if (Stopped())
            return;
    }
}

void CAttackOrder::ApproachPhase()
{
    for (int32_t i = 0; i < members.GetSize();) {
        CSquad* s = members[i];
        // The phase ends when the finder cannot build a map for a member.
        if (!finder->Build(s->cell, s->GetUnitType(), 0, true))
            return;
        if (MovePoints(s) == 0 || !TargetAlive()) {
            RemoveMember(members, i);
            if (Stopped())
                return;
            continue;
        }
        bool dropped = false;
        uint8_t c = 0;
        if (ChooseAttackCell(s, c, false)) {
            CBattlePath path;
            // A member already on its cell only redraws and leaves.
            if (s->cell == c) {
                Redraw(s);
                dropped = RemoveMember(members, i);
            } else if (finder->PathTo(c, path)) {
                // The path is cut to the member's move points, so the member may stop short of the
                // cell.
                TrimPath(path, MovePoints(s));
                side->MoveAlongPath(s, path);
                if (IsBattleAborted())
                    return;
                SquadBattleState* state = s->GetBattleState();
                // The action is cleared when the target squad died, or when the member reached its
                // target cell.
                if (state && state->targetSquad && state->targetSquad->count <= 0)
                    ClearAction(s);
                else if (state && !state->targetSquad && s->cell == state->targetCell)
                    ClearAction(s);
                // A member that ends next to any enemy fights it.
                if (HasAdjacentEnemy(s))
                    MeleeAdjacentEnemy(s);
                if (IsBattleAborted())
                    return;
                Redraw(s);
                dropped = RemoveMember(members, i);
            }
        }
        if (!dropped)
            ++i;
        if (Stopped())
            return;
    }
}

// ---- Move -------------------------------------------------------------------------------

void CMoveAttackOrder::Init(CBattleSide* side_, const SquadBattleState& state)
{
    CBattleAIOrder::Init(side_, state);
    finder = g_battlePathFinder;
}

bool CMoveAttackOrder::Run()
{
    abort = 0;
    if (IsBattleAborted())
        return true;
    // Only sides not controlled by a human fight or end the turn after moving.
    const bool computer = side->GetControllerKind() != kSideHuman;
    for (int32_t i = 0; i < members.GetSize();) {
        CSquad* s = members[i];
        const SquadBattleState* state = s->GetBattleState();
        // Members without a state or move points, or already on their target cell, finish their
        // action and leave.
        if (!state || MovePoints(s) == 0 || s->cell == state->targetCell) {
            ClearAction(s);
            RemoveMember(members, i);
            if (Stopped())
                break;
            continue;
        }
        uint8_t c = state->targetCell;
        // When the target cell itself is unreachable a neighbour is chosen instead; a member with
        // no reachable cell stays in the list and is passed over.
        if (!finder || !finder->Build(s->cell, s->GetUnitType(), 0, true) ||
            (!finder->IsReachable(c) && !ChooseAttackCell(s, c, false))) {
            ++i;
            if (Stopped())
                break;
            continue;
        }
        if (s->cell == c) {
            if (computer) {
                if (HasAdjacentEnemy(s))
                    MeleeAdjacentEnemy(s);
                else
                    side->EndSquadTurn(s);
            }
        } else {
            CBattlePath path;
            if (finder->PathTo(c, path)) {
                TrimPath(path, MovePoints(s));
                side->MoveAlongPath(s, path);
            }
            if (IsBattleAborted())
                break;
            // A computer side fights an adjacent enemy, or else ends the turn while move points
            // remain.
            if (computer) {
                if (HasAdjacentEnemy(s))
                    MeleeAdjacentEnemy(s);
                else if (MovePoints(s) > 0)
                    side->EndSquadTurn(s);
            }
        }
        if (IsBattleAborted())
            break;
        // The action is cleared only when the squad reached c; a trimmed path leaves the action in
        // place.
        if (s->cell == c)
            ClearAction(s);
        Redraw(s);
        RemoveMember(members, i);
        if (Stopped())
            break;
    }
    // Returns true in every case.
    return true;
}

// ---- Hold -------------------------------------------------------------------------------

bool CHoldOrder::Run()
{
    // Each living member fights its first adjacent enemy or ends its turn.
    abort = 0;
    for (int32_t i = 0; i < members.GetSize() && !IsBattleAborted(); ++i) {
        CSquad* s = members[i];
        if (s->count <= 0)
            continue;
        if (HasAdjacentEnemy(s))
            MeleeAdjacentEnemy(s);
        else
            side->EndSquadTurn(s);
        if (Stopped())
            break;
    }
    return true;
}

// ---- List and planner -------------------------------------------------------------------

CBattleAIOrder* CreateAIOrder(CBattleSide* side, const SquadBattleState& state)
{
    CBattleAIOrder* order;
    // Actions 1 to 3 make attack, move and hold orders; any other action makes none, so squads
    // with that action get no order.
    switch (state.action) {
    case 1: order = new (std::nothrow) CAttackOrder; break;
    case 2: order = new (std::nothrow) CMoveAttackOrder; break;
    case 3: order = new (std::nothrow) CHoldOrder; break;
    default: return nullptr;
    }
    if (order)
        order->Init(side, state);
    return order;
}

void CBattleAIOrderList::Clear()
{
    // The list deletes its orders before emptying both arrays.
    for (int32_t i = orders.GetSize() - 1; i >= 0; --i)
        delete orders[i];
    orders.SetSize(0);
    runOrder.SetSize(0);
}

CBattleAIOrder* CBattleAIOrderList::Find(const SquadBattleState& state) const
{
    // Squads with the same action, target squad and target cell share one order.
    for (int32_t i = orders.GetSize() - 1; i >= 0; --i) {
        CBattleAIOrder* order = orders[i];
        if (order->action == state.action && order->targetSquad == state.targetSquad &&
            order->targetCell == state.targetCell)
            return order;
    }
    return nullptr;
}

CBattleAIOrder* CBattleAIOrderList::Add(CBattleSide* side, const SquadBattleState& state)
{
    CBattleAIOrder* order = CreateAIOrder(side, state);
    if (!order)
        return nullptr;
    const int16_t index = int16_t(orders.GetSize());
    // runOrder gets a placeholder entry here that BuildOrders rewrites; a failed append deletes
    // the order and returns null.
    if (runOrder.Append(index) < 0 || orders.Append(order) < 0) {
        delete order;
        return nullptr;
    }
    return order;
}

bool CBattleAIOrderList::RunAll()
{
    abort = 0;
    for (int32_t i = 0; i < runOrder.GetSize(); ++i) {
        // The battle can be left in the middle of an order: the next one does not start.
        if (IsBattleAborted())
            return true;
        const int32_t index = runOrder[i];
        if (index >= 0 && index < orders.GetSize())
            orders[index]->Run();
        // A battle that ended during the order stops the list and counts as completed.
        if (!IsBattleRunning())
            return true;
        // Only an abort during the run returns false.
        if (abort)
            return false;
    }
    return true;
}

void CBattleAIOrderList::AbortAll()
{
    for (int32_t i = 0; i < orders.GetSize(); ++i)
        orders[i]->Abort();
    // RunAll checks this list flag after each order.
    abort = 1;
}

bool CBattleAIOrderPlanner::BuildOrders(const BattleSideSetup& sideSetup, CBattleAIOrderList& orderList)
{
    setup = sideSetup;
    list = &orderList;
    orderList.Clear();
    CArmy* own = setup.ownArmy;
    for (int32_t i = 0; own && i < own->GetCount(); ++i) {
        CSquad* squad = own->GetAt(i);
        const SquadBattleState* state = squad->GetBattleState();
        // Empty squads and squads without a battle state are left out.
        if (squad->count <= 0 || !state)
            continue;
        CBattleAIOrder* order = orderList.Find(*state);
        if (!order)
            order = orderList.Add(side, *state);
        if (order)
            order->members.AppendUnique(squad);
    }
    const int32_t n = orderList.orders.GetSize();
    orderList.runOrder.SetSize(n);
    // Orders with a ranged member fill runOrder from the front in list order, and the others fill
    // it from the back in reverse. Example: orders A melee, B ranged, C melee give runOrder B, C,
    // A.
    int32_t front = 0, back = n - 1;
    // The loop is skipped when SetSize could not provide n entries.
    for (int32_t i = 0; i < n && orderList.runOrder.GetSize() == n; ++i) {
        const CBattleAIOrder* order = orderList.orders[i];
        bool ranged = false;
        for (int32_t j = 0; j < order->members.GetSize() && !ranged; ++j)
            ranged = IsRanged(order->members[j]);
        if (ranged)
            orderList.runOrder[front++] = int16_t(i);
        else
            orderList.runOrder[back--] = int16_t(i);
    }
    return true;
}
