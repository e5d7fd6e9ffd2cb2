// Layout items and the picture items built on them: alignment, images, animations with their
// loops, rewinds and restarts, and the markup attributes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TaskMgr.h"
#include "core/TimerTask.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "tests/ui/UIData.h"
#include "ui/AnimItem.h"
#include "ui/ImageItem.h"
#include "ui/LayoutItem.h"

namespace {

// A minimal concrete item whose Draw does nothing, so only the layout arithmetic is tested.
class Item : public CLayoutItem {
public:
    using CLayoutItem::CLayoutItem;
    void Draw(CCanvas&, int32_t, int32_t) override {}
};

} // namespace

TEST(LayoutItem, AlignsEachAxisByItsMode)
{
    const int32_t U = Coord::kUnset;
    struct Case {
        int32_t area, size;
        int mode;
        // The modes follow from the cases: 1 centres, 2 takes the start, 3 takes the end, and 0,
        // 4, 8 and 15 leave the axis unset. Centring floors, so (25 - 30) / 2 gives -3, not -2.
        int32_t x; // U: left unset
    } cases[] = {
        {25, 10, 1, 7}, {25, 10, 3, 15}, {25, 10, 2, 0}, {25, 30, 1, -3}, {25, 30, 3, -5},
        {25, 10, 0, U}, {25, 10, 4, U},  {25, 10, 8, U}, {25, 10, 15, U}, {U, 10, 1, U},
        {25, U, 1, U},
    };
    for (const Case& c : cases) {
        // The arguments are the area, the modes and the size for x then y, so the vertical axis
        // centres 10 in 20, at 5.
        Item h(c.area, 20, c.mode, 1, c.size, 10); // the vertical axis always centres
        EXPECT_EQ(h.GetPosition().GetX(), c.x) << c.area << " " << c.size << " " << c.mode;
        EXPECT_EQ(h.GetPosition().GetY(), 5);
        Item v(20, c.area, 1, c.mode, 10, c.size);
        EXPECT_EQ(v.GetPosition().GetY(), c.x) << c.area << " " << c.size << " " << c.mode;
        EXPECT_EQ(v.GetPosition().GetX(), 5);
    }
}

TEST(LayoutItem, SetAlignFitAndRect)
{
    Item i(25, 40, 1, 1, 10, 6);
    // Centring 10 x 6 in 25 x 40 gives x 7 and y (40 - 6) / 2 = 17; the bounds are inclusive, so
    // the rect ends at 16 and 22.
    EXPECT_EQ(i.GetRect(), Rect(7, 17, 16, 22));
    i.SetAlign(3, 2);
    // The horizontal mode is in the low nibble and the vertical mode in the high one: (3, 2) gives
    // 0x23.
    EXPECT_EQ(i.GetAlignModes(), 0x23);
    // Aligned to the end, x is 25 - 10 = 15; aligned to the start, y is 0.
    EXPECT_EQ(i.GetPosition(), Point(15, 0));
    // Once the area equals the size, every mode puts the item at 0.
    i.FitAreaToSize();
    EXPECT_EQ(i.GetAreaWidth(), 10);
    EXPECT_EQ(i.GetAreaHeight(), 6);
    EXPECT_EQ(i.GetPosition(), Point(0, 0));
    // A mode that leaves the position alone keeps the old one.
    i.SetArea(30, 30);
    // Mode 9 keeps x at 0, and mode 3 puts y at 30 - 6 = 24.
    i.SetAlign(9, 3);
    EXPECT_EQ(i.GetPosition(), Point(0, 24));
}

namespace {

class PictureItems : public UITest::Mounted {
protected:
    void SetUp() override
    {
        CTaskMgr::Init();
        Plat::HeadlessSetTicks(0);
        Mount({{"Images/Wide.img", UITest::Image(UITest::Picture(20, 8, 3))},
               {"Images/Clear.img", UITest::Image(UITest::Picture(4, 4, 3, [](int x, int) { return x == 0; }))},
               {"Ani/Loop0.ani", UITest::Anim(4, 6, 5, 100, 0)},
               {"Ani/Loop3.ani", UITest::Anim(6, 6, 5, 100, 3)},
               {"Ani/Once.ani", UITest::Anim(3, 8, 7, 50, 255)},
               {"Ani/BadLoop.ani", [] {
                    std::string a = UITest::Anim(3, 8, 7, 50, 0);
                    // The altered copy is one the loader refuses: later, SetAnimation keeps what
                    // it holds and a new item holds nothing.
                    a[12] = 3;
                    return a;
                }()}});
    }
    void TearDown() override
    {
        // The task manager is shut down before the mount goes, while animation timers may still be
        // registered with it.
        CTaskMgr::Done();
        UITest::Mounted::TearDown();
    }
    // The frames an item shows over n steps.
    static std::vector<int> Steps(CAnimItem& item, int n)
    {
        std::vector<int> frames;
        for (int i = 0; i < n; ++i) {
            // Each step happens before the frame is read, so the first value recorded is the frame
            // after 0.
            item.Step();
            frames.push_back(item.GetCurrentFrame());
        }
        return frames;
    }
};

struct Counter {
    int changes = 0;
    int ends = 0;
    static int Change(Counter* c, CAnimItemBase*) { return ++c->changes; }
    static int End(Counter* c, CAnimItem*) { return ++c->ends; }
    void Listen(CAnimItem& item)
    {
        BindFuncDataDelegate(item.ChangeDelegate, this, Change);
        BindFuncDataDelegate(item.EndDelegate, this, End);
    }
};

class NotifiedImage : public CImageItem {
public:
    using CImageItem::CImageItem;
    void OnChanged() override { ++changes; }
    int changes = 0;
};

} // namespace

TEST_F(PictureItems, ImageItemTakesItsImagesSize)
{
    NotifiedImage item("/Images/Wide", 30, 10);
    EXPECT_FALSE(item.GetImage().IsEmpty());
    // The item takes Wide's 20 x 8 size, not its 30 x 10 area.
    EXPECT_EQ(item.GetWidth(), 20);
    EXPECT_EQ(item.GetHeight(), 8);
    EXPECT_EQ(item.GetPosition(), Point(0, 0)); // left and top
    // An empty name fails and notifies nothing, while a missing one succeeds and keeps the old
    // image, so only the switch to Clear counts as a change.
    EXPECT_FALSE(item.SetImage("", true));
    EXPECT_TRUE(item.SetImage("/Images/Missing", true)); // keeps the image it had
    EXPECT_EQ(item.GetWidth(), 20);
    EXPECT_TRUE(item.SetImage("/Images/Clear", false));
    EXPECT_EQ(item.GetWidth(), 4);
    EXPECT_EQ(item.changes, 1); // the empty name notifies nothing

    CImageItem none("/Images/Missing", 30, 10);
    EXPECT_TRUE(none.GetImage().IsEmpty());
    // Without an image the item has no width.
    EXPECT_FALSE(none.HasWidth());
}

TEST_F(PictureItems, SourceAndSpacesFromTheMarkup)
{
    CImageItem item("", Coord::kUnset, Coord::kUnset);
    // Spaces set before a source change nothing while the area is still unset.
    EXPECT_TRUE(item.SetAttribute("vspace", "3")); // before "src": the unset area stays unset
    EXPECT_FALSE(item.HasAreaHeight());
    EXPECT_TRUE(item.SetAttribute("SRC", "/Images/Wide"));
    EXPECT_EQ(item.GetAreaWidth(), 20);
    EXPECT_TRUE(item.SetAttribute("hspace", "4"));
    // hspace adds 4 on each side: 20 + 2 * 4 = 28, and centring puts the image at (28 - 20) / 2 =
    // 4.
    EXPECT_EQ(item.GetAreaWidth(), 28);
    EXPECT_EQ(item.GetPosition(), Point(4, 0)); // centred
    EXPECT_TRUE(item.SetAttribute("src", "/Images/Missing")); // keeps the image it holds
    // width is not an attribute these items accept.
    EXPECT_FALSE(item.SetAttribute("width", "4"));

    CImageItem missing("", Coord::kUnset, Coord::kUnset);
    // A missing source fails when the item holds no image.
    EXPECT_FALSE(missing.SetAttribute("src", "/Images/Missing"));

    CAnimItem anim("", Coord::kUnset, Coord::kUnset);
    EXPECT_TRUE(anim.SetAttribute("src", "/Ani/Once"));
    EXPECT_TRUE(anim.SetAttribute("vspace", "2"));
    // Once is 7 high, so vspace 2 gives 7 + 2 * 2 = 11, with the picture at y 2.
    EXPECT_EQ(anim.GetAreaHeight(), 11);
    EXPECT_EQ(anim.GetPosition(), Point(0, 2));
    // Margins keep the area within 0..2047 rather than wrapping it.
    EXPECT_TRUE(anim.SetAttribute("vspace", "1100"));
    // 7 + 2 * 1100 = 2207, held at the 2047 limit.
    EXPECT_EQ(anim.GetAreaHeight(), 2047);
    EXPECT_TRUE(anim.SetAttribute("vspace", "-99999999999"));
    EXPECT_EQ(anim.GetAreaHeight(), 0);
    EXPECT_TRUE(anim.SetAttribute("src", "/Ani/Missing"));
    EXPECT_FALSE(anim.GetAnim().IsEmpty());
}

TEST_F(PictureItems, AnimationsLoopFromTheirLoopFrame)
{
    CAnimItem loop0("/Ani/Loop0", 10, 10);
    // The cases show 4 frames with loop frame 0, so after frame 3 the item wraps to 0.
    EXPECT_EQ(Steps(loop0, 9), (std::vector<int>{1, 2, 3, 0, 1, 2, 3, 0, 1}));
    CAnimItem loop3("/Ani/Loop3", 10, 10);
    // With 6 frames and loop frame 3, the item runs 1 to 5 and then repeats 3, 4, 5.
    EXPECT_EQ(Steps(loop3, 12), (std::vector<int>{1, 2, 3, 4, 5, 3, 4, 5, 3, 4, 5, 3}));
    EXPECT_EQ(loop3.GetWidth(), 6);
    EXPECT_EQ(loop3.GetHeight(), 5);
}

TEST_F(PictureItems, PlayOnceStopsPausedOnItsLastFrame)
{
    CAnimItem once("/Ani/Once", 10, 10);
    Counter c;
    c.Listen(once);
    once.SyncTimer();
    EXPECT_EQ(once.GetTimer()->GetRate(), 50);
    for (int i = 0; i < 30; ++i) {
        // Thirty steps of 50 ticks at Once's rate of 50 run past its 3 frames, so it stops on
        // frame 2 and ends once.
        Plat::Sleep(50);
        CTaskMgr::Update();
    }
    EXPECT_EQ(once.GetCurrentFrame(), 2);
    EXPECT_EQ(c.ends, 1);
    EXPECT_TRUE(once.GetTimer()->IsPaused());
    EXPECT_EQ(once.GetTimer()->GetRate(), 50); // paused, not stopped

    // Rewind, start and resume play it again.
    once.Rewind();
    EXPECT_EQ(once.GetCurrentFrame(), 0);
    // The frame rect is 8 x 7 with inclusive bounds, so it ends at 7 and 6.
    EXPECT_EQ(once.GetFrameRect(), Rect(0, 0, 7, 6)); // not refreshed, here the same size
    once.SyncTimer();
    once.Resume();
    EXPECT_EQ(Steps(once, 2), (std::vector<int>{1, 2}));
}

TEST_F(PictureItems, SetAnimationRestartsOnlyARunningItem)
{
    CAnimItem item("/Ani/Loop0", 10, 10);
    Counter c;
    c.Listen(item);
    item.SyncTimer();
    Steps(item, 2);
    // A running item restarts on the new animation, at frame 0 and with the new rate.
    EXPECT_TRUE(item.SetAnimation("/Ani/Once", true));
    EXPECT_EQ(item.GetCurrentFrame(), 0);
    EXPECT_EQ(item.GetTimer()->GetRate(), 50); // the new animation's rate
    EXPECT_EQ(item.GetWidth(), 8);

    CAnimItem stopped("/Ani/Loop0", 10, 10);
    Steps(stopped, 2);
    EXPECT_TRUE(stopped.SetAnimation("/Ani/Once", true));
    EXPECT_EQ(stopped.GetCurrentFrame(), 0);
    // An item that was never started stays stopped after the switch.
    EXPECT_FALSE(stopped.IsRunning());

    // Not found, or a loop frame past the frames: the animation held stays.
    EXPECT_TRUE(stopped.SetAnimation("/Ani/Missing", true));
    EXPECT_TRUE(stopped.SetAnimation("/Ani/BadLoop", true));
    EXPECT_EQ(stopped.GetAnim().FrameCount(), 3);
    // Loop frame 255 is Once's, which shows the item still holds Once.
    EXPECT_EQ(stopped.GetAnim().header->LoopFrame(), 255);

    // An empty name rewinds; an item that never held one takes no frame 0.
    const int before = c.changes;
    // An empty name returns false, stops the item and notifies one change.
    EXPECT_FALSE(item.SetAnimation("", true));
    EXPECT_FALSE(item.IsRunning());
    EXPECT_EQ(c.changes, before + 1);
    CAnimItem none("/Ani/BadLoop", 10, 10);
    EXPECT_TRUE(none.GetAnim().IsEmpty());
    // An item that never held an animation has no frame, so its frame rect stays unset and syncing
    // the timer does not start it.
    EXPECT_FALSE(none.GetFrameRect().IsSet());
    none.SyncTimer();
    EXPECT_FALSE(none.IsRunning());
}
