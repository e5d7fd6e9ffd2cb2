/*
 * Lists, section by section, the kinds of entries in the order the rules text gives them, and
 * reads the loaded CMapRules records back in that same order. A test can then write a text with
 * one distinct value per entry and compare the results position by position. FileOrder gives the
 * kinds. Integers, Lists and Standings gather the record fields. The three sequences stay aligned
 * with FileOrder only while their lengths match its counts: 40 integers, 19 lists and 5 standings.
 * Adding a rule to the text means changing FileOrder and the matching gatherer together.
 */
#pragma once
// The map rules' entries in the order of their text, and what the loaded records hold in
// that order: for the reader's own tests and for the shipped rules.

#include <string>
#include <vector>

#include "world/MapRules.h"
#include "world/ResourceSet.h"

namespace WorldTest {

// The rules' entries in file order, by kind: integers (the three [trading] values each
// on their own), amount lists and standings.
enum class Entry { kInt, kList, kStanding };

// Any name that is not one of the first four sections falls to the last branch, which is the
// [common] layout of two standings. For example, "[operations]" yields 1+4+1+7+1+3+1+6+1+2 = 27
// entries: 3 lists, 22 integers and 2 standings, alternating as the text lays them out.
inline std::vector<Entry> FileOrder(const char* section)
{
    using E = Entry;
    const std::string name = section;
    std::vector<E> order;
    // Appends n copies of one kind, so each call stands for a run of consecutive entries of the
    // same kind.
    auto add = [&order](E kind, int n) { order.insert(order.end(), size_t(n), kind); };
    if (name == "[castle]") {
        add(E::kInt, 8);
        add(E::kList, 15);
        add(E::kStanding, 1);
    } else if (name == "[trading]") {
        add(E::kInt, 3);
    } else if (name == "[operations]") {
        add(E::kList, 1);
        add(E::kInt, 4);
        add(E::kList, 1);
        add(E::kInt, 7);
        add(E::kStanding, 1);
        add(E::kInt, 3);
        add(E::kList, 1);
        add(E::kInt, 6);
        add(E::kStanding, 1);
        add(E::kInt, 2);
    } else if (name == "[battle]") {
        add(E::kInt, 5);
        add(E::kList, 1);
        add(E::kInt, 2);
    } else {
        add(E::kStanding, 2);
    }
    return order;
}

// The section headers in the order a generated text writes them, so that entries counted across
// sections line up with Integers, Lists and Standings.
inline const char* const kSections[] = {"[castle]", "[trading]", "[operations]", "[battle]", "[common]"};

// What the records hold, in the same order.
inline std::vector<int32_t> Integers()
{
    const CastleRules& c = CMapRules::Castle();
    const TradingRules& t = CMapRules::Trading();
    const OperationRules& o = CMapRules::Operations();
    const BattleRules& b = CMapRules::Battle();
    // Forty values: 8 castle, 3 trading, 22 operations and 7 battle, the same number as the kInt
    // entries across all sections of FileOrder.
    return {c.castleGold, c.bankGold, c.thirdValue, c.fourthValue, c.catapultLimit, c.sixthValue,
            c.constructionExperience, c.commandExperience, t.values[0], t.values[1], t.values[2],
            o.scoutCastleFactor, o.scoutChanceBase, o.scoutChancePerStealth, o.scoutProvinceDivisor,
            o.deceaseMoves, o.deceaseKillPercent, o.deceaseLimitPerStealth, o.deceaseChanceBase,
            o.deceaseChancePerStealth, o.deceaseProvinceDivisor, o.deceaseRaiders, o.deceaseRewardStep,
            o.deceaseRewardRate, o.deceaseRewardDecrement, o.robberyMoves, o.theftGoldPercent,
            o.robberyChanceBase, o.robberyChancePerStealth, o.robberyProvinceDivisor, o.robberyRaiders,
            o.theftFactor, o.theftLimit, b.experienceBase, b.experienceFactor, b.catapultExperience,
            b.moatExperience, b.fortWallsExperience, b.captureExperience, b.undefendedCaptureExperience};
}

inline std::vector<const CResourceSet*> Lists()
{
    const CastleRules& c = CMapRules::Castle();
    const OperationRules& o = CMapRules::Operations();
    // Nineteen sets: 15 castle lists, then the scout, decease and robbery costs, then the battle
    // attack cost, matching the kList runs in file order.
    return {&c.castleCost,     &c.moatCost,       &c.catapultCost,    &c.fortWallsCost,   &c.marketCost,
            &c.tavernCost,     &c.bankCost,       &c.guildCost[0],    &c.guildCost[1],    &c.guildCost[2],
            &c.guildCost[3],   &c.metalMineCost,  &c.stoneMineCost,   &c.metalMineIncome, &c.stoneMineIncome,
            &o.scoutCost,      &o.deceaseCost,    &o.robberyCost,     &CMapRules::Battle().attackCost};
}

inline std::vector<FractionValue*> Standings()
{
    // Returns writable pointers, so tests can preset the standings and see whether a load
    // overwrote them. The five pointers match the kStanding counts: 1 castle, 2 operations and 2
    // common.
    return {&CMapRules::Castle().fortWallsStanding, &CMapRules::Operations().deceaseStanding,
            &CMapRules::Operations().theftStanding, &CMapRules::Common().startStanding,
            &CMapRules::Common().secondStartStanding};
}

} // namespace WorldTest
