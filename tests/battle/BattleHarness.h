#pragma once
// Whole battles without a screen, for tests and the battle benchmark: the built packs
// mounted (battle rules, unit types, field descriptions), two players whose armies are
// copied in from templates for every run, a seeded generator, a silent set-up of two
// computer sides, and the outcome read before the battle is torn down. The round guard is
// always on: a battle it stops says so in its outcome.

#include <cstdint>
#include <string>
#include <vector>

#include "battle/BattleSetup.h"
#include "world/Army.h"
#include "world/Castle.h"
#include "world/Player.h"

namespace BattleHarness {

// Mounts every pack of the folder (made the data folder) and loads the path table and the
// unit database; false when no pack mounts.
bool MountUnits(const std::string& folder);
// MountUnits, then the battle rules. False when the packs, the unit types or the rules are
// missing.
bool MountData(const std::string& folder);
// Undoes either mount.
void UnmountData();

struct Outcome {
    int32_t endState = 0;
    int32_t rounds = 0;
    bool stoppedByGuard = false;
    uint32_t seed = 0; // the generator's after the battle
    std::vector<int32_t> attackerCounts;
    std::vector<int32_t> defenderCounts;
    std::vector<int32_t> castle; // segments, gate, catapults, condition (sieges only)

    bool operator==(const Outcome& other) const = default;
    std::string Describe() const;
};

class CHeadlessBattle {
public:
    CHeadlessBattle();
    ~CHeadlessBattle();
    CHeadlessBattle(const CHeadlessBattle&) = delete;
    CHeadlessBattle& operator=(const CHeadlessBattle&) = delete;

    // A squad of a unit type of the database for one side's template; false for an unknown type.
    bool AddSquad(bool attackerSide, const char* unitType, int32_t count);
    // From now on a siege over a copy of the castle, renewed for every run.
    void UseSiege(const CCastle& castle);

    // One battle from the templates with the given seed.
    Outcome Run(uint32_t seed);
    // The same battle deployed and left running before its first round, for the caller to
    // act in; the destructor ends it.
    void Begin(uint32_t seed);
    // The same battle stopped by the guard after the given rounds, stored, built again from
    // the armies as they then stood (the seed kept), loaded and resumed to its end.
    Outcome RunStoredAndResumed(uint32_t seed, int32_t rounds, bool* loaded = nullptr);
    // The running battle stored, ended, built again from the armies and the castle as they
    // then stood and loaded, the seed kept: the caller resumes it (ResumeBattle). False when
    // it does not load.
    bool StoreAndReload();

    CArmy attackers; // templates; the trebuchet flag comes from here
    CArmy defenders;
    uint8_t silent = 1;
    int32_t difficulty = 1;
    int32_t attackerControl = kSideQuickComputer;
    int32_t defenderControl = kSideQuickComputer;
    uint8_t obstacleSeed = 0;
    int32_t roundLimit = 500;

private:
    void Prepare(const CArmy& attackerArmy, const CArmy& defenderArmy, const CCastle& castle);
    Outcome Finish();

    bool m_siege = false;
    CCastle m_castleTemplate;
    CCastle m_castle;
    CPlayer m_attacker;
    CPlayer m_defender;
    BattleSetup m_setup;
};

// The benchmark's battle: six squads against six of the shipped melee and ranged types.
bool AddSixAgainstSix(CHeadlessBattle& battle);
// A whole castle: moat, fortified walls, gate and drawbridge, four catapults.
CCastle FullCastle();

} // namespace BattleHarness
