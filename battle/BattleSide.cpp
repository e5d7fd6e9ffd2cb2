/*
 * Carries out one army's actions on the shared battle grid: the starting placement, walks along
 * paths, melee and volleys, catapult hits on squads, and the animation events that show them. The
 * combat methods roll damage through the battle rules, play the show, and only then apply the
 * loss; a squad left without units is taken off the grid. An IsBattleAborted check after each show
 * stops an action part-way, so a blow or shot under way when the battle is left does not land. The
 * acting squad's events reuse actorEvent and the struck squad's events reuse targetEvent.
 * Serialize writes or reads each squad's cell and battle state in army order, and on load rebuilds
 * grid occupancy, body views and target pointers.
 */
#include "battle/BattleSide.h"

#include "battle/BattleAnimations.h"
#include "battle/MissileFlight.h"
#include "battle/FieldObjectCodes.h"
#include "battle/BattleGlobals.h"
#include "battle/BattleGrid.h"
#include "battle/BattlePathFinder.h"
#include "battle/BattleRules.h"
#include "battle/BattleRun.h"
#include "battle/BattleSideFactory.h"
#include "battle/BattleUiHooks.h"
#include "core/Stream.h"
#include "world/Army.h"
#include "world/Missile.h"
#include "world/Squad.h"
#include "world/UnitType.h"

namespace {

// A squad without a battle state reads as facing 0. Placement sets facing to the army's attacker
// flag, so after placement the attacker's squads face 1 (right) and the defender's face 0 (left).
uint16_t Facing(const CSquad* squad)
{
    const SquadBattleState* state = squad->GetBattleState();
    return state ? state->facing : 0;
}

// Does nothing for a squad without a battle state, so callers need no check of their own.
void SetMovePoints(CSquad* squad, uint16_t points)
{
    if (SquadBattleState* state = squad->GetBattleState())
        state->movePoints = points;
}

// Reads 0 without a battle state, which EndAllSquadTurns treats as a squad that has already spent
// its points.
uint16_t MovePoints(const CSquad* squad)
{
    const SquadBattleState* state = squad->GetBattleState();
    return state ? state->movePoints : 0;
}

// A squad that has just lost its last unit stops and leaves the grid.
void TakeOffField(CSquad* squad)
{
    SetMovePoints(squad, 0);
    VacateSquadCell(squad);
}

// Callers pass marker 1 when a squad ends its turn on guard and marker 0 when a squad is killed.
void FireRedraw(void* viewKey, uint8_t marker)
{
    InvokeDelegate(g_onBattleObjectRedraw, viewKey, marker);
}

} // namespace

// The three event slots start with no object and code 0, in the same shape that FillEvent gives
// them later.
CBattleSide::CBattleSide()
    : actorEvent(nullptr, nullptr, 0, 0, 1, 0), targetEvent(nullptr, nullptr, 0, 0, 1, 0),
      spareEvent(nullptr, nullptr, 0, 0, 1, 0)
{
}

// The heroes are also copied into ownHero and enemyHero, which the melee and ranged damage rolls
// read.
void CBattleSide::TakeSetup(const BattleSideSetup& sideSetup)
{
    setup = sideSetup;
    ownHero = setup.ownHero;
    enemyHero = setup.enemyHero;
}

// A side with no army counts as the defender.
bool CBattleSide::IsAttacker() const
{
    return setup.ownArmy && setup.ownArmy->attacker;
}

// A null object gives an event with no view key and type 0. The filled slot is returned so that
// calls can nest it straight into PlayBattleAnimation.
BattleEvent& CBattleSide::FillEvent(BattleEvent& event, CBattleObjectBase* object, uint16_t code)
{
    event = BattleEvent(object, object ? object->viewKey : nullptr, object ? object->TypeId() : 0, code, 1, 0);
    return event;
}

// The melee show queues the striker's and the target's events this way before a single
// WaitForAnimations, so both squads animate together.
void CBattleSide::PlayAndQueue(BattleEvent& event)
{
    PlayBattleAnimation(event, false);
    QueueAnimation(event.viewKey);
}

// Stand is a two-facing code: 257 plus facing, so a squad facing 1 gets 258.
void CBattleSide::Stand(CSquad* squad)
{
    SetObjectAnimation(squad, uint16_t(kSquadAnimStand + Facing(squad)));
}

// ---- Placement and moves ----------------------------------------------------------------

void CBattleSide::PlaceSquadsAtStart()
{
    // Nothing is placed without an army or a grid.
    CArmy* army = setup.ownArmy;
    if (!army || !g_battleGrid)
        return;
    // Worked example with width 10 and 100 cells. The attacker's squads go to 12, 32, 52, 72 and
    // 92. The next step reaches 112, which wraps to 22. The defender's squads start at 18 and wrap
    // to 28.
    const int32_t w = g_battleGrid->width;
    const int32_t count = g_battleGrid->cellCount;
    const bool attacker = army->attacker != 0;
    int32_t cell = attacker ? w + 2 : 2 * w - 2;
    for (int32_t i = 0; i < army->GetCount(); ++i) {
        CSquad* squad = army->GetAt(i);
        // Squads without units are skipped and use no cell, so the living squads stay packed in
        // army order.
        if (squad->count <= 0)
            continue;
        squad->cell = uint8_t(cell);
        if (SquadBattleState* state = squad->GetBattleState())
            state->facing = army->attacker;
        SetCellOccupant(uint8_t(cell), squad);
        cell += 2 * w;
        if (cell >= count)
            cell = attacker ? 2 * w + 2 : 2 * w + w - 2;
    }
}

void CBattleSide::MoveSquadTo(CSquad* squad, uint8_t cell)
{
    // The old cell is vacated before the new one is taken. In the reverse order, a move onto the
    // squad's own cell would end with that cell empty.
    VacateSquadCell(squad);
    SetCellOccupant(cell, squad);
    squad->cell = cell;
}

void CBattleSide::MoveAlongPath(CSquad* squad, const CBattlePath& path)
{
    // Move points are spent before the first step, so a walk cut short by stop or by an abort
    // still uses up the turn.
    SetMovePoints(squad, 0);
    // stop may be set while a step plays. The loop checks it before each next cell.
    stop = 0;
    for (int32_t i = 0; i < path.length && !stop && !IsBattleAborted(); ++i) {
        const uint8_t cell = path.cells[i];
        // A path cell equal to the squad's current cell, such as the path's own start, gets no
        // step.
        if (cell == squad->cell)
            continue;
        OnSquadStep(squad, cell, 1);
        // A battle left during the step ends the walk where it stood.
        if (IsBattleAborted())
            return;
        MoveSquadTo(squad, cell);
    }
    // The squad stands at the end unless an abort during a step has already returned from the
    // method.
    Stand(squad);
    // OnWalkStopped runs only when the walk was cut short; its base version clears stop again.
    if (stop)
        OnWalkStopped();
}

void CBattleSide::EndSquadTurn(CSquad* squad)
{
    // A squad without a battle state is left as it is.
    SquadBattleState* state = squad->GetBattleState();
    if (!state)
        return;
    // A squad that still had move points goes on guard with bonus 35 and loses its points. A squad
    // that had spent them gets bonus 0, which also clears any bonus from an earlier turn.
    if (state->movePoints) {
        state->stanceBonus = kGuardStanceBonus;
        state->movePoints = 0;
        if (!g_battleSilent)
            FireRedraw(squad->viewKey, 1);
    } else {
        state->stanceBonus = 0;
    }
}

void CBattleSide::EndAllSquadTurns()
{
    CArmy* army = setup.ownArmy;
    if (!army)
        return;
    // Only living squads with points left are ended here, so each of them gets the guard bonus. A
    // squad that spent its points keeps whatever bonus it had.
    for (int32_t i = army->GetCount() - 1; i >= 0; --i) {
        CSquad* squad = army->GetAt(i);
        if (squad->count > 0 && MovePoints(squad) > 0)
            EndSquadTurn(squad);
    }
}

// ---- Melee, volleys and engine hits -----------------------------------------------------

void CBattleSide::Melee(CSquad* striker, CSquad* target)
{
    // A squad without a unit type gets no strikes. The loop then does nothing, but the striker
    // still loses its move points.
    const int32_t strikes = striker->GetUnitType() ? striker->GetUnitType()->GetMeleeStrikes() : 0;
    const int32_t strikesBack = target->GetUnitType() ? target->GetUnitType()->GetMeleeStrikes() : 0;
    int32_t answered = 0;
    // Blows alternate, and each striker blow is answered while the target has strikes back left.
    // With 3 strikes and 2 back, the order is striker, target, striker, target, striker. Strike
    // returns true on a kill or an abort, and that ends the exchange at once.
    for (int32_t i = 0; i < strikes; ++i) {
        if (Strike(striker, target, ownHero, enemyHero))
            break;
        if (answered < strikesBack) {
            if (Strike(target, striker, enemyHero, ownHero))
                break;
            ++answered;
        }
    }
    SetMovePoints(striker, 0);
}

bool CBattleSide::Strike(CSquad* striker, CSquad* target, CHero* strikerHero, CHero* targetHero)
{
    // Nothing strikes once the battle has been left; a blow whose exchange was showing when
    // it was left does not land either (returning true ends the exchange).
    if (IsBattleAborted())
        return true;
    // Whether it kills is decided before the loss, from the damage rolled afresh.
    const int32_t damage = MeleeStrikeDamage(strikerHero, targetHero, striker, target);
    // The kill flag compares this roll with the target's hit points before the loss, and it
    // chooses between the death show and the hurt show.
    PlayMeleeExchange(striker, target, damage >= target->GetTotalHp());
    if (IsBattleAborted())
        return true;
    // The loss is applied only after the show. A target that still has units returns false, so the
    // exchange goes on.
    target->TakeDamage(damage);
    NotifySquadHit(target);
    if (target->count > 0)
        return false;
    // The emptied target stops, leaves its cell, and ends the exchange.
    TakeOffField(target);
    return true;
}

void CBattleSide::PreviewMelee(CSquad* striker, CSquad* target, int32_t& strikerCount, int32_t& targetCount)
{
    // The units and strength of both squads are saved here and written back at the end, after the
    // results have been read.
    const int32_t strikerUnits = striker->count, strikerFront = striker->strength;
    const int32_t targetUnits = target->count, targetFront = target->strength;
    const int32_t strikes = striker->GetUnitType() ? striker->GetUnitType()->GetMeleeStrikes() : 0;
    const int32_t strikesBack = target->GetUnitType() ? target->GetUnitType()->GetMeleeStrikes() : 0;
    int32_t answered = 0;
    for (int32_t i = 0; i < strikes; ++i) {
        // The alternation and stopping rule are the same as Melee's, without the show, the abort
        // checks or the hit notices.
        target->TakeDamage(MeleeStrikeDamage(ownHero, enemyHero, striker, target));
        if (target->count <= 0)
            break;
        if (answered < strikesBack) {
            striker->TakeDamage(MeleeStrikeDamage(enemyHero, ownHero, target, striker));
            if (striker->count <= 0)
                break;
            ++answered;
        }
    }
    // A count of 0 or below means that squad would be wiped out by the exchange.
    strikerCount = striker->count;
    targetCount = target->count;
    striker->count = strikerUnits;
    striker->strength = strikerFront;
    target->count = targetUnits;
    target->strength = targetFront;
}

void CBattleSide::RangedAttack(CSquad* shooter, CSquad* target)
{
    // Without a unit type there are no shots, but the shooter's move points are still spent.
    const int32_t shots = shooter->GetUnitType() ? shooter->GetUnitType()->GetRangedShots() : 0;
    // Taken once: later shots compare with the total before the volley (it only picks looks).
    const int32_t total = target->GetTotalHp();
    for (int32_t i = 0; i < shots && !IsBattleAborted(); ++i) {
        const int32_t damage = RangedShotDamage(ownHero, enemyHero, shooter, target);
        // hurt is false only when the roll equals the total, and killed is true from the total
        // upwards. With total 40, a roll of 25 shows a hurt, and a roll of 40 or 55 shows a death.
        PlayVolley(shooter, target, damage != total, damage >= total);
        // A shot in the air when the battle is left does not land.
        if (IsBattleAborted())
            break;
        target->TakeDamage(damage);
        NotifySquadHit(target);
        // An emptied target is taken off the grid and the volley ends; any shots left are not
        // fired.
        if (target->count <= 0) {
            TakeOffField(target);
            break;
        }
    }
    SetMovePoints(shooter, 0);
}

void CBattleSide::EngineHitSquad(void* /*unused*/, CSquad* squad, int32_t baseDamage)
{
    const int32_t damage = CatapultHitDamage(squad, baseDamage);
    // In a silent battle the loss lands with no show and no hit notice. Removing an emptied squad
    // is left to FinishEngineHit.
    if (g_battleSilent) {
        squad->TakeDamage(damage);
        return;
    }
    uint16_t code;
    // The hurt code is six-directional. 3 times facing picks left (2075) or right (2078), which is
    // direction 0 or direction 3.
    if (damage < squad->GetTotalHp()) {
        code = uint16_t(kSquadAnimHurt + 3 * Facing(squad));
    } else {
        // A killed squad is redrawn with marker 0 before its death animation starts.
        FireRedraw(squad->viewKey, 0);
        code = uint16_t(kSquadAnimDeath + Facing(squad));
    }
    FillEvent(actorEvent, squad, code);
    QueueAnimation(actorEvent.viewKey);
    PlayBattleAnimation(actorEvent, false);
    // The squad takes the loss but stays on its cell here. FinishEngineHit later makes a survivor
    // stand or takes an emptied squad off the grid.
    squad->TakeDamage(damage);
    NotifySquadHit(squad);
}

void CBattleSide::FinishEngineHit(CSquad* squad)
{
    // A survivor goes back to standing. An emptied squad is redrawn and leaves the grid. The hit
    // notice is sent in both cases.
    if (squad->count > 0) {
        if (!g_battleSilent)
            Stand(squad);
    } else {
        if (!g_battleSilent)
            FireRedraw(squad->viewKey, 0);
        TakeOffField(squad);
    }
    NotifySquadHit(squad);
}

bool CBattleSide::HasAdjacentEnemy(const CSquad* squad) const
{
    // A squad off the inner cells is never counted as adjacent. The check also needs a grid and an
    // enemy army.
    if (!g_battleGrid || !setup.enemyArmy || !IsInnerCell(squad->cell))
        return false;
    for (uint8_t d = 0; d < g_battleGrid->directionCount; ++d) {
        CBattleObjectBase* other = CellOccupant(g_battleGrid->Neighbour(squad->cell, d));
        // Only squads of the enemy army count; own squads and field objects in the neighbouring
        // cells do not.
        if (other && other->IsKindOf(kTypeSquad) && setup.enemyArmy->Contains(static_cast<CSquad*>(other)))
            return true;
    }
    return false;
}

bool CBattleSide::CanShoot(const CSquad* squad) const
{
    // A shooter must have a unit type with a ranged attack and no enemy squad in a neighbouring
    // cell.
    const CUnitType* type = squad->GetUnitType();
    return type && type->GetRangedAttack() > 0 && !HasAdjacentEnemy(squad);
}

// ---- Animation steps --------------------------------------------------------------------

void CBattleSide::OnSquadStep(CSquad* squad, uint8_t cell, int16_t mode)
{
    if (g_battleSilent)
        return;
    // Walk is two-facing: 515 when the target cell lies left of the current one, otherwise 516.
    FillEvent(actorEvent, squad, BattleAnimationCode(kSquadAnimWalk, squad->cell, cell));
    actorEvent.mode = mode;
    Point from, to;
    // The points are copied only when both cells have an origin. Otherwise the event keeps the
    // empty points that FillEvent gave it.
    if (g_battleGrid && g_battleGrid->CellOrigin(squad->cell, from) && g_battleGrid->CellOrigin(cell, to)) {
        actorEvent.from = from;
        actorEvent.to = to;
    }
    PlayBattleAnimation(actorEvent, true);
}

void CBattleSide::PlaySquadHit(CSquad* squad, bool killed)
{
    if (g_battleSilent)
        return;
    // A killed squad gets the two-facing death code. A hurt squad gets the six-direction hurt code
    // and then stands, unless the battle has been left.
    if (killed) {
        FireRedraw(squad->viewKey, 0);
        PlayBattleAnimation(FillEvent(actorEvent, squad, uint16_t(kSquadAnimDeath + Facing(squad))), false);
    } else {
        PlayBattleAnimation(FillEvent(actorEvent, squad, uint16_t(kSquadAnimHurt + 3 * Facing(squad))), true);
        if (!IsBattleAborted())
            Stand(squad);
    }
}

void CBattleSide::PlayMeleeExchange(CSquad* striker, CSquad* target, bool killed)
{
    if (g_battleSilent)
        return;
    // Direction offsets from 0 to 5 are worked out once and reused for the strike, strike-end,
    // blow and hurt codes. A cell without an origin gives offset 0.
    const uint16_t towardsTarget = uint16_t(BattleAnimationCode(kSquadAnimStrike, striker->cell, target->cell) -
                                            kSquadAnimStrike);
    const uint16_t towardsStriker = uint16_t(BattleAnimationCode(kSquadAnimBlow, target->cell, striker->cell) -
                                             kSquadAnimBlow);
    PlayAndQueue(FillEvent(actorEvent, striker, uint16_t(kSquadAnimStrike + towardsTarget)));
    PlayAndQueue(FillEvent(targetEvent, target, uint16_t(kSquadAnimBlow + towardsStriker)));
    WaitForAnimations();
    // Left during the blow: the rest of the show is not started.
    if (IsBattleAborted())
        return;
    PlayAndQueue(FillEvent(actorEvent, striker, uint16_t(kSquadAnimStrikeEnd + towardsTarget)));
    if (killed) {
        FireRedraw(target->viewKey, 0);
        // Death is two-facing from target towards striker: 2337 when the striker stands left of
        // the target, otherwise 2338.
        PlayAndQueue(FillEvent(targetEvent, target, BattleAnimationCode(kSquadAnimDeath, target->cell, striker->cell)));
        WaitForAnimations();
    } else {
        PlayAndQueue(FillEvent(targetEvent, target, uint16_t(kSquadAnimHurt + towardsStriker)));
        WaitForAnimations();
        if (IsBattleAborted())
            return;
        Stand(target);
    }
    if (!IsBattleAborted())
        Stand(striker);
}

void CBattleSide::PlayVolley(CSquad* shooter, CSquad* target, bool hurt, bool killed)
{
    if (g_battleSilent)
        return;
    // Aim and shoot are two-facing codes that face the target cell.
    PlayBattleAnimation(FillEvent(actorEvent, shooter, BattleAnimationCode(kSquadAnimAim, shooter->cell, target->cell)),
                        true);
    // Left while the shot was on its way: nothing more is shown.
    if (IsBattleAborted())
        return;
    PlayBattleAnimation(
        FillEvent(actorEvent, shooter, BattleAnimationCode(kSquadAnimShoot, shooter->cell, target->cell)), false);
    const SquadBattleState* state = shooter->GetBattleState();
    // A shooter without a battle state or a missile still plays its shots, but no missile flies.
    LaunchMissile(state ? state->missile : nullptr, shooter->cell, target->cell, target->viewValue / 2);
    if (IsBattleAborted())
        return;
    // The blow on the target uses its own facing, 1813 or 1816, rather than the direction of the
    // shot.
    PlayBattleAnimation(FillEvent(targetEvent, target, uint16_t(kSquadAnimBlow + 3 * Facing(target))), true);
    if (IsBattleAborted())
        return;
    // Three endings: death, a hurt followed by standing, or standing straight away when the shot
    // did no harm.
    if (killed) {
        FireRedraw(target->viewKey, 0);
        PlayBattleAnimation(FillEvent(targetEvent, target, uint16_t(kSquadAnimDeath + Facing(target))), true);
    } else if (hurt) {
        PlayBattleAnimation(FillEvent(targetEvent, target, BattleAnimationCode(kSquadAnimHurt, target->cell, shooter->cell)),
                            true);
        if (IsBattleAborted())
            return;
        Stand(target);
    } else {
        Stand(target);
    }
    if (!IsBattleAborted())
        Stand(shooter);
}

void CBattleSide::SetObjectAnimation(CBattleObjectBase* object, uint16_t code)
{
    // Null objects and silent battles get no animation.
    if (g_battleSilent || !object)
        return;
    StartObjectAnimation(object, object->viewKey, object->TypeId(), code, 0);
}

void CBattleSide::FaceTowards(CBattleObject* object, uint16_t baseCode, uint8_t cell)
{
    if (g_battleSilent || !object)
        return;
    // The base code becomes the code for the direction from the object's own cell towards the
    // given cell.
    SetObjectAnimation(object, BattleAnimationCode(baseCode, object->cell, cell));
}

void CBattleSide::LaunchMissile(CMissile* missile, uint8_t fromCell, uint8_t toCell, int32_t landing)
{
    if (g_battleSilent || !missile || !g_battleGrid)
        return;
    Point from, to;
    // Without an origin for either cell no missile flies.
    if (!g_battleGrid->CellOrigin(fromCell, from) || !g_battleGrid->CellOrigin(toCell, to))
        return;
    int32_t dy = to.GetY() - from.GetY();
    if (dy < 0)
        dy = -dy;
    // The arc grows with the vertical distance. With dy 80 and cell height 40, it is 10 + 20 = 30.
    const int32_t arc = (dy >> 3) + (g_battleGrid->cellHeight >> 1);
    FlyMissile(missile, from, to, int16_t(arc), landing);
}

// ---- Stream -----------------------------------------------------------------------------

bool CBattleSide::Serialize(CStream& stream)
{
    CArmy* army = setup.ownArmy;
    // A side without an army fails to serialize in either direction.
    if (!army)
        return false;
    const bool storing = stream.IsStoring();
    for (int32_t i = 0; i < army->GetCount(); ++i) {
        CSquad* squad = army->GetAt(i);
        SquadBattleState* state = squad->GetBattleState();
        // A squad without a battle state fails the whole stream, both when storing and when
        // loading.
        if (!state)
            return false;
        // The cell goes through a local copy, so a loaded cell is checked before the squad or the
        // grid changes.
        uint8_t cell = squad->cell;
        if (!stream.SerializeByte(&cell))
            return false;
        if (!storing) {
            // A squad with units must stand on the inner field; a body keeps any grid cell.
            if (!g_battleGrid || cell >= g_battleGrid->cellCount || (squad->count > 0 && !IsInnerCell(cell)))
                return false;
            // The old cell is emptied first. A squad without units is not put back on the grid.
            VacateSquadCell(squad);
            squad->cell = cell;
            if (squad->count > 0)
                SetCellOccupant(cell, squad);
        }
        stream.SerializeLong(&squad->strength);
        stream.SerializeByte(&state->facing);
        stream.SerializeWord(&state->movePoints);
        stream.SerializeByte(&state->further);
        stream.SerializeByte(&state->stanceBonus);
        // The action travels as an unsigned 32-bit copy and is converted back, so negative values
        // keep their bit pattern.
        uint32_t action = uint32_t(state->action);
        stream.SerializeDword(&action);
        state->action = int32_t(action);
        stream.SerializeByte(&state->targetCell);
        uint32_t marker = 0, target = kNoTargetSquad;
        if (storing) {
            // The body marker is written only for a squad with no units that still has a view.
            if (squad->count <= 0 && squad->viewKey)
                marker = kSquadBodyMarker;
            // The target is stored as its index in the enemy army, searched from the end. No
            // target, or a target not found there, is stored as kNoTargetSquad.
            if (state->targetSquad && setup.enemyArmy) {
                for (int32_t j = setup.enemyArmy->GetCount() - 1; j >= 0; --j) {
                    if (setup.enemyArmy->GetAt(j) == state->targetSquad) {
                        target = uint32_t(j);
                        break;
                    }
                }
            }
        }
        if (!stream.SerializeDword(&marker))
            return false;
        // A loaded body gets its view back through PlaceSquad.
        if (!storing && marker == kSquadBodyMarker)
            PlaceSquad(squad, army->attacker);
        if (!stream.SerializeDword(&target))
            return false;
        if (!storing) {
            if (target == kNoTargetSquad) {
                state->targetSquad = nullptr;
            } else {
                // A stored index past the enemy army's current size fails the load.
                if (!setup.enemyArmy || target >= uint32_t(setup.enemyArmy->GetCount()))
                    return false;
                state->targetSquad = setup.enemyArmy->GetAt(int32_t(target));
            }
        }
    }
    return true;
}

// ---- Free functions ---------------------------------------------------------------------

bool CanTarget(const CBattleObjectBase* actor, const CBattleObjectBase* other)
{
    // A null actor or a null target cannot be targeted. Objects other than squads, catapults and
    // trebuchets can target nothing.
    if (!actor || !other)
        return false;
    if (actor->IsKindOf(kTypeSquad) || actor->IsKindOf(kTypeCatapult))
        return other->IsKindOf(kTypeSquad);
    if (actor->IsKindOf(kTypeTrebuchet))
        return other->IsKindOf(kTypeWall) || other->IsKindOf(kTypeBridge) || other->IsKindOf(kTypeCatapult);
    return false;
}

uint16_t BattleAnimationCode(uint16_t baseCode, uint8_t fromCell, uint8_t toCell)
{
    Point from, to;
    // Without a grid or a cell origin the base code comes back unchanged.
    if (!g_battleGrid || !g_battleGrid->CellOrigin(fromCell, from) || !g_battleGrid->CellOrigin(toCell, to))
        return baseCode;
    const int32_t fx = from.GetX(), fy = from.GetY(), tx = to.GetX(), ty = to.GetY();
    switch (baseCode) {
    case kSquadAnimStand:
    case kSquadAnimWalk:
    case kSquadAnimAim:
    case kSquadAnimShoot:
    case kSquadAnimDeath:
    case kSquadAnimOther:
        // Two-facing kinds add 1 unless the target lies strictly left of the start, so equal x
        // counts as right.
        return tx < fx ? baseCode : uint16_t(baseCode + 1);
    default:
        break;
    }
    // A width of 0 or less is treated as 1, which keeps the division below defined.
    const int32_t w = g_battleGrid->cellWidth > 0 ? g_battleGrid->cellWidth : 1;
    const int32_t h = g_battleGrid->cellHeight;
    // slope < limit is the same test as dy/dx < h/(2w). With cells 40 wide and 30 high, limit is
    // 37. A move of 40 across and 0 down gives slope 0, horizontal: direction 3 to the right, 0 to
    // the left. A move of 20 across and 30 down gives slope 150: direction 5 when moving right and
    // down.
    const int32_t limit = h * 50 / w;
    const int32_t dx = tx > fx ? tx - fx : fx - tx;
    const int32_t dy = ty > fy ? ty - fy : fy - ty;
    // A vertical move (dx 0) gets a slope far above the limit whenever the grid has rows, so it
    // takes a diagonal. Because fx < tx is false, that diagonal is on the left side: 2 downwards,
    // 1 upwards.
    const int32_t slope = dx ? dy * 100 / dx : h * 100 * g_battleGrid->height;
    int32_t direction;
    if (slope < limit)
        direction = fx < tx ? 3 : 0;
    else if (fx < tx)
        direction = fy < ty ? 5 : 4;
    else
        direction = fy < ty ? 2 : 1;
    return uint16_t(baseCode + direction);
}
