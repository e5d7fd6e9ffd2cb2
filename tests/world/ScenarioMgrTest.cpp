// Scenario and mission listing over fixture packs: the folder order with "scenario01" moved
// first, mission counts by folder name, running indices, mission paths and texts.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/PathMgr.h"
#include "tests/world/WorldFixture.h"
#include "world/ScenarioMgr.h"

using Map::CSrenarionMgr;

namespace {

using Items = std::vector<PackBuilder::Item>;

// Writes a mission.txt whose first line is the title, followed by one player line.
void AddMission(Items& items, const std::string& scenario, const std::string& folder, const std::string& title)
{
    items.push_back({"Scenarios/" + scenario + "/" + folder + "/mission.txt", title + "\r\nPlayer\r\n"});
}

class ScenarioMgrTest : public WorldTest::PackFixture {
protected:
    void SetUp() override
    {
        PackFixture::SetUp();
        // The path manager is started for every test before the scenario manager is used.
        CPathMgr::Init();
    }
    void TearDown() override
    {
        CSrenarionMgr::Clear();
        PackFixture::TearDown();
    }

    // Each scenario's folder is taken from its first mission's path, cut at the last '/'. A
    // scenario with no missions gives an empty path and shows as "(none)".
    static std::vector<std::string> ScenarioPaths()
    {
        std::vector<std::string> paths;
        for (int16_t s = 0; s < CSrenarionMgr::GetScenarioCount(); ++s) {
            std::string path = CSrenarionMgr::GetMissionPath(s, 0).GetText();
            paths.push_back(path.empty() ? "(none)" : path.substr(0, path.rfind('/')));
        }
        return paths;
    }
};

TEST_F(ScenarioMgrTest, ScenarioOneMovesFirstAndTheOthersKeepTheTreeOrder)
{
    // The later pack is listed first, so the listing is not alphabetical.
    Items first, second;
    AddMission(first, "alpha", "Mission001", "A");
    // Written "Scenario01" but listed as "/Scenarios/scenario01", so the folder moved first is
    // matched without regard to case.
    AddMission(first, "Scenario01", "Mission001", "S");
    AddMission(second, "zeta", "Mission001", "Z");
    MountPacks({first, second});

    ASSERT_TRUE(CSrenarionMgr::Init());
    // After scenario01, the folder from the second pack, zeta, comes before alpha from the first
    // pack.
    EXPECT_EQ(ScenarioPaths(),
              (std::vector<std::string>{"/Scenarios/scenario01", "/Scenarios/zeta", "/Scenarios/alpha"}));
}

TEST_F(ScenarioMgrTest, OrderWithoutAMovedScenario)
{
    struct Case {
        std::vector<std::string> folders;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {{"scenario01", "beta"}, {"/Scenarios/scenario01", "/Scenarios/beta"}}, // already first
        {{"gamma", "beta"}, {"/Scenarios/beta", "/Scenarios/gamma"}},           // none: tree order
        {{}, {}},
    };
    for (const Case& c : cases) {
        // Every case mounts this file, so even the case with no folders still mounts a pack.
        Items items{{"Rules/placeholder.txt", "x"}};
        for (const std::string& f : c.folders)
            AddMission(items, f, "Mission001", f);
        Mount(items);
        // Scan lists the mounted packs without the rest of Init.
        CSrenarionMgr::Scan();
        EXPECT_EQ(ScenarioPaths(), c.expected) << c.folders.size();
        CResourceMgr::DoneGeneric();
    }
    // After the last case, the empty tree, every count is 0 and SplitMissionIndex fails, leaving
    // its outputs untouched.
    int16_t s = 7, m = 7;
    EXPECT_EQ(CSrenarionMgr::GetTotalMissions(), 0);
    EXPECT_FALSE(CSrenarionMgr::SplitMissionIndex(0, s, m));
    EXPECT_EQ(s, 7);
}

TEST_F(ScenarioMgrTest, CountsIndicesAndPaths)
{
    // Counts 3, 0 and 2; folder numbers are not read, only counted.
    Items items;
    AddMission(items, "scenario01", "Mission001", "One");
    AddMission(items, "scenario01", "Mission002", "Two");
    AddMission(items, "scenario01", "mission007", "Three");
    // A non-mission folder and a plain text file are not counted, while "mission007" is, so
    // scenario01 counts 3.
    items.push_back({"Scenarios/scenario01/Notes/readme.txt", "not a mission"});
    items.push_back({"Scenarios/scenario01/MissionList.txt", "a text, not a folder"});
    items.push_back({"Scenarios/scenario02/", ""}); // empty scenario folder
    AddMission(items, "scenario03", "Mission001", "Four");
    AddMission(items, "scenario03", "Mission003", "Five");
    Mount(items);
    ASSERT_TRUE(CSrenarionMgr::Scan());

    ASSERT_EQ(CSrenarionMgr::GetScenarioCount(), 3);
    EXPECT_EQ(CSrenarionMgr::GetMissionCount(0), 3);
    EXPECT_EQ(CSrenarionMgr::GetMissionCount(1), 0);
    EXPECT_EQ(CSrenarionMgr::GetMissionCount(2), 2);
    EXPECT_EQ(CSrenarionMgr::GetTotalMissions(), 5);

    struct Split {
        int16_t index;
        bool ok;
        int16_t scenario, mission;
    };
    // Indices run through the scenarios in order: 0 to 2 are in scenario 0, the empty scenario 1
    // takes none, and 3 and 4 are in scenario 2. Indices from 5 up and negative indices fail and
    // leave the outputs at -9.
    for (const Split& c : std::vector<Split>{{0, true, 0, 0}, {2, true, 0, 2}, {3, true, 2, 0}, {4, true, 2, 1},
                                             {5, false, -9, -9}, {-1, false, -9, -9}}) {
        int16_t s = -9, m = -9;
        EXPECT_EQ(CSrenarionMgr::SplitMissionIndex(c.index, s, m), c.ok) << c.index;
        EXPECT_EQ(s, c.scenario) << c.index;
        EXPECT_EQ(m, c.mission) << c.index;
    }
    // The inverse of the split: 3 missions before scenario 2 plus mission 1 gives 4.
    EXPECT_EQ(CSrenarionMgr::JoinMissionIndex(2, 1), 4);
    EXPECT_EQ(CSrenarionMgr::JoinMissionIndex(0, 2), 2);
    // Pairs that name no mission.
    EXPECT_EQ(CSrenarionMgr::JoinMissionIndex(1, 0), -1);
    EXPECT_EQ(CSrenarionMgr::JoinMissionIndex(3, 0), -1);
    EXPECT_EQ(CSrenarionMgr::JoinMissionIndex(0, -1), -1);
    EXPECT_EQ(CSrenarionMgr::GetMissionPath(1, 0), "");
    EXPECT_EQ(CSrenarionMgr::GetMissionPath(-1, 0), "");
    EXPECT_EQ(CSrenarionMgr::GetMissionTitle(9, 0), "");
    EXPECT_FALSE(CSrenarionMgr::HasAuthor(0, 3));

    EXPECT_EQ(CSrenarionMgr::GetMissionPath(0, 0), "/Scenarios/scenario01/Mission001");
    EXPECT_EQ(CSrenarionMgr::GetMissionPath(0, 9), "");
    // Mission001 and Mission003 are addressed as Mission001 and Mission002.
    EXPECT_EQ(CSrenarionMgr::GetMissionPath(2, 1), "/Scenarios/scenario03/Mission002");
    EXPECT_EQ(CSrenarionMgr::GetMissionTitle(2, 0), "Four");
    // The title is read from the built path, Mission002, which the tree does not hold.
    EXPECT_EQ(CSrenarionMgr::GetMissionTitle(2, 1), ""); // no such folder in the tree
    EXPECT_EQ(CSrenarionMgr::GetShortDescrPath(0, 1), "/Scenarios/scenario01/Mission002/shortdescr");

    int16_t s = -9, m = -9;
    // Paths are matched without regard to case.
    EXPECT_TRUE(CSrenarionMgr::FindMission(CString("/SCENARIOS/SCENARIO01/MISSION002"), s, m));
    EXPECT_EQ(s, 0);
    EXPECT_EQ(m, 1);
    s = m = -9;
    // Mission003 is not found, since the built paths for scenario 2 are Mission001 and Mission002
    // only.
    EXPECT_FALSE(CSrenarionMgr::FindMission(CString("/Scenarios/scenario03/Mission003"), s, m));
    EXPECT_EQ(s, -9);
    EXPECT_EQ(m, -9);

    // A second scan replaces the list; Clear empties it.
    ASSERT_TRUE(CSrenarionMgr::Scan());
    EXPECT_EQ(CSrenarionMgr::GetScenarioCount(), 3);
    CSrenarionMgr::Clear();
    EXPECT_EQ(CSrenarionMgr::GetScenarioCount(), 0);
    EXPECT_EQ(CSrenarionMgr::GetMissionPath(0, 0), "");
}

TEST_F(ScenarioMgrTest, MissionNumbersTakeThreeDigits)
{
    Items items;
    for (int m = 1; m <= 10; ++m) {
        char folder[16];
        // Folders Mission001 to Mission010, so the tenth mission checks the three-digit form.
        std::snprintf(folder, sizeof folder, "Mission%03d", m);
        std::string title = "M";
        title += std::to_string(m);
        AddMission(items, "scenario01", folder, title);
    }
    Mount(items);
    CSrenarionMgr::Scan();
    ASSERT_EQ(CSrenarionMgr::GetMissionCount(0), 10);
    EXPECT_EQ(CSrenarionMgr::GetMissionPath(0, 9), "/Scenarios/scenario01/Mission010");
    EXPECT_EQ(CSrenarionMgr::GetMissionTitle(0, 9), "M10");
    int16_t s = -9, m = -9;
    ASSERT_TRUE(CSrenarionMgr::FindMission(CString("/SCENARIOS/SCENARIO01/MISSION010"), s, m));
    EXPECT_EQ(s, 0);
    EXPECT_EQ(m, 9);
}

TEST_F(ScenarioMgrTest, MissionTexts)
{
    Items items;
    const std::string dir = "Scenarios/scenario01/Mission001/";
    items.push_back({dir + "mission.txt", "The Long Winter\r\nRed\r\nBlue\r\n"});
    items.push_back({dir + "author.txt", "A. Writer\r\nsecond line"});
    items.push_back({dir + "authnotes.txt", "Notes"});
    items.push_back({"Scenarios/scenario01/Mission002/mission.txt", ""});
    items.push_back({"Scenarios/scenario01/Mission003/map.dat", "x"});
    Mount(items);
    CSrenarionMgr::Scan();

    // The title is the first line of mission.txt, without its line break.
    EXPECT_EQ(CSrenarionMgr::GetMissionTitle(0, 0), "The Long Winter");
    EXPECT_EQ(CSrenarionMgr::GetMissionTitleAt(CString("/Scenarios/scenario01/Mission001")), "The Long Winter");
    EXPECT_EQ(CSrenarionMgr::GetMissionTitle(0, 1), ""); // empty text
    EXPECT_EQ(CSrenarionMgr::GetMissionTitle(0, 2), ""); // no text at all
    EXPECT_EQ(CSrenarionMgr::GetMissionTitleAt(CString("/Nowhere")), "");

    EXPECT_TRUE(CSrenarionMgr::HasAuthor(0, 0));
    // GetAuthor returns the whole of author.txt, line breaks included.
    EXPECT_EQ(CSrenarionMgr::GetAuthor(0, 0), "A. Writer\r\nsecond line"); // the whole text
    EXPECT_TRUE(CSrenarionMgr::HasAuthorNotes(0, 0));
    EXPECT_EQ(CSrenarionMgr::GetAuthorNotes(0, 0), "Notes");
    // A mission without author.txt or authnotes.txt reports false and returns empty texts.
    EXPECT_FALSE(CSrenarionMgr::HasAuthor(0, 1));
    EXPECT_EQ(CSrenarionMgr::GetAuthor(0, 1), "");
    EXPECT_FALSE(CSrenarionMgr::HasAuthorNotes(0, 1));
    EXPECT_EQ(CSrenarionMgr::GetAuthorNotes(0, 1), "");
}

} // namespace
