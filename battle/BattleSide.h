#pragma once
// One army in a battle, whoever commands it: the starting placement, walks, the melee
// exchange with its strikes back, volleys, the castle catapults' hits on squads, and the
// animation steps that show them. The human side and the computer sides decide; this does.

#include <cstdint>

#include "world/BattleEvent.h"

class CArmy;
class CBattleField;
class CBattleObject;
class CBattleObjectBase;
class CBattlePath;
class CHero;
class CMissile;
class CSquad;
class CStream;

struct BattleSideSetup {
    CHero* ownHero = nullptr;
    CArmy* ownArmy = nullptr;
    CHero* enemyHero = nullptr;
    CArmy* enemyArmy = nullptr;
    CBattleField* field = nullptr;
};

// Squad animation codes. Two-facing kinds take +1 facing right; six-direction kinds take
// + the animation direction (0 left, 1 upper left, 2 lower left, 3 right, 4 upper right,
// 5 lower right).
constexpr uint16_t kSquadAnimStand = 257;
constexpr uint16_t kSquadAnimWalk = 515;
constexpr uint16_t kSquadAnimStrike = 773;
constexpr uint16_t kSquadAnimStrikeEnd = 1035;
constexpr uint16_t kSquadAnimAim = 1297;
constexpr uint16_t kSquadAnimShoot = 1555;
constexpr uint16_t kSquadAnimBlow = 1813;
constexpr uint16_t kSquadAnimHurt = 2075;
constexpr uint16_t kSquadAnimDeath = 2337;
constexpr uint16_t kSquadAnimOther = 2594;

// Stance bonus of a squad that ended its turn with move points left.
constexpr uint8_t kGuardStanceBonus = 35;

// Stream marker of a squad whose body lies on the field.
constexpr uint32_t kSquadBodyMarker = 0xF0F0;
constexpr uint32_t kNoTargetSquad = 0xFFFFFF;

class CBattleSide {
public:
    CBattleSide();
    virtual ~CBattleSide() = default;
    CBattleSide(const CBattleSide&) = delete;
    CBattleSide& operator=(const CBattleSide&) = delete;

    virtual int32_t GetControllerKind() const = 0;
    virtual int32_t Init(const BattleSideSetup& setup) = 0;
    virtual void OnCellTap(uint8_t cell) = 0;
    virtual void OnCellDoubleTap(uint8_t cell) { OnCellTap(cell); }
    virtual void OnKey(uint16_t key) = 0;
    virtual void Deploy() = 0;
    virtual int32_t Reserved7() = 0;
    virtual void PrepareTurn() {}
    virtual void BeginTurn() = 0;
    // Finishes a deployment or turn that a restored battle left under way.
    virtual void EndTurn() = 0;
    virtual void OnCommand(uint32_t command) = 0;
    virtual void OnSpecialInput(int32_t code) = 0;
    virtual void RefreshState() {}
    virtual bool CanRetreat() = 0;
    // The own squads' places and battle states. A load that names a cell off the inner
    // field for a squad with units, or a target past the enemy army, fails.
    virtual bool Serialize(CStream& stream);
    virtual void OnWalkStopped() { stop = 0; }
    // A side in automatic play is not announced to the screen at its turns.
    virtual bool IsAutoPlaying() const { return false; }

    // The animation steps; none of them does anything in a silent battle.
    virtual void OnSquadStep(CSquad* squad, uint8_t cell, int16_t mode);
    virtual void PlaySquadHit(CSquad* squad, bool killed);
    virtual void PlayMeleeExchange(CSquad* striker, CSquad* target, bool killed);
    virtual void PlayVolley(CSquad* shooter, CSquad* target, bool hurt, bool killed);
    virtual void SetObjectAnimation(CBattleObjectBase* object, uint16_t code);
    virtual void FaceTowards(CBattleObject* object, uint16_t baseCode, uint8_t cell);
    virtual void LaunchMissile(CMissile* missile, uint8_t fromCell, uint8_t toCell, int32_t landing);

    // Squads with units on their starting cells, in army order.
    void PlaceSquadsAtStart();
    void MoveAlongPath(CSquad* squad, const CBattlePath& path);
    // No animation: the squad leaves its cell and occupies the new one.
    void MoveSquadTo(CSquad* squad, uint8_t cell);
    void EndSquadTurn(CSquad* squad);
    void EndAllSquadTurns();
    void Melee(CSquad* striker, CSquad* target);
    void RangedAttack(CSquad* shooter, CSquad* target);
    // The melee's damage steps and draws without any show; both squads are left as they were.
    void PreviewMelee(CSquad* striker, CSquad* target, int32_t& strikerCount, int32_t& targetCount);
    void EngineHitSquad(void* unused, CSquad* squad, int32_t baseDamage);
    void FinishEngineHit(CSquad* squad);
    bool HasAdjacentEnemy(const CSquad* squad) const;
    bool CanShoot(const CSquad* squad) const;

    const BattleSideSetup& GetSetup() const { return setup; }
    bool IsAttacker() const;

    CHero* ownHero = nullptr;
    CHero* enemyHero = nullptr;
    BattleSideSetup setup;
    uint8_t stop = 0;
    BattleEvent actorEvent;
    BattleEvent targetEvent;
    BattleEvent spareEvent;

protected:
    // Takes the set-up and the two heroes; for the sides' Init.
    void TakeSetup(const BattleSideSetup& sideSetup);

private:
    // The event slot refilled for an object with the given code, mode 1 and no points.
    BattleEvent& FillEvent(BattleEvent& event, CBattleObjectBase* object, uint16_t code);
    void PlayAndQueue(BattleEvent& event);
    // One melee strike, shown and dealt; true when it left the struck squad without units.
    bool Strike(CSquad* striker, CSquad* target, CHero* strikerHero, CHero* targetHero);
    void Stand(CSquad* squad);
};

// Whether the acting object may aim at the other: squads and catapults at squads; the
// trebuchet at walls, the drawbridge and catapults.
bool CanTarget(const CBattleObjectBase* actor, const CBattleObjectBase* other);

// The code of an animation from one cell towards another (see the codes above). A cell
// without a centre gives the base code.
uint16_t BattleAnimationCode(uint16_t baseCode, uint8_t fromCell, uint8_t toCell);
