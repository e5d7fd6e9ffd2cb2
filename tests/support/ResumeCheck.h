#pragma once
// The map of a game left and resumed, held against the map as it was left: a headless shot
// of each, the windows listed beside them and the first mission's source.

#include <gtest/gtest.h>

#include <string>

namespace TestSupport {

// A province's rectangle on the first mission's map at half scale (the map screen's own
// scale), from the mission's source; false for a name the mission does not have.
bool HalfScaleProvinceSize(const std::string& province, int* width, int* height);

// The two shots show the same province selected, and their pictures differ at most in a
// rectangle no larger than that province's: its blink may be caught in another shade. A
// turned screen's shots stand on their side.
::testing::AssertionResult SameMapBack(const std::string& leftShot, const std::string& resumedShot,
                                       bool turned = false);

} // namespace TestSupport
