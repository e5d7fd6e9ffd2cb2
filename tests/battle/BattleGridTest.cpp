// The battle grid: its ring, the cell/pixel conversions at several cell sizes, the
// neighbour table and who may enter a cell.

#include <gtest/gtest.h>

#include "battle/BattleGrid.h"
#include "world/BattleObject.h"
#include "world/Missile.h"

TEST(BattleGrid, RingIsBorderAndInnerCellsFreeAndEmpty)
{
    CBattleGrid grid;
    int borders = 0;
    for (int cell = 0; cell < kGridCells; ++cell) {
        EXPECT_EQ(grid.GetObject(uint8_t(cell)), nullptr);
        if (IsInnerCell(cell)) {
            EXPECT_EQ(grid.GetType(uint8_t(cell)), kCellFree) << cell;
        } else {
            EXPECT_EQ(grid.GetType(uint8_t(cell)), kCellBorder) << cell;
            ++borders;
        }
    }
    EXPECT_EQ(borders, 40);
    EXPECT_EQ(grid.halfHeight, 16);
    EXPECT_EQ(grid.rowPitch, 24);
}

TEST(BattleGrid, OriginsOfKnownCellsAndRingCells)
{
    CBattleGrid grid;
    Point p;
    ASSERT_TRUE(grid.CellOrigin(12, p));
    EXPECT_EQ(p, Point(32, 16));
    ASSERT_TRUE(grid.CellOrigin(23, p));
    EXPECT_EQ(p, Point(16, 40));
    for (int cell = 0; cell < kGridCells; ++cell) {
        if (IsInnerCell(cell))
            continue;
        Point untouched(7, 9);
        EXPECT_FALSE(grid.CellOrigin(uint8_t(cell), untouched)) << cell;
        EXPECT_EQ(untouched, Point(7, 9));
    }
}

TEST(BattleGrid, EveryCentreMapsBackToItsCellAtUsableSizes)
{
    const Point sizes[] = {Point(32, 32), Point(20, 26), Point(215, 293)};
    for (const Point& size : sizes) {
        CBattleGrid grid;
        ASSERT_TRUE(grid.SetCellSize(size)) << size.GetX() << "x" << size.GetY();
        for (int cell = 0; cell < kGridCells; ++cell) {
            if (!IsInnerCell(cell))
                continue;
            Point centre;
            ASSERT_TRUE(grid.CellOrigin(uint8_t(cell), centre));
            EXPECT_EQ(grid.CellAtPoint(centre), cell) << size.GetX() << "x" << size.GetY() << " cell " << cell;
        }
    }
}

TEST(BattleGrid, PointsOnTriangleEdgesAndOffTheField)
{
    CBattleGrid grid; // 32 × 32, row pitch 24
    struct Case {
        Point p;
        uint8_t cell;
    } cases[] = {
        {Point(24, 29), 12},    // unshifted band, right triangle: the row above
        {Point(24, 30), 23},    // on its edge: the lower cell
        {Point(40, 54), 24},    // shifted band, left half, on the edge: the upper cell
        {Point(40, 55), 34},    // below the edge: the cell to the left
        {Point(8, 20), kNoCell}, // left of the first cell of a shifted row
        {Point(9 * 32 + 16, 16), 20},    // the right edge of a shifted row still is its last cell
        {Point(9 * 32 + 22, 16), kNoCell},
        {Point(32, 9 * 24 + 12), kNoCell},
        {Point(-5, 40), kNoCell},
        {Point(40, -3), kNoCell},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid.CellAtPoint(c.p), c.cell) << c.p.GetX() << "," << c.p.GetY();
}

TEST(BattleGrid, UnusableSizesAreRefusedAndTheSizeKept)
{
    const Point refused[] = {Point(0, 0), Point(0, 32), Point(32, 1), Point(-4, 32), Point(216, 32), Point(32, 294)};
    for (const Point& size : refused) {
        CBattleGrid grid;
        EXPECT_FALSE(grid.SetCellSize(size)) << size.GetX() << "x" << size.GetY();
        EXPECT_EQ(grid.cellWidth, 32);
        EXPECT_EQ(grid.rowPitch, 24);
        EXPECT_EQ(grid.CellAtPoint(Point(32, 16)), 12);
    }
    CBattleGrid grid;
    ASSERT_TRUE(grid.SetCellSize(Point(20, 26)));
    EXPECT_EQ(grid.halfWidth, 10);
    EXPECT_EQ(grid.halfHeight, 13);
    EXPECT_EQ(grid.rowPitch, 19);
}

TEST(BattleGrid, NeighboursFollowTheRowShift)
{
    CBattleGrid grid;
    const uint8_t of12[6] = {1, 2, 11, 13, 23, 24};
    const uint8_t of23[6] = {11, 12, 22, 24, 33, 34};
    for (uint8_t d = 0; d < 6; ++d) {
        EXPECT_EQ(grid.Neighbour(12, d), of12[d]) << int(d);
        EXPECT_EQ(grid.Neighbour(23, d), of23[d]) << int(d);
    }
    EXPECT_EQ(grid.Neighbour(12, 6), 0);
}

TEST(BattleGrid, EnterableByRingTypeAndOccupant)
{
    CBattleGrid grid;
    EXPECT_FALSE(grid.IsEnterable(0));
    EXPECT_FALSE(grid.IsEnterable(11));
    grid.SetType(40, kCellBlocked);
    EXPECT_TRUE(grid.IsEnterable(40)); // the cost bars it, not the grid

    CBattleObject wall;
    grid.SetObject(41, &wall);
    EXPECT_FALSE(grid.IsEnterable(41));
    wall.passable = 1;
    EXPECT_TRUE(grid.IsEnterable(41));

    CMissile missile;
    grid.SetObject(42, &missile);
    EXPECT_FALSE(grid.IsEnterable(42));
}
