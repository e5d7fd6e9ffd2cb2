#include "tests/support/ResumeCheck.h"

#include <fstream>
#include <sstream>
#include <utility>

#include "tests/support/Paths.h"
#include "tests/support/Shots.h"
#include "tests/support/ShownWindows.h"

namespace TestSupport {

namespace {

// The province panel's title names the selected province.
std::string SelectedProvince(const ShownWindows& shown)
{
    const ShownWindow* panel = shown.Find("ProvinceDetails");
    const ShownWindow* title = panel ? shown.Find("RtProvince", panel) : nullptr;
    return title ? title->text : std::string();
}

} // namespace

bool HalfScaleProvinceSize(const std::string& province, int* width, int* height)
{
    std::ifstream in(SourceDir() + "/content/scenarios/Scenarios/scenario01/Mission001/mission.mis");
    bool named = false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string key;
        if (!(words >> key))
            continue;
        if (key == "province") {
            named = false;
        } else if (key == "name") {
            std::string rest;
            std::getline(words >> std::ws, rest);
            named = rest == province;
        } else if (key == "rect" && named) {
            int left, top, right, bottom;
            if (!(words >> left >> top >> right >> bottom))
                return false;
            // Each edge halved on its own, as the map screen halves them; both edges are the
            // province's own.
            *width = (right >> 1) - (left >> 1) + 1;
            *height = (bottom >> 1) - (top >> 1) + 1;
            return true;
        }
    }
    return false;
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
    int width = 0, height = 0;
    if (!HalfScaleProvinceSize(province, &width, &height))
        return ::testing::AssertionFailure() << "the first mission has no province " << province;
    ShotArea d = DifferenceSize(ReadShot(leftShot), ReadShot(resumedShot));
    if (turned)
        std::swap(d.width, d.height);
    if (d.width < 0 || d.width > width || d.height > height)
        return ::testing::AssertionFailure() << "the map came back different in " << d.width << " x " << d.height
                                             << ", more than " << province << "'s " << width << " x " << height;
    return ::testing::AssertionSuccess();
}

} // namespace TestSupport
