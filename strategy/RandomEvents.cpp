/*
 * Decides and carries out each turn's random event for a player. Roll checks the turn number and
 * the rules' event chance, then tries volunteers, garrison losses and lost taxes in that order,
 * each through PickProvince and its own test, and otherwise falls back to PickRevoltProvince.
 * Apply then carries out revolts, lost taxes and garrison losses, while MakeVolunteers prices the
 * volunteer offer. Every roll draws from the shared GameRandom, and several tests draw only after
 * cheaper checks pass, so reordering conditions shifts every later draw.
 */
#include "strategy/RandomEvents.h"

#include <algorithm>

#include "core/ResourceTag.h"
#include "core/TextReader.h"
#include "strategy/GameSession.h"
#include "strategy/PlayerCtl.h"
#include "strategy/ResourceOps.h"
#include "strategy/SessionHooks.h"
#include "world/GameRandom.h"
#include "world/Map.h"
#include "world/MapRules.h"
#include "world/Player.h"
#include "world/Province.h"
#include "world/Squad.h"
#include "world/UnitType.h"

namespace CRandomEvents {

namespace {

// Percent roll taken as GameRandom() modulo 101, so it has 101 outcomes, 0 to 100 for a
// non-negative draw; a test "Roll101() < c" passes on c of them.
int32_t Roll101()
{
    return GameRandom() % 101;
}

bool IsCapitalProvince(const CProvince& province)
{
    return province.castle.capital != 0;
}

// Counts the world's provinces owned by the player; 0 when there is no world.
int32_t OwnProvinceCount(const CPlayer& player)
{
    int32_t n = 0;
    for (int32_t v = 0; g_world && v < g_world->GetProvinceCount(); ++v)
        n += g_world->GetProvince(v)->owner == &player;
    return n;
}

} // namespace

void ReadRules(RandomEventRules& rules)
{
    // Reset first, so a missing file leaves all six values 0 and the event and volunteer chance
    // tests never pass.
    rules = RandomEventRules();
    CTextReader reader;
    if (!reader.Open(CString("/Rules/Map/events"), kTagGameData, CTextReader::kAllFilters))
        return;
    // The six slots are filled in order; each int is narrowed to uint8_t, so 300 would be stored
    // as 44.
    for (uint8_t& value : rules.values)
        value = uint8_t(reader.ReadInt(0));
    reader.Close();
}

uint32_t Roll(const RandomEventRules& rules, CPlayer& player, CProvince*& province)
{
    province = nullptr;
    // Before the sixth turn nothing happens, not even a revolt, and no roll is drawn.
    if (TurnNumber < 6)
        return kNone;
    // Example: an event chance of 30 passes on rolls 0 to 29. A failed pick or test falls through
    // to the next kind and finally to the revolt pick.
    if (Roll101() < rules.EventChance()) {
        CProvince* p = PickProvince(player, kOnlyArmyProvince);
        if (p && VolunteersTest(rules, *p)) {
            province = p;
            return kVolunteers;
        }
        p = PickProvince(player, 0);
        if (p && GarrisonLossTest(*p)) {
            province = p;
            return kGarrisonLosses;
        }
        // Lost taxes never strike a castled province, and the capital can only be taken on the
        // first roll.
        p = PickProvince(player, kSkipCastles | kSkipCapitalOnSecondRoll);
        if (p && TaxLossTest()) {
            province = p;
            return kLostTaxes;
        }
    }
    // Revolts are tried every turn, whatever the event chance.
    province = PickRevoltProvince(player);
    return province ? kRevolt : kNone;
}

CProvince* PickProvince(const CPlayer& player, uint32_t filter)
{
    if (!g_world)
        return nullptr;
    // Positions and the count are the world's, not the player's share of it.
    const int32_t count = g_world->GetProvinceCount();
    for (int32_t i = 0; i < count; ++i) {
        CProvince* p = g_world->GetProvince(i);
        if (p->owner != &player)
            continue;
        if ((filter & kSkipCastles) && p->castled)
            continue;
        if ((filter & kSkipEmptyGarrisons) && (!p->garrisoned || !p->garrison.IsAlive()))
            continue;
        // Compared with the loop's world index i, the same position PickProvince walks.
        if ((filter & kOnlyArmyProvince) && player.armyLocation != i)
            continue;
        if ((filter & kOnlyCapital) && !IsCapitalProvince(*p))
            continue;
        // First roll: above 50, so 51 to 100, 50 of 101 outcomes, takes this province at once.
        if (Roll101() > 50)
            return p;
        if ((filter & kSkipCapitalOnSecondRoll) && IsCapitalProvince(*p))
            continue;
        // Second roll against a threshold that falls along the walk, so later provinces are
        // likelier: with 10 provinces, index 0 needs more than 100 (never) and index 9 more than
        // 10. The walk can end with no province.
        if (Roll101() > (count - i) * 100 / count)
            return p;
    }
    return nullptr;
}

CProvince* PickRevoltProvince(const CPlayer& player)
{
    if (!g_world)
        return nullptr;
    constexpr int32_t kSlots = 10;
    CProvince* slots[kSlots] = {};
    int32_t scores[kSlots] = {};
    int32_t highest = 0;
    for (int32_t v = g_world->GetProvinceCount() - 1; v >= 0; --v) {
        CProvince* p = g_world->GetProvince(v);
        if (p->owner != &player)
            continue;
        // Read while the graph holds the army's move range, as the turn start left it.
        int32_t score = CMapRules::GetRevoltChanceNoTransfer(player, *p, false, true);
        // Scores of 5 or less count as 0, so no score is negative and such a province can never
        // revolt.
        if (score <= 5)
            score = 0;
        highest = std::max(highest, score);
        // Lowest first: from the top down, the first slot not above the score takes it and
        // the ones below move down, the lowest dropping out.
        for (int32_t j = kSlots - 1; j >= 0; --j) {
            // Scores stay sorted ascending with the best in slot 9; an equal score lands above the
            // one already there, and a score below all ten filled slots is dropped.
            if (scores[j] > score)
                continue;
            for (int32_t m = 0; m < j; ++m) {
                slots[m] = slots[m + 1];
                scores[m] = scores[m + 1];
            }
            slots[j] = p;
            scores[j] = score;
            break;
        }
    }
    // Only slots within 60 percent of the best score stay: a best of 50 gives a threshold of 30.
    const int32_t threshold = highest * 60 / 100;
    int32_t count = 0;
    for (int32_t j = 0; j < kSlots; ++j) {
        if (scores[j] < threshold)
            slots[j] = nullptr;
        count += slots[j] != nullptr;
    }
    // One outcome beyond the kept slots, k equal to count, picks nothing.
    int32_t k = GameRandom() % (count + 1);
    for (int32_t j = 0; j < kSlots; ++j) {
        if (!slots[j])
            continue;
        if (k == 0) {
            const int32_t r = Roll101();
            // The province revolts only when r + 1 < score: a score of 40 passes on rolls 0 to 38.
            return r + 1 < scores[j] ? slots[j] : nullptr;
        }
        --k;
    }
    return nullptr;
}

bool VolunteersTest(const RandomEventRules& rules, const CProvince& province)
{
    // The roll is drawn only for a province of the current player.
    return province.owner == GetCurrentPlayer() && Roll101() < rules.VolunteerChance();
}

bool GarrisonLossTest(const CProvince& province)
{
    const CPlayer* owner = province.owner;
    // The army's province and the capital are spared; the 9-in-101 roll is drawn only after the
    // other checks pass.
    return owner && owner->armyLocation != province.index && owner->capital != province.index && Roll101() < 9;
}

bool TaxLossTest()
{
    return Roll101() < 9;
}

bool RareEventTest()
{
    return Roll101() < 5;
}

bool HeroEventTest(const RandomEventRules& rules, const CProvince& province)
{
    const int32_t level = province.owner ? province.owner->hero.level : 0;
    // A hero level at or above the base makes the test always fail.
    return Roll101() < int32_t(rules.values[4]) - level;
}

void Revolt(CProvince& province)
{
    const CPlayer* owner = province.owner;
    // No draw is made when the province is ownerless or holds its owner's army.
    if (!owner || owner->armyLocation == province.index)
        return;
    // Example: 100 gold gives 250 plus 0 to 50; a garrison force above that keeps the province.
    const int64_t threshold = int64_t(province.resources.GetAmount(kResGold)) * 250 / 100 + GameRandom() % 51;
    if (province.garrison.GetForce() > threshold)
        return;
    province.SetOwner(nullptr);
    for (int32_t i = 0; i < province.resources.GetSize(); ++i)
        province.resources[i] -= int32_t(int64_t(province.resources[i]) * 20 / 100);
    InvokeDelegate(g_onProvinceChanged, province.index);
}

void MakeVolunteers(const RandomEventRules& rules, CPlayer& player, CSquad& squad, CResourceSet& cost)
{
    // Cleared first, so every early return means no offer.
    squad.count = 0;
    const int32_t slots = player.army.GetCount();
    if (slots <= 0)
        return; // nobody to model the volunteers on: no draw, no offer
    CUnitType* type = player.army.GetAt(GameRandom() % slots)->GetUnitType();
    // A type without force cannot size a band (the count divides by it): no offer.
    if (!type || type->GetForceCoefficient() == 0 || !squad.SetUnitType(type))
        return;
    // Zeroed again after the type is set, so the count comes only from the sum below.
    squad.count = 0;
    ClearResources(cost);
    // Per-unit gold price: the type's total cost times 60 to 85 percent.
    const int64_t price = int64_t(type->GetCost().Total()) * (60 + GameRandom() % 26) / 100;
    cost.SetAmount(kResGold, int32_t(std::clamp<int64_t>(price, INT32_MIN, INT32_MAX)));
    // Example: factor 50, 8 provinces and a force coefficient of 4 give 50*8/4/10 = 10 volunteers.
    int64_t n = int64_t(rules.VolunteerFactor()) * OwnProvinceCount(player) / type->GetForceCoefficient() / 10;
    // At most two thirds of what the treasury can afford at the unit price: 9 affordable allows 6,
    // so the 10 above become 6, and the cost is then scaled to the whole band.
    const int64_t cap = int64_t(player.treasury.AffordableCount(cost)) * 2 / 3;
    if (n >= cap)
        n = cap;
    cost = ScaleResources(cost, int32_t(n));
    squad.count = int32_t(std::max<int64_t>(n, 0));
}

void MakeVolunteers(const RandomEventRules& rules, CProvince& province, CSquad& squad, CResourceSet& cost)
{
    squad.count = 0;
    // An ownerless province makes no offer and leaves the cost as it was.
    if (province.owner)
        MakeVolunteers(rules, *province.owner, squad, cost);
}

void LoseTaxes(CProvince& province)
{
    CPlayer* owner = province.owner;
    if (!owner)
        return;
    // One turn of taxes: each resource times the tax rate over 100, so 200 at a rate of 15 costs
    // 30.
    owner->treasury.Subtract(DivideResources(ScaleResources(province.resources, owner->taxRate), 100));
}

void LoseGarrison(CProvince& province)
{
    const int32_t squads = province.garrison.GetCount();
    if (squads <= 0)
        return; // nothing to lose: no draw
    CSquad* squad = province.garrison.GetAt(GameRandom() % squads);
    // The squad keeps 80 percent plus 0 to 15 hundredths, truncated: 10 keeps 8, and a squad of 1
    // drops to 0.
    const int64_t kept = (int64_t(squad->count) * 80 + GameRandom() % 16) / 100;
    squad->count = int32_t(std::max<int64_t>(kept, 0));
}

void Apply(const RandomEventRules& rules, RandomEventOutcome& outcome)
{
    (void)rules;
    // Volunteers and unknown kinds do nothing here.
    if (!outcome.province)
        return;
    switch (outcome.kind) {
    case kRevolt:
        Revolt(*outcome.province);
        break;
    case kLostTaxes:
        LoseTaxes(*outcome.province);
        break;
    case kGarrisonLosses:
        LoseGarrison(*outcome.province);
        break;
    default:
        break;
    }
}

} // namespace CRandomEvents
