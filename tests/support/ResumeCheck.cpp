/*
 * Compares a shot of the map as a game was left with a shot of it after resuming. The listings
 * beside the shots give the selected province and the map view's placing. The first mission's
 * source gives that province's rectangle. SameMapBack requires the same province and placing, maps
 * the rectangle onto the shot, turning it for a turned screen, and lets the pictures differ only
 * inside it.
 */
#include "tests/support/ResumeCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tests/support/Paths.h"

namespace TestSupport {

namespace {

// The province panel's title names the selected province.
std::string SelectedProvince(const ShownWindows& shown)
{
    // The title is looked up inside the panel only; with no panel or no title the name is empty,
    // which SameMapBack treats as nothing selected.
    const ShownWindow* panel = shown.Find("ProvinceDetails");
    const ShownWindow* title = panel ? shown.Find("RtProvince", panel) : nullptr;
    return title ? title->text : std::string();
}

} // namespace

bool ProvinceMapRect(const std::string& province, bool half, ShotRect* rect)
{
    // A missing or unreadable file yields no lines, and so false.
    std::ifstream in(SourceDir() + "/content/scenarios/Scenarios/scenario01/Mission001/mission.mis");
    bool named = false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string key;
        if (!(words >> key))
            continue;
        if (key == "province") {
            // Each province line starts a new entry, so a name matched earlier never carries over
            // to a later province's rect.
            named = false;
        } else if (key == "name") {
            std::string rest;
            // Takes the rest of the line with its leading blanks skipped, so a name with spaces
            // matches only as a whole.
            std::getline(words >> std::ws, rest);
            named = rest == province;
        } else if (key == "rect" && named) {
            int left, top, right, bottom;
            if (!(words >> left >> top >> right >> bottom))
                return false;
            // Each edge halved on its own, as the map screen halves them; both edges are the
            // province's own.
            const int shift = half ? 1 : 0;
            *rect = {left >> shift, top >> shift, right >> shift, bottom >> shift};
            // At half scale, rect 10 21 30 41 comes back as 5, 10, 15, 20.
            return true;
        }
    }
    return false;
}

bool ReadMapPlacing(const ShownWindows& shown, MapPlacing* placing)
{
    const ShownWindow* view = shown.Find("CMapView");
    if (!view)
        return false;
    MapPlacing p;
    char scale[8] = {};
    ShotRect& v = p.viewport;
    // All seven fields must be read and the viewport must not be empty; %7s leaves room for the
    // terminator in the eight-char buffer.
    if (std::sscanf(view->detail.c_str(), "origin (%d, %d), viewport (%d, %d)-(%d, %d), %7s scale", &p.originX,
                    &p.originY, &v.left, &v.top, &v.right, &v.bottom, scale) != 7 ||
        v.Empty())
        return false;
    if (std::strcmp(scale, "half") != 0 && std::strcmp(scale, "full") != 0)
        return false;
    // Only "half" and "full" get past the check above, so the first letter is enough to tell them
    // apart.
    p.half = scale[0] == 'h';
    *placing = p;
    return true;
}

::testing::AssertionResult SameMapBack(const std::string& leftShot, const std::string& resumedShot, bool turned)
{
    const ShownWindows left = ReadShownWindows(leftShot), resumed = ReadShownWindows(resumedShot);
    const std::string province = SelectedProvince(left);
    if (province.empty())
        return ::testing::AssertionFailure() << leftShot << " shows no selected province:\n" << left.listing;
    if (SelectedProvince(resumed) != province)
        return ::testing::AssertionFailure() << province << " was selected, " << resumedShot << " shows:\n"
                                             << resumed.listing;
    MapPlacing was, is;
    if (!ReadMapPlacing(left, &was))
        return ::testing::AssertionFailure() << leftShot << " lists no placed map view:\n" << left.listing;
    if (!ReadMapPlacing(resumed, &is))
        return ::testing::AssertionFailure() << resumedShot << " lists no placed map view:\n" << resumed.listing;
    if (is.originX != was.originX || is.originY != was.originY || is.half != was.half ||
        !is.viewport.Inside(was.viewport) || !was.viewport.Inside(is.viewport))
        return ::testing::AssertionFailure() << "the map came back placed otherwise: "
                                             << resumed.Find("CMapView")->detail << ", not "
                                             << left.Find("CMapView")->detail;
    ShotRect bound;
    if (!ProvinceMapRect(province, was.half, &bound))
        return ::testing::AssertionFailure() << "the first mission has no province " << province;
    // Onto the screen, and only what the viewport shows of it.
    const ShotRect& v = was.viewport;
    // Map pixel to screen pixel, as MapPlacing describes: a viewport left of 8 and an origin of
    // -100 put map x 120 at screen x 28, and the result is then clipped to the viewport.
    const int dx = v.left + was.originX, dy = v.top + was.originY;
    bound = {std::max(bound.left + dx, v.left), std::max(bound.top + dy, v.top), std::min(bound.right + dx, v.right),
             std::min(bound.bottom + dy, v.bottom)};
    const Picture before = ReadShot(leftShot), after = ReadShot(resumedShot);
    if (turned) // the game's (x, y) stands at (width - 1 - y, x) of the shot
        bound = {before.width - 1 - bound.bottom, bound.left, before.width - 1 - bound.top, bound.right};
    ShotRect d;
    // A zero width or a failed comparison is reported as shots not of one screen.
    if (before.width == 0 || !DifferenceRect(before, after, &d))
        return ::testing::AssertionFailure() << leftShot << " and " << resumedShot << " are not shots of one screen";
    // Shots with no differing pixel pass, whatever the bound.
    if (d.Empty())
        return ::testing::AssertionSuccess();
    // An empty bound, such as a province scrolled wholly out of the viewport, accepts no
    // difference.
    if (bound.Empty() || !d.Inside(bound))
        return ::testing::AssertionFailure() << "the map came back different in (" << d.left << ", " << d.top << ")-("
                                             << d.right << ", " << d.bottom << "), outside " << province << "'s ("
                                             << bound.left << ", " << bound.top << ")-(" << bound.right << ", "
                                             << bound.bottom << ") on the shot";
    return ::testing::AssertionSuccess();
}

} // namespace TestSupport
