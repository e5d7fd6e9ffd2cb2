// The path finder: builds and their limits, occupants, paths and ties, the saved map, the
// cut to move points and the view marks, and the distances against a plain search.

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

#include "battle/BattleGlobals.h"
#include "battle/BattleGrid.h"
#include "battle/BattlePathFinder.h"
#include "battle/BattleUiHooks.h"
#include "tests/support/KeptGlobal.h"
#include "world/BattleObject.h"

namespace {

// Each test gets a fresh grid and a finder built on it; the two KeptGlobal members hold the
// cell-mark globals that the marking test points at a local array.
class PathFinderTest : public ::testing::Test {
    TestSupport::KeptGlobal<uint8_t*> m_marks{g_battleCellMarks};
    TestSupport::KeptGlobal<uint8_t> m_markCount{g_battleCellCount};

protected:
    // The marking test binds g_onBattleCellsRedraw to a lambda, and releasing the hooks here keeps
    // that binding from reaching later tests.
    void TearDown() override { ReleaseBattleHooks(); }

    // Returns the path's cells, or an empty vector only when PathTo fails; a path to the start
    // itself is the one cell {start}.
    std::vector<uint8_t> Path(uint8_t target)
    {
        CBattlePath path;
        if (!finder.PathTo(target, path))
            return {};
        return std::vector<uint8_t>(path.cells, path.cells + path.length);
    }

    CBattleGrid grid;
    CBattlePathFinder finder{&grid};
};

// Breadth-first distances over free cells (and empty or passable ones when occupants
// count), stopping at the limit; 65535 where not reached.
std::vector<uint16_t> PlainDistances(const CBattleGrid& grid, uint8_t start, uint16_t limit, bool occupants)
{
    std::vector<uint16_t> d(kGridCells, kDistanceUnreached);
    std::deque<uint8_t> queue{start};
    d[start] = 0;
    while (!queue.empty()) {
        const uint8_t c = queue.front();
        queue.pop_front();
        // A limit of 0 means no limit. A cell at exactly the limit keeps its distance but is not
        // expanded, so with limit 3 no cell ever gets 4.
        if (limit != 0 && d[c] + 1 > limit)
            continue;
        for (uint8_t dir = 0; dir < 6; ++dir) {
            const uint8_t n = grid.Neighbour(c, dir);
            // Only free cells are entered, and only enterable ones as well when occupants count;
            // the start cell itself is never checked.
            const bool open = grid.GetType(n) == kCellFree && (!occupants || grid.IsEnterable(n));
            // The first visit wins, and breadth-first order makes that visit the shortest.
            if (open && d[n] == kDistanceUnreached) {
                d[n] = uint16_t(d[c] + 1);
                queue.push_back(n);
            }
        }
    }
    return d;
}

} // namespace

TEST_F(PathFinderTest, BuildFromANonFreeCellFailsAndLeavesNoMap)
{
    // A valid map exists first, so the two failed builds must also discard it and not leave it in
    // place.
    ASSERT_TRUE(finder.Build(12, nullptr, 0, false));
    grid.SetType(40, kCellBlocked);
    EXPECT_FALSE(finder.Build(40, nullptr, 0, false));
    // Cell 0 is refused without being blocked, matching the random test, which expects failure for
    // any start that is not an inner cell.
    EXPECT_FALSE(finder.Build(0, nullptr, 0, false));
    // After a failed build, every cell reads 255 and unreachable.
    for (int cell = 0; cell < kGridCells; ++cell) {
        EXPECT_EQ(finder.Distance(uint8_t(cell)), 255);
        EXPECT_FALSE(finder.IsReachable(uint8_t(cell)));
    }
    EXPECT_FALSE(finder.MarkReachable(10));
    EXPECT_FALSE(finder.SaveMap());
}

TEST_F(PathFinderTest, LimitThreeReachesExactlyThreeSteps)
{
    ASSERT_TRUE(finder.Build(60, nullptr, 3, false));
    const std::vector<uint16_t> all = PlainDistances(grid, 60, 0, false);
    for (int cell = 0; cell < kGridCells; ++cell) {
        if (all[cell] <= 3)
            EXPECT_EQ(finder.Distance(uint8_t(cell)), all[cell]) << cell;
        else
            EXPECT_EQ(finder.Distance(uint8_t(cell)), kDistanceUnreached) << cell;
    }
}

TEST_F(PathFinderTest, PathsWalkInOrderAndTiesTakeTheFirstDirection)
{
    ASSERT_TRUE(finder.Build(12, nullptr, 0, false));
    EXPECT_EQ(Path(14), (std::vector<uint8_t>{13, 14}));
    EXPECT_EQ(Path(34), (std::vector<uint8_t>{23, 34})); // 23 (upper left of 34) before 24
    EXPECT_EQ(Path(12), (std::vector<uint8_t>{12}));

    CBattlePath path;
    // Each step costs one, so the path's cost, its length and the map's distance all agree.
    ASSERT_TRUE(finder.PathTo(108, path));
    EXPECT_EQ(path.cost, finder.Distance(108));
    EXPECT_EQ(path.length, path.cost);

    grid.SetType(13, kCellBlocked);
    // With 13 blocked and a limit of 1, cell 14 needs more than one step and is out of reach.
    ASSERT_TRUE(finder.Build(12, nullptr, 1, false));
    EXPECT_FALSE(finder.PathTo(14, path));
    // A failed PathTo leaves the path empty, with a null cell pointer.
    EXPECT_EQ(path.length, 0);
    EXPECT_EQ(path.cells, nullptr);
}

TEST_F(PathFinderTest, OccupantsBlockOnlyWhenCounted)
{
    CBattleObject enemy;
    enemy.cell = 40;
    grid.SetObject(40, &enemy);
    CBattleObject self;
    self.cell = 12;
    grid.SetObject(12, &self); // the mover's own cell never stops the build

    // When occupants count, the enemy's cell is unreachable but a cell next to it is not, which is
    // what CanReachNeighbourOf checks.
    ASSERT_TRUE(finder.Build(12, nullptr, 0, true));
    EXPECT_FALSE(finder.IsReachable(40));
    EXPECT_TRUE(finder.CanReachNeighbourOf(&enemy));
    EXPECT_EQ(finder.Distance(41), PlainDistances(grid, 12, 0, true)[41]);

    ASSERT_TRUE(finder.Build(12, nullptr, 0, false));
    EXPECT_TRUE(finder.IsReachable(40));

    CBattleObject beside;
    beside.cell = 41;
    // Adjacency goes by the objects' cells: 40 and 41 touch, 12 and 40 do not.
    EXPECT_TRUE(finder.AreAdjacent(&enemy, &beside));
    EXPECT_FALSE(finder.AreAdjacent(&self, &enemy));
}

TEST_F(PathFinderTest, OneMapPutAsideAtATime)
{
    finder.RestoreMap(); // nothing put aside: no change, still no map
    EXPECT_FALSE(finder.IsValid());

    ASSERT_TRUE(finder.Build(12, nullptr, 0, false));
    ASSERT_TRUE(finder.SaveMap());
    ASSERT_TRUE(finder.Build(108, nullptr, 0, false));
    EXPECT_FALSE(finder.SaveMap()); // the first copy stays
    grid.SetType(108, kCellBlocked);
    // This build fails after the save, and RestoreMap still brings back the map that starts at 12.
    EXPECT_FALSE(finder.Build(108, nullptr, 0, false));

    finder.RestoreMap();
    EXPECT_TRUE(finder.IsValid());
    EXPECT_EQ(finder.GetStart(), 12);
    EXPECT_EQ(finder.Distance(13), 1);
    EXPECT_EQ(finder.Distance(12), 0);
    EXPECT_TRUE(finder.SaveMap()); // the slot is free again
}

TEST_F(PathFinderTest, CutToMovePoints)
{
    CBattleObject blocker;
    struct Case {
        uint16_t movePoints;
        uint8_t occupied; // a cell of the path holding a blocker, 0 for none
        uint8_t kept;
    } cases[] = {
        {3, 0, 3}, {0, 0, 0}, {10, 0, 6}, {10, 14, 0}, {10, 16, 2}, {250, 16, 6},
    };
    for (const Case& c : cases) {
        // Clears the previous case's blocker before placing this one.
        grid.ResetCells();
        if (c.occupied)
            grid.SetObject(c.occupied, &blocker);
        ASSERT_TRUE(finder.Build(13, nullptr, 0, false));
        CBattlePath path;
        ASSERT_TRUE(finder.PathTo(19, path)); // 14 .. 19
        ASSERT_EQ(path.length, 6);
        CutPathToMovePoints(path, c.movePoints, finder);
        EXPECT_EQ(path.length, c.kept) << c.movePoints << " " << int(c.occupied);
        if (c.kept == 0)
            EXPECT_EQ(path.cells, nullptr);
        else
            EXPECT_EQ(path.cells[0], 14);
    }
}

TEST_F(PathFinderTest, MarkReachableMarksWithinTheBoundAndRedrawsTwice)
{
    static int redraws;
    redraws = 0;
    // The lambda captures nothing so that it can convert to a plain function pointer, which is why
    // the counter is static.
    BindFuncDelegate(g_onBattleCellsRedraw, +[] { ++redraws; });
    uint8_t marks[kGridCells];
    for (uint8_t& m : marks)
        m = kCellMarkPlain;
    marks[100] = 7; // never cleared here
    g_battleCellMarks = marks;
    g_battleCellCount = kGridCells;

    ASSERT_TRUE(finder.Build(60, nullptr, 0, false));
    // A bound of 3 marks the cells at distance 2 or less, and the redraw hook fires twice.
    EXPECT_TRUE(finder.MarkReachable(2 + 1));
    EXPECT_EQ(redraws, 2);
    for (int cell = 0; cell < kGridCells; ++cell) {
        const uint16_t d = finder.Distance(uint8_t(cell));
        // Cells beyond the bound are not reset, so cell 100 keeps its 7 unless it is within reach.
        const uint8_t expected = d <= 2 ? kCellMarkMarked : cell == 100 ? 7 : kCellMarkPlain;
        EXPECT_EQ(marks[cell], expected) << cell;
    }
}

TEST_F(PathFinderTest, DistancesMatchAPlainSearchOnRandomGrids)
{
    std::mt19937 random(1234);
    CBattleObject blocker;
    for (int round = 0; round < 200; ++round) {
        grid.ResetCells();
        for (int cell = 0; cell < kGridCells; ++cell) {
            if (!IsInnerCell(cell))
                continue;
            // Each inner cell has a one-in-ten chance of being blocked, a moat or holding the
            // blocker; the fixed seed makes all 200 rounds repeat exactly.
            const unsigned r = random() % 10;
            if (r == 0)
                grid.SetType(uint8_t(cell), kCellBlocked);
            else if (r == 1)
                grid.SetType(uint8_t(cell), kCellMoat);
            else if (r == 2)
                grid.SetObject(uint8_t(cell), &blocker);
        }
        const uint8_t start = uint8_t(12 + random() % 97);
        // Limits run from 0 (unbounded) to 5.
        const uint16_t limit = uint16_t(random() % 6);
        const bool occupants = random() % 2 != 0;
        // A start that is not free or not inner must fail the build; a start holding the blocker
        // is still free and must build.
        if (grid.GetType(start) != kCellFree || !IsInnerCell(start)) {
            EXPECT_FALSE(finder.Build(start, nullptr, limit, occupants));
            continue;
        }
        ASSERT_TRUE(finder.Build(start, nullptr, limit, occupants));
        const std::vector<uint16_t> expected = PlainDistances(grid, start, limit, occupants);
        for (int cell = 0; cell < kGridCells; ++cell)
            ASSERT_EQ(finder.Distance(uint8_t(cell)), expected[cell]) << "round " << round << " cell " << cell;
    }
}
