#pragma once
// Rectangles compared for an assertion: two unset rectangles match whatever their corners,
// and a failure prints both as (left, top, right, bottom).

#include <gtest/gtest.h>

#include "core/Rect.h"

namespace TestSupport {

inline ::testing::AssertionResult SameRect(const Rect& a, const Rect& b)
{
    if (a.IsSet() != b.IsSet() || (a.IsSet() && !(a == b)))
        return ::testing::AssertionFailure()
               << "(" << a.GetLeft() << ", " << a.GetTop() << ", " << a.GetRight() << ", " << a.GetBottom()
               << ") vs (" << b.GetLeft() << ", " << b.GetTop() << ", " << b.GetRight() << ", " << b.GetBottom()
               << ")";
    return ::testing::AssertionSuccess();
}

} // namespace TestSupport
