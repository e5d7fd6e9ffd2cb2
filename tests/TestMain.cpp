#include <gtest/gtest.h>

#include "platform/headless/Headless.h"

// Every test starts on a fresh virtual device; see Headless.h.
class HeadlessEnvironment : public ::testing::Environment {
public:
    void SetUp() override { Plat::HeadlessReset(); }
};

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new HeadlessEnvironment);
    return RUN_ALL_TESTS();
}
