#pragma once
// The record that starts a battle and the outcome that the battle leaves behind.

#include <cstdint>

class CCastle;
class CPlayer;

// How a battle ended; kept in g_battleEndState after the battle is torn down.
enum BattleEndState : int32_t {
    kBattleRunning = 0,           // also before any battle
    kBattleAborted = 1,           // the quit command, or the application quits
    kBattleFinished = 2,          // an army has no squad with units left
    kBattleAttackerRetreated = 3,
    kBattleDefenderRetreated = 4,
};

// Field kinds.
constexpr int32_t kOpenField = 0;
constexpr int32_t kSiegeField = 1;

// Controller kinds of a side.
constexpr int32_t kSideHuman = 0;
constexpr int32_t kSideComputer = 1;
constexpr int32_t kSideQuickComputer = 2; // the quick battle's: plays without animations

struct BattleSetup {
    BattleSetup() = default;
    // Runs Release: a record that owns its players and castle frees them.
    ~BattleSetup();
    BattleSetup(const BattleSetup&) = delete;
    BattleSetup& operator=(const BattleSetup&) = delete;

    // Deletes the two players and the castle only when the record owns them (the training
    // battle's); a set-up over the game's own records just forgets them. The pointers end
    // null either way.
    void Release();

    uint8_t silent = 0;
    int32_t difficulty = 0;          // 0..3
    int32_t fieldKind = kOpenField;
    CPlayer* attacker = nullptr;
    int32_t attackerControl = kSideHuman;
    CPlayer* defender = nullptr;
    int32_t defenderControl = kSideHuman;
    uint8_t obstacleSeed = 0;        // open field only
    CCastle* castle = nullptr;       // siege only
    uint8_t ownsRecords = 0;         // players and castle are this record's to delete
};
