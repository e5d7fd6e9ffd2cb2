#pragma once
// The side a person commands on the battle screen. It does nothing by itself: each phase of
// its part is a state that shows markers, waits for taps and commands by running engine
// frames, and acts on them. The side owns its states, picks the one that runs, and routes
// the screen's input to it.

#include <cstdint>

#include "battle/BattleSide.h"

class CAutoState;
class CBattleState;
class CCatapultState;
class CDeployState;
class CTrebuchetState;
class CTurnState;

class CBattleHumanSide : public CBattleSide {
public:
    CBattleHumanSide();
    ~CBattleHumanSide() override;

    int32_t GetControllerKind() const override { return 0; }
    int32_t Init(const BattleSideSetup& sideSetup) override;
    void OnCellTap(uint8_t cell) override;
    void OnCellDoubleTap(uint8_t cell) override;
    void OnKey(uint16_t key) override { (void)key; }
    void Deploy() override;
    int32_t Reserved7() override { return 0; }
    void BeginTurn() override;
    void EndTurn() override;
    void OnCommand(uint32_t command) override;
    void OnSpecialInput(int32_t code) override;
    void RefreshState() override;
    bool CanRetreat() override;
    // A stored deployment is not kept: it runs again. A load fails for an engine state in an
    // open field or on the side without that engine, and for a state that refuses its part.
    bool Serialize(CStream& stream) override;
    void OnWalkStopped() override;
    bool IsAutoPlaying() const override { return autoPlay != 0; }

    // The automatic-play state carries out the squad's pending order, then the turn state
    // is current again with Auto released.
    void PlaySquadAutomatically(CSquad* squad);
    // Runs the turn and automatic-play states, alternating as they ask, until the turn ends.
    void RunStateLoop();
    // Makes the state of the kind current and runs it (nothing for a state the side lacks).
    void RunState(int32_t kind);

    CBattleState* GetCurrentState() const { return currentState; }
    CTurnState* GetTurnState() const { return turnState; }
    CAutoState* GetAutoState() const { return autoState; }
    CTrebuchetState* GetTrebuchetState() const { return trebuchetState; }
    CCatapultState* GetCatapultState() const { return catapultState; }
    CDeployState* GetDeployState() const { return deployState; }

    int32_t stateKind = 0; // kStateNone .. kStateCatapult
    int32_t nextMode = 0;  // 0 nothing, kStateTurn or kStateAuto
    uint8_t autoPlay = 0;

private:
    void MakeCurrent(int32_t kind);
    CBattleState* StateOfKind(int32_t kind) const;
    bool EnemyInCatapultReach() const;
    bool BothArmiesAlive() const;

    CBattleState* currentState = nullptr;
    CDeployState* deployState = nullptr;    // only while the deployment runs
    CTurnState* turnState = nullptr;           // owned
    CAutoState* autoState = nullptr;           // owned
    CTrebuchetState* trebuchetState = nullptr; // owned, siege only
    CCatapultState* catapultState = nullptr;   // owned, siege only
};

// The factory's maker for controller kind 0.
CBattleSide* MakeHumanBattleSide(int32_t kind);
