#pragma once
// The strategic game's globals put back as a fixture found them (see
// tests/support/KeptGlobal.h): the session's state (the mission, the turn, the difficulty,
// the selection, the loop's flags, the battle left pending) over the world's globals, for
// every fixture that starts a game or sets that state by hand.

#include <cstdint>

#include "strategy/GameSession.h"
#include "strategy/SessionHooks.h"
#include "tests/support/KeptGlobal.h"
#include "tests/world/KeptWorldGlobals.h"

namespace StrategyTest {

struct KeptSessionGlobals {
    WorldTest::KeptWorldGlobals world;
    TestSupport::KeptGlobal<CString> missionPath{MissionPath};
    TestSupport::KeptGlobal<uint32_t> turn{TurnNumber};
    TestSupport::KeptGlobal<uint32_t> difficulty{Difficulty};
    TestSupport::KeptGlobal<uint8_t> selected{SelectedProvince};
    TestSupport::KeptGlobal<uint8_t> leave{LeaveGameFlag};
    TestSupport::KeptGlobal<uint8_t> pause{PauseFlag};
    TestSupport::KeptGlobal<uint8_t> battleInProgress{BattleInProgress};
    TestSupport::KeptGlobal<PendingBattleRecord> pendingBattle{PendingBattle};
    TestSupport::KeptGlobal<uint8_t> turnNotice{TurnNoticeFlag};
    TestSupport::KeptGlobal<uint8_t> humanTurnShown{HumanTurnShown};
    TestSupport::KeptGlobal<uint32_t> finished{GameFinished};
    TestSupport::KeptGlobal<uint32_t> value{SessionValue};
    TestSupport::KeptGlobal<uint32_t[2]> state{g_sessionState};
};

} // namespace StrategyTest
