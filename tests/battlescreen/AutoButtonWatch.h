#pragma once
// Watches the Auto button at every frame of a battle between a person and the computer on the
// battle screen, up to the person's first turn proper (the turn state or the automatic play;
// a siege's engines come before it). It taps Start in the person's deployment, and Auto once,
// a few frames after it first shows. What it saw: the frames Auto showed before the tap, those
// it showed down and those the person's side played automatically; the frames after the tap it
// showed up; the state the person's turn began with. There it sends the command it was given
// (none, retreat or quit). AutoHolder plays a person who hands every turn to the computer.

#include <cstdint>
#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include "battle/BattleCommandFlags.h"
#include "battle/BattleGlobals.h"
#include "battle/BattleHumanSide.h"
#include "battle/BattleInput.h"
#include "battle/BattleSetup.h"
#include "battle/BattleSide.h"
#include "battle/BattleState.h"
#include "battlescreen/MapBattleWnd.h"
#include "core/TaskMgr.h"
#include "tests/support/ui/QueuedTap.h"
#include "widgets/SimpleBtn.h"

namespace BattleScreenTest {

// The screen the battle runs on, or none.
using ScreenOf = std::function<CMapBattleWnd*()>;

inline CBattleHumanSide* Person()
{
    for (CBattleSide* side : {g_attackerSide, g_defenderSide})
        if (side && side->GetControllerKind() == kSideHuman)
            return static_cast<CBattleHumanSide*>(side);
    return nullptr;
}

// Whether the person's deployment waits for Start.
inline bool PersonDeploys(const CBattleHumanSide* person)
{
    return g_battlePhase == kPhaseDeployment && (g_attackerActive != 0) == person->IsAttacker() &&
           (g_battleCommandFlags.visible & kBattleCmdStart) != 0;
}

// A pen-down and a pen-up, one frame each.
inline void TapMiddle(const CWindow* w)
{
    TestSupport::QueueTapAt(TestSupport::ScreenMiddle(*w));
}

class AutoButtonWatch : public CTask {
public:
    AutoButtonWatch(ScreenOf screen, uint32_t endCommand) : m_screenOf(std::move(screen)), m_end(endCommand) {}
    AutoButtonWatch(CMapBattleWnd* screen, uint32_t endCommand)
        : AutoButtonWatch([screen] { return screen; }, endCommand)
    {
    }

    void Update() override
    {
        CBattleHumanSide* person = Person();
        CMapBattleWnd* screen = m_screenOf();
        if (!person || !g_battleField || !screen || !screen->IsVisible() || firstKind != 0)
            return;
        const bool attacker = person->IsAttacker();
        const int32_t ownPhase = attacker ? kPhaseAttackerTurn : kPhaseDefenderTurn;
        if (g_battlePhase == ownPhase && (person->stateKind == kStateTurn || person->stateKind == kStateAuto)) {
            firstKind = person->stateKind;
            if (m_end)
                BattleCommand(m_end);
            return;
        }
        if (m_wait > 0)
            --m_wait;
        if (PersonDeploys(person)) {
            if (m_wait == 0)
                Tap(screen->GetCommandWidget(kBattleCmdStart));
            return;
        }
        const CWindow* button = screen->GetCommandWidget(kBattleCmdAuto);
        if (!button->IsVisible())
            return;
        const bool down = static_cast<const CTextBtn*>(button)->IsDown();
        if (!tapped) {
            ++shownBeforeTap;
            downBeforeTap += down ? 1 : 0;
            playingBeforeTap += person->autoPlay ? 1 : 0;
            if (shownBeforeTap >= kFramesBeforeTap && m_wait == 0) {
                Tap(button);
                tapped = true;
            }
        } else if (m_wait == 0) {
            ++shownAfterTap;
            upAfterTap += down ? 0 : 1;
        }
    }

    int shownBeforeTap = 0;   // frames
    int downBeforeTap = 0;    // frames
    int playingBeforeTap = 0; // frames
    bool tapped = false;
    int shownAfterTap = 0; // frames, once the tap was delivered
    int upAfterTap = 0;    // frames
    int32_t firstKind = 0; // of the person's turn; 0 before it

    // Auto showed before the person's turn, up and not in effect; it stayed down once tapped,
    // and that one tap began the person's turn in automatic play.
    void ExpectUpThenStartedByOneTap() const
    {
        EXPECT_GT(shownBeforeTap, 0) << "Auto never showed before the person's turn";
        EXPECT_EQ(downBeforeTap, 0) << "frames of " << shownBeforeTap << " with Auto shown down";
        EXPECT_EQ(playingBeforeTap, 0) << "frames in automatic play before the tap";
        EXPECT_TRUE(tapped);
        EXPECT_GT(shownAfterTap, 0);
        EXPECT_EQ(upAfterTap, 0) << "frames of " << shownAfterTap << " with Auto up after the tap";
        EXPECT_EQ(firstKind, kStateAuto) << "the person's turn did not begin in automatic play";
    }

private:
    static constexpr int kFramesBeforeTap = 3;

    void Tap(const CWindow* w)
    {
        TapMiddle(w);
        m_wait = 3;
    }

    ScreenOf m_screenOf;
    uint32_t m_end;
    int m_wait = 3;
};

// Taps Start in the person's deployment and Auto whenever it shows released. Keeps whether
// Auto showed down, and its pressed bit, at the battle's last frame on the screen.
class AutoHolder : public CTask {
public:
    explicit AutoHolder(ScreenOf screen) : m_screenOf(std::move(screen)) {}

    void Update() override
    {
        CMapBattleWnd* screen = m_screenOf();
        const CBattleHumanSide* person = Person();
        if (!person || !g_battleField || !screen || !screen->IsVisible())
            return;
        const auto* button = static_cast<const CTextBtn*>(screen->GetCommandWidget(kBattleCmdAuto));
        lastShownDown = button->IsDown();
        lastPressed = (g_battleCommandFlags.pressed & kBattleCmdAuto) != 0;
        if (m_wait > 0) {
            --m_wait;
            return;
        }
        const CWindow* target = PersonDeploys(person)                  ? screen->GetCommandWidget(kBattleCmdStart)
                                : button->IsVisible() && !button->IsDown() ? button
                                                                           : nullptr;
        if (target) {
            TapMiddle(target);
            m_wait = 3;
        }
    }

    bool lastShownDown = false, lastPressed = false;

private:
    ScreenOf m_screenOf;
    int m_wait = 3;
};

} // namespace BattleScreenTest
