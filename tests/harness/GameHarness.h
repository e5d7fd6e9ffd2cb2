#pragma once
// Whole games without a screen: the built packs mounted, the unit types loaded, the virtual
// clock started at a fixed tick, confirmations and reports off. Every pumped frame moves
// the clock 50 ms and then runs the test's script; game ends are recorded; battles are
// fought by a scripted double; the rest of the hooks stay unbound (UI requests read as
// declined) unless a test binds them.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/CString.h"

class CArmy;
class CPlayer;
struct BattleSetup;

namespace GameHarness {

// Mounts every pack of the folder (made the data folder) and loads the path table and the
// unit database; false when no pack mounts.
bool MountData(const std::string& folder);
void UnmountData();

struct BattleRecord {
    int32_t fieldKind = 0;
    uint8_t quick = 0;
    uint8_t silent = 0;
    int32_t attackerControl = 0;
    int32_t defenderControl = 0;
    uint8_t attacker = 0;
    uint8_t defender = 0;
    int32_t outcome = 0;
};

// The battle double: a scripted outcome when one is queued, else the stronger army (the
// defender on a tie) wins outright. A fought battle (outcome 2) wipes out the loser and
// costs the winner a quarter of every squad; a retreat (3, 4) and an unfinished battle (1)
// kill nobody.
void FightBattle(BattleSetup& setup, int32_t outcome);

// The battle engine, as a quick battle runs it: silent, both sides played by the computer
// whatever the request says, a round limit so that no battle runs for ever. The outcome is
// the engine's. False (nothing fought) while no computer side can be made.
bool FightWithEngine(BattleSetup& setup);
bool EngineCanFight();
constexpr int32_t kEngineRoundLimit = 200;

class CHeadlessGame {
public:
    static constexpr uint32_t kClockStart = 5000000;

    explicit CHeadlessGame(uint32_t clockStart = kClockStart);
    ~CHeadlessGame(); // ends the game and releases every hook the harness bound

    CHeadlessGame(const CHeadlessGame&) = delete;
    CHeadlessGame& operator=(const CHeadlessGame&) = delete;

    // NewWorld, LoadMission, AssignControllers, the harness's hooks, BeginGame.
    bool NewGame(const CString& missionPath, uint8_t humans, int32_t difficulty);
    // The session's turn loop, left once the turn number passes `turns`. The turn number at
    // the end.
    uint32_t PlayTurnLoop(uint32_t turns);
    // The turn loop's per-player steps without its stop when no human is left, for `turns`
    // turns or until one player is left.
    uint32_t PlayWayB(uint32_t turns);
    // One player's turn by those steps: begin, province tasks, the prepare step (a computer
    // player's whole turn), end. False when the player is out of the game.
    bool PlayPlayerTurn(int32_t player);
    void EndGame();

    // The pump, battle and game-end hooks (and the UI request handler when answerUI is set).
    void BindHooks();

    // The world, every player's state and every controller's saved state, and the turn.
    std::vector<uint8_t> WorldBytes() const;

    std::function<void()> script;                // run in every frame
    std::function<void(int32_t, void*)> answerUI; // bound as the UI request handler when set
    std::deque<int32_t> outcomes;                // scripted battle outcomes, first first
    // Battles without a scripted outcome are fought by the engine when it can.
    bool engineBattles = false;
    std::vector<BattleRecord> battles;
    std::vector<std::pair<uint8_t, int32_t>> gameEnds; // victory flag, player index
    uint32_t frames = 0;
    // Past this many frames the game is left, so that no test can run on for ever.
    uint32_t frameLimit = 20000;
    bool frameLimitReached = false;

private:
    static void OnPump();
    static void OnBattle(BattleSetup* setup, uint8_t quick);
    static void OnGameEnd(uint8_t victory, CPlayer* player);
    static void OnUIRequest(int32_t id, void* record);

    static CHeadlessGame* s_running;
};

} // namespace GameHarness
