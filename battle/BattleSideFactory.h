#pragma once
// Builds the two sides of a battle and puts every squad and field object on the battle view.

#include <cstdint>

class CArmy;
class CBattleObject;
class CBattleSide;
class CSquad;

// Makes an empty side of a controller kind (0 human, 1 computer, 2 the quick battle's
// computer); the factory then initialises it.
using BattleSideMaker = CBattleSide* (*)(int32_t kind);

// The maker of a controller kind (0..2); returns the one it replaces. Kinds without a maker
// cannot be built. Tests and harnesses install their own sides here.
BattleSideMaker SetBattleSideMaker(int32_t kind, BattleSideMaker maker);
BattleSideMaker GetBattleSideMaker(int32_t kind);

// Builds the attacker's (1) or defender's (0) side into g_attackerSide or g_defenderSide,
// replacing the one there. False, with nothing built, for a hero without an owner player,
// a kind without a maker, or a human side in a silent battle (it could never get input).
bool CreateBattleSide(uint8_t attacker, int32_t kind);

// The attacker's squads, the defender's, then the field's objects.
void PlaceAllObjects();
// Squads with units, and the bodies of squads that died.
void PlaceArmy(CArmy* army, uint8_t attacker);
// The squad's drawable, its standing (or dead) look, and its missile for a squad that shoots.
void PlaceSquad(CSquad* squad, uint8_t attacker);
// The object's drawable with its last look, and the missile part of an engine.
void PlaceFieldObject(CBattleObject* object, uint8_t attacker);
