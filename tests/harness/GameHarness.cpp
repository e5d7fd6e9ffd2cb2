/*
 * Runs whole games with no screen. The newest CHeadlessGame is stored in the static s_running, and
 * the static hook callbacks (pump, battle, game end, UI request) route each event through it. Each
 * event goes to the test's script, the queue of scripted battle outcomes, or the battle and
 * game-end records. A battle is settled by a queued outcome through the FightBattle double, or by
 * the battle engine when engineBattles is set and it can fight, or else by the double with a
 * finished outcome. The expected order is to construct, call NewGame (which binds the hooks), play
 * with PlayTurnLoop or PlayWayB and PlayPlayerTurn, snapshot with WorldBytes, and let the
 * destructor end the game.
 */
#include "tests/harness/GameHarness.h"

#include "battle/BattleGlobals.h"
#include "battle/BattleRules.h"
#include "battle/BattleRun.h"
#include "battle/BattleSetup.h"
#include "battle/BattleSideFactory.h"
#include "core/PreferencesMgr.h"
#include "core/Stream.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "strategy/GameSession.h"
#include "strategy/PlayerCtl.h"
#include "strategy/SessionHooks.h"
#include "tests/battle/BattleHarness.h"
#include "tests/harness/UiRequestDouble.h"
#include "world/Army.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/Squad.h"

namespace GameHarness {

namespace {

// Squads stay in the army with a count of zero; none is removed.
void WipeOut(CArmy& army)
{
    for (int32_t k = 0; k < army.GetCount(); ++k)
        army.GetAt(k)->count = 0;
}

// Integer division rounds the loss down: a squad of 7 loses 1 and keeps 6, and a squad of fewer
// than 4 loses nothing.
void TakeQuarter(CArmy& army)
{
    for (int32_t k = 0; k < army.GetCount(); ++k)
        army.GetAt(k)->count -= army.GetAt(k)->count / 4;
}

} // namespace

bool MountData(const std::string& folder)
{
    return BattleHarness::MountUnits(folder);
}

void UnmountData()
{
    BattleHarness::UnmountData();
}

void FightBattle(BattleSetup& setup, int32_t outcome)
{
    // Without both sides nothing is fought and g_battleEndState is left as it was.
    if (!setup.attacker || !setup.defender)
        return;
    CArmy& attackers = setup.attacker->army;
    CArmy& defenders = setup.defender->army;
    // Only a finished battle changes the armies. The comparison is strict, so on equal forces (10
    // against 10) the attackers are wiped out.
    if (outcome == kBattleFinished) {
        if (attackers.GetForce() > defenders.GetForce()) {
            WipeOut(defenders);
            TakeQuarter(attackers);
        } else {
            WipeOut(attackers);
            TakeQuarter(defenders);
        }
    }
    g_battleEndState = BattleEndState(outcome);
}

bool EngineCanFight()
{
    return GetBattleSideMaker(kSideQuickComputer) != nullptr;
}

bool FightWithEngine(BattleSetup& setup)
{
    // Returning false before touching setup lets the caller fall back to the double.
    if (!EngineCanFight() || !setup.attacker || !setup.defender)
        return false;
    g_battleRules.Load();
    // The request's silent flag and both controls are overwritten, which is why OnBattle copies
    // them first.
    setup.silent = 1;
    setup.attackerControl = kSideQuickComputer;
    setup.defenderControl = kSideQuickComputer;
    // The game's round limit is saved and put back after the battle, so only this battle runs
    // under kEngineRoundLimit.
    const int32_t limit = GetBattleRoundLimit();
    SetBattleRoundLimit(kEngineRoundLimit);
    StartBattle(setup);
    RunDeployment();
    RunBattle();
    EndBattle();
    SetBattleRoundLimit(limit);
    return true;
}

CHeadlessGame* CHeadlessGame::s_running = nullptr;

CHeadlessGame::CHeadlessGame(uint32_t clockStart)
{
    // Registering here makes the static hooks serve this instance from construction on.
    s_running = this;
    Plat::HeadlessSetTicks(clockStart);
    Prefs.Confirmations = 0;
    Prefs.ShowReports = 0;
    Prefs.QuickBattles = 0;
    g_battleEndState = kBattleRunning;
}

CHeadlessGame::~CHeadlessGame()
{
    EndGame();
    ReleaseHook(g_onGameEnd);
    ReleaseHook(g_onClearSelection);
    // Clears the registration only if no later game has taken it over.
    if (s_running == this)
        s_running = nullptr;
}

void CHeadlessGame::BindHooks()
{
    BindFuncDelegate(g_onPumpFrame, &CHeadlessGame::OnPump);
    BindFuncDelegate(g_onBattleRequested, &CHeadlessGame::OnBattle);
    BindFuncDelegate(g_onGameEnd, &CHeadlessGame::OnGameEnd);
    // answerUI is checked only when binding, so a handler set after BindHooks is not bound until
    // BindHooks runs again.
    if (answerUI)
        BindFuncDelegate(g_onUIRequest, &CHeadlessGame::OnUIRequest);
}

bool CHeadlessGame::NewGame(const CString& missionPath, uint8_t humans, int32_t difficulty)
{
    s_running = this;
    CGameSession::NewWorld(0);
    // A failed mission load ends the session before any hook is bound.
    if (!CGameSession::LoadMission(missionPath)) {
        CGameSession::EndGame();
        return false;
    }
    NewGameOptions options;
    options.difficulty = difficulty;
    options.humans = humans;
    CGameSession::AssignControllers(options);
    BindHooks();
    CGameSession::BeginGame();
    return true;
}

uint32_t CHeadlessGame::PlayTurnLoop(uint32_t turns)
{
    // The test's script is wrapped for the loop and restored afterwards. With turns = 3, the first
    // frame of turn 4 requests the leave.
    std::function<void()> own = script;
    // A human player's turn waits for input: it is ended as a passive player would.
    const std::function<void()> passive = PassiveHumanScript();
    // own is captured by value, so the wrapper never calls itself once it replaces script.
    script = [own, turns, passive] {
        if (TurnNumber > turns)
            CGameSession::RequestLeave();
        passive();
        if (own)
            own();
    };
    CGameSession::TurnLoop();
    script = own;
    return TurnNumber;
}

uint32_t CHeadlessGame::PlayWayB(uint32_t turns)
{
    bool over = false;
    // TurnNumber is raised before the players move, so starting at 0 with turns = 3 plays turns 1
    // to 3.
    while (!over && TurnNumber < turns && g_world) {
        ++TurnNumber;
        bool anyPlayed = false;
        for (int32_t i = 0; i < g_world->GetPlayerCount(); ++i) {
            if (!CPlayerCtl::Of(g_world->GetPlayer(i)))
                continue;
            // The game-over check comes before each player's turn and reports a victory for the
            // player about to move.
            if (CGameSession::IsGameOver()) {
                FireGameEnd(g_onGameEnd, 1, g_world->GetPlayer(i));
                over = true;
                break;
            }
            anyPlayed = true;
            PlayPlayerTurn(i);
        }
        // A round in which no player has a controller ends the game.
        if (!anyPlayed)
            over = true;
    }
    return TurnNumber;
}

bool CHeadlessGame::PlayPlayerTurn(int32_t i)
{
    // Before each step the controller is looked up again, and a step is skipped when the player
    // has no controller at that point.
    if (!g_world || !CPlayerCtl::Of(g_world->GetPlayer(i)))
        return false;
    // The pump frame comes first, so the clock moves and the script runs before the turn begins.
    FirePumpFrame();
    if (CPlayerCtl* ctl = CPlayerCtl::Of(g_world->GetPlayer(i)))
        ctl->BeginTurn();
    CGameSession::BeginPlayerTurn(uint8_t(i));
    if (CPlayerCtl* ctl = CPlayerCtl::Of(g_world->GetPlayer(i)))
        ctl->AdvanceProvinceTasks();
    // The autosave hook fires after the province tasks and before the prepare step.
    InvokeDelegate(g_onAutosave);
    if (CPlayerCtl* ctl = CPlayerCtl::Of(g_world->GetPlayer(i)))
        ctl->PrepareTurn();
    if (CPlayerCtl* ctl = CPlayerCtl::Of(g_world->GetPlayer(i)))
        ctl->EndTurn();
    return true;
}

void CHeadlessGame::EndGame()
{
    CGameSession::EndGame();
}

std::vector<uint8_t> CHeadlessGame::WorldBytes() const
{
    // Everything is serialized twice: once into a sizer to count the bytes, then into a writer of
    // exactly that size. Both passes must write the same fields in the same order. With no world
    // nothing is written and the vector is empty.
    struct Everything {
        void Serialize(CStream& stream)
        {
            if (!g_world)
                return;
            g_world->PrepareSave();
            g_world->Serialize(stream);
            g_world->SerializeState(stream);
            for (int32_t p = 0; p < g_world->GetPlayerCount(); ++p) {
                if (CPlayerCtl* ctl = CPlayerCtl::Of(g_world->GetPlayer(p)))
                    ctl->Serialize(stream);
            }
            uint32_t turn = TurnNumber;
            stream.SerializeDword(&turn);
            uint8_t current = g_world->GetCurrentPlayerIndex();
            stream.SerializeByte(&current);
        }
    } everything;
    CStreamSizer sizer;
    everything.Serialize(sizer);
    std::vector<uint8_t> bytes(sizer.Size());
    CMemWriter writer(bytes.data(), uint32_t(bytes.size()));
    everything.Serialize(writer);
    // A write error yields an empty vector rather than partial bytes.
    if (writer.HasError())
        bytes.clear();
    return bytes;
}

void CHeadlessGame::OnPump()
{
    // The clock advances even when no game is registered.
    Plat::HeadlessAdvance(50);
    if (!s_running)
        return;
    // The count is raised before the test. With frameLimit 20000, frame 20001 requests the leave
    // and skips the script.
    if (++s_running->frames > s_running->frameLimit) {
        s_running->frameLimitReached = true;
        CGameSession::RequestLeave();
        return;
    }
    if (s_running->script)
        s_running->script();
}

void CHeadlessGame::OnBattle(BattleSetup* setup, uint8_t quick)
{
    if (!setup)
        return;
    int32_t outcome = kBattleFinished;
    // The requested flags are kept before fighting, because FightWithEngine overwrites them; the
    // record shows the request.
    const uint8_t silent = setup->silent;
    const int32_t attackerControl = setup->attackerControl;
    const int32_t defenderControl = setup->defenderControl;
    if (s_running && !s_running->outcomes.empty()) {
        outcome = s_running->outcomes.front();
        s_running->outcomes.pop_front();
        FightBattle(*setup, outcome);
    } else if (s_running && s_running->engineBattles && FightWithEngine(*setup)) {
        // The engine leaves its result in g_battleEndState.
        outcome = g_battleEndState;
    } else {
        FightBattle(*setup, outcome);
    }
    if (s_running) {
        BattleRecord record;
        record.fieldKind = setup->fieldKind;
        record.quick = quick;
        record.silent = silent;
        record.attackerControl = attackerControl;
        record.defenderControl = defenderControl;
        record.attacker = setup->attacker->id;
        record.defender = setup->defender->id;
        record.outcome = outcome;
        s_running->battles.push_back(record);
    }
}

void CHeadlessGame::OnGameEnd(uint8_t victory, CPlayer* player)
{
    // A game end without a player is recorded as -1.
    if (s_running)
        s_running->gameEnds.emplace_back(victory, player ? int32_t(player->id) : -1);
}

void CHeadlessGame::OnUIRequest(int32_t id, void* record)
{
    if (s_running && s_running->answerUI)
        s_running->answerUI(id, record);
}

} // namespace GameHarness
