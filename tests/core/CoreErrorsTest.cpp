#include <gtest/gtest.h>

#include "core/Core.h"
#include "tests/support/KeptGlobal.h"

namespace {

// The stack and the quit flag go back as they were after each test.
class ErrorStack : public ::testing::Test {
    TestSupport::KeptCoreGlobals m_kept;
};

} // namespace

TEST_F(ErrorStack, KeepsTwentyFiveAndTheNewestReplacesTheTop)
{
    ResetEngineErrors();
    for (int32_t i = 1; i <= 26; ++i)
        PushEngineError(i);
    EXPECT_EQ(EngineErrorStack.count, 25);
    EXPECT_EQ(EngineErrorStack.codes[24], 26);
    EXPECT_EQ(PopEngineError(), 26); // the 26th replaced the 25th
    for (int32_t i = 24; i >= 1; --i)
        EXPECT_EQ(PopEngineError(), i);
    EXPECT_EQ(PopEngineError(), 0); // empty
    EXPECT_EQ(EngineErrorStack.count, 0);

    PushEngineError(-7);
    EXPECT_EQ(PopEngineError(), -7);
    PushEngineError(3);
    EXPECT_TRUE(ResetEngineErrors());
    EXPECT_EQ(PopEngineError(), 0);
}

TEST_F(ErrorStack, OnlyCodesWithBits8To15AllSetRequestQuit)
{
    struct Case {
        int32_t code;
        bool quits;
    } cases[] = {
        {0x0012, false},
        {0xFF12, true},
        {0xFF00, true},
        {0x1FF00, true},             // bits above 15 do not matter
        {-1, true},                  // 0xFFFFFFFF
        {0xFE12, false},             // one bit of the byte missing
        {0x7F00, false},
        {0x00FF, false},
        {static_cast<int32_t>(0xFF000000u), false},
    };
    for (const Case& c : cases) {
        QuitFlag = 0;
        ResetEngineErrors();
        PushEngineError(c.code);
        EXPECT_EQ(QuitFlag, c.quits ? 1 : 0) << std::hex << c.code;
        EXPECT_EQ(PopEngineError(), c.code) << std::hex << c.code; // the code is kept either way
    }
}

TEST_F(ErrorStack, QuitCodeRequestsQuitOnce)
{
    QuitFlag = 0;
    ResetEngineErrors();
    PushEngineError(0x0012);
    EXPECT_EQ(QuitFlag, 0);
    PushEngineError(0xFF12);
    EXPECT_EQ(QuitFlag, 1);
    CoreRequestQuit(); // a second request changes nothing
    EXPECT_EQ(QuitFlag, 1);
}
