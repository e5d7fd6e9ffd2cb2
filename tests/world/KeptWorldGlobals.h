#pragma once
// The world's globals put back as a fixture found them (see tests/support/KeptGlobal.h): the
// shared random generator, the map rules (loaded from the packs or set by the tests) and the
// silence of battle events.

#include <cstdint>

#include "tests/support/KeptGlobal.h"
#include "world/BattleEvent.h"
#include "world/GameRandom.h"
#include "world/MapRules.h"

namespace WorldTest {

struct KeptWorldGlobals {
    TestSupport::KeptSetting<uint32_t> seed{GetGameRandomSeed, SetGameRandomSeed};
    TestSupport::KeptGlobal<CastleRules> castleRules{CMapRules::Castle()};
    TestSupport::KeptGlobal<TradingRules> tradingRules{CMapRules::Trading()};
    TestSupport::KeptGlobal<OperationRules> operationRules{CMapRules::Operations()};
    TestSupport::KeptGlobal<BattleRules> battleRules{CMapRules::Battle()};
    TestSupport::KeptGlobal<CommonRules> commonRules{CMapRules::Common()};
    TestSupport::KeptGlobal<uint8_t> battleSilent{g_battleSilent};
};

} // namespace WorldTest
