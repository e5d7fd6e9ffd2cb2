#pragma once
// The map of a game left and resumed, held against the map as it was left: a headless shot
// of each, the windows listed beside them and the first mission's source.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/Shots.h"
#include "tests/support/ShownWindows.h"

namespace TestSupport {

// A province's rectangle on the first mission's map, in map pixels at half scale (the map
// screen's own scale) or at full scale, from the mission's source; false for a name the
// mission does not have.
bool ProvinceMapRect(const std::string& province, bool half, ShotRect* rect);

// Where the map view showed the map, from its line in the listing: the viewport in screen
// pixels and the scroll origin, so that map pixel (x, y) lies at (viewport.left + originX + x,
// viewport.top + originY + y).
struct MapPlacing {
    int originX = 0, originY = 0;
    ShotRect viewport{0, 0, -1, -1};
    bool half = true;
};
bool ReadMapPlacing(const ShownWindows& shown, MapPlacing* placing);

// The two shots show the same province selected and the map placed alike, and their
// pictures differ at most inside that province's rectangle as the map view shows it: its
// blink may be caught in another shade. A turned screen's shots stand on their side, turned
// as orientation 1 turns them: the game's (x, y) at (width - 1 - y, x) of the shot.
::testing::AssertionResult SameMapBack(const std::string& leftShot, const std::string& resumedShot,
                                       bool turned = false);

} // namespace TestSupport
