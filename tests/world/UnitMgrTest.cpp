// The unit database over fixture packs: values and their widths, costs, the checks and
// their messages, texts, bonuses, listing precedence and lookups by name.

#include <algorithm>
#include <string>
#include <vector>

#include "tests/world/WorldFixture.h"
#include "world/ResourceSet.h"
#include "world/UnitType.h"

using WorldTest::AddUnit;
using WorldTest::Descr;

namespace {

// Adds nothing to PackFixture: each test mounts its packs through it, and its TearDown releases
// the unit database and unmounts, so no type outlives a test.
class UnitMgrTest : public WorldTest::PackFixture {};

// Internal names of the loaded types in the database's listing order; tests that do not assert
// that order sort the result first.
std::vector<std::string> Names()
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < CUnitMgr::GetCount(); ++i)
        names.push_back(CUnitMgr::GetAt(i)->GetInternalName().GetText());
    return names;
}

} // namespace

TEST_F(UnitMgrTest, ReadsValuesCostsAndTexts)
{
    // The descr text has a comment line before its first section, a trailing // comment after a
    // value, CRLF line ends and cost pairs split by a run of spaces or by a tab, and the values
    // below still come out.
    MountUnits({
        {"Objects/Units/Archer/descr.trtd",
         "// an archer\r\n[main]\r\n17\r\n2\r\n4 // ranged\r\n3\r\n300\r\n10\r\n5\r\n4\r\n77\r\n"
         "[cost]\r\n3\r\ngold    50\r\nmetl\t20\r\nwood 9\r\n"},
        {"Objects/Units/Archer/unit.txt", "First\r\nBowman\r\n{p}Shoots far\r\nignored\r\n"},
    });
    ASSERT_EQ(Names(), (std::vector<std::string>{"Archer"}));
    const CUnitType* archer = CUnitMgr::GetAt(0);
    // The nine [main] values are read in order as melee attack, strikes, ranged attack, shots,
    // move speed, hit points, buy quantity, force coefficient and the ninth value.
    EXPECT_EQ(archer->GetMeleeAttack(), 1); // 17 kept to 4 bits
    EXPECT_EQ(archer->GetMeleeStrikes(), 2);
    EXPECT_EQ(archer->GetRangedAttack(), 4);
    EXPECT_EQ(archer->GetRangedShots(), 3);
    EXPECT_EQ(archer->GetMoveSpeed(), 44); // 300 kept to 8 bits
    EXPECT_EQ(archer->GetHitPoints(), 10);
    EXPECT_EQ(archer->GetBuyQuantity(), 5);
    EXPECT_EQ(archer->GetForceCoefficient(), 4);
    EXPECT_EQ(archer->ninthValue, 77u);
    // Cost keys resolve without a world: only gold, metl and ston land.
    EXPECT_EQ(archer->GetCost().GetAmount(kResGold), 50);
    EXPECT_EQ(archer->GetCost().GetAmount(kResMetal), 20);
    EXPECT_EQ(archer->GetCost().GetAmount(kResStone), 0);
    // The unit text's first three lines become the first text, the display name and the extras
    // text; the fourth is not kept in any field checked here.
    EXPECT_STREQ(archer->firstText.GetText(), "First");
    EXPECT_STREQ(archer->GetDisplayName().GetText(), "Bowman");
    EXPECT_STREQ(archer->extrasText.GetText(), "{p}Shoots far");
    EXPECT_TRUE(Boxes().empty());

    // Lookup ignores letter case but needs the whole name, so "Archers" finds nothing.
    EXPECT_EQ(CUnitMgr::FindByName("ARCHER"), archer);
    EXPECT_EQ(CUnitMgr::FindByName("archer"), archer);
    EXPECT_EQ(CUnitMgr::FindByName("Archers"), nullptr);
}

TEST_F(UnitMgrTest, EachFailingCheckShowsItsMessageAndDropsTheType)
{
    struct Case {
        const char* name;
        std::string descr;
        const char* message; // null: dropped without a box
    };
    // Descr takes melee, strikes, ranged, shots, speed, hit points, buy and force in that order.
    // NoHp fails both hit points and speed yet shows only the HP message; 256 hit points and 16
    // melee wrap to 0 the same way as above. The last four break the cost count or a section and
    // are dropped without a message.
    const Case cases[] = {
        {"NoHp", Descr(3, 1, 0, 0, 0, 0, 5, 4), "0 HP in description of unit NoHp"}, // speed 0 too
        {"HpWraps", Descr(3, 1, 0, 0, 2, 256, 5, 4), "0 HP in description of unit HpWraps"},
        {"NoSpeed", Descr(3, 1, 0, 0, 0, 10, 5, 4), "0 MoveSpeed in description of unit NoSpeed"},
        {"NoAttack", Descr(16, 1, 0, 0, 2, 10, 5, 4), "No attack points in description of unit NoAttack"},
        {"NoBuy", Descr(3, 1, 0, 0, 2, 10, 0, 4), "0 Buy Quantity in description of unit NoBuy"},
        {"NoForce", Descr(3, 1, 0, 0, 2, 10, 5, 0), "0 Force Coefficient in description of unit NoForce"},
        {"ShortCost", Descr(3, 1, 0, 0, 2, 10, 5, 4, "2\r\ngold 100\r\n"), nullptr},
        {"KeyOnly", Descr(3, 1, 0, 0, 2, 10, 5, 4, "1\r\ngold\r\n"), nullptr},
        {"NoCostPart", "[main]\r\n3\r\n1\r\n0\r\n0\r\n2\r\n10\r\n5\r\n4\r\n0\r\n", nullptr},
        {"NoMain", "[cost]\r\n0\r\n", nullptr},
    };
    std::vector<PackBuilder::Item> items;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        items.push_back({std::string("Objects/Units/") + c.name + "/descr.trtd", c.descr});
        items.push_back({std::string("Objects/Units/") + c.name + "/unit.txt", "x\r\ny\r\n"});
        if (c.message)
            expected.push_back(c.message);
    }
    // A folder with a unit text but no descr is skipped without a message.
    items.push_back({"Objects/Units/NoDescr/unit.txt", "x\r\n"});
    AddUnit(items, "Good", 10);
    // No melee at all, but a ranged attack of 2 still passes the attack check.
    items.push_back({"Objects/Units/RangedOnly/descr.trtd", Descr(0, 0, 2, 1, 2, 10, 5, 4)});
    items.push_back({"Objects/Units/RangedOnly/unit.txt", "x\r\n"});
    MountUnits(items);

    // Order is not asserted, so names and messages are sorted before comparing.
    std::vector<std::string> names = Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Good", "RangedOnly"}));
    std::vector<std::string> boxes = Boxes();
    std::sort(boxes.begin(), boxes.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(boxes, expected);
}

TEST_F(UnitMgrTest, MissingTextsKeepTheTypeWithDefaults)
{
    // Only the descr is given: the type stays, with the default display name and one message
    // naming the folder.
    MountUnits({{"Objects/Units/Mute/descr.trtd", Descr(3, 1, 0, 0, 2, 10, 5, 4)}});
    ASSERT_EQ(CUnitMgr::GetCount(), 1);
    EXPECT_STREQ(CUnitMgr::GetAt(0)->GetDisplayName().GetText(), "Unknown squad");
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Unable to load localized strings for unit Mute!"}));
}

TEST_F(UnitMgrTest, BonusesNameOtherTypesAndNeedAllThreeSections)
{
    std::vector<PackBuilder::Item> items;
    AddUnit(items, "Knight", 20);
    AddUnit(items, "Pikeman", 10);
    AddUnit(items, "Archer", 8, 1, 2);
    // "knight" resolves to Knight whatever its case, and Knight is listed twice; the defence
    // section holds the melee value, then the ranged one.
    items.push_back({"Objects/Units/Pikeman/bonus.trtd",
                     "[MeleeAttackBonuses]\r\nknight\r\n50\r\nGhost\r\nArcher\r\n-10\r\nKnight\r\n99\r\n"
                     "[RangedAttackBonuses]\r\nArcher\r\n7\r\n"
                     "[DefenceBonuses]\r\n15 // melee\r\n-5\r\n"});
    // Without ranged bonuses the melee pairs go too.
    items.push_back({"Objects/Units/Knight/bonus.trtd",
                     "[MeleeAttackBonuses]\r\nPikeman\r\n30\r\n[DefenceBonuses]\r\n40\r\n40\r\n"});
    MountUnits(items);

    const CUnitType* knight = CUnitMgr::FindByName("Knight");
    const CUnitType* pikeman = CUnitMgr::FindByName("Pikeman");
    const CUnitType* archer = CUnitMgr::FindByName("Archer");
    ASSERT_TRUE(knight && pikeman && archer);
    EXPECT_EQ(pikeman->GetMeleeBonus(knight), 50); // the first listed wins
    // "Ghost" names no type: it is skipped alone and "Archer" is read as the next name.
    EXPECT_EQ(pikeman->GetMeleeBonus(archer), -10);
    // Three pairs are kept: knight, Archer and the second Knight, which counts though the lookup
    // never reaches it.
    EXPECT_EQ(pikeman->GetMeleeBonusCount(), 3);
    EXPECT_EQ(pikeman->GetRangedBonus(archer), 7);
    EXPECT_EQ(pikeman->GetRangedBonus(knight), 0);
    EXPECT_EQ(pikeman->meleeDefence, 15);
    EXPECT_EQ(pikeman->rangedDefence, -5);

    // The Knight's file has no [RangedAttackBonuses], so its melee pairs and its defence values
    // are all left at zero.
    EXPECT_EQ(knight->GetMeleeBonus(pikeman), 0);
    EXPECT_EQ(knight->GetMeleeBonusCount(), 0);
    EXPECT_EQ(knight->meleeDefence, 0);
    EXPECT_EQ(archer->GetMeleeBonusCount(), 0); // no bonus text at all
}

TEST_F(UnitMgrTest, SameFolderInTwoPacksIsListedOnceFromTheWinningPack)
{
    std::vector<PackBuilder::Item> low;
    AddUnit(low, "archer", 5);
    AddUnit(low, "Pikeman", 7);
    std::vector<PackBuilder::Item> high;
    AddUnit(high, "Archer", 9);
    // MountUnits mounts a single pack, so two packs go through MountPacks and the database is
    // loaded by hand; the high list is mounted later and wins.
    MountPacks({low, high});
    CUnitMgr::Load();

    std::vector<std::string> names = Names();
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);
    // The hit points and the name's letter case both come from the winning pack's folder, and the
    // low pack's archer is not listed beside it.
    EXPECT_EQ(CUnitMgr::FindByName("ARCHER")->GetHitPoints(), 9);
    EXPECT_STREQ(CUnitMgr::FindByName("ARCHER")->GetInternalName().GetText(), "Archer");
    CUnitMgr::Release();
    EXPECT_EQ(CUnitMgr::GetCount(), 0);
}
