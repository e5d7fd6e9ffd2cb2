#pragma once
// A castle wall segment. Destroyed, it opens its cell, and its rubble fills the moat cell
// on its left.

#include "battle/FieldObjectCodes.h"
#include "world/BattleObject.h"

class CWall : public CBattleObject {
public:
    CWall(); // name "Wall", strength from its description
    bool IsKindOf(uint32_t id) const override { return id == kTypeBattleObject || id == kTypeWall; }
    uint32_t TypeId() const override { return kTypeWall; }
    void OnDamaged() override;
    void OnDestroyed() override;

    // Strength: the first value of "/Objects/Battle/<name>/descr", kept to 8 bits; 0 when missing.
    void ReadDescr();
};

class CFortWall : public CWall {
public:
    CFortWall(); // the wall's description first, then its own replaces it
    bool IsKindOf(uint32_t id) const override { return CWall::IsKindOf(id) || id == kTypeFortWall; }
    uint32_t TypeId() const override { return kTypeFortWall; }
    void ReadDescr();
};
