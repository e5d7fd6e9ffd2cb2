#pragma once
// The castle gates and their drawbridge. The drawbridge is never a cell's object: its
// state is the gate cell's type (free lowered, blocked raised). A destroyed drawbridge lies
// open for good.

#include "battle/FieldObjectCodes.h"
#include "world/BattleObject.h"

class CGates : public CBattleObject {
public:
    CGates(); // name "Gates", passable, strength from its description
    bool IsKindOf(uint32_t id) const override { return id == kTypeBattleObject || id == kTypeGates; }
    uint32_t TypeId() const override { return kTypeGates; }
    void OnDamaged() override;
    void OnDestroyed() override;
    void ReadDescr();
};

class CBridge : public CBattleObject {
public:
    explicit CBridge(CGates* gates); // name "Bridge", raised, strength from its description
    bool IsKindOf(uint32_t id) const override { return id == kTypeBattleObject || id == kTypeBridge; }
    uint32_t TypeId() const override { return kTypeBridge; }
    void OnDamaged() override;
    void OnDestroyed() override;
    void ReadDescr();

    // Raised, gate cell blocked, own drawable hidden.
    void Reset();
    void Lower();
    // A bridge at strength 0 cannot be raised (it is lowered instead); nor while a squad
    // stands on the gate cell.
    void Raise();
    void Toggle();
    bool IsLowered() const { return passable != 0; }

    int32_t savedValue = 0;      // saved and restored with the field, read by nothing else
    CGates* gates;               // not owned
    int32_t gatesCode = kAnimStand; // what the gates show while the bridge is up

private:
    void SetGateCell(bool blocked);
};
