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

// Reads the whole file as bytes. A file that does not open gives an empty string, so a committed
// file that is missing only compares equal to an empty generated file.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each line of the manifest names one file, taken whole with no trimming. Empty lines and lines
// starting with '#' are skipped.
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
    // Each word is wrapped in single quotes and the words are joined by single spaces, with no
    // space before the first. The result is like 'BIN/tarnvale-artgen' 'SRC' 'TMP', so a path with
    // spaces stays one argument to the shell.
    for (const std::string& word : {TestSupport::BinDir() + "/tarnvale-artgen", TestSupport::SourceDir(), out.Path()})
        command.append(command.empty() ? "'" : " '").append(word).append("'");
    // A nonzero status from the shell stops the test, and the failure message shows the exact
    // command that was run.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string content = TestSupport::SourceDir() + "/content/";
    const std::string manifest = out.Read("artgen.list");
    // The manifest is compared before any file. A file added to or dropped from the generator
    // fails here, instead of as a list of missing files.
    ASSERT_EQ(manifest, ReadFile(content + "artgen.list")) << "run the README's regeneration command";
    std::vector<std::string> files = Listed(manifest);
    ASSERT_FALSE(files.empty());
    int differing = 0;
    for (const std::string& file : files) {
        // Because of short-circuiting, the count only grows for a file that differs. Only the
        // first ten differing files get their own failure message; the final check reports the
        // full count.
        if (out.Read(file) != ReadFile(content + file) && ++differing <= 10)
            ADD_FAILURE() << "content/" << file << " differs from what the generator makes";
    }
    EXPECT_EQ(differing, 0);
}

// A land of provinces on one row, with what the drawing gives them as the author's tool prints it.
std::string DescribedLand(const std::string& land, const std::vector<std::pair<std::string, int>>& sites)
{
    // Builds the description the tool reads: the land line, then one block per site with a fixed
    // site height of 64. For example, {"West", 84} becomes "province 0\n name West\n site 84
    // 64\n".
    std::string bare = land;
    for (size_t i = 0; i < sites.size(); ++i)
        bare += "province " + std::to_string(i) + "\n name " + sites[i].first + "\n site " + std::to_string(sites[i].second) +
                " 64\n";
    std::istringstream printed(ArtGen::DescribeLand(bare));
    std::string out = land, line;
    size_t next = 0;
    // Rebuilds the printed description around the test's own province blocks. Each "province "
    // header is replaced by the block written above, lines indented by two spaces (what the
    // drawing derived) are copied, and every other printed line is dropped.
    while (std::getline(printed, line)) {
        // The bound on next ignores any province header beyond the sites given.
        if (line.rfind("province ", 0) == 0 && next < sites.size()) {
            out += "province " + std::to_string(next) + "\n name " + sites[next].first + "\n site " +
                   std::to_string(sites[next].second) + " 64\n";
            ++next;
        } else if (line.rfind("  ", 0) == 0) {
            out += line + "\n";
        }
    }
    return out;
}

// The line of province i that starts with `key`, replaced.
std::string Replaced(std::string description, int province, const std::string& key, const std::string& line)
{
    // The key is searched for starting at the province's header, so the first "  key" line at or
    // after it is taken. That line is replaced up to, but not including, its newline.
    size_t at = description.find("province " + std::to_string(province));
    at = description.find("  " + key, at);
    size_t end = description.find('\n', at);
    return description.replace(at, end - at, "  " + line);
}

TEST(ArtGenTest, MapsWhoseDrawingDisagreesWithTheDescriptionAreRefused)
{
    // Two lands built to differ in one way. The pair's sites are 88 pixels apart on a 256-wide
    // land and are expected to border; the other's are 260 apart on a 384-wide land and are
    // expected not to. The two assertions below confirm this before the cases rely on it.
    const std::string pair = DescribedLand("land 256 128 44 7\n", {{"West", 84}, {"East", 172}});
    const std::string apart = DescribedLand("land 384 128 40 7\n", {{"West", 60}, {"East", 320}});
    ASSERT_NE(pair.find("neighbours 1"), std::string::npos) << pair;
    ASSERT_EQ(apart.find("neighbours 1"), std::string::npos) << apart;

    // Points well inside each province, facing each other across their border.
    ArtGen::LandShape land;
    std::vector<ArtGen::ProvinceShape> provinces;
    ArtGen::RegionMap map;
    std::string error;
    ASSERT_TRUE(ArtGen::ReadProvinces(pair, land, provinces, error)) << error;
    ASSERT_TRUE(ArtGen::DrawRegions(land, provinces, map, error)) << error << "\n" << pair;
    // True when the whole 17 x 17 square centred on (x, y) lies on the map and every pixel in it
    // is province v.
    auto inside = [&](int x, int y, int v) {
        for (int dy = -8; dy <= 8; ++dy)
            for (int dx = -8; dx <= 8; ++dx)
                if (x + dx < 0 || y + dy < 0 || x + dx >= map.w || y + dy >= map.h || map.At(x + dx, y + dy) != v)
                    return false;
        return true;
    };
    std::string west, east;
    // Finds the first place, scanning from row 20 and column 10, where a point 10 pixels left lies
    // deep in province 0 and a point 10 pixels right lies deep in province 1. These two points, 20
    // pixels apart, become the icon positions in the "icons over each other" case.
    for (int y = 20; y < map.h - 20 && west.empty(); ++y)
        for (int x = 10; x + 10 < map.w && west.empty(); ++x)
            if (inside(x - 10, y, 0) && inside(x + 10, y, 1)) {
                west = std::to_string(x - 10) + " " + std::to_string(y);
                east = std::to_string(x + 10) + " " + std::to_string(y);
            }
    ASSERT_FALSE(west.empty()) << "no place where the provinces face each other";
    // Province 0 as read from the pair. Its drawn rectangle is taken into the expected messages
    // while the cases are built, before the loop below reads other descriptions into the same
    // vector.
    const ArtGen::ProvinceShape& w = provinces[0];

    struct {
        const char* what;
        std::string description;
        std::string error; // empty: drawn
    } const cases[] = {
        {"the drawing's own description", pair, ""},
        {"a strait between neighbours", Replaced(Replaced(apart, 0, "neighbours", "neighbours 1"), 1, "neighbours", "neighbours 0"),
         "provinces 0 (West) and 1 (East) are neighbours but do not touch on the map"},
        {"touching strangers", Replaced(Replaced(pair, 0, "neighbours", "neighbours"), 1, "neighbours", "neighbours"),
         "provinces 0 (West) and 1 (East) touch on the map but are not neighbours"},
        {"a rectangle that is not the drawn one", Replaced(pair, 0, "rect", "rect 0 0 99 99"),
         "province 0 (West) is drawn within " + std::to_string(w.rect[0]) + " " + std::to_string(w.rect[1]) + " " +
             std::to_string(w.rect[2]) + " " + std::to_string(w.rect[3]) + ", not within its rectangle"},
        {"a castle on the coast", Replaced(pair, 0, "castlepoint", "castlepoint " + std::to_string(w.rect[0] + 3) + " 64"),
         "the castle or army point (" + std::to_string(w.rect[0] + 3) +
             ", 64) of province 0 (West) lies less than 8 pixels inside the province as drawn"},
        {"icons over each other", Replaced(Replaced(pair, 0, "armypoint", "armypoint " + west), 1, "castlepoint", "castlepoint " + east),
         "the icons of provinces 0 (West) and 1 (East) meet"},
        {"a map too wide for the screens", "land 2100 128 40 7\n" + pair.substr(pair.find("province")),
         "the map would be 2176 x 128 pixels; it may be at most 2047 either way"},
    };
    for (const auto& c : cases) {
        // Every case must parse; only the drawing step may refuse it.
        ASSERT_TRUE(ArtGen::ReadProvinces(c.description, land, provinces, error)) << c.what << ": " << error;
        bool drawn = ArtGen::DrawRegions(land, provinces, map, error);
        EXPECT_EQ(drawn, c.error.empty()) << c.what;
        // For a case that draws, whatever is left in error is ignored, and the empty string is
        // compared instead.
        EXPECT_EQ(drawn ? std::string() : error, c.error) << c.what << "\n" << c.description;
        if (drawn) {
            // A drawn map divides evenly into its strips.
            EXPECT_EQ(map.w % map.strips, 0);
            // Both calls must report exactly the one pair {0, 1} for every description that draws.
            EXPECT_EQ(ArtGen::DrawnAdjacency(map, 1), (std::vector<std::pair<int, int>>{{0, 1}}));
            EXPECT_EQ(ArtGen::DrawnAdjacency(map, 2), (std::vector<std::pair<int, int>>{{0, 1}}));
        }
    }
}
