// The desktop window's picture at any window size: as large as it fits with its shape kept,
// centred between bars, and a click mapped through the same rectangle to the screen point the
// system would report, in every orientation of the picture and of the system.

#include <gtest/gtest.h>

#include <sstream>

#include "platform/common/WindowFit.h"

namespace {

std::string Show(const Plat::PictureRect& r)
{
    std::ostringstream s;
    s << r.width << "x" << r.height << " at " << r.x << "," << r.y;
    return s.str();
}

TEST(WindowFit, ThePictureFillsOneSideAndIsCentredOnTheOther)
{
    const struct {
        const char* name;
        int windowWidth, windowHeight, pictureWidth, pictureHeight;
        const char* fit;
    } cases[] = {
        {"the size asked for", 480, 640, 240, 320, "480x640 at 0,0"},
        {"a whole scale larger", 720, 960, 240, 320, "720x960 at 0,0"},
        {"wider: bars left and right", 800, 960, 240, 320, "720x960 at 40,0"},
        {"taller: bars above and below", 720, 1200, 240, 320, "720x960 at 0,120"},
        {"a landscape window, portrait picture", 1280, 1024, 240, 320, "768x1024 at 256,0"},
        {"a portrait window, landscape picture", 720, 960, 320, 240, "720x540 at 0,210"},
        {"a scale between whole ones", 400, 400, 320, 240, "400x300 at 0,50"},
        {"smaller than the picture", 120, 100, 240, 320, "75x100 at 22,0"},
        {"an odd bar splits with the extra pixel after", 241, 320, 240, 320, "240x320 at 0,0"},
        {"no window", 0, 320, 240, 320, "0x0 at 0,0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Show(Plat::FitPicture(c.windowWidth, c.windowHeight, c.pictureWidth, c.pictureHeight)), c.fit);
    }
}

TEST(WindowFit, AClickReachesTheScreenPointDrawnUnderIt)
{
    // Panel 240x320 (a portrait device); each picture pixel drawn in a square of the scale.
    const struct {
        const char* name;
        int windowWidth, windowHeight, picture, system;
        int wx, wy;
        bool inside;
        int sx, sy;
    } cases[] = {
        {"portrait at scale 2, a pixel's last window pixel", 480, 640, 0, 0, 241, 237, true, 120, 118},
        {"resized to 720x960 from outside: New game", 720, 960, 0, 0, 362, 356, true, 120, 118},
        {"not the old scale's point", 720, 960, 0, 0, 241, 237, true, 80, 79},
        {"bars left and right: the picture's first column", 800, 960, 0, 0, 40, 0, true, 0, 0},
        {"in the left bar", 800, 960, 0, 0, 39, 500, false, 0, 166},
        {"in the right bar, the bottom right", 800, 960, 0, 0, 799, 959, false, 239, 319},
        {"the last pixel before the right bar", 800, 960, 0, 0, 759, 959, true, 239, 319},
        {"between whole scales", 300, 400, 0, 0, 299, 399, true, 239, 319},
        // A landscape picture laid turned on the portrait panel, shown upright: its top left
        // is the panel's bottom left, where the unturned system reports it.
        {"landscape picture, its top left", 640, 480, 1, 0, 0, 0, true, 0, 319},
        {"landscape picture, New game", 640, 480, 1, 0, 321, 145, true, 72, 159},
        {"landscape picture in a taller window", 640, 960, 1, 0, 321, 385, true, 72, 159},
        {"landscape picture, above it", 640, 960, 1, 0, 321, 100, false, 0, 159},
        {"turned the other way", 640, 480, 4, 0, 0, 0, true, 239, 0},
        {"upside down", 480, 640, 2, 0, 0, 0, true, 239, 319},
        // The system turned as the picture is: it reports the picture's own points.
        {"system and picture turned alike", 960, 720, 1, 1, 483, 218, true, 161, 72},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int sx = -1, sy = -1;
        EXPECT_EQ(Plat::WindowToScreen(c.windowWidth, c.windowHeight, c.picture, c.system, 240, 320, c.wx, c.wy, &sx, &sy),
                  c.inside);
        EXPECT_EQ(sx, c.sx);
        EXPECT_EQ(sy, c.sy);
    }
}

} // namespace
