/*
 * Lays out and runs the castle field. The constructor builds walls, gates with their drawbridge,
 * towers, catapults and the trebuchet from the battle rules' cells, and registers each in
 * m_objects, which owns and later deletes them. OnBeforeFirstRound pours the castle record's
 * strengths into walls and gates and sets m_castleEntered, and OnBattleEnd writes strengths back
 * only when that flag is set. A shot posts the engine's animation events, flies its missile and
 * then rolls the hit through the free functions, which find the field again through GetSiegeField.
 * IsBattleAborted is checked after every wait so that a battle left mid-shot stops there.
 */
#include "battle/SiegeBattleField.h"

#include <new>

#include "battle/BattleAnimations.h"
#include "battle/MissileFlight.h"
#include "battle/Catapult.h"
#include "battle/FieldObjectCodes.h"
#include "battle/Gates.h"
#include "battle/Tower.h"
#include "battle/Trebuchet.h"
#include "battle/Wall.h"
#include "battle/BattleGlobals.h"
#include "battle/BattleGrid.h"
#include "battle/BattleRules.h"
#include "battle/BattleRun.h"
#include "battle/BattleSide.h"
#include "core/Stream.h"
#include "world/Army.h"
#include "world/Castle.h"
#include "world/Missile.h"
#include "world/Squad.h"

namespace {

// Posted to an engine when its shot begins and when it is released.
constexpr uint16_t kEngineShotStart = 0x202;
constexpr uint16_t kEngineShotEnd = 0x303;

// Wall segment j of the castle belongs to wall cell j; further wall cells have no segment.
int32_t SegmentCellCount()
{
    const int32_t n = g_battleRules.wallCells.GetSize();
    // Wall cells beyond the castle's segment count take no strength from the record and give none
    // back.
    return n < CCastle::kSegments ? n : CCastle::kSegments;
}

void SetCellType(uint8_t cell, BattleCellType type)
{
    // Writes to cells off the grid, or with no grid, are dropped.
    if (g_battleGrid && cell < g_battleGrid->cellCount)
        g_battleGrid->SetType(cell, type);
}

BattleCellType CellType(uint8_t cell)
{
    // A cell off the grid, or with no grid, reads as border.
    return g_battleGrid && cell < g_battleGrid->cellCount ? g_battleGrid->GetType(cell) : kCellBorder;
}

int32_t Abs(int32_t v)
{
    return v < 0 ? -v : v;
}

int32_t CellHeight()
{
    return g_battleGrid ? g_battleGrid->cellHeight : 0;
}

} // namespace

CSiegeBattleField::CSiegeBattleField(CCastle* castle) : m_castle(castle)
{
    const bool fortified = castle && castle->fortifiedWalls;

    // Walls are registered from the last rule cell to the first, so m_objects lists them in
    // reverse rule order. Towers below are registered the same way.
    for (int32_t j = g_battleRules.wallCells.GetSize() - 1; j >= 0; --j) {
        CWall* wall = fortified ? new CFortWall : new CWall;
        wall->cell = g_battleRules.wallCells[j];
        RegisterObject(wall, true);
    }

    // Without an inner gate cell the castle has neither gates nor drawbridge.
    m_gateCell = g_battleRules.gateCell;
    if (IsInnerCell(m_gateCell)) {
        CGates* gates = new CGates;
        gates->cell = m_gateCell;
        // The gates and the drawbridge are listed but do not occupy the gate cell. DeriveCellTypes
        // gives that cell its type instead.
        RegisterObject(gates, false);
        m_bridge = new CBridge(gates);
        if (fortified)
            m_bridge->strength = 3 * m_bridge->strength / 2;
        m_bridge->cell = m_gateCell;
        RegisterObject(m_bridge, false);
    }

    for (int32_t i = g_battleRules.towerCells.GetSize() - 1; i >= 0; --i) {
        CTower* tower = new CTower;
        tower->cell = g_battleRules.towerCells[i];
        RegisterObject(tower, true);
    }

    const int32_t catapults = castle ? castle->catapults : 0;
    const int32_t towers = g_battleRules.towerCells.GetSize();
    for (int32_t i = 0; i < catapults; ++i) {
        // Catapult i sits on tower i. With 4 catapults and 3 towers, 3 stand on the field and 1 is
        // kept aside.
        if (i >= towers) {
            ++m_catapultsAside;
            continue;
        }
        CCatapult* catapult = new CCatapult;
        if (fortified)
            catapult->strength = 3 * catapult->strength / 2;
        catapult->cell = GetTowerCell(i);
        RegisterObject(catapult, true);
        m_catapults.Append(catapult);
    }

    if (g_attackerArmy && g_attackerArmy->trebuchet) {
        m_trebuchet = new CTrebuchet;
        // The trebuchet is listed but occupies no cell.
        RegisterObject(m_trebuchet, false);
    }

    if (castle && castle->moat) {
        for (int32_t i = 0; i < g_battleRules.moatCells.GetSize(); ++i)
            SetCellType(g_battleRules.moatCells[i], kCellMoat);
    }
}

CSiegeBattleField::~CSiegeBattleField()
{
    // m_objects holds every walls, gates, bridge, tower, catapult and trebuchet object made here,
    // so this loop frees them all. m_catapults only points into it and is just emptied.
    for (int32_t i = 0; i < m_objects.GetSize(); ++i)
        delete m_objects[i];
    m_objects.SetSize(0);
    m_catapults.SetSize(0);
}

int32_t CSiegeBattleField::GetKind() const
{
    return kSiegeField;
}

uint16_t CSiegeBattleField::GetObjectCount() const
{
    return uint16_t(m_objects.GetSize());
}

CBattleObject* CSiegeBattleField::GetObject(uint16_t index) const
{
    return index < m_objects.GetSize() ? m_objects[index] : nullptr;
}

void CSiegeBattleField::RegisterObject(CBattleObject* object, bool place)
{
    if (!object)
        return;
    // A negative Append result means the array could not grow.
    if (m_objects.Append(object) < 0) {
        delete object; // the list could not grow: nothing may point at it
        return;
    }
    if (place)
        SetCellOccupant(object->cell, object);
}

// ---- Lifecycle --------------------------------------------------------------------------

void CSiegeBattleField::OnBeforeFirstRound()
{
    // The bridge is reset even for a field with no castle record. Such a field keeps its built
    // strengths and never writes back.
    if (m_bridge)
        m_bridge->Reset();
    if (!m_castle)
        return;
    m_castleEntered = true;
    const int32_t segments = SegmentCellCount();
    for (int32_t i = m_objects.GetSize() - 1; i >= 0; --i) {
        CBattleObject* object = m_objects[i];
        if (!object->IsKindOf(kTypeWall))
            continue;
        for (int32_t j = segments - 1; j >= 0; --j) {
            if (g_battleRules.wallCells[j] != object->cell)
                continue;
            const int32_t value = m_castle->segments[j];
            // A wall that enters at 0 is down, even with no strength to lose.
            if (value == 0 && object->strength == 0)
                object->OnDestroyed();
            object->SetStrength(value);
        }
    }
    // The gates take their damage in with no hit, as the walls do: a hit would hold up the
    // deployment while it plays.
    for (int32_t i = m_objects.GetSize() - 1; i >= 0; --i) {
        CBattleObject* object = m_objects[i];
        if (object->IsKindOf(kTypeGates) && object->cell == m_gateCell)
            static_cast<CGates*>(object)->TakeCastleStrength(m_castle->gate);
    }
}

void CSiegeBattleField::OnRoundStart()
{
    if (m_trebuchet)
        m_trebuchet->OnRoundStart();
}

void CSiegeBattleField::OnResume()
{
    if (!m_bridge)
        return;
    // On resume the bridge's shown state is replayed from passable.
    if (m_bridge->passable) {
        // Every object comes back shown, and lowering a lowered bridge hides nothing.
        HideBattleObject(m_bridge->gates);
        m_bridge->Lower();
    } else {
        m_bridge->Raise();
    }
}

void CSiegeBattleField::OnBattleEnd()
{
    if (!m_castle || !m_castleEntered)
        return;
    const int32_t segments = SegmentCellCount();
    for (int32_t j = segments - 1; j >= 0; --j) {
        for (int32_t i = 0; i < m_objects.GetSize(); ++i) {
            CBattleObject* object = m_objects[i];
            if (object->IsKindOf(kTypeWall) && object->cell == g_battleRules.wallCells[j])
                m_castle->segments[j] = uint8_t(object->strength);
        }
    }
    for (int32_t i = 0; i < m_objects.GetSize(); ++i) {
        CBattleObject* object = m_objects[i];
        if (object->IsKindOf(kTypeGates) && object->cell == m_gateCell)
            m_castle->gate = uint8_t(object->strength);
    }
    // Catapults kept aside return to the castle's count together with those still standing: 1
    // aside and 2 standing give 3, capped at 255.
    int32_t standing = m_catapultsAside;
    for (int32_t i = 0; i < m_objects.GetSize(); ++i) {
        if (m_objects[i]->IsKindOf(kTypeCatapult) && m_objects[i]->strength > 0)
            ++standing;
    }
    m_castle->catapults = uint8_t(standing > 255 ? 255 : standing);
    m_castle->ConditionFromStructures();
}

bool CSiegeBattleField::Serialize(CStream& stream)
{
    const bool storing = stream.IsStoring();
    CGrowArray<uint8_t> cells;
    // The bridge's built strength is taken before loading, so a later comparison shows whether it
    // has been damaged.
    const int32_t builtBridge = m_bridge ? m_bridge->strength : 0;
    if (!storing) {
        // Loading: the cells the constructor laid out are recorded before the stream can overwrite
        // them.
        if (!cells.SetSize(m_objects.GetSize()))
            return false;
        for (int32_t i = 0; i < m_objects.GetSize(); ++i)
            cells[i] = m_objects[i]->cell;
    }
    if (!CBattleField::Serialize(stream))
        return false;
    // The drawbridge's stored value travels as a dword, and as 0 when there is no bridge.
    uint32_t word = m_bridge ? uint32_t(m_bridge->savedValue) : 0;
    stream.SerializeDword(&word);
    if (storing)
        return true;
    // The layout was rebuilt from the set-up: an object that would move has a damaged stream.
    bool moved = false;
    for (int32_t i = 0; i < m_objects.GetSize(); ++i) {
        if (m_objects[i]->cell != cells[i]) {
            // A moved object is put back on its built cell before the load is reported as failed.
            m_objects[i]->cell = cells[i];
            moved = true;
        }
    }
    if (m_bridge) {
        m_bridge->savedValue = int32_t(word);
        // The look the drawbridge gives its gates is not stored: it follows from its strength,
        // which only falls from the one it was built with.
        if (m_bridge->strength == 0)
            m_bridge->gatesCode = kAnimDestroyed;
        else if (m_bridge->strength < builtBridge)
            m_bridge->gatesCode = kAnimDamagedLook;
        else
            m_bridge->gatesCode = kAnimStand;
    }
    // Cell types are derived even on a failed load, from the objects at their built cells.
    DeriveCellTypes();
    if (moved)
        return false;
    m_castleEntered = true; // the stored strengths came from the castle
    return true;
}

void CSiegeBattleField::DeriveCellTypes()
{
    for (int32_t i = 0; i < m_objects.GetSize(); ++i) {
        CBattleObject* object = m_objects[i];
        // A fallen wall becomes passable. A moat cell just left of it becomes free so squads can
        // cross, but only for a wall on an inner cell.
        if (object->IsKindOf(kTypeWall) && object->strength == 0) {
            object->passable = 1;
            const uint8_t left = uint8_t(object->cell - 1);
            if (IsInnerCell(object->cell) && CellType(left) == kCellMoat)
                SetCellType(left, kCellFree);
        }
    }
    if (m_bridge)
        SetCellType(m_gateCell, m_bridge->passable ? kCellFree : kCellBlocked);
}

// ---- Shots ------------------------------------------------------------------------------

void CSiegeBattleField::TrebuchetShot(CHero* /*hero*/, uint8_t cell)
{
    Point target;
    if (!m_trebuchet || m_trebuchet->strength == 0 || !g_battleGrid || !g_battleGrid->CellOrigin(cell, target))
        return;
    PostBattleObjectEvent(m_trebuchet, kEngineShotStart, true);
    if (IsBattleAborted())
        return;
    PostBattleObjectEvent(m_trebuchet, kEngineShotEnd, false);
    const CBattleObjectBase* occupant = CellOccupant(cell);
    // The stone lands at the height the cell's occupant gives, or at ground level on an empty
    // cell.
    const int32_t height = occupant ? occupant->viewValue : 0;
    // The stone flies from the origin point, so the arc grows with the target's height: y = 200
    // with a cell height of 40 gives 100 + 20 = 120.
    const int32_t arc = Abs(target.GetY()) / 2 + CellHeight() / 2;
    CMissile* missile = &m_trebuchet->missile;
    if (missile)
        FlyMissile(missile, Point(0, 0), target, int16_t(arc), height);
    // A stone in the air when the battle is left hits nothing.
    if (IsBattleAborted())
        return;
    PostBattleObjectEvent(m_trebuchet, kAnimStand, false);
    if (missile)
        PlayMissileImpact(missile, target, false);
    // The hit roll comes after the impact plays, so the roll's damage shows after the stone lands.
    RollTrebuchetHit(nullptr, nullptr, cell);
    HideBattleObject(missile);
}

void CSiegeBattleField::CatapultShot(CHero* /*hero*/, CCatapult* catapult, uint8_t cell)
{
    Point start, target;
    // Cells that IsCatapultTarget rejects are not shot at all.
    if (!catapult || !IsCatapultTarget(cell) || !g_battleGrid || !g_battleGrid->CellOrigin(catapult->cell, start) ||
        !g_battleGrid->CellOrigin(cell, target))
        return;
    PostBattleObjectEvent(catapult, kEngineShotStart, true);
    if (IsBattleAborted())
        return;
    PostBattleObjectEvent(catapult, kEngineShotEnd, false);
    // A flatter arc than the trebuchet's: a rise of 160 with a cell height of 40 gives 20 + 20 =
    // 40.
    const int32_t arc = Abs(target.GetY() - start.GetY()) / 8 + CellHeight() / 2;
    CMissile* missile = &catapult->missile;
    if (missile)
        FlyMissile(missile, start, target, int16_t(arc), 0);
    if (IsBattleAborted())
        return;
    PostBattleObjectEvent(catapult, kAnimStand, false);
    if (missile) {
        if (!g_battleSilent)
            QueueAnimation(missile->viewKey);
        PlayMissileImpact(missile, target, false);
    }
    RollCatapultHit(nullptr, catapult, cell);
    // The squad's hit animations finish before the missile is hidden.
    WaitForAnimations();
    HideBattleObject(missile);
}

void CSiegeBattleField::HitSquadAt(uint8_t cell, int32_t damage)
{
    CSquad* squad = SquadAtCell(cell);
    // With no attacking side, the squad takes nothing.
    if (squad && g_attackerSide)
        g_attackerSide->EngineHitSquad(nullptr, squad, damage);
}

void CSiegeBattleField::FinishSquadHit(uint8_t cell)
{
    CSquad* squad = SquadAtCell(cell);
    if (squad && g_attackerSide)
        g_attackerSide->FinishEngineHit(squad);
}

void CSiegeBattleField::DamageObjectsAt(uint8_t cell, int32_t damage)
{
    // A fall or a hit on one object of the cell is waited for before the next is hit: left
    // meanwhile, the stone hits nothing more.
    for (int32_t i = m_objects.GetSize() - 1; i >= 0 && !IsBattleAborted(); --i) {
        // The index runs from the back, matching "last listed first", and each Damage may play and
        // wait before the next.
        if (m_objects[i]->cell == cell)
            m_objects[i]->Damage(damage);
    }
}

int32_t CSiegeBattleField::CountCatapults() const
{
    int32_t n = 0;
    for (int32_t i = 0; i < m_catapults.GetSize(); ++i)
        if (m_catapults[i]->strength > 0)
            ++n;
    return n;
}

CCatapult* CSiegeBattleField::CatapultOfTower(int32_t tower) const
{
    const uint8_t cell = GetTowerCell(tower);
    for (int32_t i = 0; i < m_catapults.GetSize(); ++i)
        if (m_catapults[i]->cell == cell)
            return m_catapults[i];
    return nullptr;
}

bool CSiegeBattleField::IsBridgeIntact() const
{
    return m_bridge && m_bridge->strength > 0;
}

void CSiegeBattleField::LowerBridge()
{
    if (m_bridge)
        m_bridge->Lower();
}

void CSiegeBattleField::ToggleBridge()
{
    if (m_bridge)
        m_bridge->Toggle();
}

// ---- Rolls ------------------------------------------------------------------------------

CSiegeBattleField* GetSiegeField()
{
    // The kind check makes the cast safe to use only for a siege field.
    return g_battleField && g_battleField->GetKind() == kSiegeField ? static_cast<CSiegeBattleField*>(g_battleField)
                                                                    : nullptr;
}

void RollCatapultHit(CBattleSide* /*side*/, CCatapult* /*catapult*/, uint8_t target)
{
    CSiegeBattleField* field = GetSiegeField();
    if (!field)
        return;
    // With the roll of 0..3, a base of 10 gives 8 to 11 damage.
    const int32_t damage = g_battleRules.catapultDamage - 2 + RollUpTo(3);
    field->HitSquadAt(target, damage);
    // The squad's hit is finished only after its animations have played.
    WaitForAnimations();
    field->FinishSquadHit(target);
}

void RollTrebuchetHit(CBattleSide* /*side*/, void* /*unused*/, uint8_t target)
{
    CSiegeBattleField* field = GetSiegeField();
    if (!field)
        return;
    // A roll of 0..100 at or below the chance hits: a chance of 30 hits on 31 of 101 values.
    if (RollUpTo(100) <= g_battleRules.trebuchetHitChance)
        field->DamageObjectsAt(target, g_battleRules.trebuchetDamage);
}
