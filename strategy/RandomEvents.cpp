#include "strategy/RandomEvents.h"

#include "strategy/PlayerCtl.h"

namespace CRandomEvents {

void ReadRules(RandomEventRules& rules)
{
    rules = RandomEventRules();
}

uint32_t Roll(const RandomEventRules& rules, CPlayer& player, CProvince*& province)
{
    (void)rules;
    (void)player;
    province = nullptr;
    return 0;
}

void Apply(const RandomEventRules& rules, RandomEventOutcome& outcome)
{
    (void)rules;
    (void)outcome;
}

void MakeVolunteers(const RandomEventRules& rules, CPlayer& player, CSquad& squad, CResourceSet& cost)
{
    (void)rules;
    (void)player;
    (void)squad;
    (void)cost;
}

} // namespace CRandomEvents
