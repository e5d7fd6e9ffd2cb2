/*
 * Tests the display driver through MemoryScreenDisplay, which is CGapiDisplay over a frame buffer
 * held in test memory, and once through CGapiDisplay over the headless platform frame buffer. Open
 * registers the screen's four orientations as modes. SetMode resizes the screen canvas and queues
 * the whole screen as dirty. Flush or Present converts canvas palette indices through the packed
 * palette and writes them into the frame buffer between BeginScreen and EndScreen. MapPoint maps a
 * physical stylus point back to canvas coordinates. Further tests cover the dirty-rect queue, the
 * colour packers, brightness and contrast, and surface allocation.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/GapiDisplay.h"
#include "platform/headless/Headless.h"
#include "tests/core/MemoryScreen.h"
#include "tests/support/SameRect.h"

namespace {

using TestSupport::SameRect;

// Palette entries 0 black, 1 white, 7 mid-grey; the rest dark red.
void SetTestPalette(CDisplay& d)
{
    // Every entry starts as dark red (64, 0, 0); entries 0, 1 and 7 are then overwritten.
    PaletteEntry rgb[256];
    for (auto& e : rgb) {
        e[0] = 64;
        e[1] = 0;
        e[2] = 0;
    }
    // Only the red channel needs clearing, because green and blue are already 0, so entry 0
    // becomes black.
    rgb[0][0] = 0;
    rgb[1][0] = rgb[1][1] = rgb[1][2] = 255;
    rgb[7][0] = rgb[7][1] = rgb[7][2] = 128;
    // All 256 entries are set in one call, so no entry keeps an earlier value.
    d.SetPalette(0, 256, rgb);
}

} // namespace

// A physical 240x320 portrait screen must give exactly four modes in a fixed order, and switching
// to one of them must resize everything that depends on the mode.
TEST(Display, RegistersTheFourOrientationsOfThePhysicalScreen)
{
    MemoryScreenDisplay d(240, 320);
    ASSERT_TRUE(d.Open());
    ASSERT_EQ(d.GetModeCount(), 4);
    // Order is portrait, landscape, and then the two with negated sizes. The next test shows that
    // each negated mode is the 180° turn of the same-sized positive one.
    const DisplayMode expected[] = {{240, 320}, {320, 240}, {-240, -320}, {-320, -240}};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(d.GetMode(i) == expected[i]) << i;
    EXPECT_EQ(d.GetCurrentModeIndex(), 0);
    EXPECT_EQ(d.GetWidth(), 240);
    EXPECT_EQ(d.GetHeight(), 320);

    // Landscape swaps the axes. Rects are inclusive, so a 320x240 screen is Rect(0, 0, 319, 239).
    ASSERT_TRUE(d.SetMode(DisplayMode(320, 240)));
    EXPECT_TRUE(d.IsAxisSwapped());
    EXPECT_TRUE(SameRect(d.GetScreenCanvas()->GetSurface().extent, Rect(0, 0, 319, 239)));
    EXPECT_TRUE(SameRect(d.GetScreenRect(), Rect(0, 0, 319, 239)));
    // A mode change invalidates the whole picture, so the queue holds one rect equal to the new
    // screen rect.
    ASSERT_EQ(d.GetDirtyCount(), 1); // the whole new screen
    EXPECT_TRUE(SameRect(d.GetDirtyRect(0), d.GetScreenRect()));

    // Not registered: nothing changes.
    EXPECT_FALSE(d.SetMode(DisplayMode(320, 240, PixelFormat{8, 1, 1})));
    // Mixed signs are not among the registered modes, so this fails too.
    EXPECT_FALSE(d.SetMode(DisplayMode(240, -320)));
    // Both failed SetMode calls left the landscape mode, index 1, current.
    EXPECT_EQ(d.GetCurrentModeIndex(), 1);
    EXPECT_EQ(d.FindMode(DisplayMode(-320, -240)), 3);
}

// Open must fail when OpenScreen refuses, and also when the screen reports a pixel format the
// driver does not accept.
TEST(Display, OpenFailsWithoutAUsableScreen)
{
    MemoryScreenDisplay refused(240, 320);
    refused.refuseOpen = true;
    EXPECT_FALSE(refused.Open());

    // Format value 3 is not one the driver accepts, so Open fails after the screen itself opened.
    MemoryScreenDisplay oddFormat(240, 320, MemoryScreenDisplay::kRows, 3);
    EXPECT_FALSE(oddFormat.Open());
    // Close after a failed Open must leave no screen canvas behind.
    oddFormat.Close();
    EXPECT_EQ(oddFormat.GetScreenCanvas(), nullptr);
}

// Every mode, on frame buffers lying in memory row by row, mirrored (negative pitches) and
// turned (columns): a canvas pixel shows where the mode says, and the stylus point on
// that screen pixel maps back to it.
TEST(Display, PresentAndMapPointAreInversesInEveryModeAndLayout)
{
    // Rows has both pitches positive, Mirrored has both negative, and Columns stores the screen
    // turned. The driver must handle each of these purely from the pitches it is given.
    const MemoryScreenDisplay::Layout layouts[] = {MemoryScreenDisplay::kRows, MemoryScreenDisplay::kMirrored,
                                                   MemoryScreenDisplay::kColumns};
    const DisplayMode modes[] = {{240, 320}, {320, 240}, {-240, -320}, {-320, -240}};
    for (auto layout : layouts) {
        MemoryScreenDisplay d(240, 320, layout);
        ASSERT_TRUE(d.Open());
        SetTestPalette(d);
        // The default screen format is 565, so palette entry 1 (white) shows as 0xFFFF.
        const uint16_t white = PackRGB565(255, 255, 255);
        for (const DisplayMode& mode : modes) {
            ASSERT_TRUE(d.SetMode(mode));
            CCanvas* canvas = d.GetScreenCanvas();
            const int w = d.GetWidth(), h = d.GetHeight();
            // The four corners catch wrong flips, and (17, 101) is asymmetric, so a swapped axis
            // also shows.
            const Point samples[] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {17, 101}};
            for (const Point& s : samples) {
                // The frame buffer is zeroed, so the only white pixel can be the one written by
                // this Present.
                d.Clear();
                *canvas->GetSurface().At(s.GetX(), s.GetY()) = 1;
                d.Present(d.GetScreenRect());
                *canvas->GetSurface().At(s.GetX(), s.GetY()) = 0;
                // The scan covers the physical 240x320 buffer, whatever the mode, and remembers
                // where the white pixel landed.
                int found = 0, column = -1, row = -1;
                for (int r = 0; r < 320; ++r)
                    for (int c = 0; c < 240; ++c)
                        if (d.Pixel(c, r) == white) {
                            ++found;
                            column = c;
                            row = r;
                        }
                // Exactly one white pixel proves the picture is neither duplicated nor lost.
                ASSERT_EQ(found, 1);
                Point tap(column, row);
                // MapPoint rewrites the point in place. For the round trip to hold, it must be the
                // exact inverse of Present's placement.
                d.MapPoint(tap);
                EXPECT_EQ(tap, s) << "layout " << layout << " mode " << mode.GetWidth() << "x" << mode.GetHeight()
                                  << " pixel " << s.GetX() << "," << s.GetY() << " shown at " << column << ","
                                  << row;
            }
        }
    }
}

// Pins where canvas origin (0, 0) lands for each mode on the plain row layout.
TEST(Display, TheModesTurnThePictureAsTheirSignsSay)
{
    MemoryScreenDisplay d(240, 320);
    ASSERT_TRUE(d.Open());
    SetTestPalette(d);
    const uint16_t white = PackRGB565(255, 255, 255);
    struct Case {
        DisplayMode mode;
        // For example, in landscape (320, 240) canvas (0, 0) lands at physical column 239, row 0,
        // which is a quarter turn.
        int column, row; // where canvas pixel (0, 0) shows
    } cases[] = {
        {{240, 320}, 0, 0}, {{-240, -320}, 239, 319}, {{320, 240}, 239, 0}, {{-320, -240}, 0, 319}};
    for (const Case& c : cases) {
        ASSERT_TRUE(d.SetMode(c.mode));
        d.Clear();
        *d.GetScreenCanvas()->GetSurface().At(0, 0) = 1;
        // Flush presents whatever the dirty queue holds. The preceding SetMode calls queue the
        // whole screen.
        d.Flush();
        EXPECT_EQ(d.Pixel(c.column, c.row), white) << c.mode.GetWidth();
        Point tap(c.column, c.row);
        d.MapPoint(tap);
        // Mapping the physical point back must give the canvas origin again.
        EXPECT_EQ(tap, Point(0, 0));
    }
    // Present writes only its rectangle, and only between the screen's begin and end.
    d.Clear();
    // After the loop the mode is (-320, -240), in which canvas (0, 0) shows at physical (0, 319).
    int begins = d.begins;
    // The 2x2 rect (1, 1)-(2, 2) leaves out canvas (0, 0), which still holds index 1.
    d.Present(Rect(1, 1, 2, 2));
    // One Present call is one BeginScreen.
    EXPECT_EQ(d.begins, begins + 1);
    // Every BeginScreen was matched by an EndScreen.
    EXPECT_EQ(d.ends, d.begins);
    // The cleared pixel stays black because Present did not write outside its rectangle.
    EXPECT_EQ(d.Pixel(0, 319), PackRGB565(0, 0, 0));
}

// Each script adds inclusive rects one at a time and checks the whole queue after each add.
TEST(DirtyQueue, MergesIntoTheFirstTouchingRectOnce)
{
    MemoryScreenDisplay d(240, 320);
    ASSERT_TRUE(d.Open());
    // The queue is emptied of the whole-screen rect that Open leaves, so counts start from zero.
    d.Flush();
    struct Step {
        Rect add;
        std::vector<Rect> queue; // afterwards
    };
    // A rect merges into the first queued rect it overlaps or borders, even diagonally. For
    // example, (21, 10) borders column 20 and merges, while (22, 10) leaves column 21 between them
    // and is queued separately. A merge happens only once, so a grown rect is not merged again
    // with later entries.
    const std::vector<std::vector<Step>> scripts = {
        {{{10, 10, 20, 20}, {{10, 10, 20, 20}}}, {{21, 10, 30, 20}, {{10, 10, 30, 20}}}},
        {{{10, 10, 20, 20}, {{10, 10, 20, 20}}}, {{22, 10, 30, 20}, {{10, 10, 20, 20}, {22, 10, 30, 20}}}},
        // A corner is enough.
        {{{10, 10, 20, 20}, {{10, 10, 20, 20}}}, {{21, 21, 25, 25}, {{10, 10, 25, 25}}}},
        // The grown first rect is not merged with the second although they now touch.
        {{{0, 0, 9, 9}, {{0, 0, 9, 9}}},
         {{20, 0, 29, 9}, {{0, 0, 9, 9}, {20, 0, 29, 9}}},
         {{10, 0, 15, 9}, {{0, 0, 15, 9}, {20, 0, 29, 9}}}},
        // Clipped to the screen; wholly outside or unset adds nothing.
        {{{230, 310, 300, 400}, {{230, 310, 239, 319}}},
         {{240, 0, 250, 10}, {{230, 310, 239, 319}}},
         {{-20, -20, -1, -1}, {{230, 310, 239, 319}}},
         {UnsetRect, {{230, 310, 239, 319}}}},
    };
    for (size_t s = 0; s < scripts.size(); ++s) {
        // Each script starts from an empty queue.
        d.Flush();
        for (const Step& step : scripts[s]) {
            d.AddDirtyRect(step.add);
            ASSERT_EQ(d.GetDirtyCount(), int(step.queue.size())) << "script " << s;
            for (size_t i = 0; i < step.queue.size(); ++i)
                EXPECT_TRUE(SameRect(d.GetDirtyRect(int(i)), step.queue[i])) << "script " << s << " rect " << i;
        }
    }
}

// The queue holds 30 rects. Once it is full, a rect that touches none of them is unioned into slot
// 29 instead of being dropped.
TEST(DirtyQueue, TheThirtyFirstRectGrowsTheLastSlot)
{
    MemoryScreenDisplay d(240, 320);
    ASSERT_TRUE(d.Open());
    d.Flush();
    for (int i = 0; i < 30; ++i) // 30 single pixels, two apart
        d.AddDirtyRect(Rect(2 * (i % 10) * 3, 10 * (i / 10), 2 * (i % 10) * 3, 10 * (i / 10)));
    ASSERT_EQ(d.GetDirtyCount(), 30);
    // This rect touches none of the 30 and the queue is full.
    d.AddDirtyRect(Rect(200, 300, 201, 301));
    EXPECT_EQ(d.GetDirtyCount(), 30);
    // Slot 29, the pixel (54, 20), is grown to the bounding box with (200, 300)-(201, 301).
    EXPECT_TRUE(SameRect(d.GetDirtyRect(29), Rect(54, 20, 201, 301)));
    // Only the last slot grows, so slot 28 is untouched.
    EXPECT_TRUE(SameRect(d.GetDirtyRect(28), Rect(48, 20, 48, 20)));

    int begins = d.begins;
    d.Flush();
    // Flush presents each queued rect with its own BeginScreen, so there are 30 calls, and then
    // empties the queue.
    EXPECT_EQ(d.begins, begins + 30);
    EXPECT_EQ(d.GetDirtyCount(), 0);
}

// 565 keeps the top 5, 6 and 5 bits of red, green and blue. 555 keeps the top 5 bits of each and
// leaves bit 15 clear.
TEST(Palette, PackersKeepTheTopBitsOfEachChannel)
{
    EXPECT_EQ(PackRGB565(255, 255, 255), 0xFFFF);
    EXPECT_EQ(PackRGB565(0xF8, 0, 0), 0xF800);
    EXPECT_EQ(PackRGB565(0, 0xFC, 0), 0x07E0);
    // 0x07 >> 3 = 0, 0x03 >> 2 = 0 and 0x1F >> 3 = 3, so only blue survives, giving 0x0003.
    EXPECT_EQ(PackRGB565(0x07, 0x03, 0x1F), 0x0003);
    EXPECT_EQ(PackRGB555(255, 255, 255), 0x7FFF);
    EXPECT_EQ(PackRGB555(0xF8, 0, 0), 0x7C00);
    EXPECT_EQ(PackRGB555(0, 0xFC, 0), 0x03E0);
    // 0x10 >> 3 = 2, 0x20 >> 3 = 4 and 0x30 >> 3 = 6.
    EXPECT_EQ(PackRGB555(0x10, 0x20, 0x30), (2 << 10) | (4 << 5) | 6);
}

// 128 is neutral for both settings. Contrast scales the distance from 128 by contrast / 128,
// truncating toward zero. Brightness then adds (brightness - 128). The result saturates to 0 to
// 255.
TEST(Palette, BrightnessAndContrastAdjustEveryChannel)
{
    struct Case {
        uint8_t brightness, contrast, in, out;
    } cases[] = {
        {128, 128, 0, 0},     {128, 128, 77, 77},    {128, 128, 255, 255}, // unchanged
        {198, 128, 10, 80},   {198, 128, 200, 255},                        // +70, saturating
        {58, 128, 30, 0},                                                  // -70, saturating
        {128, 37, 0, 91},     {128, 37, 127, 128},   {128, 37, 255, 164},  // (c-128)*37/128 truncated to zero
        {128, 255, 250, 255}, {128, 255, 10, 0},
        {198, 37, 200, 218}, // both: (200-128)*37/128 = 20, then +70 (the brightness first would give 169)
    };
    for (const Case& c : cases) {
        // Each case uses a fresh 555 display, so the expected colour is packed with PackRGB555 and
        // no setting carries over between cases.
        MemoryScreenDisplay d(16, 16, MemoryScreenDisplay::kRows, Plat::kPixel555);
        ASSERT_TRUE(d.Open());
        d.SetBrightness(c.brightness);
        d.SetContrast(c.contrast);
        PaletteEntry rgb[1] = {{c.in, c.in, c.in}};
        // Only entry 3 is written. The adjustment is applied as the entry is stored.
        d.SetPalette(3, 1, rgb);
        // The stored palette keeps the given triple. Only the packed colour is adjusted.
        EXPECT_EQ(d.GetPalette()[3][0], c.in); // kept as given
        EXPECT_EQ(d.GetColour(3), PackRGB555(c.out, c.out, c.out))
            << int(c.brightness) << "/" << int(c.contrast) << " of " << int(c.in);
    }
}

// A new palette reaches the screen with the next present, whole: until then the screen shows
// the picture it had, never a blank one (a screen installs its palette as it is shown, and
// the frame's pause may come before its first present).
TEST(Palette, AChangeLeavesThePictureUntilTheRepaintItQueues)
{
    // A mirrored frame buffer in the (-320, -240) mode exercises both the negative pitches and the
    // turn.
    MemoryScreenDisplay d(240, 320, MemoryScreenDisplay::kMirrored);
    ASSERT_TRUE(d.Open());
    ASSERT_TRUE(d.SetMode(DisplayMode(-320, -240)));
    SetTestPalette(d);
    *d.GetScreenCanvas()->GetSurface().At(0, 0) = 1;
    d.Flush();
    const uint16_t white = PackRGB565(255, 255, 255);
    // Canvas (0, 0) lands at physical (0, 319) in this mode, as in the previous test.
    ASSERT_EQ(d.Pixel(0, 319), white); // canvas (0, 0), turned and mirrored
    // The background is index 0, which is black and packs to 0.
    ASSERT_EQ(d.Pixel(100, 200), 0);

    // In the new palette entry 0 becomes blue, entry 1 green and entry 7 a lighter grey, so a
    // repaint is visible at both sampled pixels.
    PaletteEntry rgb[256] = {};
    rgb[0][2] = 255;
    rgb[1][1] = 255;
    rgb[7][0] = rgb[7][1] = rgb[7][2] = 192;
    d.SetPalette(0, 256, rgb);
    // SetPalette alone does not rewrite the frame buffer.
    EXPECT_EQ(d.Pixel(0, 319), white);
    EXPECT_EQ(d.Pixel(100, 200), 0);
    ASSERT_EQ(d.GetDirtyCount(), 1);
    // The repaint it queues is the whole screen in canvas coordinates: 320x240 for this mode.
    EXPECT_TRUE(SameRect(d.GetDirtyRect(0), Rect(0, 0, 319, 239)));
    d.Flush();
    // After Flush, the pixel that was white shows the new entry 1, green, and the background shows
    // entry 0, blue.
    EXPECT_EQ(d.Pixel(0, 319), PackRGB565(0, 255, 0));
    EXPECT_EQ(d.Pixel(100, 200), PackRGB565(0, 0, 255));

    // Entries past the end of the palette are ignored.
    PaletteEntry many[10] = {};
    many[5][0] = 255;
    // Only entries 250 to 255 exist, so many[0] to many[5] are stored and many[6] to many[9] are
    // dropped. many[5] lands on entry 255.
    d.SetPalette(250, 10, many);
    // Entry 255 now holds many[5], (255, 0, 0), which packs to pure red in 565.
    EXPECT_EQ(d.GetColour(255), PackRGB565(255, 0, 0));
}

// CreateSurface sizes rows to exactly the width. FreeSurface clears the pointer and accepts a
// surface that is already freed.
TEST(Surfaces, AreUnpaddedAndFreedSafely)
{
    MemoryScreenDisplay d(240, 320);
    Surface s;
    s.format = kScreenPixelFormat;
    // Extents are inclusive, so 0 to 12 is 13 pixels wide and 0 to 2 is 3 rows high.
    s.extent.Set(0, 0, 12, 2);
    ASSERT_TRUE(d.CreateSurface(s));
    // 13 bytes for 13 pixels means one byte per pixel in the screen format and no row padding.
    EXPECT_EQ(s.bytesPerRow, 13);
    // Freeing nulls the pixels, so the second free sees an empty surface and still returns true.
    EXPECT_TRUE(d.FreeSurface(s));
    EXPECT_EQ(s.pixels, nullptr);
    EXPECT_TRUE(d.FreeSurface(s));

    // The right edge is left of the left edge, so the width is not positive and CreateSurface
    // fails.
    s.extent.Set(0, 0, -5, 10); // no size: no pixels
    EXPECT_FALSE(d.CreateSurface(s));
    EXPECT_EQ(s.pixels, nullptr);
}

// The driver itself, over the platform's frame buffer (here the headless device's).
TEST(Display, DrawsIntoThePlatformsFrameBuffer)
{
    // The headless platform state is shared across tests, so it is reset here and again at the
    // end.
    Plat::HeadlessReset();
    // Under a 555 frame buffer the driver must choose PackRGB555 as its packer.
    Plat::HeadlessSetPixelFormat(Plat::kPixel555);
    Plat::HeadlessSetMirror(true, false);
    {
        // The scope destroys each display before the next setup call.
        CGapiDisplay d;
        ASSERT_TRUE(d.Open());
        EXPECT_EQ(d.GetPacker(), &PackRGB555);
        ASSERT_TRUE(d.SetMode(DisplayMode(320, 240)));
        SetTestPalette(d);
        *d.GetScreenCanvas()->GetSurface().At(0, 0) = 1;
        d.Flush();
        // White in 555 is 0x7FFF. Canvas (0, 0) in landscape is read back at (239, 0).
        EXPECT_EQ(Plat::HeadlessPixel(239, 0), 0x7FFF);
        EXPECT_EQ(Plat::HeadlessPixel(0, 0), 0);
        d.Close();
        // Close must release the platform frame buffer.
        EXPECT_FALSE(Plat::HeadlessFrameBufferOpen());
    }
    // With the frame buffer refused, Open must fail.
    Plat::HeadlessRefuseFrameBuffer(true);
    {
        CGapiDisplay d;
        EXPECT_FALSE(d.Open());
    }
    // Later tests must not inherit the refusal or the 555 format.
    Plat::HeadlessReset();
}
