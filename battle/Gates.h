#pragma once
// The castle gates and their drawbridge. The drawbridge is never a cell's object: its
// state is the gate cell's type (free lowered, blocked raised). A destroyed drawbridge lies
// open for good.

#include "battle/FieldObjectCodes.h"
#include "world/BattleObject.h"

class CBridge;

// The gate cell's look says whether squads can pass. While the drawbridge is lowered or
// broken the gates are hidden, and a hit shows nothing of them. While it is up they stand
// shut in the look the drawbridge gives them, whatever their own strength: a hit, even the
// one that brings them down or one on gates already fallen, plays and the gates return to
// that look.
class CGates : public CBattleObject {
public:
    CGates(); // name "Gates", passable, strength from its description
    ~CGates() override;
    bool IsKindOf(uint32_t id) const override { return id == kTypeBattleObject || id == kTypeGates; }
    uint32_t TypeId() const override { return kTypeGates; }
    // Fallen gates take no more damage, but behind their raised drawbridge they still show
    // the hit it takes, as whole gates do.
    void Damage(int32_t amount) override;
    void OnDamaged() override;
    void OnDestroyed() override;
    void ReadDescr();

    // The castle's gate strength taken into the siege: no hit plays and nothing waits for
    // it; the gates just take the look their state gives them.
    void TakeCastleStrength(int32_t value);

    // Set by the drawbridge built on these gates; not owned. Whichever of the two goes first
    // unlinks itself from the other.
    CBridge* bridge = nullptr;
};

class CBridge : public CBattleObject {
public:
    explicit CBridge(CGates* gates); // name "Bridge", raised, strength from its description
    ~CBridge() override;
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
    int32_t gatesCode = kAnimStand; // what the gates show while the bridge is up; damaged, the bridge lowered too

private:
    void SetGateCell(bool blocked);
    // The gates' look while the bridge is up, fallen gates too: the bridge keeps the cell shut.
    void ShowGates();
};
