// Feeds arbitrary bytes to the battle's readers: split at the first four 0xFF bytes into
// the battle rules text, the obstacle layouts, a field object's description and a missile
// description (all mounted as a pack), and the rest as an open field's stream. Whatever
// they hold, every cell the battle keeps must lie on the grid, and the field must write
// back what it read.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/BattleGlobals.h"
#include "battle/BattleGrid.h"
#include "battle/BattlePathFinder.h"
#include "battle/BattleRules.h"
#include "battle/Catapult.h"
#include "battle/Gates.h"
#include "battle/MissileFlight.h"
#include "battle/OpenBattleField.h"
#include "battle/Tower.h"
#include "battle/Trebuchet.h"
#include "battle/Wall.h"
#include "core/Stream.h"
#include "fuzz/FuzzSupport.h"

namespace {

// The scratch data folder made once at start-up; each input's pack is mounted there.
std::string g_dir;

// Aborts unless each stored count matches its list's length, and every wall, tower and moat cell,
// and the gate unless it is kNoCell, is an inner cell.
void CheckRules()
{
    const CBattleRules& r = g_battleRules;
    if (r.wallCellCount != r.wallCells.GetSize() || r.towerCellCount != r.towerCells.GetSize() ||
        r.moatCellCount != r.moatCells.GetSize())
        abort();
    for (const CGrowArray<uint8_t>* list : {&r.wallCells, &r.towerCells, &r.moatCells})
        for (uint8_t cell : *list)
            if (!IsInnerCell(cell))
                abort();
    if (r.gateCell != kNoCell && !IsInnerCell(r.gateCell))
        abort();
    // Runs from -1 to one past the last tower, so GetTowerCell is probed out of range on both
    // sides; 0 is accepted there as well as an inner cell.
    for (int32_t i = -1; i <= r.towerCells.GetSize(); ++i) {
        const uint8_t cell = GetTowerCell(i);
        if (cell != 0 && !IsInnerCell(cell))
            abort();
    }
    for (int32_t cell = 0; cell < kGridCells; ++cell)
        (void)IsCatapultTarget(uint8_t(cell));
}

// The obstacles stand on inner cells, each its cell's object; paths from a free cell
// stay on the field.
void CheckField(COpenBattleField& field, CBattleGrid& grid)
{
    if (field.GetObjectCount() > COpenBattleField::kMaxObstacles)
        abort();
    for (uint16_t i = 0; i < field.GetObjectCount(); ++i) {
        const CBattleObject* obstacle = field.GetObject(i);
        if (!obstacle || !IsInnerCell(obstacle->cell) || grid.GetObject(obstacle->cell) != obstacle)
            abort();
    }
    CBattlePathFinder finder(&grid);
    // Starting cells 12, 37, 62 and so on, 25 apart, while below kGridCells.
    for (uint8_t start = 12; start < kGridCells; start = uint8_t(start + 25)) {
        if (!finder.Build(start, nullptr, 0, true))
            continue;
        for (int32_t target = 0; target < kGridCells; ++target) {
            CBattlePath path;
            if (!finder.PathTo(uint8_t(target), path))
                continue;
            for (uint8_t j = 0; j < path.length; ++j)
                if (!IsInnerCell(path.cells[j]))
                    abort();
            CutPathToMovePoints(path, uint16_t(target), finder);
        }
    }
}

// The siege objects read their descriptions; their reactions only touch inner cells.
void CheckObjects(CBattleGrid& grid, const uint8_t* data, size_t size)
{
    CWall wall;
    CFortWall fort;
    CGates gates;
    CBridge bridge(&gates);
    CTower tower;
    CCatapult catapult;
    CTrebuchet trebuchet;
    // The first input byte sets the wall's cell, the bridge's cell (seven times it, wrapping in a
    // byte) and the first damage. Example: 40 gives bridge cell 24 (280 less 256) and a first hit
    // of 20; the fort wall stays on cell 12.
    const uint8_t pick = size ? data[0] : 0;
    wall.cell = uint8_t(pick);
    fort.cell = 12;
    bridge.cell = uint8_t(pick * 7);
    for (CBattleObject* object : std::initializer_list<CBattleObject*>{&wall, &fort, &gates, &bridge, &tower,
                                                                       &catapult, &trebuchet}) {
        object->Damage(int32_t(pick) - 20);
        // The second hit is half the strength field plus one, read after the first hit.
        object->Damage(object->strength / 2 + 1);
    }
    bridge.Reset();
    bridge.Toggle();
    bridge.Raise();
    trebuchet.OnRoundStart();
    // Whatever the missile description held, the catapult's missile must carry this name.
    if (catapult.missile.name != CString("missile"))
        abort();
    (void)grid;
}

void CheckStream(COpenBattleField& field, const uint8_t* data, size_t size)
{
    CMemReader reader(data, uint32_t(size));
    field.Serialize(reader);
    for (uint16_t i = 0; i < field.GetObjectCount(); ++i) {
        const uint8_t cell = field.GetObject(i)->cell;
        if (cell != 0 && !IsInnerCell(cell))
            abort();
    }
    // Only a stream read without error is round-tripped: written, read back and written again, and
    // the two writings must match byte for byte.
    if (reader.HasError())
        return;
    std::vector<uint8_t> first = FuzzSupport::Serialized(field);
    CMemReader again(first.data(), uint32_t(first.size()));
    field.Serialize(again);
    if (again.HasError() || FuzzSupport::Serialized(field) != first)
        abort();
}

void CheckFlightMaths(const uint8_t* data, size_t size)
{
    if (size < 10)
        return;
    // Each coordinate is a signed high byte times 16 plus an unsigned low byte, spanning -2048 to
    // 2287; the last two bytes form a big-endian 16-bit value.
    const Point from(int8_t(data[0]) * 16 + data[1], int8_t(data[2]) * 16 + data[3]);
    const Point to(int8_t(data[4]) * 16 + data[5], int8_t(data[6]) * 16 + data[7]);
    SetUpTrajectory(from, to, int16_t(data[8] << 8 | data[9]));
    // Every x from the start up to, but not including, the end; equal x gives no step.
    for (int32_t x = from.GetX(); x != to.GetX(); x += from.GetX() < to.GetX() ? 1 : -1)
        (void)TrajectoryHeight(x);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_dir = FuzzSupport::MakeDataDir("tarnvale-battlefuzz");
    atexit([] { CResourceMgr::DoneGeneric(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    std::vector<std::string> parts;
    size_t begin = 0;
    // Cuts at the first four 0xFF bytes. Example: bytes A B FF FF C give parts "AB" and "" and the
    // stream "C"; resize then pads to four parts with empty strings.
    for (size_t i = 0; i < size && parts.size() < 4; ++i) {
        if (data[i] == 0xFF) {
            parts.emplace_back(reinterpret_cast<const char*>(data + begin), i - begin);
            begin = i + 1;
        }
    }
    parts.resize(4);
    const uint8_t* stream = data + begin;
    const size_t streamSize = size - begin;

    CResourceMgr::DoneGeneric();
    // The third part serves as the wall, bridge and trebuchet descriptions alike.
    FuzzSupport::MountPack(g_dir, "battle.pak",
                           {{"Rules/Battle/battle.trtd", parts[0]},
                            {"Rules/Battle/obstacles.trtd", parts[1]},
                            {"Objects/Battle/Wall/descr.trtd", parts[2]},
                            {"Objects/Battle/Bridge/descr.trtd", parts[2]},
                            {"Objects/Battle/Trebuchet/descr.trtd", parts[2]},
                            {"Objects/Battle/Catapult/missile.trtd", parts[3]}});

    CBattleGrid grid;
    // The global grid points at this local grid only for this call and is set back to null before
    // returning, since the grid ends with the call.
    g_battleGrid = &grid;
    g_battleRules.Load();
    CheckRules();
    {
        // The last input byte is the field's constructor argument.
        COpenBattleField field(size ? data[size - 1] : 0);
        CheckField(field, grid);
        CheckObjects(grid, data, size);
        CheckStream(field, stream, streamSize);
    }
    CheckFlightMaths(stream, streamSize);
    g_battleGrid = nullptr;
    return 0;
}
