// Clickable controls and the skinned button: pen capture, states and sounds for every mode,
// the checked state set from code, skins of every shape, fitting and item placement.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ResourceLoads.h"
#include "tests/widgets/WidgetFixture.h"
#include "widgets/Button.h"
#include "widgets/CheckBox.h"
#include "widgets/HintTextBtn.h"
#include "widgets/IconTextBtn.h"
#include "widgets/IconWnd.h"
#include "widgets/ImageBtn.h"
#include "widgets/MenuItemWnd.h"
#include "widgets/SimpleBtn.h"

using namespace TestSupport;
using namespace WidgetTest;

namespace {

struct Heard {
    int clicks = 0;
    int penUps = 0;
    int moves = 0;
    int states = 0;
    size_t soundsAtClick = 0;
    bool deleteOnClick = false;
};
Heard g_heard;

void OnClickFn(CWindow* w, Point)
{
    ++g_heard.clicks;
    g_heard.soundsAtClick = Sounds().size();
    if (g_heard.deleteOnClick)
        delete w;
}
void OnPenUpFn(CWindow*, Point) { ++g_heard.penUps; }
void OnMoveFn(CWindow*, Point) { ++g_heard.moves; }
void OnStateFn(CClickable*, bool) { ++g_heard.states; }

// Sound letters: D pendown, P push, U penup, R release, C click.
std::string Letters(const std::vector<uint32_t>& lengths)
{
    std::string s;
    for (uint32_t l : lengths)
        s += l == kPenDown ? 'D' : l == kPush ? 'P' : l == kPenUp ? 'U' : l == kRelease ? 'R' : l == kClick ? 'C' : '?';
    return s;
}

class ButtonTest : public Fixture {
protected:
    // A face whose header gives a width below 0, as a damaged pack may.
    void AddItems(Items& items) const override
    {
        std::string neg = Image(10, 4, 13);
        neg[2] = char(0xE2); // -30
        neg[3] = char(0xFF);
        items.push_back({"Images/Btn/Neg.img", neg});
    }

    void SetUp() override
    {
        Fixture::SetUp();
        g_heard = Heard();
    }

    // A row-skinned button at (10, 10), 40 x 4 on the screen.
    CButton* MakeButton(int32_t mode, uint8_t state)
    {
        auto* b = new CButton(nullptr, CString(), false);
        b->SetSkin("Row", false);
        b->SetRect(Rect(10, 10, 49, 13), false);
        b->Show(true, false);
        b->mode = mode;
        b->state = state;
        BindFuncDelegate(b->clickDelegate, OnClickFn);
        BindFuncDelegate(b->penUpDelegate, OnPenUpFn);
        BindFuncDelegate(b->penMoveDelegate, OnMoveFn);
        BindFuncDelegate(b->stateDelegate, OnStateFn);
        Pump();
        return b;
    }
};

} // namespace

TEST_F(ButtonTest, PenSequencesByModeAndReleaseClick)
{
    enum Seq { kTap, kLeaveRelease, kLeaveReturn };
    const int kInert = 5;
    struct Case {
        Seq seq;
        int32_t mode;
        bool checked;      // before
        bool releaseClick;
        const char* sounds;
        int clicks;        // also pen-up delegate calls
        bool checkedAfter;
        bool downAtPenDown; // IsDown while the pen is down inside
        int moves;         // pen-move reports (no move tracking)
    } cases[] = {
        {kTap, 0, false, false, "DPURC", 1, false, true, 0},
        {kTap, 1, false, false, "DPUC", 1, true, true, 0},
        {kTap, 1, true, false, "DRUC", 1, false, false, 0}, // a checked toggle shows up while pressed
        {kTap, 2, false, false, "DPUC", 1, true, true, 0},
        {kTap, 2, true, false, "DU", 0, true, true, 0}, // a checked radio is not pressed
        {kTap, 2, true, true, "DUC", 1, true, true, 0},
        {kTap, kInert, false, false, "DU", 0, false, false, 0},
        {kTap, kInert, false, true, "DUC", 1, false, false, 0},
        {kLeaveRelease, 0, false, false, "DPRU", 0, false, true, 0},
        {kLeaveRelease, 0, false, true, "DPRUC", 1, false, true, 0},
        {kLeaveRelease, 1, false, false, "DPRU", 0, false, true, 0},
        {kLeaveRelease, 1, false, true, "DPRUC", 1, false, true, 0},
        {kLeaveRelease, 2, false, false, "DPRU", 0, false, true, 0},
        {kLeaveRelease, kInert, false, false, "DU", 0, false, false, 0},
        {kLeaveRelease, kInert, false, true, "DUC", 1, false, false, 0},
        {kLeaveReturn, 0, false, false, "DPRPURC", 1, false, true, 1},
        {kLeaveReturn, 1, false, false, "DPRPUC", 1, true, true, 1},
        {kLeaveReturn, 2, false, false, "DPRPUC", 1, true, true, 1},
        {kLeaveReturn, kInert, false, false, "DU", 0, false, false, 0},
        {kLeaveReturn, kInert, false, true, "DUC", 1, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seq " << c.seq << " mode " << c.mode << " checked " << c.checked
                                        << " release-click " << c.releaseClick);
        g_heard = Heard();
        CButton* b = MakeButton(c.mode, uint8_t((c.checked ? CClickable::kCheckedBit : 0) |
                                                 (c.releaseClick ? CClickable::kReleaseClick : 0)));
        Play(Down(20, 11));
        ASSERT_TRUE(RunScript());
        // Captured from pen-down on, whatever the mode.
        ASSERT_EQ(CWindowMgr::ModalCount(), 1);
        EXPECT_EQ(CWindowMgr::ModalAt(0)->window, b);
        EXPECT_EQ(b->IsDown(), c.downAtPenDown);
        if (c.seq != kTap)
            Play(Move(100, 100));
        if (c.seq == kLeaveReturn)
            Play(Move(21, 11));
        Play(c.seq == kLeaveRelease ? Up(100, 100) : Up(21, 11));
        ASSERT_TRUE(RunScript());
        EXPECT_EQ(CWindowMgr::ModalCount(), 0);
        EXPECT_EQ(Letters(Sounds()), c.sounds);
        EXPECT_EQ(g_heard.clicks, c.clicks);
        EXPECT_EQ(g_heard.penUps, c.clicks);
        if (c.clicks) {
            EXPECT_EQ(g_heard.soundsAtClick, std::string(c.sounds).size()); // the delegate runs last
        }
        EXPECT_EQ(b->IsChecked(), c.checkedAfter);
        EXPECT_FALSE(b->IsPressed());
        EXPECT_FALSE(b->HasFlag(CWindow::kPressed));
        EXPECT_EQ(g_heard.moves, c.moves);
        delete b;
        ForgetSounds();
    }
}

TEST_F(ButtonTest, MoveTrackingReportsEveryMoveOnce)
{
    for (int32_t mode : {0, 1, 2, 7}) {
        g_heard = Heard();
        CButton* b = MakeButton(mode, CClickable::kMoveTracking);
        Play({Down(20, 11), Move(100, 100), Move(22, 11), Move(23, 12), Up(23, 12)});
        ASSERT_TRUE(RunScript());
        EXPECT_EQ(g_heard.moves, 3) << mode;
        delete b;
        ForgetSounds();
    }
}

TEST_F(ButtonTest, ClickHandlerMayDeleteItsButton)
{
    g_heard.deleteOnClick = true;
    MakeButton(0, 0);
    Play(Tap(20, 11));
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(g_heard.clicks, 1);
    EXPECT_EQ(CWindowMgr::ModalCount(), 0);
    EXPECT_EQ(Screen()->GetFirstChild(), nullptr);
}

TEST_F(ButtonTest, SetCheckedChangesOnlyOnChange)
{
    CButton* b = MakeButton(1, CClickable::kCheckedBit);
    const int queued = CWindowMgr::QueuedCount();
    b->SetChecked(true, true);
    b->SetCheckedUnpressed(true, true);
    EXPECT_EQ(g_heard.states, 0);
    EXPECT_EQ(CWindowMgr::QueuedCount(), queued);

    b->state |= CClickable::kPressedBit; // pressed and checked: shown up
    b->SetCheckedUnpressed(false, true);
    EXPECT_EQ(g_heard.states, 1);
    EXPECT_FALSE(b->IsPressed());
    EXPECT_FALSE(b->IsDown());
    EXPECT_GT(CWindowMgr::QueuedCount(), queued);
    Pump();
    b->state |= CClickable::kPressedBit;
    b->SetChecked(true, false); // pressed stays: pressed XOR checked is up
    EXPECT_TRUE(b->IsPressed());
    EXPECT_FALSE(b->IsDown());
    EXPECT_EQ(CWindowMgr::QueuedCount(), 0);
    EXPECT_TRUE(Sounds().empty()); // neither plays a sound
}

TEST_F(ButtonTest, DisabledButtonShowsPushedSetWhenDown)
{
    CButton* b = MakeButton(1, 0);
    CButtonSkin* skin = b->GetSkin();
    b->Enable(false, false);
    EXPECT_EQ(b->GetCurrentSet(), &skin->Disabled);
    b->SetChecked(true, false);
    EXPECT_EQ(b->GetCurrentSet(), &skin->Pushed);
    b->SetChecked(false, false);
    EXPECT_EQ(b->GetCurrentSet(), &skin->Disabled);
    b->SetSkin("Row", false);
    EXPECT_EQ(b->GetCurrentSet(), &skin->Disabled);
    b->Enable(true, false);
    EXPECT_EQ(b->GetCurrentSet(), &skin->Normal);

    // Without disabledShowsDown a button disabled while down, or given a skin then, looks disabled.
    b->SetChecked(true, false);
    EXPECT_EQ(b->GetCurrentSet(), &skin->Pushed);
    b->Enable(false, false);
    EXPECT_EQ(b->GetCurrentSet(), &skin->Disabled) << "disabled while down";
    b->SetSkin("Row", false);
    EXPECT_EQ(b->GetCurrentSet(), &skin->Disabled) << "a skin set while disabled and down";
}

// A toggle that asks for it keeps saying its state while disabled: shown down, it draws its
// pushed set (its face greyed) whichever way it got there: disabled while down, a skin set
// while disabled, checked while disabled. Shown up it draws the disabled set.
TEST_F(ButtonTest, ADisabledToggleShownDownDrawsItsPushedSetWhenAsked)
{
    CButton* b = MakeButton(1, CClickable::kCheckedBit);
    b->disabledShowsDown = 1;
    b->SetImage("/Images/Btn/Ok", false);
    CButtonSkin* skin = b->GetSkin();
    b->Enable(false, true);
    EXPECT_EQ(b->GetCurrentSet(), &skin->Pushed) << "disabled while down";
    ASSERT_TRUE(RunScript());
    EXPECT_TRUE(ScreenMatches(Rect(10, 10, 49, 10), "444 5555555555555 D5D5D5D5D5 55555555555 666"));
    b->SetSkin("Row", true);
    EXPECT_EQ(b->GetCurrentSet(), &skin->Pushed) << "a skin set while disabled";
    b->SetChecked(false, true);
    EXPECT_EQ(b->GetCurrentSet(), &skin->Disabled) << "shown up";
    b->SetSkin("Row", false);
    EXPECT_EQ(b->GetCurrentSet(), &skin->Disabled);
    b->SetChecked(true, true);
    EXPECT_EQ(b->GetCurrentSet(), &skin->Pushed) << "checked while disabled";
    b->Enable(true, false);
    EXPECT_EQ(b->GetCurrentSet(), &skin->Pushed);
    b->Enable(false, false);
    EXPECT_EQ(b->GetCurrentSet(), &skin->Pushed);
    b->SetChecked(false, false);
    b->Enable(true, false);
    EXPECT_EQ(b->GetCurrentSet(), &skin->Normal);
}

TEST_F(ButtonTest, SkinShapesAndTheirSets)
{
    CButtonSkin* row = GetButtonSkin("Row");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->Normal.Has(CFrameSkin::kUpperLeft) && row->Normal.Has(CFrameSkin::kTop) &&
                row->Normal.Has(CFrameSkin::kUpperRight));
    EXPECT_TRUE(row->Pushed.Has(CFrameSkin::kTop) && row->Disabled.Has(CFrameSkin::kTop));
    EXPECT_FALSE(row->ClickSound.IsEmpty());

    CButtonSkin* col = GetButtonSkin("Col");
    ASSERT_NE(col, nullptr);
    EXPECT_TRUE(col->Normal.Has(CFrameSkin::kUpperLeft) && col->Normal.Has(CFrameSkin::kLeft) &&
                col->Normal.Has(CFrameSkin::kLowerLeft));
    EXPECT_EQ(col->Pushed.GetLoaded(), 0u); // no "_push" pieces, and no fallback
    EXPECT_TRUE(col->ClickSound.IsEmpty());

    CButtonSkin* nine = GetButtonSkin("Nine");
    ASSERT_NE(nine, nullptr);
    EXPECT_TRUE(nine->Normal.Has(CFrameSkin::kCentre) && nine->Normal.Has(CFrameSkin::kLowerRight));

    CButtonSkin* mixed = GetButtonSkin("Mixed");
    ASSERT_NE(mixed, nullptr);
    EXPECT_FALSE(mixed->Normal.Has(CFrameSkin::kLeft));
    EXPECT_FALSE(mixed->Normal.Has(CFrameSkin::kCentre));
    EXPECT_EQ(mixed->Normal.GetLeft(), 3); // the row's piece, not the 9-wide others

    CButtonSkin* none = GetButtonSkin("Nowhere");
    ASSERT_NE(none, nullptr); // a named skin counts as loaded, empty
    EXPECT_EQ(none->Loaded, 1);
    EXPECT_EQ(GetButtonSkin(""), nullptr);
    EXPECT_EQ(GetFrameSkin("Row"), nullptr); // another kind

    // A button pressed with a skin without pushed pieces shows no frame.
    auto* b = new CButton(nullptr, CString(), false);
    b->SetSkin("Col", false);
    b->SetRect(Rect(0, 0, 3, 20), false);
    b->Show(true, false);
    Play(Down(1, 1));
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(b->GetCurrentSet(), &col->Pushed);
    // An empty skin name keeps the skin.
    b->SetSkin("", false);
    EXPECT_EQ(b->GetSkin(), col);
}

TEST_F(ButtonTest, FitToSkinForRowAndSinglePiece)
{
    auto* b = new CButton(nullptr, CString(), false);
    b->SetSkin("Row", false);
    b->SetRect(Rect(5, 6, 54, 25), false);
    EXPECT_EQ(b->GetWindowRect(), Rect(5, 6, 54, 9)); // the row keeps its height
    b->SetSkin("Single", false);
    b->SetRect(Rect(5, 6, 54, 25), false);
    EXPECT_EQ(b->GetWindowRect(), Rect(5, 6, 10, 12)); // one piece: its own size
    // The default skin is not loaded: no fitting.
    auto* d = new CButton(nullptr, CString(), false);
    d->SetRect(Rect(5, 6, 54, 25), false);
    EXPECT_EQ(d->GetWindowRect(), Rect(5, 6, 54, 25));
}

TEST_F(ButtonTest, PlaceItemsSharesTheClientWidth)
{
    auto* b = new CButton(nullptr, CString(), false);
    b->SetSkin("Row", false);
    b->SetRect(Rect(0, 0, 99, 3), false); // the client area is the whole button
    b->SetText("abcdef", false);           // 30 wide
    b->SetImage("/Images/Btn/Ok", false);  // 10 wide
    EXPECT_EQ(b->GetImageItem().GetAreaWidth(), 25);
    EXPECT_EQ(b->GetCaption().GetAreaWidth(), 75);
    b->SetText("", false);
    EXPECT_EQ(b->GetImageItem().GetAreaWidth(), 100);
    // A picture claiming a width of -30 beside a 30-wide caption counts 0: the caption
    // takes the whole width (and the shares divide by nothing).
    b->SetText("abcdef", false);
    b->SetImage("/Images/Btn/Neg", false);
    EXPECT_EQ(b->GetImageItem().GetAreaWidth(), 0);
    EXPECT_EQ(b->GetCaption().GetAreaWidth(), 100);

    // Check box: a centred caption shares the spare width with the picture.
    auto* cb = new CCheckBox(nullptr, CString(), false);
    cb->SetSkin("Box", false);
    cb->SetRect(Rect(0, 20, 99, 27), false);
    cb->SetText("abcdefgh", false); // 40 wide
    ImageData ten;
    ASSERT_TRUE(LoadImageRes("/Images/Btn/Ok", ten));
    cb->SetPictureData(ten, false);
    EXPECT_EQ(cb->GetImageItem().GetAreaWidth(), 10); // start-aligned caption: the rest
    EXPECT_EQ(cb->GetCaption().GetAreaWidth(), 90);
    cb->SetTextAlign(CLayoutItem::kCentre, false);
    cb->PlaceItems();
    EXPECT_EQ(cb->GetImageItem().GetAreaWidth(), 35);
    EXPECT_EQ(cb->GetCaption().GetAreaWidth(), 40);
}

TEST_F(ButtonTest, IconTextButtonColumns)
{
    // A space 6 wide in font 0 for this layout.
    m_fonts[0] = Font(8, [](int c) { return c == ' ' ? 6 : 5; });
    FontData font0;
    ASSERT_TRUE(MakeFontData(reinterpret_cast<const uint8_t*>(m_fonts[0].data()), uint16_t(m_fonts[0].size()), font0));
    FontList.GetAt(0) = font0;

    struct Case {
        const char* icon;
        int16_t column;
        const char* caption;
        const char* row; // the screen row through icon and caption, x 0..49
    } cases[] = {
        // Column 30, icon 16: icon at 30 - 3 - 16 = 11, caption at 30.
        {"Gold", 30, "ab", "...........EEEEEEEEEEEEEEEE...8888888888.........."},
        // Column 30, icon 36: icon at 0, caption at 36.
        {"Big", 30, "a", "EEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE88888........."},
        // No column: icon 20, half a space and caption 40 centred in 100: icon at 18, caption
        // at 41, so that they do not touch.
        {"Wide", 0, "abcdefgh", "..................EEEEEEEEEEEEEEEEEEEE...888888888"},
    };
    for (const Case& c : cases) {
        ClearScreen();
        std::string ui = std::string("Test()\n\tB(1, 0, 0, 100, 100, 8, \"") + c.icon + "\", \"" + c.caption +
                         "\", \"Box\")\n";
        ASSERT_TRUE(UseDescription(ui));
        auto* b = new CIconTextBtn(nullptr, "/Test/B");
        b->iconColumnWidth = c.column;
        b->Invalidate(UnsetRect, true);
        Pump();
        // Icon 6 high centred in 8: rows 101..106; the caption 8 high centred on it: 100..107.
        EXPECT_TRUE(ScreenMatches(Rect(0, 103, 49, 103), c.row)) << c.icon;
        delete b;
    }

    // An icon set from outside replaces the node's; an empty one keeps its room, so the
    // caption stays at the column instead of moving onto the button's left edge.
    ClearScreen();
    ASSERT_TRUE(UseDescription("Test()\n\tB(1, 0, 0, 100, 100, 8, \"Gold\", \"ab\", \"Box\")\n"));
    auto* b = new CIconTextBtn(nullptr, "/Test/B");
    b->iconColumnWidth = 30;
    ImageData big;
    ASSERT_TRUE(LoadImageRes("/Images/Btn/Big", big));
    b->SetIcon(big, true);
    Pump();
    EXPECT_TRUE(ScreenMatches(Rect(0, 103, 49, 103), "EEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE8888888888...."));
    ClearScreen();
    b->SetIcon(ImageData(), true);
    Pump();
    EXPECT_TRUE(b->GetIcon().IsEmpty());
    EXPECT_TRUE(ScreenMatches(Rect(0, 103, 49, 103), "..............................8888888888.........."));
    delete b;
}

TEST_F(ButtonTest, ScreenShowsPressedCheckedAndDisabledLooks)
{
    CButton* b = MakeButton(0, 0);
    b->SetRect(Rect(10, 10, 17, 13), true);
    ASSERT_TRUE(RunScript());
    EXPECT_TRUE(ScreenMatches(Rect(10, 10, 17, 10), "11122333"));
    Play(Down(12, 11));
    ASSERT_TRUE(RunScript());
    EXPECT_TRUE(ScreenMatches(Rect(10, 10, 17, 10), "44455666"));
    Play(Up(12, 11));
    ASSERT_TRUE(RunScript());
    EXPECT_TRUE(ScreenMatches(Rect(10, 10, 17, 10), "11122333"));
    b->Enable(false, true);
    ASSERT_TRUE(RunScript());
    EXPECT_TRUE(ScreenMatches(Rect(10, 10, 17, 10), "77788999"));

    // A check box shows "checked" (B) from pen-down on, "unchecked" (C) after a second tap.
    auto* cb = new CCheckBox(nullptr, CString(), false);
    cb->SetSkin("Box", false);
    cb->SetRect(Rect(30, 10, 33, 13), false);
    cb->SetPictureData(cb->GetUncheckedPicture(), false);
    cb->Show(true, false);
    ASSERT_TRUE(RunScript());
    EXPECT_TRUE(ScreenMatches(Rect(30, 10, 33, 10), "CCCC"));
    Play(Down(31, 11));
    ASSERT_TRUE(RunScript());
    EXPECT_TRUE(ScreenMatches(Rect(30, 10, 33, 10), "BBBB"));
    Play(Up(31, 11));
    ASSERT_TRUE(RunScript());
    EXPECT_TRUE(cb->IsChecked());
    EXPECT_TRUE(ScreenMatches(Rect(30, 10, 33, 10), "BBBB"));
    Play(Tap(31, 11));
    ASSERT_TRUE(RunScript());
    EXPECT_FALSE(cb->IsChecked());
    EXPECT_TRUE(ScreenMatches(Rect(30, 10, 33, 10), "CCCC"));
}

// A disabled button's face shows on every other pixel over the disabled skin, so that a
// disabled Ok does not look like an enabled one; enabled again it is whole. A partial repaint
// keeps the same checkerboard.
TEST_F(ButtonTest, ADisabledButtonGreysItsFace)
{
    CButton* b = MakeButton(0, 0);
    b->SetImage("/Images/Btn/Ok", true);
    const Rect face(26, 10, 34, 11);
    ASSERT_TRUE(RunScript());
    EXPECT_TRUE(ScreenMatches(face, "DDDDDDDDD DDDDDDDDD"));
    b->Enable(false, true);
    ASSERT_TRUE(RunScript());
    EXPECT_TRUE(ScreenMatches(Rect(10, 10, 49, 10), "777 8888888888888 D8D8D8D8D8 88888888888 999"));
    EXPECT_TRUE(ScreenMatches(face, "D8D8D8D8D 8D8D8D8D8"));
    b->Invalidate(Rect(16, 1, 18, 1), true);
    ASSERT_TRUE(RunScript());
    EXPECT_TRUE(ScreenMatches(face, "D8D8D8D8D 8D8D8D8D8"));
    b->Enable(true, true);
    ASSERT_TRUE(RunScript());
    EXPECT_TRUE(ScreenMatches(face, "DDDDDDDDD DDDDDDDDD"));
}

TEST_F(ButtonTest, EveryTappableWidgetThroughFrames)
{
    const std::string ui = "Every()\n"
                           "\tBtn(1, 0, 0, 0, 40, 30, \"Row\", \"Ok\", \"\", 0)\n"
                           "\tSimple(1, 0, 0, 10, 40, 30, \"Row\")\n"
                           "\tText(1, 0, 0, 20, 40, 30, \"Ok\", \"Row\")\n"
                           "\tHint(1, 0, 0, 30, 40, 30, \"Ok\", \"Row\")\n"
                           "\tIconBtn(1, 0, 0, 40, 60, 30, \"Gold\", \"ab\", \"Row\")\n"
                           "\tImage(1, 0, 0, 50, 30, 30, \"Ok\", \"Row\")\n"
                           "\tIco(1, 0, 0, 60, 30, 30, \"Row\")\n"
                           "\tCb(1, 0, 0, 70, 60, 10, \"Box\", \"Expert\", 2, 12)\n"
                           "\tMenu(1, 0, 0, 90, 60, 12, \"NewGame\", 14, 13, 9, 2, 2, 8)\n";
    ASSERT_TRUE(UseDescription(ui));
    // Each is tapped at a pixel that shows its look: a row piece of the skin (up 1 or 2,
    // pushed 4 or 5, disabled 7 or 8), the box's picture (unchecked C, checked B) or the menu
    // text (up E, down D, disabled 9). The box keeps "checked" after the tap and has no
    // disabled look.
    struct Case {
        CWindow* w;
        int32_t x, y;
        const char *up, *down, *after, *disabled;
    } cases[] = {
        {new CButton(nullptr, "/Every/Btn", true), 1, 1, "1", "4", "1", "7"},
        {new CSimpleBtn(nullptr, "/Every/Simple", true), 1, 11, "1", "4", "1", "7"},
        {new CTextBtn(nullptr, "/Every/Text", true), 1, 21, "1", "4", "1", "7"},
        {new CHintTextBtn(nullptr, "/Every/Hint", false, true), 1, 31, "1", "4", "1", "7"},
        {new CIconTextBtn(nullptr, "/Every/IconBtn"), 1, 41, "1", "4", "1", "7"},
        {new CImageBtn(nullptr, "/Every/Image", true), 12, 51, "2", "5", "2", "8"}, // beside the overlay
        {new CIconWnd(nullptr, "/Every/Ico", true), 1, 61, "1", "4", "1", "7"},
        {new CCheckBox(nullptr, "/Every/Cb", true), 1, 74, "C", "B", "B", nullptr},
        {new CMenuItemWnd(nullptr, "/Every/Menu", true), 14, 92, "E", "D", "E", "9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "widget " << (&c - cases));
        g_heard = Heard();
        BindFuncDelegate(c.w->clickDelegate, OnClickFn);
        ASSERT_TRUE(RunScript());
        const Rect probe(c.x, c.y, c.x, c.y);
        EXPECT_TRUE(ScreenMatches(probe, c.up));
        Play(Down(c.x, c.y));
        ASSERT_TRUE(RunScript());
        EXPECT_TRUE(ScreenMatches(probe, c.down));
        Play(Up(c.x, c.y));
        ASSERT_TRUE(RunScript());
        EXPECT_EQ(g_heard.clicks, 1);
        EXPECT_TRUE(ScreenMatches(probe, c.after));
        if (c.disabled) {
            c.w->Enable(false, true);
            ASSERT_TRUE(RunScript());
            EXPECT_TRUE(ScreenMatches(probe, c.disabled));
        }
        ForgetSounds();
    }
}
