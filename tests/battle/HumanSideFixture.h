#pragma once
// Battles with human sides on the fake view: the human side's maker for kind 0, the
// computer kinds scripted, a scripted player on the frame pump, preferences and command
// words restored after each test.

#include <gtest/gtest.h>

#include <memory>

#include "battle/BattleHumanSide.h"
#include "battle/BattleState.h"
#include "core/PreferencesMgr.h"
#include "tests/battle/BattleSpineFixture.h"
#include "tests/battle/FakeBattleView.h"
#include "tests/battle/HumanScript.h"

namespace BattleTest {

class HumanFixture : public BattleFixture {
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        m_prefs = Prefs;
        SetBattleSideMaker(kSideHuman, &MakeHumanBattleSide);
        g_battleCommandFlags = BattleCommandFlags();
        setup.silent = 0;
        setup.attackerControl = kSideHuman;
    }

    void TearDown() override
    {
        if (g_battleGrid)
            EndBattle();
        script.Unbind();
        view.reset();
        BattleFixture::TearDown();
        SetBattleSideMaker(kSideHuman, &MakeHumanBattleSide);
        g_battleCommandFlags = BattleCommandFlags();
        Prefs = m_prefs;
    }

    // The view, the battle's set-up and the scripted player.
    void Start()
    {
        view.reset(); // its hooks go before the new view binds its own
        view = std::make_unique<CFakeBattleView>();
        StartBattle(setup);
        script.Bind();
    }

    static CBattleHumanSide* Human(bool attackerSide)
    {
        return static_cast<CBattleHumanSide*>(attackerSide ? g_attackerSide : g_defenderSide);
    }

    // The cells the state's markers stand on, with their codes, in list order.
    static std::vector<std::pair<int, int>> Markers(const CBattleState* state)
    {
        std::vector<std::pair<int, int>> out;
        for (const CellMarker* marker : state->markers)
            out.push_back({marker->cell, int(marker->code)});
        return out;
    }

    std::unique_ptr<CFakeBattleView> view;
    CHumanScript script;

private:
    PrefsRecord m_prefs;
};

} // namespace BattleTest
