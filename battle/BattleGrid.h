#pragma once
// The board: 11 × 11 hexagonal cells stored row by row, the outer ring a border that
// nothing enters. Odd whole-grid rows are drawn half a cell to the right. The grid turns
// cells into field-local pixel centres and back, and names a cell's six neighbours.

#include <cstdint>

#include "core/Point.h"

class CBattleObjectBase;

enum BattleCellType : int32_t {
    kCellFree = 0,
    kCellBlocked = 1,
    kCellBorder = 2,
    kCellMoat = 3,
};

struct BattleCell {
    BattleCellType type = kCellFree;
    CBattleObjectBase* object = nullptr; // not owned
};

constexpr uint8_t kNoCell = 255;
constexpr uint8_t kGridSide = 11;
constexpr uint8_t kGridCells = kGridSide * kGridSide;

// Directions, in the order every neighbour loop follows.
enum BattleDirection : uint8_t {
    kDirUpperLeft = 0,
    kDirUpperRight = 1,
    kDirLeft = 2,
    kDirRight = 3,
    kDirLowerLeft = 4,
    kDirLowerRight = 5,
};

// A cell of rows and columns 1..9.
constexpr bool IsInnerCell(int32_t cell)
{
    return cell >= 0 && cell < kGridCells && cell / kGridSide >= 1 && cell / kGridSide <= 9 &&
           cell % kGridSide >= 1 && cell % kGridSide <= 9;
}

class CBattleGrid {
public:
    // 32 × 32 cells (half height 16, row pitch 24) until a usable size is set.
    CBattleGrid();
    ~CBattleGrid();
    CBattleGrid(const CBattleGrid&) = delete;
    CBattleGrid& operator=(const CBattleGrid&) = delete;

    // False, with the size kept, for a width below 1, a height below 2 or a size whose
    // field would not fit the 12-bit coordinates (so no later division is by zero).
    bool SetCellSize(const Point& size);
    static bool IsUsableCellSize(const Point& size);
    // Every cell free and empty, then the ring typed border.
    void ResetCells();

    // The field-local centre of an inner cell; false (out untouched) for any other cell.
    bool CellOrigin(uint8_t cell, Point& out) const;
    // The inner cell under a field-local point, kNoCell when none.
    uint8_t CellAtPoint(const Point& p) const;
    // No bounds test: asked only of inner cells, whose neighbours exist. 0 for a direction
    // above 5.
    uint8_t Neighbour(uint8_t cell, uint8_t direction) const;
    // False on the border; true when empty; else the occupant's passable flag.
    bool IsEnterable(uint8_t cell) const;

    BattleCell& Cell(uint8_t cell);
    const BattleCell& Cell(uint8_t cell) const;
    BattleCellType GetType(uint8_t cell) const { return Cell(cell).type; }
    void SetType(uint8_t cell, BattleCellType type) { Cell(cell).type = type; }
    CBattleObjectBase* GetObject(uint8_t cell) const { return Cell(cell).object; }
    void SetObject(uint8_t cell, CBattleObjectBase* object) { Cell(cell).object = object; }

    uint8_t width = kGridSide;
    uint8_t height = kGridSide;
    uint8_t cellCount = kGridCells;
    uint8_t directionCount = 6;
    BattleCell* cells = nullptr; // owned
    int16_t cellWidth = 32;
    int16_t cellHeight = 32;
    int16_t halfWidth = 16;
    int16_t halfHeight = 16;
    int16_t rowPitch = 24;
};
