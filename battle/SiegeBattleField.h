#pragma once
// The field of a battle over a castle: walls or fortified walls, gates with their
// drawbridge, towers with the castle's catapults, a moat, and the attacker's trebuchet when
// the attacking army brings one. The castle's strengths flow in before the first round and
// back when the battle is finished.

#include <cstdint>

#include "battle/BattleField.h"
#include "core/GrowArray.h"

class CBattleObject;
class CBattleSide;
class CBridge;
class CCastle;
class CCatapult;
class CHero;
class CTrebuchet;
class CStream;

class CSiegeBattleField : public CBattleField {
public:
    // Lays the field out from the battle rules' cells and the castle record (not owned). The
    // grid and the two armies must exist.
    explicit CSiegeBattleField(CCastle* castle);
    ~CSiegeBattleField() override;

    int32_t GetKind() const override;
    uint16_t GetObjectCount() const override;
    CBattleObject* GetObject(uint16_t index) const override;
    void OnBeforeFirstRound() override;
    void OnRoundStart() override;
    void OnResume() override;
    // Writes the strengths back into the castle, when they came from it (before the first
    // round, or with a stored battle): a battle decided before any deployment leaves the
    // castle as it was.
    void OnBattleEnd() override;
    // A load that moves an object off its cell fails; the cell types the stream does not
    // carry (breaches, the drawbridge) are derived again from the objects.
    bool Serialize(CStream& stream) override;

    // Appends the object (the field owns it from now on); with place, it occupies its cell.
    void RegisterObject(CBattleObject* object, bool place);
    void TrebuchetShot(CHero* hero, uint8_t cell);
    void CatapultShot(CHero* hero, CCatapult* catapult, uint8_t cell);
    // A squad on the cell takes a catapult hit through the attacking side.
    void HitSquadAt(uint8_t cell, int32_t damage);
    void FinishSquadHit(uint8_t cell);
    // Every object on the cell, the last listed first.
    void DamageObjectsAt(uint8_t cell, int32_t damage);
    int32_t CountCatapults() const;
    CCatapult* CatapultOfTower(int32_t tower) const;
    // With no drawbridge every answer is "none": not intact, nothing to lower or toggle.
    bool IsBridgeIntact() const;
    void LowerBridge();
    void ToggleBridge();

    CBridge* GetBridge() const { return m_bridge; }
    CTrebuchet* GetTrebuchet() const { return m_trebuchet; }
    CCastle* GetCastle() const { return m_castle; }
    int32_t GetCatapultListSize() const { return m_catapults.GetSize(); }
    CCatapult* GetCatapultAt(int32_t i) const { return m_catapults[i]; }

private:
    // Cell types that follow from the objects: breaches and the drawbridge.
    void DeriveCellTypes();

    CGrowArray<CBattleObject*> m_objects; // owned
    CCastle* m_castle;
    CBridge* m_bridge = nullptr;
    CTrebuchet* m_trebuchet = nullptr;
    CGrowArray<CCatapult*> m_catapults;
    uint8_t m_gateCell = 0;
    // The castle's catapults that found no tower: kept in its count, absent from the field.
    int32_t m_catapultsAside = 0;
    // The castle's strengths went into the objects: only then do they go back.
    bool m_castleEntered = false;
};

// One castle catapult shot at a squad's cell (a siege only): damage from the rules' base
// and a roll of 0..3.
void RollCatapultHit(CBattleSide* side, CCatapult* catapult, uint8_t target);
// One trebuchet shot (a siege only): a roll of 0..100 not above the hit chance damages every
// object on the cell.
void RollTrebuchetHit(CBattleSide* side, void* unused, uint8_t target);

// The battle's siege field, or null in an open field.
CSiegeBattleField* GetSiegeField();
