/*
 * Holds the game's rule parameters in five shared rule objects, fills them from a sectioned rules
 * text, and derives costs, chances, experience, exchange rates and revolt chances from them and
 * the running world. Load reads the castle, trading, operations, battle and common sections in
 * that order, each field in a fixed sequence, so the text must match it line for line. Amount
 * lists are built as fresh resource sets, so the running world's keys are bound before Load. The
 * chance routines read g_world for province ownership and counts, the current player and guild
 * levels, and the revolt routines also read g_provGraph distances.
 */
#include "world/MapRules.h"

#include <initializer_list>

#include "core/Clamp.h"
#include "core/TextReader.h"
#include "core/TimeMgr.h"
#include "world/GameRandom.h"
#include "world/Hero.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/ProvGraph.h"
#include "world/Province.h"
#include "world/SessionView.h"
#include "world/Squad.h"
#include "world/UnitType.h"

namespace {


int32_t ClampRange(int64_t value, int32_t low, int32_t high)
{
    // The input is 64-bit so that wide products clamp instead of wrapping; for example 140 with
    // 15..95 gives 95.
    return value < low ? low : value > high ? high : int32_t(value);
}

// An amount list of the rules starts empty; reading gives it one position per world key.
void EmptySet(CResourceSet& set)
{
    set.SetSize(0);
}

// count / divisor for a rules divisor; a divisor that is not positive (a broken or missing
// rules text) adds nothing instead of failing.
int64_t CountTerm(int32_t count, int32_t divisor)
{
    // For example 12 owned provinces with divisor 5 add 2.
    return divisor > 0 ? count / divisor : 0;
}

// Provinces owned by the target hero's player.
int32_t CountOwnedBy(const CHero& target)
{
    int32_t count = 0;
    // Without a running world or an owner the count is 0; provinces are matched by owner pointer.
    if (!g_world || !target.owner)
        return 0;
    for (int32_t i = 0; i < g_world->GetProvinceCount(); ++i)
        if (g_world->GetProvince(i)->owner == target.owner)
            ++count;
    return count;
}

int64_t GuildFactor(const CPlayer* player)
{
    // With a guild in the capital the factor is 100 plus 10 per guild level, so level 2 gives 120;
    // it is used as a percentage ratio.
    const CProvince* capital = (player && g_world) ? g_world->GetProvince(player->capital) : nullptr;
    if (capital && (capital->castle.buildings & CCastle::kHasGuild))
        return 100 + 10 * int64_t(capital->castle.guildLevel);
    return 100;
}

// Steps 6 and 7 of the revolt chances: the hero's standing, then the difficulty when a
// computer player has the turn.
int32_t StandingAndDifficulty(const CPlayer& player, int64_t chance)
{
    // Standing 26 or more gives 70%, 16..25 gives 85%, 0..1 gives 120%, and 2..15 leaves the
    // chance alone; for example 60 at standing 20 becomes 51.
    const uint16_t whole = player.hero.standing.whole;
    if (whole >= 26)
        chance = chance * 70 / 100;
    else if (whole > 15)
        chance = chance * 85 / 100;
    else if (whole < 2)
        chance = chance * 120 / 100;
    // The cap applies before difficulty, so a 120% result is cut to 100 first.
    if (chance > 100)
        chance = 100;
    // Difficulty applies unless there is a current player and it is human; for example 51 at
    // difficulty 2 gives 35.
    const CPlayer* current = g_world ? g_world->GetPlayer(g_world->GetCurrentPlayerIndex()) : nullptr;
    if (current && current->human)
        return int32_t(chance);
    switch (SessionDifficulty()) {
    case 1:
        return int32_t(chance * 80 / 100);
    case 2:
        return int32_t(chance * 70 / 100);
    case 3:
        return int32_t(chance * 60 / 100);
    default:
        return int32_t(chance);
    }
}

int32_t RevoltSpan()
{
    // One eighth of the province count, at least 5: 64 provinces give 8, 30 give 5; the floor also
    // keeps DistanceFactor from dividing by zero.
    const int32_t span = g_world ? g_world->GetProvinceCount() / 8 : 0;
    return span < 5 ? 5 : span;
}

int64_t DistanceFactor(int32_t distance, int32_t span)
{
    // The factor rises by 80/span per step and stops at 80; distance 3 with span 8 gives 30.
    const int64_t d = int64_t(distance) * 80 / span;
    return d > 80 ? 80 : d;
}

int32_t ForceCoefficient(const CSquad& squad)
{
    return squad.GetUnitType() ? squad.GetUnitType()->GetForceCoefficient() : 0;
}

// What one purchase of each garrison squad's type adds in force.
int64_t PurchaseForce(const CArmy& garrison)
{
    int64_t sum = 0;
    for (int32_t i = 0; i < garrison.GetCount(); ++i) {
        const CSquad& squad = *garrison.GetAt(i);
        // The hero passed is null; the quantity is at least 1 for each squad.
        sum += int64_t(CMapRules::GetRecruitQuantity(nullptr, squad)) * ForceCoefficient(squad);
    }
    return sum;
}

int64_t ArrivingForce(const CArmy& garrison)
{
    int64_t sum = 0;
    for (int32_t i = 0; i < garrison.GetCount(); ++i)
        sum += int64_t(garrison.GetAt(i)->recruits) * ForceCoefficient(*garrison.GetAt(i));
    return sum;
}

int64_t Sufficiency(int64_t force, int64_t purchase)
{
    // Force as a percentage of one purchase, less 3, clamped to 0..7; a zero purchase counts as 1.
    // Force 8 against purchase 100 gives 5.
    int64_t k = force * 100 / (purchase != 0 ? purchase : 1) - 3;
    return k < 0 ? 0 : k > 7 ? 7 : k;
}

} // namespace

CastleRules::CastleRules()
{
    // Every cost and income starts empty until Load reads it.
    for (CResourceSet* set : {&castleCost, &moatCost, &catapultCost, &fortWallsCost, &marketCost, &tavernCost,
                              &bankCost, &guildCost[0], &guildCost[1], &guildCost[2], &guildCost[3], &metalMineCost,
                              &stoneMineCost, &metalMineIncome, &stoneMineIncome})
        EmptySet(*set);
}

OperationRules::OperationRules()
{
    EmptySet(scoutCost);
    EmptySet(deceaseCost);
    EmptySet(robberyCost);
}

BattleRules::BattleRules()
{
    EmptySet(attackCost);
}

int32_t LevelFromExperience(int32_t experience)
{
    int32_t level = 1;
    // Level 1 below 250, 2 from 250, 3 from 500, doubling; the threshold is 64-bit so doubling
    // never overflows before it passes any int32 experience, and a negative amount gives level 1.
    for (int64_t threshold = 250; experience >= threshold; threshold *= 2)
        ++level;
    return level;
}

CastleRules& CMapRules::Castle()
{
    // Each rule object is made on first use and shared by every caller; Load overwrites it in
    // place.
    static CastleRules rules;
    return rules;
}

TradingRules& CMapRules::Trading()
{
    static TradingRules rules;
    return rules;
}

OperationRules& CMapRules::Operations()
{
    static OperationRules rules;
    return rules;
}

BattleRules& CMapRules::Battle()
{
    static BattleRules rules;
    return rules;
}

CommonRules& CMapRules::Common()
{
    static CommonRules rules;
    return rules;
}

bool CMapRules::Load()
{
    CTextReader reader;
    // Returns false at the first section it cannot open or find, with the earlier sections already
    // changed.
    if (!reader.Open("/Rules/Map/map", kTagGameData, CTextReader::kAllFilters))
        return false;

    if (!reader.SeekSection("[castle]"))
        return false;
    CastleRules& castle = Castle();
    castle.castleGold = reader.ReadInt(5);
    castle.bankGold = reader.ReadInt(5);
    castle.thirdValue = reader.ReadInt(7);
    castle.fourthValue = reader.ReadInt(5);
    castle.catapultLimit = uint8_t(reader.ReadInt(2));
    castle.sixthValue = uint8_t(reader.ReadInt(4));
    castle.constructionExperience = reader.ReadInt(250);
    castle.commandExperience = reader.ReadInt(50);
    ReadAmounts(reader, castle.castleCost);
    ReadAmounts(reader, castle.moatCost);
    ReadAmounts(reader, castle.catapultCost);
    ReadAmounts(reader, castle.fortWallsCost);
    ReadAmounts(reader, castle.marketCost);
    ReadAmounts(reader, castle.tavernCost);
    ReadAmounts(reader, castle.bankCost);
    for (CResourceSet& cost : castle.guildCost)
        ReadAmounts(reader, cost);
    ReadAmounts(reader, castle.metalMineCost);
    ReadAmounts(reader, castle.stoneMineCost);
    ReadAmounts(reader, castle.metalMineIncome);
    ReadAmounts(reader, castle.stoneMineIncome);
    // Construction times are fixed here, not read from the text.
    castle.castleTime = 2;
    castle.completionTime = 2;
    castle.buildingTime = 1;
    castle.moatTime = 1;
    castle.catapultTime = 1;
    castle.fortWallsTime = 1;
    ReadPair(reader, castle.fortWallsStanding);

    if (!reader.SeekSection("[trading]"))
        return false;
    TradingRules& trading = Trading();
    trading.values[0] = reader.ReadInt(300);
    trading.values[1] = reader.ReadInt(10);
    trading.values[2] = reader.ReadInt(10);

    if (!reader.SeekSection("[operations]"))
        return false;
    OperationRules& op = Operations();
    ReadAmounts(reader, op.scoutCost);
    op.scoutCastleFactor = reader.ReadInt(0);
    op.scoutChanceBase = reader.ReadInt(0);
    op.scoutChancePerStealth = reader.ReadInt(0);
    op.scoutProvinceDivisor = reader.ReadInt(0);
    ReadAmounts(reader, op.deceaseCost);
    op.deceaseMoves = reader.ReadInt(0);
    op.deceaseKillPercent = reader.ReadInt(0);
    op.deceaseLimitPerStealth = reader.ReadInt(0);
    op.deceaseChanceBase = reader.ReadInt(0);
    op.deceaseChancePerStealth = reader.ReadInt(0);
    op.deceaseProvinceDivisor = reader.ReadInt(0);
    op.deceaseRaiders = reader.ReadInt(0);
    ReadPair(reader, op.deceaseStanding);
    op.deceaseRewardStep = reader.ReadInt(0);
    op.deceaseRewardRate = reader.ReadInt(0);
    op.deceaseRewardDecrement = reader.ReadInt(0);
    ReadAmounts(reader, op.robberyCost);
    op.robberyMoves = reader.ReadInt(0);
    op.theftGoldPercent = reader.ReadInt(0);
    op.robberyChanceBase = reader.ReadInt(0);
    op.robberyChancePerStealth = reader.ReadInt(0);
    op.robberyProvinceDivisor = reader.ReadInt(0);
    op.robberyRaiders = reader.ReadInt(0);
    ReadPair(reader, op.theftStanding);
    op.theftFactor = reader.ReadInt(0);
    op.theftLimit = reader.ReadInt(0);

    if (!reader.SeekSection("[battle]"))
        return false;
    BattleRules& battle = Battle();
    battle.experienceBase = reader.ReadInt(0);
    battle.experienceFactor = reader.ReadInt(0);
    battle.catapultExperience = reader.ReadInt(0);
    battle.moatExperience = reader.ReadInt(0);
    battle.fortWallsExperience = reader.ReadInt(0);
    ReadAmounts(reader, battle.attackCost);
    battle.captureExperience = reader.ReadInt(0);
    battle.undefendedCaptureExperience = reader.ReadInt(0);

    if (!reader.SeekSection("[common]"))
        return false;
    ReadPair(reader, Common().startStanding);
    ReadPair(reader, Common().secondStartStanding);

    // The seed comes from the low 16 bits of the tick count, sign-extended, and is set only when
    // every section was found.
    SetGameRandomSeed(uint32_t(int32_t(int16_t(uint16_t(GetTicks())))));
    return true;
}

void CMapRules::ReadAmounts(CTextReader& reader, CResourceSet& set)
{
    set = CResourceSet(); // one position per key of the running world
    // A count line, then that many amount lines; a missing line or one shorter than six characters
    // ends the list early, and later reads continue from the line after it.
    const int32_t count = reader.ReadInt(0);
    CString line;
    for (int32_t i = 0; i < count; ++i) {
        if (!reader.NextLine(line) || line.GetLength() < 6)
            break;
        // The key comes from the start of the line; the amount follows its first four characters
        // after any spaces or tabs.
        const uint32_t key = CResourceSet::KeyFromText(line.GetText());
        const char* rest = line.GetText() + 4;
        while (*rest == ' ' || *rest == '\t')
            ++rest;
        set.SetAmount(key, ParseDecimal(rest));
    }
}

void CMapRules::ReadPair(CTextReader& reader, FractionValue& standing)
{
    CString line;
    if (!reader.NextLine(line))
        return;
    // A line without a point is consumed and leaves the value unchanged.
    const int32_t point = line.FindChar('.');
    if (point < 0)
        return;
    standing.whole = uint16_t(ParseDecimal(line.Left(point).GetText()));
    // The digits after the point are parsed as a whole number, so "3.25" gives fraction 25 and
    // "3.5" gives fraction 5.
    standing.fraction = uint16_t(ParseDecimal(line.GetText() + point + 1));
}

int32_t CMapRules::GetTaxBand(uint8_t taxRate)
{
    // Rates 0..40 are band 0, 41..70 band 1, 71..100 band 2 and anything above band 3.
    if (taxRate <= 40)
        return 0;
    if (taxRate <= 70)
        return 1;
    if (taxRate <= 100)
        return 2;
    return 3;
}

int32_t CMapRules::GetTaxBandRate(int32_t band)
{
    // Each band maps to its top rate, band 3 to 130; any unknown band gives 100.
    switch (band) {
    case 0:
        return 40;
    case 1:
        return 70;
    case 3:
        return 130;
    default:
        return 100;
    }
}

int32_t CMapRules::GetTaxBandBonus(int32_t band)
{
    return band == 0 ? 9 : band == 1 ? 3 : 0;
}

int32_t CMapRules::GetTaxBandPenalty(int32_t band)
{
    return band == 3 ? -1 : 0;
}

void CMapRules::ApplyTaxBand(int32_t band, CHero& hero)
{
    FractionValue change;
    // Bands 0 and 1 add 9 or 3 to the fraction of the standing, band 3 subtracts one whole, and
    // band 2 changes nothing.
    if (band == 0 || band == 1) {
        change.fraction = uint16_t(GetTaxBandBonus(band));
        hero.standing.Add(change);
    } else if (band == 3) {
        change.whole = 1;
        hero.standing.Subtract(change);
    }
}

bool CMapRules::GetExchangeRate(const CPlayer& player, int32_t i, int32_t j, int32_t& a, int32_t& b)
{
    // The first term is always 10; on a false return the second stays 0.
    a = 10;
    b = 0;
    const int32_t resources = g_world ? g_world->GetResourceCount() : 0;
    if (i < 0 || j < 0 || i >= resources || j >= resources)
        return false;
    CGrowArray<int64_t> share;
    share.SetSize(resources);
    int64_t total = 0;
    int32_t markets = 0;
    // Only provinces owned by this player count; markets count only in castled provinces.
    for (int32_t p = 0; p < g_world->GetProvinceCount(); ++p) {
        const CProvince* province = g_world->GetProvince(p);
        if (province->owner != &player)
            continue;
        for (int32_t r = 0; r < resources && r < province->resources.GetSize(); ++r)
            share[r] += province->resources[r];
        if (province->castled && (province->castle.buildings & CCastle::kHasMarket))
            ++markets;
    }
    for (int32_t r = 0; r < resources; ++r)
        total += share[r];
    // The check before dividing makes every share below a whole percentage of the total.
    if (total <= 0)
        return false; // nothing produced, nothing to trade at
    int64_t smallest = INT64_MAX;
    for (int32_t r = 0; r < resources; ++r) {
        share[r] = share[r] * 100 / total;
        if (share[r] < smallest)
            smallest = share[r];
    }
    // Both shares are shifted so that the smallest share becomes 10.
    int64_t x = share[i] + (10 - smallest);
    int64_t y = share[j] + (10 - smallest);
    // The market factor is 1024 / (3 * markets + 16), raised to 32 when it falls below 33: no
    // market gives 64, six give 32.
    int64_t f = 1024 / (int64_t(markets) * 3 + 16);
    if (f < 33)
        f = 32;
    x = x * (f + 1) / 32;
    // Counting down from the smaller value finds the greatest common divisor, so x and y are
    // reduced to lowest terms.
    for (int64_t n = x < y ? x : y; n >= 1; --n) {
        if (x % n == 0 && y % n == 0) {
            x /= n;
            y /= n;
            break;
        }
    }
    if (x == 0)
        x = 1;
    // For example two resources with shares 25 and 75, trading the first for the second with no
    // market: x = 10 * 65 / 32 = 20, y = 60, reduced to 1 and 3, then 30, then 60% gives 18.
    y = y * 10 / x;
    if (y > 0) {
        y = y * 60 / 100;
        if (y == 0)
            y = 1;
    }
    b = ClampToInt32(y);
    return true;
}

int32_t CMapRules::GetRecruitQuantity(const CHero* hero, const CSquad& squad)
{
    (void)hero;
    const CUnitType* type = squad.GetUnitType();
    // Without a unit type the quantity is 1; any type's quantity is at least 1.
    const int32_t quantity = type ? type->GetBuyQuantity() * 100 / 100 : 0;
    return quantity < 1 ? 1 : quantity;
}

CResourceSet CMapRules::GetScoutCost(const CProvince& province)
{
    CResourceSet cost(Operations().scoutCost);
    // The whole cost is scaled by the castle factor for a castled province.
    if (province.castled)
        cost.Multiply(Operations().scoutCastleFactor);
    return cost;
}

int32_t CMapRules::GetScoutChance(const CHero& actor, const CHero& target)
{
    const OperationRules& op = Operations();
    // For example a stealth lead of 2 at 10 per point, base 40 and 12 target provinces with
    // divisor 4 give 63, inside 15..95.
    const int64_t chance = (int64_t(actor.stealth) - target.stealth) * op.scoutChancePerStealth +
                           op.scoutChanceBase + CountTerm(CountOwnedBy(target), op.scoutProvinceDivisor);
    return ClampRange(chance, 15, 95);
}

int16_t CMapRules::GetRobberyMaxRaiders(const CHero& hero)
{
    return int16_t(hero.stealth + Operations().robberyRaiders);
}

int32_t CMapRules::GetRobberyChance(const CHero& actor, const CHero& target)
{
    const OperationRules& op = Operations();
    const int64_t base = (int64_t(actor.stealth) - target.stealth) * op.robberyChancePerStealth +
                         op.robberyChanceBase + CountTerm(CountOwnedBy(target), op.robberyProvinceDivisor);
    // The guild ratio scales the base before clamping: base 50 with an actor guild of level 2 and
    // no target guild gives 60.
    const int64_t chance = base * GuildFactor(actor.owner) / GuildFactor(target.owner);
    return ClampRange(chance, 15, 90);
}

int32_t CMapRules::GetTheftAmount(int32_t value)
{
    // Value times factor over ten, capped at the limit, with no lower bound.
    const int64_t amount = int64_t(value) * Operations().theftFactor / 10;
    return ClampToInt32(amount < Operations().theftLimit ? amount : Operations().theftLimit);
}

int32_t CMapRules::GetDeceaseChance(const CHero& actor, const CHero& target, const CProvince& province)
{
    const OperationRules& op = Operations();
    const int64_t base = (int64_t(actor.stealth) - target.stealth) * op.deceaseChancePerStealth +
                         op.deceaseChanceBase + CountTerm(CountOwnedBy(target), op.deceaseProvinceDivisor);
    // The castle cut follows the clamp, so a castled province ranges 11..67.
    int32_t chance = ClampRange(base, 15, 90);
    if (province.castled)
        chance = chance * 75 / 100;
    return chance;
}

int32_t CMapRules::GetDeceaseEffect(int32_t force)
{
    const OperationRules& op = Operations();
    int64_t rate = op.deceaseRewardRate;
    int64_t reward = 0;
    int64_t left = force;
    // The force is paid out in steps, each at a rate that falls by the decrement: force 25, step
    // 10, rate 30 and decrement 5 give 30 + 25 + 10 = 65.
    while (left > 0) {
        // A step that is not positive (a broken rules text) takes the whole force at once.
        const int64_t step = (op.deceaseRewardStep > 0 && op.deceaseRewardStep < left) ? op.deceaseRewardStep : left;
        reward += rate * step / 10;
        rate -= op.deceaseRewardDecrement;
        left -= step;
    }
    return ClampToInt32(reward);
}

int16_t CMapRules::GetConstructionExperience()
{
    return int16_t(Castle().constructionExperience);
}

int32_t CMapRules::GetCommandExperience()
{
    return Castle().commandExperience;
}

int16_t CMapRules::GetBattleExperience(int32_t ownBefore, int32_t enemyBefore, int32_t ownAfter, int32_t enemyAfter,
                                       bool won, const CProvince& province)
{
    const BattleRules& rules = Battle();
    // Enemy losses plus a fifth of own losses, times the factor, plus the base: losses 10 and 5,
    // factor 3 and base 20 give 53.
    int64_t e = rules.experienceBase +
                ((int64_t(enemyBefore) - enemyAfter) + (int64_t(ownBefore) - ownAfter) * 20 / 100) *
                    rules.experienceFactor;
    // Castle multipliers apply only to a castled province whose castle condition is above zero.
    if (province.castled && province.castle.condition > 0) {
        if (!won) {
            e = e * 7 / 10;
        } else {
            // A win doubles the experience at the owner's capital and raises it by half elsewhere,
            // then the moat and wall bonuses are added.
            const bool capital = province.owner && province.owner->capital == province.index;
            e = capital ? e * 20 / 10 : e * 15 / 10;
            if (province.castle.moat)
                e += rules.moatExperience;
            if (province.castle.fortifiedWalls)
                e += rules.fortWallsExperience;
        }
    }
    // The result is clamped to the int16 range before narrowing.
    return int16_t(ClampRange(e, INT16_MIN, INT16_MAX));
}

int32_t CMapRules::GetRevoltChance(const CPlayer& player, const CProvince& province)
{
    // A castled province, or one whose pending build is a castle, never revolts.
    if (province.castled || province.castle.pending == CCastle::kBuildCastle)
        return 0;
    const int32_t span = RevoltSpan();
    // The distance is read from whatever distances the graph currently holds.
    const int32_t distance = g_provGraph ? g_provGraph->GetDistance(province.index) : 0;
    const int64_t d = DistanceFactor(distance, span);
    const int64_t purchase = PurchaseForce(province.garrison);
    const int64_t arriving = ArrivingForce(province.garrison);
    const int64_t force = int64_t(province.garrison.GetForce()) + arriving;
    const int64_t k = force >= 0 ? Sufficiency(force, purchase) : 0;
    // A sufficiency of 7 gives 0; 0 gives the full distance factor; 3 with factor 80 gives (100 -
    // 42) * 80 / 100 = 46.
    const int64_t chance = (100 - k * 100 / 7) * d / 100;
    return StandingAndDifficulty(player, chance);
}

int32_t CMapRules::GetRevoltChanceNoTransfer(const CPlayer& player, const CProvince& province, bool countArriving,
                                             bool fromArmy)
{
    CGrowArray<int32_t> none;
    // The transfer list is sized like the player's unit type list and passed on as it is.
    none.SetSize(player.unitTypes.GetSize());
    return GetRevoltChanceWithTransfer(player, province, none, countArriving, fromArmy);
}

int32_t CMapRules::GetRevoltChanceWithTransfer(const CPlayer& player, const CProvince& province,
                                               const CGrowArray<int32_t>& transfer, bool countArriving,
                                               bool fromArmy)
{
    if (province.castled || province.castle.pending == CCastle::kBuildCastle)
        return 0;
    // Moving from the army, a province where the army stands never revolts.
    if (fromArmy && player.armyLocation == province.index)
        return 0;
    const int32_t span = RevoltSpan();
    int32_t d1 = 0;
    int32_t d2 = 0;
    if (g_provGraph) {
        d2 = g_provGraph->GetDistance(province.index);
        // The capital distance pass runs between SaveState and RestoreState, so the graph's
        // current distances, and d2, are back afterwards.
        g_provGraph->SaveState();
        // If the distance pass from the capital fails, d1 stays 0 and the chance is 0.
        if (g_provGraph->Distances(player.capital, 0, false))
            d1 = g_provGraph->GetDistance(province.index);
        g_provGraph->RestoreState();
    }
    const int64_t f1 = DistanceFactor(d1, span);
    const int64_t f2 = DistanceFactor(d2, span);
    const CArmy& garrison = province.garrison;
    const int64_t purchase = PurchaseForce(garrison);
    int64_t adjust = 0;
    // Each garrison squad is paired with the transfer amount at its index, and its force is
    // removed.
    for (int32_t i = 0; i < garrison.GetCount() && i < transfer.GetSize(); ++i)
        adjust -= int64_t(ForceCoefficient(*garrison.GetAt(i))) * transfer[i];
    if (countArriving)
        adjust += ArrivingForce(garrison);
    int64_t force = int64_t(garrison.GetForce()) + adjust;
    if (force < 0)
        force = 0;
    const int64_t k = Sufficiency(force, purchase);
    int64_t chance = (100 - k * 100 / 7) * f1 / 100;
    // From the army, the capital-distance chance is scaled again by the current-distance factor as
    // a percentage.
    if (fromArmy)
        chance = f2 * chance / 100;
    return StandingAndDifficulty(player, chance);
}
