#include <gtest/gtest.h>

#include "core/Core.h"

TEST(EngineErrorStack, KeepsTwentyFiveAndTheNewestReplacesTheTop)
{
    ResetEngineErrors();
    for (int32_t i = 1; i <= 26; ++i)
        PushEngineError(i);
    EXPECT_EQ(PopEngineError(), 26); // the 26th replaced the 25th
    EXPECT_EQ(PopEngineError(), 24);
    ResetEngineErrors();
    EXPECT_EQ(PopEngineError(), 0);
}

TEST(EngineErrorStack, QuitCodeRequestsQuitOnce)
{
    QuitFlag = 0;
    ResetEngineErrors();
    PushEngineError(0x0012);
    EXPECT_EQ(QuitFlag, 0);
    PushEngineError(0xFF12);
    EXPECT_EQ(QuitFlag, 1);
    CoreRequestQuit(); // a second request changes nothing
    EXPECT_EQ(QuitFlag, 1);
    QuitFlag = 0;
}
