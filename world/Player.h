#pragma once
// A player of the world: hero, treasury, field army, the unit types it recruits, tax rate,
// statistics and the controller (human or computer) that plays it. The mission data carries
// a compact saved form that PrepareSave fills and RestoreAfterLoad turns back into the
// working form; saves add the rest through Serialize.

#include <cstddef>
#include <cstdint>

#include "core/CString.h"
#include "core/GrowArray.h"
#include "core/StringArray.h"
#include "world/Army.h"
#include "world/Hero.h"
#include "world/PlayerStats.h"
#include "world/ResourceSet.h"

class CPlayerCtlBase;
class CStream;

class CPlayer {
public:
    static constexpr uint8_t kNoProvince = 255;

    CPlayer();
    ~CPlayer();
    CPlayer(const CPlayer&) = delete;
    CPlayer& operator=(const CPlayer&) = delete;

    // Copies the record but its controller, statistics, saved treasury, army location and
    // tax rate; the hero's owner becomes this record.
    void Assign(const CPlayer& other);

    // Replaces the controller (the old one is deleted); null takes the player out of the game.
    void SetController(CPlayerCtlBase* controller);
    CPlayerCtlBase* GetController() const { return m_controller; }
    void DeleteController() { SetController(nullptr); }
    // Takes the player out of the game without deleting its controller: the caller owns it.
    CPlayerCtlBase* DetachController()
    {
        CPlayerCtlBase* controller = m_controller;
        m_controller = nullptr;
        return controller;
    }
    // Human or computer. Inside a running world the matching controller is made unless the
    // player already has one of that kind.
    void SetHuman(uint8_t flag);

    void AddIncome(const CResourceSet& income);
    // The statistics count the whole amount; the treasury never goes below 0.
    void Spend(const CResourceSet& cost);

    // The character of a computer player on a scale of span: -span/2 .. +span/2.
    int32_t GetTrait(uint8_t span) const;
    // From the hero's battle and builder skills: 128 for equal skills, up for a fighter.
    void UpdateTrait();

    // Army counts, skills and treasury into the saved form. Amounts that do not fit the
    // saved form's 16 bits are clamped to 0..65535.
    bool PrepareSave();
    // Rebuilds army, hero and treasury from the saved form and makes the controller. False
    // when a unit-type name is not in the unit database (the army is then left empty).
    bool RestoreAfterLoad();
    // The part of a saved game that the mission does not carry.
    void Serialize(CStream& stream);

    uint8_t id = 0;
    uint8_t capital = kNoProvince;
    uint8_t savedSkills[3] = {2, 2, 2}; // battle, builder, stealth
    uint8_t computer = 0; // 0 human; bit 7 with other bits: computer, but selectable
    int32_t savedHeroValue = 0;
    CStringArray unitTypes; // internal names, one per recruitable type
    CGrowArray<uint16_t> savedTreasury;
    int16_t armyLocation = kNoProvince;
    CArmy army; // one squad per unit type, in the list's order; savedCounts in saved form
    CString name;
    CHero hero;
    uint8_t taxRate = 100;
    CResourceSet treasury;
    uint8_t human = 0;
    uint8_t colour = 0;
    CPlayerStats stats;
    uint8_t trait = 127;

private:
    CPlayerCtlBase* m_controller = nullptr; // owned
};

// Empties the army, then gives it one squad per unit-type name with the saved count (a
// negative count is 0). False, with the army left empty, when a name is not in the unit
// database or the army cannot grow.
bool RebuildArmyFromNames(CArmy& army, const CStringArray& names, const CGrowArray<int32_t>* counts);
