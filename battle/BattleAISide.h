#pragma once
// The sides the computer commands: deployment and turns are played at once by the battle AI.
// Kind 1 plays on the battle screen with every animation and, against a human opponent,
// offers the Auto command while it plays; kind 2 is the same player without animations or
// command changes (the quick battle's).

#include <cstdint>

#include "battle/BattleSetup.h"
#include "battle/BattleSide.h"

struct CBattleAIOrderList;
struct CBattleAIOrderPlanner;

// The dispatch of the strategies and engine shots, through one object for the controller.
class CBattleAIDispatcher {
public:
    void Deploy(CBattleSide* side);
    void PlanTurn(CBattleSide* side);
    void TrebuchetShot(const BattleSideSetup& setup);
    void CatapultShots(const BattleSideSetup& setup, int32_t firstTower);
};

class CBattleAIController {
public:
    CBattleAIController(CBattleSide* side, const BattleSideSetup* setup);
    ~CBattleAIController();
    CBattleAIController(const CBattleAIController&) = delete;
    CBattleAIController& operator=(const CBattleAIController&) = delete;

    void Deploy();
    // Engines, planning and orders; a second pass when squads still have move points; then
    // every squad with points left guards.
    void PlayTurn();
    bool HasMovePointsLeft() const;

    int32_t difficulty;
    CBattleSide* side;
    const BattleSideSetup* setup; // the side's own copy
    CBattleAIDispatcher* dispatcher;
    CBattleAIOrderPlanner* planner;
    CBattleAIOrderList* orders;
};

class CBattleAISide : public CBattleSide {
public:
    CBattleAISide() = default;
    ~CBattleAISide() override;

    int32_t GetControllerKind() const override { return kSideComputer; }
    int32_t Init(const BattleSideSetup& sideSetup) override;
    void OnCellTap(uint8_t) override {}
    void OnKey(uint16_t) override {}
    void Deploy() override;
    int32_t Reserved7() override { return 0; }
    void BeginTurn() override;
    void EndTurn() override { BeginTurn(); }
    // Auto and Retreat, pressed while the computer plays, go to a human opponent.
    void OnCommand(uint32_t command) override;
    void OnSpecialInput(int32_t) override {}
    bool CanRetreat() override;
    bool Serialize(CStream& stream) override { return CBattleSide::Serialize(stream); }

    virtual void OnTurnBegin();
    virtual void OnTurnEnd();

    CBattleSide* Opponent() const;
    CBattleAIController* controller = nullptr; // owned
};

class CBattleAISide2 : public CBattleAISide {
public:
    int32_t GetControllerKind() const override { return kSideQuickComputer; }

    void OnSquadStep(CSquad*, uint8_t, int16_t) override {}
    void PlaySquadHit(CSquad*, bool) override {}
    void PlayMeleeExchange(CSquad*, CSquad*, bool) override {}
    void PlayVolley(CSquad*, CSquad*, bool, bool) override {}
    void SetObjectAnimation(CBattleObjectBase*, uint16_t) override {}
    void FaceTowards(CBattleObject*, uint16_t, uint8_t) override {}
    void LaunchMissile(CMissile*, uint8_t, uint8_t, int32_t) override {}
    void OnTurnBegin() override {}
    void OnTurnEnd() override {}
};

// The side factory's makers of kinds 1 and 2.
CBattleSide* MakeBattleAISide(int32_t kind);
