#pragma once
// The texts of the message boxes the headless device has answered so far, each of which
// must be the program's error box.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/Headless.h"

namespace TestSupport {

inline std::vector<std::string> ErrorBoxes()
{
    std::vector<std::string> texts;
    for (const Plat::HeadlessBox& box : Plat::HeadlessBoxes()) {
        EXPECT_EQ(box.caption, "Error!");
        texts.push_back(box.text);
    }
    return texts;
}

} // namespace TestSupport
