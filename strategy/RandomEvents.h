#pragma once
// The random events of a turn, from the sixth on: volunteers offer to join the campaign
// army, a province loses one turn of its taxes, a garrison loses troops, or a badly kept
// province revolts and leaves its owner. The rules are read anew at every event step; all
// rolls come from the shared generator, in a fixed order.

#include <cstdint>

class CPlayer;
class CProvince;
class CResourceSet;
class CSquad;
struct RandomEventOutcome;

struct RandomEventRules {
    // 0 event chance (percent), 1 unused, 2 volunteer factor, 3 volunteer chance (percent),
    // 4 the rare hero test's base, 5 unused.
    uint8_t values[6] = {0, 0, 0, 0, 0, 0};

    uint8_t EventChance() const { return values[0]; }
    uint8_t VolunteerFactor() const { return values[2]; }
    uint8_t VolunteerChance() const { return values[3]; }
};

namespace CRandomEvents {

// Event kinds.
constexpr uint32_t kNone = 0;
constexpr uint32_t kRevolt = 1;
constexpr uint32_t kVolunteers = 2;
constexpr uint32_t kLostTaxes = 4;
constexpr uint32_t kGarrisonLosses = 8;

// Province filters of PickProvince.
constexpr uint32_t kSkipCastles = 1;
constexpr uint32_t kSkipEmptyGarrisons = 2;
constexpr uint32_t kOnlyCapital = 4;
constexpr uint32_t kSkipCapitalOnSecondRoll = 8;
constexpr uint32_t kOnlyArmyProvince = 16;

// "/Rules/Map/events": six value lines; a missing line (or file) reads 0.
void ReadRules(RandomEventRules& rules);
// The kind of the turn's event for the player (0 none) and the province it strikes.
uint32_t Roll(const RandomEventRules& rules, CPlayer& player, CProvince*& province);
CProvince* PickProvince(const CPlayer& player, uint32_t filter);
CProvince* PickRevoltProvince(const CPlayer& player);

bool VolunteersTest(const RandomEventRules& rules, const CProvince& province);
bool GarrisonLossTest(const CProvince& province);
bool TaxLossTest();
// Two tests nothing uses: a roll below 5, and a roll below the rules' fifth value less
// the province owner's hero level.
bool RareEventTest();
bool HeroEventTest(const RandomEventRules& rules, const CProvince& province);

void Revolt(CProvince& province);
// The volunteer squad (its type from a random slot of the campaign army) and its price.
void MakeVolunteers(const RandomEventRules& rules, CProvince& province, CSquad& squad, CResourceSet& cost);
void MakeVolunteers(const RandomEventRules& rules, CPlayer& player, CSquad& squad, CResourceSet& cost);
void LoseTaxes(CProvince& province);
void LoseGarrison(CProvince& province);

// Carries out an event of the outcome's kind (revolt, lost taxes, garrison losses) on its
// province.
void Apply(const RandomEventRules& rules, RandomEventOutcome& outcome);

} // namespace CRandomEvents
