#pragma once
// The one field of a battle: it owns the objects that are not squads, tells an open field
// from a siege, and takes the round loop's lifecycle calls.

#include <cstdint>

#include "battle/BattleSetup.h"

class CBattleObject;
class CStream;

class CBattleField {
public:
    CBattleField() = default;
    virtual ~CBattleField() = default;
    CBattleField(const CBattleField&) = delete;
    CBattleField& operator=(const CBattleField&) = delete;

    virtual int32_t GetKind() const = 0; // kOpenField or kSiegeField
    virtual uint16_t GetObjectCount() const = 0;
    virtual CBattleObject* GetObject(uint16_t index) const = 0;
    virtual void OnBeforeFirstRound() = 0;
    virtual void OnRoundStart() = 0;
    virtual void OnResume() = 0;
    virtual void OnBattleEnd() {}
    // Every object's passable flag, cell, strength, name and current code, in object order
    // (the count is not written: the layout is rebuilt from the set-up before a load). A
    // loaded object shows its restored code at once. A cell off the field is not taken.
    // Failed transfers only set the stream's error.
    virtual bool Serialize(CStream& stream);
};
