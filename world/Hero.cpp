/*
 * Keeps a hero's skills and experience and works out level-ups from a doubling ladder of
 * thresholds. The ladder starts at a step set by how far the three skills lie above their start
 * values, so every skill point gained moves the next threshold one step up. AddExperience passes
 * pending level-ups to the owner's controller, and Serialize caps loaded skills so the ladder
 * stays finite.
 */
#include "world/Hero.h"

#include "core/Clamp.h"
#include "core/Stream.h"
#include "world/Player.h"
#include "world/PlayerCtlBase.h"

namespace {

constexpr int64_t kUnreachable = INT64_MAX;

// Experience of the k-th level-up counted from a new hero: 250 × 2^k. A k below 0 (skills
// under the start values) is reached at once; from k = 24 on it lies beyond any 32-bit
// experience.
int64_t Threshold(int32_t k)
{
    if (k < 0)
        return 0;
    if (k >= 31)
        return kUnreachable;
    return int64_t(250) << k;
}

int32_t FirstStep(const CHero& hero)
{
    // Example: skills 2, 2 and 2 give step 0 with a first threshold of 250; skills 3, 2 and 2 give
    // step 1 and 500.
    return int32_t(hero.battle) + hero.builder + hero.stealth - 6;
}

} // namespace

void CHero::Assign(const CHero& other)
{
    if (this == &other)
        return;
    name = other.name;
    owner = other.owner;
    battle = other.battle;
    builder = other.builder;
    stealth = other.stealth;
    heroValue = other.heroValue;
    standing.whole = other.standing.whole;
    standing.fraction = other.standing.fraction;
    experience = other.experience;
}

void CHero::AddExperience(int32_t amount)
{
    int64_t sum = int64_t(experience) + amount;
    experience = ClampToInt32(sum);
    // The controller is called only when a threshold is reached; without an owner or controller,
    // the level-up simply remains counted as pending.
    if (GetPendingLevelUps() > 0 && owner && owner->GetController())
        owner->GetController()->ApplyLevel();
}

void CHero::Serialize(CStream& stream)
{
    stream.SerializeByte(&battle);
    stream.SerializeByte(&builder);
    stream.SerializeByte(&stealth);
    stream.SerializeByte(&level);
    // The hero value passes through an unsigned temporary; on loading it is copied back only after
    // the read.
    uint32_t value = uint32_t(heroValue);
    stream.SerializeDword(&value);
    stream.SerializeWord(&standing.whole);
    stream.SerializeWord(&standing.fraction);
    stream.SerializeLong(&experience);
    if (!stream.IsStoring()) {
        heroValue = int32_t(value);
        // The stream carries no denominator, so it is reset to hundredths, and the skills are
        // capped as they are read.
        standing.denominator = 100;
        battle = CapSkill(battle);
        builder = CapSkill(builder);
        stealth = CapSkill(stealth);
    }
}

int32_t CHero::GetNextLevelExperience() const
{
    // The loop ends because the threshold eventually becomes the unreachable value, which clamps
    // to INT32_MAX.
    for (int32_t k = FirstStep(*this);; ++k) {
        int64_t threshold = Threshold(k);
        if (threshold > experience)
            return ClampToInt32(threshold);
    }
}

int32_t CHero::GetPendingLevelUps() const
{
    int32_t pending = 0;
    // Example: step 0 with experience 600 passes 250 and 500 but not 1000, giving 2.
    for (int32_t k = FirstStep(*this); experience >= Threshold(k); ++k)
        ++pending;
    return pending;
}
