// Turn reports: the markup of army and resource lines to the byte, the compaction order, the
// saved form and damaged copies of it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Serialized.h"
#include "tests/world/MapFixture.h"
#include "world/LocaleText.h"
#include "world/ReportList.h"
#include "world/Requests.h"
#include "world/Squad.h"
#include "world/UnitMgr.h"

namespace {

class ReportListTest : public WorldTest::MapFixture {
protected:
    void SetUp() override
    {
        MapFixture::SetUp();
        // There are no players or provinces, only the three resources that resource lines walk.
        ASSERT_TRUE(WorldTest::SizeWorld(m_world, 0, 0)); // the three resources
        SetRunningWorld(&m_world);
    }

    // An army of archers and pikemen with the given counts.
    static void Army(CArmy& army, std::initializer_list<int32_t> counts)
    {
        // Unit types alternate by position, so {5, 6, 7} gives Archer, Pikeman, Archer.
        const char* names[2] = {"Archer", "Pikeman"};
        int32_t k = 0;
        for (int32_t n : counts) {
            CSquad squad;
            squad.SetUnitType(CUnitMgr::FindByName(names[k++ % 2]));
            squad.count = n;
            army.AddSquadCopy(squad);
        }
    }

    static std::vector<uint32_t> Kinds(const CReportList& list)
    {
        std::vector<uint32_t> kinds;
        for (int32_t i = 0; i < list.GetCount(); ++i)
            kinds.push_back(list.GetAt(i).kind);
        return kinds;
    }
};

} // namespace

TEST_F(ReportListTest, ArmyAndResourceLines)
{
    CArmy army;
    Army(army, {12, 0});
    CString line;
    // Each non-zero squad adds an icon and the signed count with a trailing space, after a centred
    // paragraph opener.
    CReportList::ArmyLine(army, '-', line);
    EXPECT_STREQ(line.GetText(), "{p align=center valign=bottom}{img src=/Objects/Units/Archer/icon_l hspace=3}-12 ");
    // These squads are appended to the same army, which then holds Archer 12, Pikeman 0, Archer 0
    // and Pikeman 3. The zero squads are skipped.
    Army(army, {0, 3});
    CReportList::ArmyLine(army, '+', line);
    EXPECT_STREQ(line.GetText(), "{p align=center valign=bottom}{img src=/Objects/Units/Archer/icon_l hspace=3}+12 "
                                 "{img src=/Objects/Units/Pikeman/icon_l hspace=3}+3 ");
    // A space as the sign writes no prefix at all.
    CReportList::ArmyLine(army, ' ', line);
    EXPECT_STREQ(line.GetText(), "{p align=center valign=bottom}{img src=/Objects/Units/Archer/icon_l hspace=3}12 "
                                 "{img src=/Objects/Units/Pikeman/icon_l hspace=3}3 ");
    // Two pairs a line.
    CArmy three;
    Army(three, {5, 6, 7});
    CReportList::ArmyLine(three, '-', line);
    // After every two shown squads a {br} starts a new row.
    EXPECT_STREQ(line.GetText(), "{p align=center valign=bottom}{img src=/Objects/Units/Archer/icon_l hspace=3}-5 "
                                 "{img src=/Objects/Units/Pikeman/icon_l hspace=3}-6 "
                                 "{br}{img src=/Objects/Units/Archer/icon_l hspace=3}-7 ");
    CArmy empty;
    Army(empty, {0, 0});
    CReportList::ArmyLine(empty, '-', line);
    // An army with only zero counts gives an empty string, without even the paragraph opener.
    EXPECT_STREQ(line.GetText(), "");

    CResourceSet set;
    set[0] = 120;
    set[1] = 0;
    set[2] = 5;
    // Each resource adds an icon and its value followed by two spaces. When signed, non-negative
    // values, 0 included, get a '+'; negative values keep their '-' either way.
    CReportList::ResourceLine(set, true, line);
    EXPECT_STREQ(line.GetText(), "{p align=center}{ico src=golds hspace=3}+120  {ico src=metls hspace=3}+0  {ico src=stons hspace=3}+5  ");
    set[2] = -5;
    CReportList::ResourceLine(set, false, line);
    EXPECT_STREQ(line.GetText(), "{p align=center}{ico src=golds hspace=3}120  {ico src=metls hspace=3}0  {ico src=stons hspace=3}-5  ");

    // Only kind 0 is signed.
    CReportList list;
    list.AddResourceLine(CReportList::kTaxes, CString("T"), set);
    list.AddResourceLine(CReportList::kTreasury, CString("R"), set);
    EXPECT_NE(std::string(list.GetAt(0).body.GetText()).find("+120"), std::string::npos);
    EXPECT_EQ(std::string(list.GetAt(1).body.GetText()).find("+120"), std::string::npos);
}

TEST_F(ReportListTest, TitlesAreLocalizedAndFormattedSafely)
{
    SetLocaleTextProvider([](const CString& key) -> CString {
        if (key == "RepRobbery")
            return CString("%ld gold from %s");
        if (key == "RepTheft")
            return CString("%s took %ld"); // a translation that swapped its conversions
        if (key == "RepBattleWin")
            return CString("Won at %s");
        return CString();
    });
    CReportList list;
    list.AddRobbery(CString("Bert"), 40);
    list.AddTheft(25);
    BattleReport report;
    report.outcome = 1;
    report.provinceName = "Northmarch";
    list.AddBattleResult(report);
    // The provider is reset before the checks so it cannot reach other tests.
    SetLocaleTextProvider(nullptr);
    EXPECT_STREQ(list.GetAt(0).title.GetText(), "40 gold from Bert");
    // The %ld is filled with 25 and the %s is left as written, rather than reading the number as a
    // string.
    EXPECT_STREQ(list.GetAt(1).title.GetText(), "%s took 25");
    EXPECT_STREQ(list.GetAt(2).title.GetText(), "Won at Northmarch");
    EXPECT_EQ(list.GetAt(2).kind, CReportList::kBattle);

    // Only kinds 0, 1, 2, 3 and 5 have a title of their own.
    CString title("as it was");
    // A kind with no title of its own leaves the given title untouched. With no provider set, kind
    // 5 yields its key text.
    CReportList::KindTitle(9, title);
    EXPECT_STREQ(title.GetText(), "as it was");
    CReportList::KindTitle(5, title);
    EXPECT_STREQ(title.GetText(), "RepDecease");
}

TEST_F(ReportListTest, CompactionDropsTheShownAndOrdersByKindNewestFirst)
{
    CReportList list;
    // This entry falls inside shownCount, so compaction drops it.
    list.Add(9, CString("old, shown"));
    list.shownCount = 1;
    const uint32_t kinds[] = {1, 9, 23, 0, 9, 22, 12, 7};
    const char* titles[] = {"treasury", "A", "unknown", "taxes", "B", "built", "volunteers", "theft"};
    for (size_t i = 0; i < 8; ++i)
        list.Add(kinds[i], CString(titles[i]));
    list.Compact();
    // The remaining entries are grouped by kind in the order 0, 7, 9, 22, 12, 1, 23. Within a kind
    // the newest comes first, so B precedes A. All survivors then count as shown, so the next
    // Compact empties the list.
    EXPECT_EQ(Kinds(list), (std::vector<uint32_t>{0, 7, 9, 9, 22, 12, 1, 23}));
    EXPECT_STREQ(list.GetAt(2).title.GetText(), "B");
    EXPECT_STREQ(list.GetAt(3).title.GetText(), "A");
    EXPECT_EQ(list.shownCount, 8);
    list.Compact();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.shownCount, 0);
}

TEST_F(ReportListTest, SavedFormRoundTripAndDamage)
{
    CReportList list;
    CArmy army;
    Army(army, {3, 4});
    list.AddArmyLine(CReportList::kRecruits, CString("Recruits"), army, '+');
    list.Add(CReportList::kCastleBuilt, CString("Built"));
    list.shownCount = 1;
    const std::vector<uint8_t> saved = TestSupport::Serialized(list);
    EXPECT_EQ(saved[0], 1); // shown count first, then the entry count
    EXPECT_EQ(saved[2], 2);

    CReportList copy;
    CMemReader reader(saved.data(), uint32_t(saved.size()));
    ASSERT_TRUE(copy.Serialize(reader));
    EXPECT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.shownCount, 1);
    EXPECT_EQ(copy.GetAt(0).body, list.GetAt(0).body);
    EXPECT_EQ(TestSupport::Serialized(copy), saved);

    struct Damage {
        const char* name;
        size_t at;
        uint8_t value;
    };
    // Byte 5 set to 0x7F makes the entry count huge. Byte 0 set to 3 claims more shown entries
    // than the two held. Byte 1 set to 0x80 makes the shown count negative. Each case must fail
    // the reader and leave shownCount at 0.
    for (const Damage& d : {Damage{"a huge count", 5, 0x7F}, Damage{"more shown than held", 0, 3},
                            Damage{"a negative shown count", 1, 0x80}}) {
        SCOPED_TRACE(d.name);
        std::vector<uint8_t> bad = saved;
        bad[d.at] = d.value;
        CReportList damaged;
        CMemReader part(bad.data(), uint32_t(bad.size()));
        EXPECT_FALSE(damaged.Serialize(part));
        EXPECT_TRUE(part.HasError());
        EXPECT_EQ(damaged.shownCount, 0);
    }
    // Every length short of the full record, including zero, must fail.
    for (size_t n = 0; n < saved.size(); ++n) {
        CReportList cut;
        CMemReader part(saved.data(), uint32_t(n));
        EXPECT_FALSE(cut.Serialize(part)) << n;
    }
}
