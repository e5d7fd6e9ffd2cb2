#pragma once
// Everything that stands on a cell of the battle grid, and the missiles thrown across it:
// typed objects with a small-integer type test.

#include <cstdint>

#include "core/CString.h"

constexpr uint32_t kTypeBattleObject = 0x2000;
constexpr uint32_t kTypeSquad = 0x2001;
constexpr uint32_t kTypeMissile = 0x2009;

// Animation codes: low byte the animation, high byte the sound, both counted from 1.
constexpr uint16_t kAnimStand = 257;
constexpr uint16_t kAnimHit = 1028;
constexpr uint16_t kAnimDestroyed = 1285;

class CBattleObjectBase {
public:
    CBattleObjectBase() = default;
    virtual ~CBattleObjectBase() = default;
    CBattleObjectBase(const CBattleObjectBase&) = delete;
    CBattleObjectBase& operator=(const CBattleObjectBase&) = delete;

    virtual bool IsKindOf(uint32_t id) const { (void)id; return false; }
    virtual uint32_t TypeId() const { return 0; }
    virtual int32_t Reserved3() const { return 0; }
    virtual int32_t Reserved4() const { return 0; }

    void* viewKey = nullptr;   // the battle view's drawable; null while there is none
    int16_t viewValue = 0;     // handed back by the view with the key
    CString name;              // also the object's folder name
    uint16_t currentCode = 0;  // last animation started; 0 before the first
};

// A damageable object: strength 0 means destroyed.
class CBattleObject : public CBattleObjectBase {
public:
    bool IsKindOf(uint32_t id) const override { return id == kTypeBattleObject; }
    uint32_t TypeId() const override { return kTypeBattleObject; }

    // Posts the damage event before the store, so handlers still see the old strength.
    virtual void SetStrength(int32_t value);
    // An object already at 0 ignores it; a negative amount counts as 0.
    virtual void Damage(int32_t amount);
    virtual void OnDamaged();
    virtual void OnDestroyed();

    uint8_t cell = 0;
    int32_t strength = 0;
    uint8_t passable = 0;
};

// The first value of the description "/Objects/Battle/<name>/descr" (the full strength of a
// field object), or the default when the description is missing.
int32_t ReadObjectStrength(const char* name, int32_t defaultValue);
