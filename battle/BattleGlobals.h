#pragma once
// The state of the one battle that runs at a time: set up when a battle starts, cleared
// when it is torn down. The end state outlives the battle for whoever started it.

#include <cstdint>

#include "battle/BattleCommandFlags.h"
#include "battle/BattleSetup.h"
#include "core/GrowArray.h"
#include "core/Point.h"
#include "world/BattleEvent.h" // g_battleSilent

class CArmy;
class CBattleField;
class CBattleGrid;
class CBattlePathFinder;
class CBattleSide;
class CCastle;
class CHero;
class CPlayer;

struct BattleSides {
    CPlayer* attacker = nullptr;
    int32_t attackerControl = kSideHuman;
    CPlayer* defender = nullptr;
    int32_t defenderControl = kSideHuman;
};

// Battle phases.
constexpr int32_t kPhaseBetweenTurns = 0;
constexpr int32_t kPhaseDeployment = 1;
constexpr int32_t kPhaseAttackerTurn = 2;
constexpr int32_t kPhaseDefenderTurn = 3;

// Cell marks for the view.
constexpr uint8_t kCellMarkPlain = 1;
constexpr uint8_t kCellMarkMarked = 2;

extern CBattleGrid* g_battleGrid;             // owned
extern CBattlePathFinder* g_battlePathFinder; // owned
extern CBattleField* g_battleField;           // owned
extern CBattleSide* g_attackerSide;           // owned
extern CBattleSide* g_defenderSide;           // owned
extern CArmy* g_attackerArmy;                 // the players' armies, changed in place
extern CArmy* g_defenderArmy;
extern CHero* g_attackerHero;
extern CHero* g_defenderHero;
extern BattleSides g_battleSides;
extern int32_t g_battleFieldKind;             // kOpenField or kSiegeField
extern CCastle* g_battleCastle;               // siege only
extern uint8_t g_battleObstacleSeed;
extern int32_t g_battleDifficulty;
// g_battleSilent: world/BattleEvent.h
extern uint8_t g_battleAborted;               // the quit and retreat commands
extern uint8_t g_battlePaused;
extern BattleEndState g_battleEndState;
extern int32_t g_battleRound;                 // 0 before the first round
extern int32_t g_battlePhase;
extern uint8_t g_attackerActive;              // the attacker's side receives the screen's input
extern uint8_t g_battleRoundsStarted;
extern uint8_t* g_battleCellMarks;            // g_battleCellCount marks, owned
extern uint8_t g_battleCellCount;
// The cell size the battle view publishes; (0, 0) until it does. The grid counts a width
// below 1, a height below 2 or a size that overflows the coordinates as none.
extern Point g_battleCellSize;
extern CGrowArray<void*> g_battleAnimQueue;   // view keys of the animations still playing
extern uint8_t g_battleAnimWaiting;
// g_battleRules: battle/BattleRules.h

// The quit or retreat command, or the application quits.
bool IsBattleAborted();
