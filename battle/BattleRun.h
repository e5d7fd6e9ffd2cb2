#pragma once
// A battle from its set-up record to its end state: set-up, deployment, the round loop,
// resuming a restored battle, the end, and tear-down. The caller (the battle screen, the
// quick battle, the training battle) runs StartBattle, RunDeployment and RunBattle, which
// return when the battle is over, then EndBattle; g_battleEndState keeps the outcome.

#include <cstdint>

class CArmy;
class CBattleObjectBase;
class CBattleSide;
class CSquad;
class CStream;
struct BattleSetup;

void StartBattle(const BattleSetup& setup);
// Builds the battle. A side that cannot be built, or a squad left without a battle state,
// ends the battle at once (end state 1). A battle still built is torn down first.
void InitBattle(const BattleSetup& setup);
void RunDeployment();
void RunBattle();
void RunBattleRounds();
void FinishBattle();
void PlayAttackerTurn();
void PlayDefenderTurn();
void ResumeBattle();
void EndBattle();
bool IsBattleRunning();
// Round, both sides, field, phase. A load that fails (a damaged stream, a round outside
// 0..65535) leaves the battle as far as it got.
bool SerializeBattle(CStream& stream);

// Round guard for harnesses: with a limit above 0 the round loop stops once it has run that
// many rounds since the set-up (or the resume), and the battle ends aborted. None by
// default; it survives battles.
void SetBattleRoundLimit(int32_t rounds);
int32_t GetBattleRoundLimit();
// The last battle was stopped by the round guard (cleared by InitBattle).
bool BattleStoppedByRoundGuard();

// The side that receives the screen's input; null while there is none.
CBattleSide* GetActiveSide();
void NotifySideTurn(CBattleSide* side, uint8_t placement);
void ResetMovePoints(CArmy* army);
void HighlightSide(CArmy* army, uint16_t mask);
CSquad* SquadAtCell(uint8_t cell);
// The attacking player's army stands next to a province of the given side's player (1 the
// attacker's, 0 the defender's). True without a world; false for a location off the map.
bool CanRetreatToNeighbour(uint8_t attackerPlayer);

// Grid cells, safe for any index: nothing outside the grid is read or written.
CBattleObjectBase* CellOccupant(uint8_t cell);
void SetCellOccupant(uint8_t cell, CBattleObjectBase* object);
// Empties the squad's cell when the squad is its occupant.
void VacateSquadCell(CSquad* squad);
