#include <gtest/gtest.h>

#include "platform/headless/Headless.h"

// Every test starts on a fresh virtual device (see Headless.h), before its fixture is made,
// whether it runs alone or with the rest of its program.
class FreshDevice : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { Plat::HeadlessReset(); }
};

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshDevice);
    return RUN_ALL_TESTS();
}
