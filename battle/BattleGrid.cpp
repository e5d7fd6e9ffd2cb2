/*
 * Implements the 11 × 11 hex board: a row-major cell array with a border ring, conversion between
 * cells and pixels from the current cell size, and neighbour arithmetic. SetCellSize refuses sizes
 * that would overflow or divide by zero, so CellOrigin and CellAtPoint can divide by the stored
 * sizes. Both map only the inner 9 × 9 cells, and CellAtPoint gives back the cell whose origin it
 * is handed.
 */
#include "battle/BattleGrid.h"

#include <cassert>

#include "world/BattleObject.h"

CBattleGrid::CBattleGrid()
{
    // The array follows cellCount, 121 by default; the pixel sizes keep their 32 × 32 defaults
    // until SetCellSize accepts a size.
    cells = new BattleCell[cellCount];
    ResetCells();
}

CBattleGrid::~CBattleGrid()
{
    delete[] cells;
}

BattleCell& CBattleGrid::Cell(uint8_t cell)
{
    assert(cell < cellCount);
    return cells[cell];
}

const BattleCell& CBattleGrid::Cell(uint8_t cell) const
{
    assert(cell < cellCount);
    return cells[cell];
}

bool CBattleGrid::IsUsableCellSize(const Point& size)
{
    const int32_t w = size.GetX();
    const int32_t h = size.GetY();
    if (w < 1 || h < 2)
        return false;
    // The far corner of the field: nine cells and a half across, eight row pitches and a
    // cell down; the taps' arithmetic must stay inside the coordinates.
    const int32_t right = 9 * w + (w >> 1);
    // Example for 32 × 32: right is 288 + 16 = 304 and bottom is 8 × 24 + 32 = 224, both well
    // inside 2047.
    const int32_t bottom = 8 * ((3 * h) >> 2) + h;
    return right <= 2047 && bottom <= 2047;
}

bool CBattleGrid::SetCellSize(const Point& size)
{
    if (!IsUsableCellSize(size))
        return false;
    cellWidth = int16_t(size.GetX());
    cellHeight = int16_t(size.GetY());
    halfWidth = int16_t(size.GetX() >> 1);
    halfHeight = int16_t(size.GetY() >> 1);
    rowPitch = int16_t((size.GetY() * 3) >> 2);
    return true;
}

void CBattleGrid::ResetCells()
{
    for (int32_t i = 0; i < cellCount; ++i)
        cells[i] = BattleCell();
    for (int32_t i = 0; i < width; ++i) {
        cells[i].type = kCellBorder;
        cells[cellCount - 1 - i].type = kCellBorder;
    }
    for (int32_t r = 1; r <= height - 2; ++r) {
        cells[r * width].type = kCellBorder;
        cells[r * width + width - 1].type = kCellBorder;
    }
}

bool CBattleGrid::CellOrigin(uint8_t cell, Point& out) const
{
    const int32_t column = cell % width - 1;
    const int32_t row = cell / width - 1;
    if (column < 0 || row < 0 || column > 8 || row > 8)
        return false;
    // Local row 0 is whole-grid row 1, which is odd and shifted right, so it gets a full cell of
    // offset and even local rows get half a cell. Example at 32 × 32: cell 12 gives (32, 16) and
    // cell 23 gives (16, 40).
    out.SetX(column * cellWidth + halfWidth * ((row & 1) == 0 ? 2 : 1));
    out.SetY(row * rowPitch + halfHeight);
    return true;
}

uint8_t CBattleGrid::CellAtPoint(const Point& p) const
{
    const int32_t x = p.GetX();
    const int32_t y = p.GetY();
    // Truncating division would fold a point just left of or above the field onto its
    // first column or row.
    if (x < 0 || y < 0)
        return kNoCell;
    int32_t column = x / cellWidth;
    const int32_t xr = x % cellWidth;
    int32_t row = y / rowPitch;
    const int32_t yr = y % rowPitch;
    // Each band rowPitch high is cut by the hexes' slanted edges: by row parity and by which half
    // of the cell the point falls in, the tests move it to the row above or to the column to the
    // left. Example: (32, 16) starts at column 1, row 0, xr 0, yr 16; since 16 > 0, column drops
    // to 0, giving cell 12.
    if (row & 1) {
        if (xr > halfWidth) {
            if (yr < rowPitch * (xr - halfWidth) / cellWidth)
                row -= 1;
        } else if (yr < rowPitch * (cellWidth - 2 * xr) / (2 * cellWidth)) {
            column -= 1;
            row -= 1;
        }
    } else {
        if (xr > halfWidth) {
            if (yr < rowPitch * (cellWidth - 2 * (xr - halfWidth)) / (2 * cellWidth))
                row -= 1;
        } else if (yr > rowPitch * xr / cellWidth) {
            column -= 1;
        } else {
            row -= 1;
        }
    }
    if (column < 0 || row < 0 || column >= 9 || row >= 9)
        return kNoCell;
    return uint8_t((row + 1) * width + column + 1);
}

uint8_t CBattleGrid::Neighbour(uint8_t cell, uint8_t direction) const
{
    // s is the whole-grid row's parity. Odd rows sit half a cell right, so their diagonal
    // neighbours are the cells straight above and below and the ones after them. Example: cell 12
    // has upper neighbours 1 and 2 and lower ones 23 and 24.
    const int32_t s = (cell / width) & 1;
    const int32_t w = width;
    int32_t n;
    switch (direction) {
    case kDirUpperLeft: n = cell - w - 1 + s; break;
    case kDirUpperRight: n = cell - w + s; break;
    case kDirLeft: n = cell - 1; break;
    case kDirRight: n = cell + 1; break;
    case kDirLowerLeft: n = cell + w - 1 + s; break;
    case kDirLowerRight: n = cell + w + s; break;
    default: return 0;
    }
    return uint8_t(n);
}

bool CBattleGrid::IsEnterable(uint8_t cell) const
{
    const BattleCell& c = Cell(cell);
    if (c.type == kCellBorder)
        return false;
    if (!c.object)
        return true;
    // Only damageable objects carry the flag; any other occupant blocks.
    const auto* object = dynamic_cast<const CBattleObject*>(c.object);
    return object && object->passable != 0;
}
