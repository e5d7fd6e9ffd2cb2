#pragma once
// Where a squad can go: a distance map from one start cell over the grid, queries on it,
// paths extracted by steepest descent and cut to the squad's move points. One map may be
// put aside and brought back, so that two squads' maps can be compared.

#include <cstdint>

class CBattleGrid;
class CBattleObject;
class CUnitType;

constexpr uint16_t kCellImpassable = 240;
constexpr uint16_t kDistanceUnreached = 65535;

// Cells from the first after the start to the target, in walking order.
class CBattlePath {
public:
    CBattlePath() = default;
    ~CBattlePath() { Free(); }
    CBattlePath(const CBattlePath&) = delete;
    CBattlePath& operator=(const CBattlePath&) = delete;

    // Frees the cells and allocates n new ones.
    void Resize(uint8_t n);
    // Keeps the first n cells (0 frees them); nothing when n is not below the length.
    void Truncate(uint8_t n);
    void Reverse();
    void Free();

    uint8_t* cells = nullptr; // owned
    uint8_t length = 0;
    uint16_t cost = 0;        // distance of the last cell when extracted
};

class CBattlePathFinder {
public:
    explicit CBattlePathFinder(CBattleGrid* grid);
    ~CBattlePathFinder();
    CBattlePathFinder(const CBattlePathFinder&) = delete;
    CBattlePathFinder& operator=(const CBattlePathFinder&) = delete;

    // 240 when counting occupants and the cell cannot be entered; else the rules' cost.
    uint16_t CellCost(uint8_t cell, bool countOccupants) const;
    // Distance limit 0 means none. False, with no map, when the start's own type is not free.
    bool Build(uint8_t start, const CUnitType* unitType, uint16_t limit, bool countOccupants);
    bool Relax(uint8_t cell, uint16_t d);
    bool SpreadLevel(uint8_t cell, uint8_t level);

    bool IsReachable(uint8_t cell) const;
    uint16_t Distance(uint8_t cell) const; // 255 without a map
    bool CanReachNeighbourOf(const CBattleObject* object) const;
    bool AreAdjacent(const CBattleObject* a, const CBattleObject* b) const;
    // Marks every cell whose distance is below the bound; false without a map.
    bool MarkReachable(uint16_t bound) const;

    // Refused when a map is already put aside or there is none.
    bool SaveMap();
    void RestoreMap();

    bool PathTo(uint8_t target, CBattlePath& path) const;
    // The neighbour with the strictly lowest distance below 255 (first in direction order);
    // kNoCell when there is none.
    uint8_t StepDown(uint8_t cell) const;

    bool IsValid() const { return valid != 0; }
    // No map from now on (as before the first build).
    void Invalidate() { valid = 0; }
    uint8_t GetStart() const { return start; }
    uint8_t Level(uint8_t cell) const { return level[cell]; }

private:
    CBattleGrid* grid;
    uint8_t cellCount;
    uint16_t* distance;
    uint8_t* level;
    const CUnitType* unitType = nullptr;
    uint8_t start = 0;
    uint8_t countOccupants = 0;
    uint8_t valid = 0;
    uint8_t savedStart = 0; // 0: nothing put aside (cell 0 is never a start)
    uint16_t* savedDistance;
    // The grid's neighbours of every cell, by direction (the grid's shape never changes).
    uint8_t* neighbours;
    // Each cell's cost during one build, worked out when first needed.
    uint16_t* buildCost;
};

// Keeps what the move points pay for; an occupied cell costs 241.
void CutPathToMovePoints(CBattlePath& path, uint16_t movePoints, const CBattlePathFinder& finder);
