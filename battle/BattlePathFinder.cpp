/*
 * Builds a cost map from a start cell and turns it into paths. Build fills distances and step
 * levels breadth-first, from the rules' cell costs and, when asked, the cells' occupants. PathTo
 * walks from a target down the distances to the start. The map can be saved in one slot and
 * restored, and CutPathToMovePoints shortens a path to what the move points pay for.
 */
#include "battle/BattlePathFinder.h"

#include <cstring>

#include "battle/BattleGlobals.h"
#include "battle/BattleGrid.h"
#include "battle/BattleRules.h"
#include "battle/BattleUiHooks.h"
#include "world/BattleObject.h"

void CBattlePath::Free()
{
    delete[] cells;
    cells = nullptr;
    length = 0;
}

void CBattlePath::Resize(uint8_t n)
{
    // Previous cells are released; new ones start zeroed, and a size of 0 leaves the path empty.
    Free();
    if (n == 0)
        return;
    cells = new uint8_t[n]();
    length = n;
}

void CBattlePath::Truncate(uint8_t n)
{
    // Keeps the first n cells; n at or above the length changes nothing, and 0 frees the path.
    if (n >= length)
        return;
    if (n == 0) {
        Free();
        return;
    }
    uint8_t* kept = new uint8_t[n];
    std::memcpy(kept, cells, n);
    delete[] cells;
    cells = kept;
    length = n;
}

void CBattlePath::Reverse()
{
    for (int32_t i = 0; i < length / 2; ++i) {
        const uint8_t t = cells[i];
        cells[i] = cells[length - 1 - i];
        cells[length - 1 - i] = t;
    }
}

namespace {

constexpr uint16_t kCostUnknown = 0xFFFF;
static_assert(kDistanceUnreached == 0xFFFF, "a build clears the distances by setting every bit");

} // namespace

// Neighbours are computed once for every cell, border included. Those that fall off the board wrap
// to values at or above cellCount, such as 244 for cell 0's upper-left, and Build skips them.
CBattlePathFinder::CBattlePathFinder(CBattleGrid* grid_)
    : grid(grid_), cellCount(grid_->cellCount), distance(new uint16_t[cellCount]),
      level(new uint8_t[cellCount]), savedDistance(new uint16_t[cellCount]),
      neighbours(new uint8_t[size_t(cellCount) * grid_->directionCount]), buildCost(new uint16_t[cellCount])
{
    for (int32_t i = 0; i < cellCount; ++i) {
        distance[i] = kDistanceUnreached;
        level[i] = 255;
        savedDistance[i] = kDistanceUnreached;
        for (uint8_t dir = 0; dir < grid->directionCount; ++dir)
            neighbours[i * grid->directionCount + dir] = grid->Neighbour(uint8_t(i), dir);
    }
}

CBattlePathFinder::~CBattlePathFinder()
{
    delete[] distance;
    delete[] level;
    delete[] savedDistance;
    delete[] neighbours;
    delete[] buildCost;
}

uint16_t CBattlePathFinder::CellCost(uint8_t cell, bool occupants) const
{
    if (occupants && !grid->IsEnterable(cell))
        return kCellImpassable;
    return g_battleRules.CellCost(unitType, grid->GetType(cell));
}

bool CBattlePathFinder::Build(uint8_t start_, const CUnitType* unitType_, uint16_t limit, bool occupants)
{
    valid = 0;
    unitType = unitType_;
    // The start must be an inner cell whose type the unit can stand on; any occupant of the start
    // cell is not counted.
    if (!IsInnerCell(start_) || CellCost(start_, false) == kCellImpassable)
        return false;
    start = start_;
    countOccupants = occupants ? 1 : 0;
    // All bits set: kDistanceUnreached, level 255, kCostUnknown.
    std::memset(distance, 0xFF, sizeof(uint16_t) * cellCount);
    std::memset(level, 0xFF, cellCount);
    std::memset(buildCost, 0xFF, sizeof(uint16_t) * cellCount);
    distance[start] = 0;
    level[start] = 0;

    // Every cell costs nothing or cannot be entered, so the level passes (each level's cells
    // relaxing their neighbours) give the step counts of a breadth-first walk: walked here
    // with a queue, the same distances and levels for a fraction of the scans.
    uint8_t queue[256];
    int32_t head = 0, tail = 0;
    queue[tail++] = start;
    const uint8_t directions = grid->directionCount;
    while (head < tail) {
        const uint8_t j = queue[head++];
        const uint32_t next = uint32_t(distance[j]) + 1;
        // A limit of 0 means no limit; otherwise a cell expands only while the next step stays
        // within it. Example, limit 2 over free cells: the start's neighbours get 1, theirs get 2,
        // and cells at 2 expand no further.
        if (limit != 0 && next > limit)
            continue;
        const uint8_t* around = neighbours + j * directions;
        for (uint8_t dir = 0; dir < directions; ++dir) {
            const uint8_t n = around[dir];
            if (n >= cellCount)
                continue;
            if (buildCost[n] == kCostUnknown) {
                // Only an occupant needs the full test; an empty cell costs what its type does.
                const BattleCell& at = grid->cells[n];
                // Each cell's cost is worked out once per build and cached, however many
                // neighbours reach it.
                buildCost[n] = at.object && countOccupants ? CellCost(n, true)
                                                           : g_battleRules.CellCost(unitType, at.type);
            }
            const uint16_t c = buildCost[n];
            if (c == kCellImpassable)
                continue;
            const uint32_t total = next + c;
            if (total < distance[n]) {
                distance[n] = uint16_t(total);
                level[n] = uint8_t(level[j] + 1);
                if (tail < 256)
                    queue[tail++] = n;
            }
        }
    }
    valid = 1;
    return true;
}

bool CBattlePathFinder::Relax(uint8_t cell, uint16_t d)
{
    // Lowers each neighbour's distance to d plus its cost where that is smaller, and reports
    // whether any fell; levels are untouched. The cell must be inner, since Neighbour does no
    // bounds test.
    bool lowered = false;
    for (uint8_t dir = 0; dir < grid->directionCount; ++dir) {
        const uint8_t n = grid->Neighbour(cell, dir);
        const uint16_t c = CellCost(n, countOccupants != 0);
        if (c == kCellImpassable)
            continue;
        const uint32_t total = uint32_t(d) + c;
        if (total < distance[n]) {
            distance[n] = uint16_t(total);
            lowered = true;
        }
    }
    return lowered;
}

bool CBattlePathFinder::SpreadLevel(uint8_t cell, uint8_t l)
{
    // Gives each enterable neighbour level l where that is lower, and reports any change;
    // distances are untouched.
    bool changed = false;
    for (uint8_t dir = 0; dir < grid->directionCount; ++dir) {
        const uint8_t n = grid->Neighbour(cell, dir);
        if (CellCost(n, countOccupants != 0) == kCellImpassable)
            continue;
        if (l < level[n]) {
            level[n] = l;
            changed = true;
        }
    }
    return changed;
}

bool CBattlePathFinder::IsReachable(uint8_t cell) const
{
    return valid && cell < cellCount && distance[cell] < kCellImpassable;
}

uint16_t CBattlePathFinder::Distance(uint8_t cell) const
{
    // An invalid map or an out-of-range cell gives 255, not the unreached value.
    if (!valid || cell >= cellCount)
        return 255;
    return distance[cell];
}

bool CBattlePathFinder::CanReachNeighbourOf(const CBattleObject* object) const
{
    if (!valid || !object || !IsInnerCell(object->cell))
        return false;
    // Only the object's neighbours are looked at, not its own cell.
    for (uint8_t dir = 0; dir < grid->directionCount; ++dir)
        if (distance[grid->Neighbour(object->cell, dir)] < kCellImpassable)
            return true;
    return false;
}

bool CBattlePathFinder::AreAdjacent(const CBattleObject* a, const CBattleObject* b) const
{
    if (!a || !b || !IsInnerCell(a->cell))
        return false;
    for (uint8_t dir = 0; dir < grid->directionCount; ++dir)
        if (grid->Neighbour(a->cell, dir) == b->cell)
            return true;
    return false;
}

bool CBattlePathFinder::MarkReachable(uint16_t bound) const
{
    if (!valid)
        return false;
    // The view redraws before and after the marks change. Only cells present in both the map and
    // the mark array are touched; cells below the bound are marked and none are cleared.
    InvokeDelegate(g_onBattleCellsRedraw);
    if (g_battleCellMarks) {
        const int32_t n = cellCount < g_battleCellCount ? cellCount : g_battleCellCount;
        for (int32_t i = 0; i < n; ++i)
            if (distance[i] < bound)
                g_battleCellMarks[i] = kCellMarkMarked;
    }
    InvokeDelegate(g_onBattleCellsRedraw);
    return true;
}

bool CBattlePathFinder::SaveMap()
{
    // One slot: a savedStart of 0 means empty, which works because a start is always inner and
    // cell 0 is border. Only distances and start are kept, not levels.
    if (savedStart != 0 || !valid)
        return false;
    std::memcpy(savedDistance, distance, sizeof(uint16_t) * cellCount);
    savedStart = start;
    return true;
}

void CBattlePathFinder::RestoreMap()
{
    if (savedStart == 0)
        return;
    std::memcpy(distance, savedDistance, sizeof(uint16_t) * cellCount);
    start = savedStart;
    valid = 1;
    savedStart = 0;
}

uint8_t CBattlePathFinder::StepDown(uint8_t cell) const
{
    // Picks the neighbour with the smallest distance below 255; ties go to the first in direction
    // order, and kNoCell comes back when none qualifies.
    uint8_t best = kNoCell;
    uint16_t bestDistance = 255;
    for (uint8_t dir = 0; dir < grid->directionCount; ++dir) {
        const uint8_t n = grid->Neighbour(cell, dir);
        if (n >= cellCount)
            continue;
        if (distance[n] < bestDistance) {
            bestDistance = distance[n];
            best = n;
        }
    }
    return best;
}

bool CBattlePathFinder::PathTo(uint8_t target, CBattlePath& path) const
{
    path.Free();
    if (!valid || target >= cellCount || distance[target] >= kCellImpassable)
        return false;
    const uint16_t d = distance[target];
    path.cost = d;
    // Filled from the target backwards, one StepDown per cell, until the start, which is not
    // included. Example: a target at distance 2 gives cells[0] = target and cells[1] = the cell at
    // 1, then reaching the start ends it; after Reverse the path is [cell at 1, target] with cost
    // 2.
    path.Resize(uint8_t(d + 1));
    path.cells[0] = target;
    uint16_t i = 1;
    uint8_t c = target;
    while (i <= d) {
        c = StepDown(c);
        if (c == start || c == kNoCell)
            break;
        path.cells[i] = c;
        ++i;
    }
    path.Truncate(uint8_t(i));
    path.Reverse();
    return true;
}

void CutPathToMovePoints(CBattlePath& path, uint16_t movePoints, const CBattlePathFinder& finder)
{
    uint8_t kept = 0;
    uint32_t total = 0;
    for (uint8_t i = 0; i < path.length; ++i) {
        // Each cell costs its occupant-aware cost plus one step. Example: 2 move points over free
        // cells give totals 1, 2, 3, so 2 cells are kept.
        total += uint32_t(finder.CellCost(path.cells[i], true)) + 1;
        if (total > movePoints)
            break;
        ++kept;
    }
    if (kept == 0)
        path.Free();
    else
        path.Truncate(kept);
}
