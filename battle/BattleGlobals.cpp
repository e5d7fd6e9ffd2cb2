/*
 * Defines the shared state of the one battle with idle values: null pointers, an open field, round
 * 0, the between-turns phase and a running end state.
 */
#include "battle/BattleGlobals.h"

#include "core/Core.h"

CBattleGrid* g_battleGrid = nullptr;
CBattlePathFinder* g_battlePathFinder = nullptr;
CBattleField* g_battleField = nullptr;
CBattleSide* g_attackerSide = nullptr;
CBattleSide* g_defenderSide = nullptr;
CArmy* g_attackerArmy = nullptr;
CArmy* g_defenderArmy = nullptr;
CHero* g_attackerHero = nullptr;
CHero* g_defenderHero = nullptr;
BattleSides g_battleSides;
int32_t g_battleFieldKind = kOpenField;
CCastle* g_battleCastle = nullptr;
uint8_t g_battleObstacleSeed = 0;
int32_t g_battleDifficulty = 0;
uint8_t g_battleAborted = 0;
uint8_t g_battlePaused = 0;
BattleEndState g_battleEndState = kBattleRunning;
int32_t g_battleRound = 0;
int32_t g_battlePhase = kPhaseBetweenTurns;
uint8_t g_attackerActive = 0;
uint8_t g_battleRoundsStarted = 0;
uint8_t* g_battleCellMarks = nullptr;
uint8_t g_battleCellCount = 0;
Point g_battleCellSize;
CGrowArray<void*> g_battleAnimQueue;
uint8_t g_battleAnimWaiting = 0;

bool IsBattleAborted()
{
    // Either the battle's own quit-or-retreat flag or the application-wide QuitFlag counts, so
    // leaving the application also ends loops that test this, such as the pause loop.
    return g_battleAborted != 0 || QuitFlag != 0;
}
