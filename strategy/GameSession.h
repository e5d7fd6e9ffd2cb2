#pragma once
// The game session: one set of global state for the one game that runs at a time, and the
// operations over it. It makes the world, fills it from a mission, gives every player its
// controller and runs the turn loop, in which every player in order begins, plays and ends
// its turn until the game is won, no human player is left, or the game is left. It never
// calls a window: the screens see it through the game-event hooks and UI requests, and
// their input reaches it through the commands below, called from inside the frames the
// loops pump.

#include <cstdint>

#include "core/CString.h"
#include "core/Sound.h"

class CArmy;
class CMap;
class CPlayer;
class CPlayerCtl;
class CProvince;
class CStream;

// The record of a new game from the new-game window.
struct NewGameOptions {
    int16_t scenario = 0;
    int16_t mission = 0;
    int32_t difficulty = 1; // 0 Easy .. 3 Expert
    void* reserved = nullptr;
    uint8_t humans = 0;     // the first this many free players are human
};

// The last battle request: attacker and defender ids, province index, quick flag.
struct PendingBattleRecord {
    uint8_t attacker = 0;
    uint8_t defender = 0;
    uint8_t province = 0;
    uint8_t quick = 0;
};

// Session state. The world and the province graph are g_world and g_provGraph, owned by the
// session from NewWorld to EndGame.
extern CString MissionPath;
extern uint32_t TurnNumber;  // 0 before the first turn
extern uint32_t Difficulty;  // 0 Easy .. 3 Expert; 1 at program start
extern uint8_t SelectedProvince;
extern uint8_t LeaveGameFlag;
extern uint8_t PauseFlag;
extern uint8_t BattleInProgress; // a battle request is served, or was left unfinished
extern PendingBattleRecord PendingBattle;
extern uint8_t TurnNoticeFlag;   // a human player's turn start shows the player-turn notice
extern uint8_t HumanTurnShown;   // a human player's turn is on the map
extern uint32_t GameFinished;    // the last loop ended by a victory or with no human left
extern uint32_t SessionValue;
extern CSound SessionSounds[4];  // "ProvOur", "ProvNeutral", "ProvEnemy", "CampArmyMove"

// The running world's current player and its controller; null without them.
CPlayer* GetCurrentPlayer();
CPlayerCtl* GetCurrentPlayerCtl();
// The running game must stop: it is being left or the application quits.
bool IsLeavingGame();
// The current treasury, the selected province's actions, the panels and the move points
// are shown again.
void RefreshAfterResourceChange();
CProvince* GetSelectedProvince();
// Income and strength shares of the players (battlefield variants follow the provinces).
void UpdateStrengthShares();

namespace CGameSession {

// --- Game set-up and the turn loops ---
void NewWorld(uint32_t value);
bool LoadMission(const CString& path);
bool ReadWorld(CStream& stream);
bool ReadMissionText();
void AssignControllers(const NewGameOptions& options);
void BeginGame();
void TurnLoop();
void RunTurns();
void NextPlayer();
void BeginPlayerTurn(uint8_t index);
bool IsGameOver();
void EliminatePlayer(CPlayer* player);
void EndGame();
void PlaySessionSound(int32_t index);
void OnAttackBegins(CPlayer* player, CProvince* province, uint8_t quick);
// Deletes the controllers of eliminated players; the loops run it where no controller
// operation is on the stack.
void DeleteRetiredControllers();

uint8_t CountPlayersInGame();
uint8_t CountActivePlayers();
uint8_t CountHumanPlayers();        // eliminated human players included
uint8_t CountHumanPlayersInGame();
uint8_t HumanPlayerNumber(const CPlayer* player);

// Plain accessors for the screens.
const CString& GetMissionPath();
uint32_t GetTurnNumber();
CMap* GetWorld();
uint32_t GetGameFinished();
CPlayer* GetPlayer(int32_t index);
void RequestLeave();

// --- Commands of the screens and the hooks' helpers ---
void SelectProvince(uint8_t index);
void TapProvince(uint8_t index);
void MapCommand(int32_t code);
void MenuCommand(int32_t code);
void CastleCommand(uint32_t bit);
void RequestUI(int32_t id, void* record);
void StartMapBattle(CPlayer* attacker, CPlayer* defender, CProvince* province, uint8_t quick);
void SelectProvinceIndex(uint8_t index, uint8_t centre);
void RefreshProvinceActions(uint8_t index);
void RefreshPlayerPanels();
void RegroupArmy(CPlayer* player, CArmy& army);
void ResumePendingBattle();
void PauseLoop();

} // namespace CGameSession
