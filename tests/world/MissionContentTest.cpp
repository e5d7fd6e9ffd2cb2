// The scenario the game ships: the built packs (base and the compiled missions) load every
// mission in the mission-start order, with its texts and the map rules.

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "core/ResourceLoads.h"
#include "core/PathMgr.h"
#include "core/ResourceMgr.h"
#include "core/TextReader.h"
#include "tests/support/Paths.h"
#include "tests/support/TestPack.h"
#include "tests/world/MapFixture.h"
#include "world/ScenarioMgr.h"
#include "world/Squad.h"

namespace {

// The packs are copied and the directory is made the data directory before the resource manager is
// initialised. Units, paths and the fake controller factory then follow, so missions loaded in the
// test find their resources and give players controllers.
class MissionContentTest : public WorldTest::PackFixture {
protected:
    void SetUp() override
    {
        PackFixture::SetUp();
        ASSERT_TRUE(TestSupport::CopyBuiltPacks(m_dir));
        m_dir.UseAsDataDir();
        ASSERT_TRUE(CResourceMgr::InitGeneric());
        CUnitMgr::Load();
        CPathMgr::Init();
        SetPlayerCtlFactory(WorldTest::MakeFakeCtl);
    }
    void TearDown() override
    {
        // The test builds a new global province graph for each mission. It is freed here, and the
        // running world, the factory and the scenario scan are reset so the next test starts from
        // nothing.
        delete g_provGraph;
        g_provGraph = nullptr;
        SetRunningWorld(nullptr);
        SetPlayerCtlFactory(nullptr);
        Map::CSrenarionMgr::Clear();
        PackFixture::TearDown();
    }
};

} // namespace

TEST_F(MissionContentTest, FirstScenarioMissionsStart)
{
    // The map rules are loaded before the scenario is scanned, and each operation divisor and the
    // reward step must be above zero.
    ASSERT_TRUE(CMapRules::Load());
    EXPECT_GT(CMapRules::Operations().scoutProvinceDivisor, 0);
    EXPECT_GT(CMapRules::Operations().deceaseProvinceDivisor, 0);
    EXPECT_GT(CMapRules::Operations().robberyProvinceDivisor, 0);
    EXPECT_GT(CMapRules::Operations().deceaseRewardStep, 0);

    // The scenario manager lists the scenario first, with its two missions and their titles.
    ASSERT_TRUE(Map::CSrenarionMgr::Scan());
    ASSERT_GE(Map::CSrenarionMgr::GetScenarioCount(), 1);
    // Scenario 0 must hold exactly three missions. The titles are checked in index order, and only
    // mission 1 is checked for an author.
    ASSERT_EQ(Map::CSrenarionMgr::GetMissionCount(0), 3);
    EXPECT_EQ(Map::CSrenarionMgr::GetMissionTitle(0, 0), "The Border March");
    EXPECT_EQ(Map::CSrenarionMgr::GetMissionTitle(0, 1), "Three Crowns");
    EXPECT_EQ(Map::CSrenarionMgr::GetMissionTitle(0, 2), "Four Banners");
    EXPECT_TRUE(Map::CSrenarionMgr::HasAuthor(0, 1));

    const char* const paths[3] = {"/Scenarios/scenario01/Mission001", "/Scenarios/scenario01/Mission002",
                                  "/Scenarios/scenario01/Mission003"};
    // Each mission is loaded twice: first as a preview straight from its resource, then as a full
    // world read from the raw data record.
    for (int16_t mission = 0; mission < 3; ++mission) {
        const CString path = Map::CSrenarionMgr::GetMissionPath(0, mission);
        SCOPED_TRACE(path.GetText());
        // The path is compared without case against the expected one.
        EXPECT_EQ(path.CompareNoCase(paths[mission]), 0);

        CMap preview;
        ASSERT_TRUE(preview.LoadFromResource(path + "/mission"));
        // The preview only has to offer at least one human player.
        EXPECT_GE(preview.GetMaxHumanPlayers(), 1);

        CMap world;
        // The world is made running before it is deserialized.
        SetRunningWorld(&world);
        RawData raw;
        ASSERT_TRUE(LoadRawRes(path + "/mission", kTagData, raw));
        CMemReader reader(raw.data, raw.size);
        world.Serialize(reader);
        ASSERT_FALSE(reader.HasError());
        // The reader must end exactly at the record's size, so the record has no unread trailing
        // bytes.
        EXPECT_EQ(reader.Position(), raw.size);
        // The previous mission's graph is freed before a graph is built over this world. Map rules
        // are reloaded before RestoreAfterLoad runs.
        delete g_provGraph;
        g_provGraph = new CProvGraph(&world);
        ASSERT_TRUE(CMapRules::Load());
        ASSERT_TRUE(world.RestoreAfterLoad());

        EXPECT_GE(world.GetProvinceCount(), 8);
        EXPECT_LE(world.GetProvinceCount(), 24);
        EXPECT_GE(world.GetPlayerCount(), 2);
        EXPECT_LE(world.GetPlayerCount(), 4);
        // Resource keys must sit in the order gold, metal, stone at indices 0 to 2.
        EXPECT_EQ(world.GetResourceKey(0), kResGold);
        EXPECT_EQ(world.GetResourceKey(1), kResMetal);
        EXPECT_EQ(world.GetResourceKey(2), kResStone);
        for (int32_t p = 0; p < world.GetPlayerCount(); ++p) {
            const CPlayer& player = *world.GetPlayer(p);
            EXPECT_EQ(player.id, p);
            // Each player's capital must be an existing province that this player owns. The army
            // must hold one squad per recruitable unit type.
            ASSERT_NE(world.GetProvince(player.capital), nullptr);
            EXPECT_EQ(world.GetProvince(player.capital)->owner, &player);
            EXPECT_EQ(player.army.GetCount(), world.GetRecruitableCount());
            EXPECT_GT(player.treasury.GetAmount(kResGold), 0);
            EXPECT_NE(player.GetController(), nullptr);
        }
        // Every province can be reached, and every link is listed from both sides.
        ASSERT_TRUE(g_provGraph->DistancesAll(0, 0));
        for (int32_t v = 0; v < world.GetProvinceCount(); ++v) {
            const CProvince& province = *world.GetProvince(v);
            EXPECT_LT(g_provGraph->GetDistance(v), CProvGraph::kUnreached);
            for (int32_t k = 0; k < province.neighbours.GetSize(); ++k)
                EXPECT_TRUE(g_provGraph->AreNeighbours(province.neighbours[k], v));
            // Owned provinces hold one garrison squad per recruitable type; unowned ones hold
            // none.
            EXPECT_EQ(province.garrison.GetCount(), province.owner ? world.GetRecruitableCount() : 0);
        }

        // The text: the title, then one line per player and per province.
        CTextReader text;
        ASSERT_TRUE(text.Open(path + "/mission", kTagText, CTextReader::kAllFilters));
        CString line;
        int32_t lines = 0;
        while (text.NextLine(line)) {
            EXPECT_FALSE(line.IsEmpty());
            ++lines;
        }
        // For example, 2 players and 8 provinces must give 1 + 2 + 8 = 11 non-empty lines.
        EXPECT_EQ(lines, 1 + world.GetPlayerCount() + world.GetProvinceCount());
        RawData descr;
        EXPECT_TRUE(LoadRawRes(path + "/shortdescr", kTagText, descr));

        // It saves and loads back whole.
        const std::vector<uint8_t> saved = WorldTest::WriteWorld(world, true);
        CMap loaded;
        SetRunningWorld(&loaded);
        // The same reader supplies the map, then after RestoreAfterLoad the state, because the
        // state follows the map in the saved bytes.
        CMemReader again(saved.data(), uint32_t(saved.size()));
        loaded.Serialize(again);
        ASSERT_TRUE(loaded.RestoreAfterLoad());
        ASSERT_TRUE(loaded.SerializeState(again));
        // Writing the reloaded world again must give byte-identical output.
        EXPECT_EQ(WorldTest::WriteWorld(loaded, true), saved);
        // The running world is cleared before the loop's worlds go out of scope.
        SetRunningWorld(nullptr);
    }
}
