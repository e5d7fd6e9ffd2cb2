/*
 * Builds the two battle sides and puts the armies and field objects into the view. Each side comes
 * from a maker table indexed by controller kind, which SetBattleSideMaker can replace.
 * CreateBattleSide gives the new side a set-up taken from the battle globals and then replaces the
 * side held before. Placement hands each object a view record through the object-added delegate,
 * keeps the key and value the view writes back, and starts the object's first animation. Shooting
 * squads, catapults and trebuchets also get their missile added, using a copy of that same record.
 */
#include "battle/BattleSideFactory.h"

#include <new>

#include "battle/BattleAISide.h"
#include "battle/BattleAnimations.h"
#include "battle/BattleField.h"
#include "battle/Catapult.h"
#include "battle/FieldObjectCodes.h"
#include "battle/Gates.h"
#include "battle/Tower.h"
#include "battle/Trebuchet.h"
#include "battle/Wall.h"
#include "battle/BattleGlobals.h"
#include "battle/BattleGrid.h"
#include "battle/BattleHumanSide.h"
#include "battle/BattleSide.h"
#include "battle/BattleUiHooks.h"
#include "world/Army.h"
#include "world/Hero.h"
#include "world/Missile.h"
#include "world/Squad.h"
#include "world/UnitType.h"

namespace {

constexpr int32_t kSideKinds = 3;

// The table is indexed by controller kind: human, computer, and quick computer. Both computer
// kinds share one maker by default.
BattleSideMaker s_makers[kSideKinds] = {&MakeHumanBattleSide, &MakeBattleAISide, &MakeBattleAISide};

const char* const kUnitFolder = "/Objects/Units/";
const char* const kFieldObjectFolder = "/Objects/Battle/";

// Hands the record to the view; the object takes what the view wrote back.
void AddToView(BattleViewRecord& record, CBattleObjectBase* object)
{
    // The key and value are cleared first, so if the view writes nothing back the object ends with
    // a null key and value 0.
    record.viewKey = nullptr;
    record.viewValue = 0;
    InvokeDelegate(g_onBattleObjectAdded, record);
    object->viewKey = record.viewKey;
    object->viewValue = record.viewValue;
}

void SetCellPoint(BattleViewRecord& record, uint8_t cell)
{
    // A cell without an origin leaves the record's point as it was.
    Point centre;
    if (g_battleGrid && g_battleGrid->CellOrigin(cell, centre))
        record.point = centre;
}

// The missile travels with its shooter's record: only what tells it apart changes.
void AddMissileToView(BattleViewRecord& record, CMissile* missile)
{
    // Only the object, type, point and visibility change. The path and attacker flag stay those of
    // the shooter's record.
    record.object = missile;
    record.typeId = kTypeMissile;
    record.point = UnsetPoint;
    record.visible = 0;
    AddToView(record, missile);
}

} // namespace

BattleSideMaker SetBattleSideMaker(int32_t kind, BattleSideMaker maker)
{
    // A kind outside 0..2 changes nothing and returns null. Otherwise the previous maker is
    // returned so that the caller can put it back.
    if (kind < 0 || kind >= kSideKinds)
        return nullptr;
    BattleSideMaker old = s_makers[kind];
    s_makers[kind] = maker;
    return old;
}

BattleSideMaker GetBattleSideMaker(int32_t kind)
{
    return kind >= 0 && kind < kSideKinds ? s_makers[kind] : nullptr;
}

bool CreateBattleSide(uint8_t attacker, int32_t kind)
{
    CHero* hero = attacker ? g_attackerHero : g_defenderHero;
    // Building fails without a hero that has an owner, for a human side in a silent battle,
    // without a maker, or when the maker returns null.
    if (!hero || !hero->owner)
        return false;
    if (kind == kSideHuman && g_battleSilent)
        return false;
    BattleSideMaker maker = GetBattleSideMaker(kind);
    if (!maker)
        return false;
    CBattleSide* side = maker(kind);
    if (!side)
        return false;
    BattleSideSetup setup;
    setup.ownHero = hero;
    setup.ownArmy = attacker ? g_attackerArmy : g_defenderArmy;
    setup.enemyHero = attacker ? g_defenderHero : g_attackerHero;
    setup.enemyArmy = attacker ? g_defenderArmy : g_attackerArmy;
    setup.field = g_battleField;
    side->Init(setup);
    CBattleSide*& slot = attacker ? g_attackerSide : g_defenderSide;
    // The previous side is deleted only after the new one is built and initialised, so a failed
    // creation keeps the old side in place.
    delete slot;
    slot = side;
    return true;
}

void PlaceAllObjects()
{
    // Squads are placed with their army's attacker flag, and field objects with flag 0.
    PlaceArmy(g_attackerArmy, 1);
    PlaceArmy(g_defenderArmy, 0);
    if (!g_battleField)
        return;
    const uint16_t count = g_battleField->GetObjectCount();
    for (uint16_t i = 0; i < count; ++i) {
        if (CBattleObject* object = g_battleField->GetObject(i))
            PlaceFieldObject(object, 0);
    }
}

void PlaceArmy(CArmy* army, uint8_t attacker)
{
    if (!army)
        return;
    for (int32_t i = 0; i < army->GetCount(); ++i) {
        CSquad* squad = army->GetAt(i);
        // A squad without units is placed only when its current code is its side's death code
        // (2337 plus the attacker flag), that is, when its body lies on the field.
        if (squad->count > 0 || squad->currentCode == kSquadAnimDeath + attacker)
            PlaceSquad(squad, attacker);
    }
}

void PlaceSquad(CSquad* squad, uint8_t attacker)
{
    const CUnitType* type = squad->GetUnitType();
    BattleViewRecord record;
    record.object = squad;
    record.typeId = squad->TypeId();
    record.path = CString(kUnitFolder) + (type ? type->GetInternalName() : squad->name);
    SetCellPoint(record, squad->cell);
    record.attacker = attacker;
    record.visible = 1;
    AddToView(record, squad);
    NotifySquadHit(squad);
    if (squad->count > 0)
        StartObjectAnimation(squad, squad->viewKey, record.typeId, uint16_t(kSquadAnimStand + attacker), 0);
    else
        StartObjectAnimation(squad, squad->viewKey, record.typeId, uint16_t(kSquadAnimDeath + attacker), 1);
    SquadBattleState* state = squad->GetBattleState();
    // Only a squad with a ranged attack and a battle state gets a missile. It uses the squad's
    // path; if the allocation fails, the squad is left with no missile and no missile view.
    if (type && type->GetRangedAttack() > 0 && state) {
        // A split squad carries a copy of its origin's missile; it gives way to the new one.
        delete state->missile;
        state->missile = new (std::nothrow) CMissile(record.path);
        if (state->missile)
            AddMissileToView(record, state->missile);
    }
    NotifySquadHit(squad);
}

void PlaceFieldObject(CBattleObject* object, uint8_t attacker)
{
    BattleViewRecord record;
    record.object = object;
    record.typeId = object->TypeId();
    record.path = CString(kFieldObjectFolder) + object->name;
    SetCellPoint(record, object->cell);
    record.attacker = attacker;
    record.visible = 1;
    AddToView(record, object);
    // An object whose current code is 0 starts standing.
    StartObjectAnimation(object, object->viewKey, record.typeId, object->currentCode ? object->currentCode : kAnimStand,
                         0);
    CMissile* part = nullptr;
    if (object->IsKindOf(kTypeCatapult))
        part = &static_cast<CCatapult*>(object)->missile;
    else if (object->IsKindOf(kTypeTrebuchet))
        part = &static_cast<CTrebuchet*>(object)->missile;
    if (part) {
        // An engine's missile is always added with attacker flag 0, whatever the flag passed in.
        record.attacker = 0;
        AddMissileToView(record, part);
    }
}
