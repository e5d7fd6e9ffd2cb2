#pragma once
// A fixture pack: the items built by the pack builder and written into a temporary folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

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

} // namespace TestSupport
