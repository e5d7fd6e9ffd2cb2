// The picture and sound generator: its committed output is what it makes, byte for byte.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Paths.h"
#include "tests/support/TempDir.h"
#include "tools/artgen/ArtGen.h"

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> Listed(const std::string& manifest)
{
    std::vector<std::string> files;
    std::istringstream in(manifest);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            files.push_back(line);
    return files;
}

} // namespace

TEST(ArtGenTest, RegenerationEqualsTheCommittedFiles)
{
    TestSupport::TempDir out;
    std::string command;
    for (const std::string& word : {TestSupport::BinDir() + "/tarnvale-artgen", TestSupport::SourceDir(), out.Path()})
        command.append(command.empty() ? "'" : " '").append(word).append("'");
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string content = TestSupport::SourceDir() + "/content/";
    const std::string manifest = out.Read("artgen.list");
    ASSERT_EQ(manifest, ReadFile(content + "artgen.list")) << "run the README's regeneration command";
    std::vector<std::string> files = Listed(manifest);
    ASSERT_FALSE(files.empty());
    int differing = 0;
    for (const std::string& file : files) {
        if (out.Read(file) != ReadFile(content + file) && ++differing <= 10)
            ADD_FAILURE() << "content/" << file << " differs from what the generator makes";
    }
    EXPECT_EQ(differing, 0);
}

TEST(ArtGenTest, MapsWhoseDrawingDisagreesWithTheDescriptionAreRefused)
{
    // Two provinces side by side; each case changes one thing.
    auto mission = [](const std::string& rightRect, const std::string& leftNeighbours, const std::string& rightNeighbours,
                      const std::string& leftCastle) {
        return "province 0\n name West\n rect 0 0 99 99\n castlepoint " + leftCastle +
               "\n armypoint 40 60\n neighbours " + leftNeighbours + "\nprovince 1\n name East\n rect " + rightRect +
               "\n castlepoint 150 50\n armypoint 140 60\n neighbours " + rightNeighbours + "\n";
    };
    struct {
        const char* what;
        std::string description;
        const char* error; // empty: drawn
    } const cases[] = {
        {"neighbours that touch", mission("100 0 199 99", "1", "0", "50 50"), ""},
        {"a strait between neighbours", mission("130 0 229 99", "1", "0", "50 50"),
         "provinces 0 (West) and 1 (East) are neighbours but do not touch on the map"},
        {"touching strangers", mission("100 0 199 99", "", "", "50 50"),
         "provinces 0 (West) and 1 (East) touch on the map but are not neighbours"},
        {"a castle in the sea", mission("100 0 199 99", "1", "0", "2 2"),
         "the castle or army point (2, 2) of province 0 (West) lies outside the province as drawn"},
        {"a map too wide for the screens", mission("100 0 2000 99", "1", "0", "50 50"),
         "the map would be 2048 x 128 pixels; it may be at most 2047 either way"},
    };
    for (const auto& c : cases) {
        std::vector<ArtGen::ProvinceShape> provinces;
        std::string error;
        ASSERT_TRUE(ArtGen::ReadProvinces(c.description, provinces, error)) << c.what << ": " << error;
        ArtGen::RegionMap map;
        bool drawn = ArtGen::DrawRegions(provinces, 7, map, error);
        EXPECT_EQ(drawn, std::string(c.error).empty()) << c.what;
        EXPECT_EQ(drawn ? std::string() : error, c.error) << c.what;
        if (drawn) {
            EXPECT_EQ(map.w % map.strips, 0);
            EXPECT_EQ(ArtGen::DrawnAdjacency(map, 1), (std::vector<std::pair<int, int>>{{0, 1}}));
        }
    }
}
