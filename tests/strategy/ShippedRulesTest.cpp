// The rules texts the game ships, each read by its own reader from the base pack built from
// content/, give back every value their source holds, as its author sees them: a line end
// the game does not split at would leave the values after it at their defaults.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "battle/BattleGlobals.h"
#include "battle/BattleGrid.h"
#include "battle/BattleRules.h"
#include "battle/OpenBattleField.h"
#include "core/PathMgr.h"
#include "strategy/RandomEvents.h"
#include "tests/world/MapRulesEntries.h"
#include "tests/world/WorldFixture.h"
#include "world/BattleObject.h"
#include "world/HallOfFame.h"
#include "world/Missile.h"
#include "world/UnitType.h"

namespace {

using Values = std::vector<std::string>;

// The source's values by section ("" before the first): lines split at LF, as an editor
// shows them, "//" comments cut, blanks, tabs and CRs trimmed, empty lines dropped.
std::map<std::string, Values> SourceValues(const std::string& path)
{
    // Opened in binary so getline splits at LF only and any CR stays on the line until the trim
    // below removes it; the path is taken from content/base in the source tree, not from the built
    // pack.
    std::ifstream in(TestSupport::SourceDir() + "/content/base/" + path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::map<std::string, Values> sections;
    std::string section;
    for (std::string line; std::getline(in, line);) {
        // Cuts at the first "//" anywhere in the line; when there is none, find gives npos and
        // substr keeps the whole line.
        line = line.substr(0, line.find("//"));
        const size_t first = line.find_first_not_of(" \t\r");
        // Lines that are empty or only blanks, tabs and CRs after the cut are dropped.
        if (first == std::string::npos)
            continue;
        // find_last_not_of cannot miss here because `first` was found; for example "  25\r" gives
        // first 2 and last 3, so the kept text is "25".
        line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
        // A bracketed line such as "[castle]" opens a section and keeps its brackets in the key;
        // values before any header collect under "".
        if (line.front() == '[' && line.back() == ']')
            section = line;
        else
            sections[section].push_back(line);
    }
    return sections;
}

// Numbers are compared as to_string text, so they match only when the source writes them the same
// way, with no leading zeros or plus sign.
template <typename T> Values Texts(const std::vector<T>& numbers)
{
    Values out;
    for (const T& n : numbers)
        out.push_back(std::to_string(n));
    return out;
}

// Whole part, then the fraction as two digits: whole 1 with fraction 5 gives "1.05", and fraction
// 0 gives "1.00".
std::string Standing(const FractionValue& v)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u.%02u", unsigned(v.whole), unsigned(v.fraction));
    return text;
}

// "gold 300" lines after their count: the set holds those amounts and nothing else.
void ExpectAmounts(const Values& lines, size_t& at, const CResourceSet& set, const std::string& what)
{
    SCOPED_TRACE(what);
    ASSERT_LT(at, lines.size());
    // The count line comes first; `at` moves past it and then past each amount line, so the caller
    // resumes at the line after the list.
    const int32_t count = std::stoi(lines[at++]);
    int32_t total = 0;
    for (int32_t i = 0; i < count; ++i, ++at) {
        ASSERT_LT(at, lines.size());
        const std::string& line = lines[at];
        // Skips the four-letter key: "gold 300" leaves " 300", and stoi skips the leading blank to
        // give 300.
        const int32_t amount = std::stoi(line.substr(4));
        EXPECT_EQ(set.GetAmount(CResourceSet::KeyFromText(line.c_str())), amount) << line;
        total += amount;
    }
    // The set's total must equal the sum of the listed amounts, so an amount the source does not
    // list shows up as a different total.
    EXPECT_EQ(set.Total(), total);
}

class ShippedRulesTest : public WorldTest::PackFixture {
    // Constructed over g_battleGrid, which BattleRulesAndObstacles points at a grid local to that
    // test.
    TestSupport::KeptGlobal<CBattleGrid*> m_grid{g_battleGrid};

protected:
    void SetUp() override
    {
        PackFixture::SetUp();
        CPathMgr::Init();
        // The path manager is initialised before the base pack mounts; a fatal failure in the
        // mount stops SetUp.
        ASSERT_NO_FATAL_FAILURE(MountShippedBase());
    }
    void TearDown() override
    {
        // Only the HallOfFame test loads the table; it is released here before the base fixture's
        // teardown.
        CHallOfFame::Release();
        PackFixture::TearDown();
    }
};

} // namespace

TEST_F(ShippedRulesTest, RandomEvents)
{
    RandomEventRules rules;
    CRandomEvents::ReadRules(rules);
    // events.trtd has no section headers, so all of its values sit under "".
    const Values source = SourceValues("Rules/Map/events.trtd")[""];
    EXPECT_EQ(Texts(std::vector<int>(rules.values, rules.values + 6)), source);
    // Also pins the shipped source itself, so an edit to the file fails here even when the reader
    // still agrees with it.
    EXPECT_EQ(source, (Values{"25", "0", "40", "50", "0", "0"}));
}

TEST_F(ShippedRulesTest, MapRules)
{
    using WorldTest::Entry;
    ASSERT_TRUE(CMapRules::Load());
    auto source = SourceValues("Rules/Map/map.trtd");
    const std::vector<int32_t> ints = WorldTest::Integers();
    const std::vector<const CResourceSet*> lists = WorldTest::Lists();
    const std::vector<FractionValue*> standings = WorldTest::Standings();
    // The indexes into the flat integer, list and standing vectors run across all sections and are
    // never reset per section.
    size_t i = 0, l = 0, s = 0;
    for (const char* section : WorldTest::kSections) {
        SCOPED_TRACE(section);
        const Values& lines = source[section];
        size_t at = 0;
        // FileOrder gives the kind of each value in the order the section's lines hold them.
        for (Entry entry : WorldTest::FileOrder(section)) {
            ASSERT_LT(at, lines.size());
            if (entry == Entry::kInt) {
                EXPECT_EQ(std::to_string(ints[i++]), lines[at++]);
            } else if (entry == Entry::kList) {
                ASSERT_NO_FATAL_FAILURE(ExpectAmounts(lines, at, *lists[l], "list " + std::to_string(l)));
                ++l;
            } else {
                EXPECT_EQ(Standing(*standings[s++]), lines[at++]);
            }
        }
        // Every line of the section must be consumed; a leftover line is a value the reader skips.
        EXPECT_EQ(at, lines.size()) << "values the reader never takes";
    }
}

TEST_F(ShippedRulesTest, BattleRulesAndObstacles)
{
    CBattleRules rules;
    ASSERT_TRUE(rules.Load());
    auto source = SourceValues("Rules/Battle/battle.trtd");
    // Writes each list as its size followed by its cells, the same count-then-cells layout the
    // source uses.
    auto cells = [](std::vector<int>& out, const CGrowArray<uint8_t>& list) {
        out.push_back(list.GetSize());
        for (uint8_t cell : list)
            out.push_back(cell);
    };
    std::vector<int> siege;
    cells(siege, rules.wallCells);
    cells(siege, rules.towerCells);
    // The gate is a single cell with no count line before it.
    siege.push_back(rules.gateCell);
    cells(siege, rules.moatCells);
    std::vector<int> costs;
    cells(costs, rules.cellCosts);
    const std::map<std::string, std::vector<int>> read = {
        {"[HeroSkills]", {rules.meleeSpreadBase, rules.meleeAttackerSkillFactor, rules.meleeDefenderSkillFactor}},
        {"[RangedAttack]",
         {rules.rangedBase, rules.rangedSpreadBase, rules.rangedAttackerSkillFactor, rules.rangedDefenderSkillFactor}},
        {"[Trebuchet]",
         {rules.trebuchetDamage, rules.trebuchetHitChance, rules.trebuchetReserved[0], rules.trebuchetRepairFactor,
          rules.trebuchetReserved[1], rules.trebuchetReserved[2], rules.trebuchetReserved[3]}},
        {"[Catapult]",
         {rules.catapultDamage, rules.catapultReduction, rules.catapultReserved[0], rules.catapultReserved[1],
          rules.catapultMostUnits, rules.catapultFewestUnits}},
        {"[SiegeBattle]", siege},
        {"[CellCost]", costs},
    };
    source.erase("");
    // Once the "" entry is dropped, the source must hold exactly the six sections read here.
    ASSERT_EQ(source.size(), read.size());
    for (const auto& [section, values] : read)
        EXPECT_EQ(Texts(values), source[section]) << section;

    // Each obstacle layout: its count, then each obstacle's picture folder and cell.
    auto layouts = SourceValues("Rules/Battle/obstacles.trtd");
    ASSERT_EQ(layouts[""].size(), 1u);
    const int variants = std::stoi(layouts[""][0]);
    // One section per layout plus the "" entry that holds the count.
    EXPECT_EQ(layouts.size(), size_t(variants) + 1);
    CBattleGrid grid;
    g_battleGrid = &grid;
    for (int k = 0; k < variants; ++k) {
        // The grid is cleared before each layout so objects placed by the previous layout do not
        // remain.
        grid.ResetCells();
        COpenBattleField field{uint8_t(k)};
        Values got = {std::to_string(field.GetObjectCount())};
        for (uint16_t i = 0; i < field.GetObjectCount(); ++i) {
            got.push_back(field.GetObject(i)->name.GetText());
            got.push_back(std::to_string(field.GetObject(i)->cell));
        }
        // Layout sections are named by index, "[0]", "[1]" and so on.
        EXPECT_EQ(got, layouts[std::string("[") + std::to_string(k) + "]"]) << "layout " << k;
    }
}

TEST_F(ShippedRulesTest, UnitTypes)
{
    CUnitMgr::Load();
    ASSERT_GT(CUnitMgr::GetCount(), 0);
    for (int32_t u = 0; u < CUnitMgr::GetCount(); ++u) {
        const CUnitType& type = *CUnitMgr::GetAt(u);
        const std::string folder = std::string("Objects/Units/") + type.GetInternalName().GetText() + "/";
        SCOPED_TRACE(folder);
        auto descr = SourceValues(folder + "descr.trtd");
        // The nine [main] values in the order the source lists them.
        EXPECT_EQ(Texts(std::vector<uint32_t>{type.GetMeleeAttack(), type.GetMeleeStrikes(), type.GetRangedAttack(),
                                              type.GetRangedShots(), type.GetMoveSpeed(), type.GetHitPoints(),
                                              type.GetBuyQuantity(), type.GetForceCoefficient(), type.ninthValue}),
                  descr["[main]"]);
        size_t at = 0;
        ASSERT_NO_FATAL_FAILURE(ExpectAmounts(descr["[cost]"], at, type.GetCost(), "cost"));

        auto bonus = SourceValues(folder + "bonus.trtd");
        EXPECT_EQ(Texts(std::vector<int>{type.meleeDefence, type.rangedDefence}), bonus["[DefenceBonuses]"]);
        for (const char* section : {"[MeleeAttackBonuses]", "[RangedAttackBonuses]"}) {
            // section[1] is 'M' for the melee section and 'R' for the ranged one.
            const bool melee = section[1] == 'M';
            const Values& pairs = bonus[section];
            // Each bonus takes two lines, a unit name and then its value.
            EXPECT_EQ(int32_t(pairs.size()), 2 * (melee ? type.GetMeleeBonusCount() : type.GetRangedBonusCount()))
                << section;
            // The i + 1 bound stops the loop before a trailing name that has no value line.
            for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
                const CUnitType* other = CUnitMgr::FindByName(pairs[i].c_str());
                ASSERT_NE(other, nullptr) << pairs[i];
                EXPECT_EQ(std::to_string(melee ? type.GetMeleeBonus(other) : type.GetRangedBonus(other)), pairs[i + 1])
                    << section << " " << pairs[i];
            }
        }
    }
}

TEST_F(ShippedRulesTest, HallOfFame)
{
    ASSERT_TRUE(CHallOfFame::Load());
    auto source = SourceValues("Rules/hof.trtd");
    EXPECT_EQ(source["[config]"], Values{std::to_string(CHallOfFame::GetTableSize())});
    std::vector<int32_t> rows;
    // Four rows, each flattened as its base and then its kWeights weights, in the order of
    // [constants].
    for (int32_t d = 0; d < 4; ++d) {
        const HofRow& row = CHallOfFame::GetRow(d);
        rows.push_back(row.base);
        rows.insert(rows.end(), row.w, row.w + HofRow::kWeights);
    }
    EXPECT_EQ(Texts(rows), source["[constants]"]);
}

// Every battle object's strength and every missile's flight, found by walking the sources.
TEST_F(ShippedRulesTest, BattleObjectsAndMissiles)
{
    // Walks the source folders, so only texts that exist there are checked; files are then read
    // through the readers under test.
    const std::filesystem::path objects = TestSupport::SourceDir() + "/content/base/Objects";
    int texts = 0;
    for (const char* kind : {"Battle", "Units"})
        for (const auto& folder : std::filesystem::directory_iterator(objects / kind)) {
            const std::string name = folder.path().filename().string();
            const std::string path = std::string("Objects/") + kind + "/" + name;
            SCOPED_TRACE(path);
            // Only Battle folders with a descr.trtd give a strength; a missile.trtd is checked in
            // either kind of folder.
            if (std::string(kind) == "Battle" && std::filesystem::exists(folder.path() / "descr.trtd")) {
                ++texts;
                EXPECT_EQ(Texts(std::vector<int>{ReadObjectStrength(name.c_str(), -1)}),
                          SourceValues(path + "/descr.trtd")[""]);
            }
            if (std::filesystem::exists(folder.path() / "missile.trtd")) {
                ++texts;
                const CMissile missile{CString(("/" + path).c_str())};
                EXPECT_EQ(Texts(std::vector<int>{missile.playMode, missile.speed}),
                          SourceValues(path + "/missile.trtd")[""]);
            }
        }
    // Guards against a walk that finds no texts and would otherwise pass without checking
    // anything.
    EXPECT_GT(texts, 0);
}
