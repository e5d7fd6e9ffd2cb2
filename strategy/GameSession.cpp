/*
 * Holds the state of one game and drives its turns. NewWorld releases any earlier game, installs
 * the controller factory and session view, and creates the world. LoadMission reads the world and
 * its text, AssignControllers marks the human players, and BeginGame starts every controller.
 * TurnLoop plays full passes over the players until one player is left, no human is left or the
 * game is left. RunTurns resumes a saved game from the current player and then hands over to
 * TurnLoop. Controllers of eliminated players wait in g_retired until a point where none of their
 * operations can be running, and EndGame releases the hooks and the world.
 */
#include "strategy/GameSession.h"

#include <algorithm>
#include <new>

#include "core/Core.h"
#include "core/Log.h"
#include "core/PathMgr.h"
#include "core/ResourceLoads.h"
#include "core/ResourceMgr.h"
#include "core/Stream.h"
#include "core/TextReader.h"
#include "core/TimeMgr.h"
#include "strategy/AIPlayerCtl.h"
#include "strategy/HumanPlayerCtl.h"
#include "strategy/MapAI.h"
#include "strategy/SessionHooks.h"
#include "strategy/UiRequests.h"
#include "world/GameRandom.h"
#include "world/Map.h"
#include "world/MapRules.h"
#include "world/Player.h"
#include "world/ProvGraph.h"
#include "world/Province.h"
#include "world/SessionView.h"

CString MissionPath;
uint32_t TurnNumber = 0;
uint32_t Difficulty = 1;
uint8_t SelectedProvince = 0;
uint8_t LeaveGameFlag = 0;
uint8_t PauseFlag = 0;
uint8_t BattleInProgress = 0;
PendingBattleRecord PendingBattle;
uint8_t TurnNoticeFlag = 0;
uint8_t HumanTurnShown = 0;
uint32_t GameFinished = 0;
uint32_t SessionValue = 0;
CSound SessionSounds[4];

namespace {

// Lets world code read the mission path, turn number and difficulty through pointers, so it always
// sees their present values.
const SessionView g_sessionView{&MissionPath, &TurnNumber, &Difficulty};

// Controllers of eliminated players wait here until no operation of theirs can be running.
CGrowArray<CPlayerCtlBase*> g_retired;

// With nothrow, a failed allocation gives a null controller instead of an exception.
CPlayerCtlBase* MakeController(CPlayer* player, bool human)
{
    if (human)
        return new (std::nothrow) CHumanPlayerCtl(player);
    return new (std::nothrow) CAIPlayerCtl(player);
}

CPlayerCtl* ControllerAt(int32_t index)
{
    return g_world ? CPlayerCtl::Of(g_world->GetPlayer(index)) : nullptr;
}

int32_t PlayerCount()
{
    return g_world ? g_world->GetPlayerCount() : 0;
}

void FireTreasury()
{
    CPlayer* player = GetCurrentPlayer();
    if (player)
        InvokeDelegate(g_onTreasuryChanged, &player->treasury);
}

void WriteTurnLine()
{
    CString text;
    // The two memory figures are never measured; they print as 0.
    text.Format("Turn #%ld; Free: %lu; Max chunk: %lu ", long(TurnNumber), 0ul, 0ul);
    LogWrite("MAIN", text);
}

enum class TurnEnd { kEnded, kSkipped, kLeft, kNoHumanLeft };

// The close of a player's main phase in both loops: a player out of the game is skipped, a
// game being left moves on to the next player (unless this one's turn still runs), otherwise
// the turn ends; no human left stops the loop.
TurnEnd EndPlayerTurn(int32_t i)
{
    CPlayerCtl* ctl = ControllerAt(i);
    if (!ctl)
        return TurnEnd::kSkipped;
    if (IsLeavingGame()) {
        CGameSession::NextPlayer();
        return TurnEnd::kLeft;
    }
    ctl->EndTurn();
    WriteTurnLine();
    return CGameSession::CountHumanPlayersInGame() == 0 ? TurnEnd::kNoHumanLeft : TurnEnd::kEnded;
}

// The start of a player's place in a pass, in both loops: false when the game is over
// already (its end announced there), which stops the turns.
bool GameGoesOnAt(int32_t i)
{
    if (!CGameSession::IsGameOver())
        return true;
    // The player at whose place the end was found goes to the game-end hook.
    FireGameEnd(g_onGameEnd, 1, g_world->GetPlayer(i));
    return false;
}

// After a player's main phase, in both loops: true when the pass goes on to the next player;
// otherwise `running` tells whether the turns go on.
bool PassGoesOn(int32_t i, bool& running)
{
    const TurnEnd end = EndPlayerTurn(i);
    if (end == TurnEnd::kSkipped || end == TurnEnd::kEnded)
        return true;
    // kLeft keeps the turns running, because the loops then stop on IsLeavingGame; kNoHumanLeft
    // stops them.
    running = end != TurnEnd::kNoHumanLeft;
    return false;
}

void ReleaseWorld()
{
    // Retired controllers are deleted before the world they point into.
    CGameSession::DeleteRetiredControllers();
    delete g_provGraph;
    g_provGraph = nullptr;
    CMap* world = g_world;
    // The running world is cleared before the map is deleted.
    SetRunningWorld(nullptr);
    delete world;
}

} // namespace

CPlayer* GetCurrentPlayer()
{
    return g_world ? g_world->GetPlayer(g_world->GetCurrentPlayerIndex()) : nullptr;
}

CPlayerCtl* GetCurrentPlayerCtl()
{
    return CPlayerCtl::Of(GetCurrentPlayer());
}

bool IsLeavingGame()
{
    // Either the session's own leave request or the program-wide quit flag ends the game.
    return LeaveGameFlag != 0 || QuitFlag != 0;
}

void UpdateStrengthShares()
{
    if (!g_world)
        return;
    const int32_t provinces = g_world->GetProvinceCount();
    for (int32_t v = 0; v < provinces; ++v)
        g_world->GetProvince(v)->battleSeed = uint8_t(v);

    const int32_t players = g_world->GetPlayerCount();
    int64_t largest = 0;
    for (int32_t p = 0; p < players; ++p) {
        const CPlayerCtl* ctl = ControllerAt(p);
        if (ctl)
            largest = std::max<int64_t>(largest, ctl->TotalIncome().Total());
    }
    if (largest > 0) {
        for (int32_t p = 0; p < players; ++p) {
            const CPlayerCtl* ctl = ControllerAt(p);
            if (ctl)
                g_world->GetPlayer(p)->stats.incomeStanding = int16_t(ctl->TotalIncome().Total() * 100 / largest);
        }
    }

    // Strength in 32 bits, as the shares always were.
    CGrowArray<uint32_t> strength;
    // If the array cannot be sized, the strength shares keep their old values.
    if (!strength.SetSize(players))
        return;
    uint32_t strongest = 0;
    for (int32_t p = 0; p < players; ++p) {
        const CPlayer* player = g_world->GetPlayer(p);
        // A player's strength is its army's force plus the garrisons of the provinces it owns that
        // are garrisoned.
        uint32_t s = uint32_t(player->army.GetForce());
        for (int32_t v = 0; v < provinces; ++v) {
            const CProvince* province = g_world->GetProvince(v);
            if (province->owner == player && province->garrisoned)
                s += uint32_t(province->garrison.GetForce());
        }
        strength[p] = s;
        strongest = std::max(strongest, s);
    }
    if (strongest > 0) {
        for (int32_t p = 0; p < players; ++p)
            g_world->GetPlayer(p)->stats.strengthStanding = int16_t(uint64_t(strength[p]) * 100 / strongest);
    }
}

namespace CGameSession {

void NewWorld(uint32_t value)
{
    // A game that was not released is released now, so that nothing of it leaks into this one.
    ReleaseWorld();
    // The factory decides which controller class each player gets, human or computer.
    SetPlayerCtlFactory(MakeController);
    BindSessionView(&g_sessionView);
    CMap* world = new CMap;
    SetRunningWorld(world);

    SessionValue = value;
    SelectedProvince = 0;
    LeaveGameFlag = 0;
    BattleInProgress = 0;
    // The last game's turn is not on the map: left set, the new map would draw that player's
    // flag until a turn begins, and a turn that clears it without changing the map's mode
    // would leave the flag standing.
    HumanTurnShown = 0;

    // The current directory is pushed and popped around the loads, so the caller's directory is
    // unchanged afterwards.
    CResourceMgr::PushCurrentDir();
    const CString& folder = PathTable[kPathSounds];
    // An empty sounds path falls back on "/Sounds/".
    CResourceMgr::SetCurrentDir(folder.IsEmpty() ? CString("/Sounds/") : folder);
    static const char* const kNames[4] = {"ProvOur", "ProvNeutral", "ProvEnemy", "CampArmyMove"};
    for (int32_t i = 0; i < 4; ++i)
        SessionSounds[i].Load(CString(kNames[i]));
    CResourceMgr::PopCurrentDir();
}

bool LoadMission(const CString& path)
{
    // Stored before any check, because ReadMissionText opens its file from MissionPath.
    MissionPath = path;
    if (!g_world)
        return false;
    RawData raw;
    // The mission data's size travels in 16 bits: anything longer is not a mission.
    if (!LoadRawRes(path + "/mission", kTagData, raw) || raw.size > 65535)
        return false;
    CMemReader reader(raw.data, raw.size);
    reader.SetVersion(CStream::kWriteVersion);
    if (!ReadWorld(reader))
        return false;
    if (!ReadMissionText())
        return false;

    // The same map mode BeginPlayerTurn sets for a computer player's turn.
    InvokeDelegate(g_onSetMapMode, int32_t(2));
    // Player 0 becomes current before the treasury is announced and its army's province is
    // selected.
    g_world->SetCurrentPlayerIndex(0);
    FireTreasury();
    const CPlayer* first = g_world->GetPlayer(0);
    SelectProvinceIndex(uint8_t(first->armyLocation), 1);
    return true;
}

bool ReadWorld(CStream& stream)
{
    if (!g_world)
        return false;
    g_world->Serialize(stream);
    if (stream.HasError())
        return false;
    // A player is known by its index: a world whose ids say otherwise, or that has no player
    // at all, cannot be played.
    const int32_t players = g_world->GetPlayerCount();
    if (players <= 0)
        return false;
    for (int32_t p = 0; p < players; ++p) {
        if (g_world->GetPlayer(p)->id != p)
            return false;
    }
    // The province graph is rebuilt for the newly read world, replacing any earlier one.
    delete g_provGraph;
    g_provGraph = new CProvGraph(g_world);
    // The map rules load only after the players have passed the id check.
    if (!CMapRules::Load())
        return false;
    return g_world->RestoreAfterLoad();
}

bool ReadMissionText()
{
    if (!g_world)
        return false;
    CTextReader reader;
    if (!reader.Open(MissionPath + "/mission", kTagText, 15))
        return false;
    CString line;
    // The text has the title first, then one line per player, then one line per province. Running
    // short of lines fails the whole read.
    if (!reader.NextLine(line))
        return false;
    g_world->title = line;
    for (int32_t p = 0; p < g_world->GetPlayerCount(); ++p) {
        if (!reader.NextLine(line))
            return false;
        CPlayer* player = g_world->GetPlayer(p);
        // A name the world data already gives is kept; the line is then only skipped.
        if (player->name.IsEmpty()) {
            player->name = line;
            player->hero.name = line;
        }
    }
    for (int32_t v = 0; v < g_world->GetProvinceCount(); ++v) {
        if (!reader.NextLine(line))
            return false;
        g_world->GetProvince(v)->name = line;
    }
    return true;
}

void AssignControllers(const NewGameOptions& options)
{
    Difficulty = uint32_t(options.difficulty);
    int32_t n = options.humans;
    for (int32_t p = 0; p < PlayerCount(); ++p) {
        CPlayer* player = g_world->GetPlayer(p);
        // Example: with 2 humans and players whose computer values are 0, 3, 0, 0, players 0 and 2
        // become human. Player 1 keeps whatever the mission set, and player 3 is made a computer
        // player.
        if (n <= 0) {
            player->SetHuman(0);
        } else if (player->computer >= 1 && player->computer <= 127) {
            // a player the mission keeps for the computer
        } else {
            player->SetHuman(1);
            --n;
        }
    }
}

void BeginGame()
{
    CMapAI::OnGameBegins();
    for (int32_t p = 0; p < PlayerCount(); ++p) {
        // A leave requested inside a customization hook stops the remaining players' start.
        if (IsLeavingGame())
            return;
        CPlayer* player = g_world->GetPlayer(p);
        if (player->human)
            InvokeDelegate(g_onCustomizePlayer, player);
        if (CPlayerCtl* ctl = ControllerAt(p))
            ctl->OnGameStart();
    }
    UpdateStrengthShares();
    TurnNoticeFlag = 1;
    FirePumpFrame();
    BattleInProgress = 0;
    // Zero here, so the first pass of TurnLoop counts as turn 1.
    TurnNumber = 0;
}

void TurnLoop()
{
    LeaveGameFlag = 0;
    GameFinished = 0;
    bool running = true;
    while (running && !IsLeavingGame()) {
        ++TurnNumber;
        bool anyPlayed = false;
        // PlayerCount and the controller are read afresh at each step, because hooks and frames
        // run inside the steps.
        for (int32_t i = 0; i < PlayerCount(); ++i) {
            if (!ControllerAt(i))
                continue;
            if (!GameGoesOnAt(i)) {
                running = false;
                break;
            }
            anyPlayed = true;
            FirePumpFrame();
            if (IsLeavingGame())
                break;
            // Frames may run inside every step: the controller is looked up each time.
            if (CPlayerCtl* ctl = ControllerAt(i))
                ctl->BeginTurn();
            BeginPlayerTurn(uint8_t(i));
            if (CPlayerCtl* ctl = ControllerAt(i))
                ctl->AdvanceProvinceTasks();
            InvokeDelegate(g_onAutosave);
            if (IsLeavingGame())
                break;
            if (CPlayerCtl* ctl = ControllerAt(i))
                ctl->PrepareTurn();
            if (!PassGoesOn(i, running))
                break;
        }
        // Nobody in the game: no pass could ever end the loop.
        if (!anyPlayed)
            running = false;
        // An autosave is made when leaving between battles only.
        if (!BattleInProgress && IsLeavingGame())
            InvokeDelegate(g_onAutosave);
    }
    GameFinished = (IsGameOver() || CountHumanPlayersInGame() == 0) ? 1 : 0;
    // After the loop no operation of a retired controller can be running, so they can all be
    // freed.
    DeleteRetiredControllers();
}

void RunTurns()
{
    LeaveGameFlag = 0;
    TurnNoticeFlag = 1;
    CMapAI::OnGameBegins();
    UpdateStrengthShares();
    GameFinished = 0;
    bool running = true;
    // The pass resumes at the player whose turn was current when the game was saved; earlier
    // players wait for TurnLoop's next pass.
    const int32_t resumed = g_world ? g_world->GetCurrentPlayerIndex() : 0;
    for (int32_t i = resumed; i < PlayerCount(); ++i) {
        if (!ControllerAt(i))
            continue;
        if (!GameGoesOnAt(i)) {
            running = false;
            break;
        }
        if (IsLeavingGame())
            break;
        FirePumpFrame();
        BeginPlayerTurn(uint8_t(i));
        if (IsLeavingGame())
            break;
        if (i == resumed) {
            // The resumed player gets PlayTurn, while every later player goes through the full
            // sequence of begin, tasks, autosave and prepare.
            if (CPlayerCtl* ctl = ControllerAt(i))
                ctl->PlayTurn();
        } else {
            if (CPlayerCtl* ctl = ControllerAt(i))
                ctl->BeginTurn();
            if (CPlayerCtl* ctl = ControllerAt(i))
                ctl->AdvanceProvinceTasks();
            InvokeDelegate(g_onAutosave);
            if (CPlayerCtl* ctl = ControllerAt(i))
                ctl->PrepareTurn();
        }
        if (!PassGoesOn(i, running))
            break;
    }
    DeleteRetiredControllers();
    // On leaving, the game is saved and GameFinished stays 0, since the game has not ended.
    if (IsLeavingGame()) {
        InvokeDelegate(g_onAutosave);
        return;
    }
    GameFinished = (IsGameOver() || CountHumanPlayersInGame() == 0) ? 1 : 0;
    // The next full passes start only if the resumed pass ran to its end.
    if (running)
        TurnLoop();
}

void NextPlayer()
{
    CPlayerCtl* ctl = GetCurrentPlayerCtl();
    // A turn still in progress is never cut short; the call then does nothing.
    if (ctl && ctl->IsTurnRunning())
        return;
    if (!g_world)
        return;
    if (ctl)
        ctl->EndTurn();
    int32_t next = g_world->GetCurrentPlayerIndex() + 1;
    // With 4 players and player 3 current, the index wraps to 0 and TurnNumber goes up by one.
    if (next >= g_world->GetPlayerCount()) {
        ++TurnNumber;
        next = 0;
    }
    g_world->SetCurrentPlayerIndex(next);
    if (CPlayerCtl* nextCtl = GetCurrentPlayerCtl())
        nextCtl->BeginTurn();
}

void BeginPlayerTurn(uint8_t index)
{
    DeleteRetiredControllers();
    // The seed is the low 16 bits of the tick count, sign-extended. Ticks ending in 0xABCD give
    // the seed 0xFFFFABCD.
    SetGameRandomSeed(uint32_t(int32_t(int16_t(GetTicks() & 0xFFFF))));
    // An index the world refuses leaves the turn unannounced and the current player unchanged.
    if (!g_world || !g_world->SetCurrentPlayerIndex(index))
        return;
    CPlayer* player = GetCurrentPlayer();
    SelectProvinceIndex(uint8_t(player->armyLocation), 1);
    if (player->human) {
        // After BeginGame or RunTurns sets TurnNoticeFlag, the first human turn is announced. The
        // flag stays set only with several humans, so that each of them is told whose turn it is.
        if (TurnNoticeFlag) {
            HumanTurnShown = 0;
            InvokeDelegate(g_onSetMapMode, int32_t(2));
            PlayerTurnRequest request;
            request.severalHumans = CountHumanPlayers() > 1 ? 1 : 0;
            request.player = player;
            RequestUI(kUiReqPlayerTurn, &request);
            TurnNoticeFlag = CountHumanPlayers() > 1 ? 1 : 0;
        }
        InvokeDelegate(g_onSetMapMode, int32_t(0));
        HumanTurnShown = 1;
    } else {
        HumanTurnShown = 0;
        InvokeDelegate(g_onSetMapMode, int32_t(2));
    }
    FireTreasury();
    RefreshPlayerPanels();
    FirePumpFrame();
}

bool IsGameOver()
{
    // Exactly one player still holding a controller ends the game; zero players does not count as
    // over.
    return CountPlayersInGame() == 1;
}

void EliminatePlayer(CPlayer* player)
{
    if (!player)
        return;
    CPlayerCtl* ctl = CPlayerCtl::Of(player);
    // Only the current player's running turn is told to stop.
    if (ctl && player == GetCurrentPlayer())
        ctl->flags |= CPlayerCtl::kStop;
    if (player->human)
        FireGameEnd(g_onGameEnd, 0, player);
    // The player leaves the game now; its controller may still be running one of its own
    // operations, so it is deleted only where none can be.
    CPlayerCtlBase* retired = player->DetachController();
    if (retired && g_retired.Append(retired) < 0)
        delete retired; // cannot be kept: as the game always did
}

void DeleteRetiredControllers()
{
    // Freed from last to first, then the list is emptied so nothing is deleted twice.
    for (int32_t i = g_retired.GetSize() - 1; i >= 0; --i)
        delete g_retired[i];
    g_retired.SetSize(0);
}

void EndGame()
{
    // Every hook is released before the world goes, so none of them can be called into a released
    // game.
    ReleaseHook(g_onPumpFrame);
    ReleaseHook(g_onCustomizePlayer);
    ReleaseHook(g_onSetMapMode);
    ReleaseHook(g_onRedrawMapMarks);
    ReleaseHook(g_onRedrawOrderIcons);
    ReleaseHook(g_onProvinceSelected);
    ReleaseHook(g_onProvinceChanged);
    ReleaseHook(g_onSessionStateChanged);
    ReleaseHook(g_onTreasuryChanged);
    ReleaseHook(g_onPlayerArmyChanged);
    ReleaseHook(g_onMoveActionChanged);
    ReleaseHook(g_onOperationActionChanged);
    ReleaseHook(g_onCastleActionChanged);
    ReleaseHook(g_onProvinceInfoChanged);
    ReleaseHook(g_onMovePointsChanged);
    ReleaseHook(g_onBattleRequested);
    ReleaseHook(g_onResumeBattleRequested);
    ReleaseHook(g_onUIRequest);
    ReleaseHook(g_onAutosave);
    ReleaseHook(g_onArmyMoved);
    ReleaseHook(g_onControllerNotice);
    CMapAI::OnGameReleased();
    ReleaseWorld();
}

void PlaySessionSound(int32_t index)
{
    // Indexes outside the four loaded sounds are ignored.
    if (index >= 0 && index < 4)
        SessionSounds[index].Play();
}

void OnAttackBegins(CPlayer* player, CProvince* province, uint8_t quick)
{
    (void)player;
    (void)province;
    (void)quick;
}

uint8_t CountPlayersInGame()
{
    uint8_t n = 0;
    for (int32_t p = 0; p < PlayerCount(); ++p) {
        // A player counts as in the game while it holds a controller; EliminatePlayer detaches it.
        if (g_world->GetPlayer(p)->GetController())
            ++n;
    }
    return n;
}

uint8_t CountActivePlayers()
{
    return CountPlayersInGame();
}

uint8_t CountHumanPlayers()
{
    uint8_t n = 0;
    for (int32_t p = 0; p < PlayerCount(); ++p) {
        if (g_world->GetPlayer(p)->human)
            ++n;
    }
    return n;
}

uint8_t CountHumanPlayersInGame()
{
    uint8_t n = 0;
    for (int32_t p = 0; p < PlayerCount(); ++p) {
        const CPlayer* player = g_world->GetPlayer(p);
        if (player->human && player->GetController())
            ++n;
    }
    return n;
}

uint8_t HumanPlayerNumber(const CPlayer* player)
{
    uint8_t n = 0;
    for (int32_t p = 0; p < PlayerCount(); ++p) {
        // Gives the player's 1-based place among the humans still in the game; a player not found
        // gets the count of those humans.
        const CPlayer* other = g_world->GetPlayer(p);
        if (!other->human || !other->GetController())
            continue;
        ++n;
        if (other == player)
            return n;
    }
    return n;
}

const CString& GetMissionPath()
{
    return MissionPath;
}

uint32_t GetTurnNumber()
{
    return TurnNumber;
}

CMap* GetWorld()
{
    return g_world;
}

uint32_t GetGameFinished()
{
    return GameFinished;
}

CPlayer* GetPlayer(int32_t index)
{
    return g_world ? g_world->GetPlayer(index) : nullptr;
}

void RequestLeave()
{
    // Only sets the flag: the turn loops and BeginGame check IsLeavingGame between their steps.
    LeaveGameFlag = 1;
}

} // namespace CGameSession
