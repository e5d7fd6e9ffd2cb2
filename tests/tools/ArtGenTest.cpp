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
