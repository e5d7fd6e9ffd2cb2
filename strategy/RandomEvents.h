#pragma once
// The random events of a turn. Until the events are built, every roll gives "no event" and
// draws nothing, so the turns' random draws are those of the other steps alone.

#include <cstdint>

class CPlayer;
class CProvince;
class CResourceSet;
class CSquad;
struct RandomEventOutcome;

struct RandomEventRules {
    uint8_t values[6] = {0, 0, 0, 0, 0, 0};
};

namespace CRandomEvents {

void ReadRules(RandomEventRules& rules);
// The kind of the turn's event for the player (0 none) and the province it strikes.
uint32_t Roll(const RandomEventRules& rules, CPlayer& player, CProvince*& province);
// Carries out an event of the outcome's kind on its province.
void Apply(const RandomEventRules& rules, RandomEventOutcome& outcome);
// Fills the volunteer squad of kind 2 and its price.
void MakeVolunteers(const RandomEventRules& rules, CPlayer& player, CSquad& squad, CResourceSet& cost);

} // namespace CRandomEvents
