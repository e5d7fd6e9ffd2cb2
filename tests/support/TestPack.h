#pragma once
// A fixture pack: the items built by the pack builder and written into a temporary folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/Paths.h"
#include "tests/support/TempDir.h"
#include "tools/PackBuilder.h"

namespace TestSupport {

// Fails with the pack builder's reason when it refuses the items.
inline ::testing::AssertionResult WritePack(const TempDir& dir, const std::string& name,
                                            const std::vector<PackBuilder::Item>& items,
                                            const PackBuilder::Options& options = {})
{
    std::vector<uint8_t> pack;
    std::string error;
    if (!PackBuilder::Build(items, options, pack, error))
        return ::testing::AssertionFailure() << error;
    dir.Write(name, std::string(pack.begin(), pack.end()));
    return ::testing::AssertionSuccess();
}

// Copies one pack the build made from the content sources into the folder; fails naming
// it when the build has not made it.
inline ::testing::AssertionResult CopyBuiltPack(const TempDir& dir, const std::string& pack)
{
    std::ifstream in(BinDir() + "/Data/" + pack, std::ios::binary);
    if (!in)
        return ::testing::AssertionFailure() << pack << " is built with the content target";
    dir.Write(pack, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    return ::testing::AssertionSuccess();
}

// Copies the packs the build made (base and scenarios) into the folder.
inline ::testing::AssertionResult CopyBuiltPacks(const TempDir& dir)
{
    for (const char* pack : {"base.pak", "scenarios.pak"})
        if (::testing::AssertionResult copied = CopyBuiltPack(dir, pack); !copied)
            return copied;
    return ::testing::AssertionSuccess();
}

} // namespace TestSupport
