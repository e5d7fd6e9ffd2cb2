// Framed and dialog windows: title layout numbers, insets (full client, no skin), fitting to a
// skin without a stretchable middle, skins that are not frame skins, reloads, the sounds of
// framed windows and dialogs, the load protocol and the closing convention.

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/FrameFixture.h"
#include "ui/DialogWnd.h"
#include "ui/FrameWnd.h"
#include "ui/LoadablePartHooks.h"
#include "ui/SkinMgr.h"

using namespace TestSupport;
using namespace FrameTest;

namespace {

class OtherSkin : public CSkin {
public:
    using CSkin::CSkin;
    void* GetInterface(int id) override { return id == kIdButtonSkin ? this : CSkin::GetInterface(id); }
    bool Load() override { return true; }
    static CSkin* Make(const CString& name) { return new OtherSkin(name); }
};

int g_layouts = 0;
void CountLayout(CWindow*) { ++g_layouts; }

int g_hints = 0, g_helpButtons = 0, g_loaded = 0;
bool g_soundsBeforeLoaded = false;
void FakeAttachHint(CWindow*) { ++g_hints; }
void FakeHelpButton(CWindow*) { ++g_helpButtons; }

class FrameWndTest : public Fixture {
protected:
    std::string Description() const override
    {
        return "Main()\n"
               "\tWnd(0, 0, 10, 20, 200, 100, \"ABCDEFGHIJ\", \"Scroll\", 7)\n"
               "\tBare(0, 0, 0, 0, 200, 100, \"\", \"Scroll\", 7)\n"
               "\tDlg(0, 0, 0, 0, 100, 60, \"\", \"Scroll\", 7)\n"
               "\t\tSndShow_(\"dshow\", 0)\n"
               "\t\tSndHide_(\"dhide\", 0)\n"
               "\t\tSndClick_(\"dclick\", 0)\n"
               "\t\tHint_(\"Hint\")\n"
               "\t\tHelp_(\"Body\", \"Title\")\n"
               "\tQuiet(1, 0, 0, 0, 100, 60, \"\", \"Scroll\", 7)\n";
    }
    void AddItems(Items& items) const override
    {
        // Left and right title pieces only; a frame without title pieces; top and bottom
        // rows only (the height is fixed).
        AddFrame(items, "Skin/Pair/");
        items.push_back({"Skin/Pair/title_l.img", Piece(10, 16, 10)});
        items.push_back({"Skin/Pair/title_r.img", Piece(12, 16, 12)});
        AddFrame(items, "Skin/Plain/");
        const char* band[] = {"frame_ul", "frame_u", "frame_ur", "frame_dl", "frame_d", "frame_dr"};
        for (int i = 0; i < 6; ++i)
            items.push_back({std::string("Skin/Band/") + band[i] + ".img", Piece(3, i < 3 ? 4 : 2, 1)});
        items.push_back({"Skin/Row/btn_l.img", Piece(3, 3, 1)});
    }
    void SetUp() override
    {
        Fixture::SetUp();
        m_hooks = PartHooks;
        g_layouts = g_hints = g_helpButtons = g_loaded = 0;
    }
    void TearDown() override
    {
        PartHooks = m_hooks;
        Fixture::TearDown();
    }
    LoadablePartHooks m_hooks;
};

std::string Row(std::initializer_list<std::pair<int, char>> runs)
{
    std::string s;
    for (auto [n, c] : runs)
        s.append(size_t(n), c);
    return s;
}

} // namespace

TEST_F(FrameWndTest, TitleBarIsLaidOutFromThePiecesAndTheText)
{
    struct Case {
        const char* skin;
        Rect title;   // window coordinates
        Point text;
        int32_t topInset;
    };
    // Text 50 x 8 in a window 200 wide; the top border is 4 high.
    const Case cases[] = {
        {"Scroll", Rect(64, 4, 135, 19), Point(75, 8), 20}, // 10 + 50 + 12 = 72 wide, 16 high
        {"Pair", Rect(89, 4, 110, 19), Point(75, 8), 20},   // the text counts only with a centre piece
        {"Plain", Rect(75, 4, 124, 11), Point(75, 4), 12},  // no pieces: the text's own size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        auto* w = new CFrameWnd(nullptr, "/Main/Wnd", true);
        w->SetSkin(c.skin, false);
        EXPECT_EQ(w->GetText(), "ABCDEFGHIJ");
        EXPECT_EQ(w->GetWindowRect(), Rect(10, 20, 209, 119));
        EXPECT_EQ(w->GetTitleRect(), c.title);
        EXPECT_TRUE(w->GetTitleTextPos().Equals(c.text)); // centred; a text wider than the bar starts left of it
        EXPECT_EQ(w->GetClientInsets(), Rect(3, c.topInset, 3, 2));
        EXPECT_EQ(w->GetTitleColour(), 7);
        delete w;
    }

    // An empty text: no title, and the top inset is the border alone.
    auto* bare = new CFrameWnd(nullptr, "/Main/Bare", true);
    EXPECT_EQ(bare->GetTitleRect(), Rect(0, 0, -1, -1));
    EXPECT_EQ(bare->GetClientInsets(), Rect(3, 4, 3, 2));
    // A text set later lays the title out again.
    bare->SetText("ABCDEFGHIJ", false);
    EXPECT_EQ(bare->GetTitleRect(), Rect(64, 4, 135, 19));
    EXPECT_EQ(bare->GetClientInsets(), Rect(3, 20, 3, 2));
}

TEST_F(FrameWndTest, PaintsFrameAndTitle)
{
    auto* w = new CFrameWnd(nullptr, "/Main/Wnd", true);
    w->Show(true, false);
    Settle();
    // Window at (10, 20); title bar from x 74 to 145 at y 24 to 39: left piece (colour 10),
    // centre tiled (11), right piece (12); the text (colour 7) from x 85, y 28.
    EXPECT_TRUE(ScreenMatches(Rect(10, 20, 12, 20), "111"));
    EXPECT_TRUE(ScreenMatches(Rect(72, 24, 147, 24), Row({{2, '5'}, {10, 'A'}, {50, 'B'}, {12, 'C'}, {2, '5'}}).c_str()));
    EXPECT_TRUE(ScreenMatches(Rect(72, 28, 147, 28),
                              Row({{2, '5'}, {10, 'A'}, {1, 'B'}, {50, '7'}, {11, 'C'}, {2, '5'}}).c_str()));
}

TEST_F(FrameWndTest, FullClientLetsChildrenCoverTheFrame)
{
    auto* w = new CFrameWnd(nullptr, "/Main/Wnd", true);
    new CTestWnd(w, Rect(0, 0, 1, 1), 'Z');
    w->SetFullClient(true, true);
    EXPECT_TRUE(w->IsFullClient());
    EXPECT_EQ(w->GetClientInsets(), Rect(0, 0, 0, 0));
    w->Show(true, false);
    Settle();
    EXPECT_TRUE(ScreenMatches(Rect(10, 20, 12, 21), "ZZ1 ZZ1"));
    // Set without update, the insets wait for the next layout.
    w->SetFullClient(false, false);
    EXPECT_EQ(w->GetClientInsets(), Rect(0, 0, 0, 0));
    w->SetRect(w->GetRequestedRect(), false);
    EXPECT_EQ(w->GetClientInsets(), Rect(3, 20, 3, 2));
}

TEST_F(FrameWndTest, WithoutASkinInsetsStayAndNothingIsFitted)
{
    auto* w = new CFrameWnd(nullptr, "", false);
    EXPECT_EQ(w->GetSkin(), &DefaultFrameSkin);
    w->SetClientInsets(Rect(1, 2, 3, 4), false);
    w->SetText("Title", false);
    w->SetRect(Rect(0, 0, 99, 49), false);
    EXPECT_EQ(w->GetWindowRect(), Rect(0, 0, 99, 49));
    EXPECT_EQ(w->GetClientInsets(), Rect(1, 2, 3, 4));
    EXPECT_EQ(w->GetTitleRect(), Rect(0, 0, -1, -1));
    // A name that gives no frame skin keeps the skin: empty, or a cached button skin.
    w->SetSkin("", false);
    EXPECT_EQ(w->GetSkin(), &DefaultFrameSkin);
    ASSERT_NE(LookupSkin("Row", kIdButtonSkin, OtherSkin::Make), nullptr);
    w->SetSkin("Scroll", false);
    CWndFrameSkin* scroll = w->GetSkin();
    EXPECT_EQ(scroll->Name, "Scroll");
    w->SetSkin("Row", false);
    EXPECT_EQ(w->GetSkin(), scroll);
    w->SetSkin("", true);
    EXPECT_EQ(w->GetSkin(), scroll);
}

TEST_F(FrameWndTest, SkinWithoutStretchableMiddleFixesTheHeightOnce)
{
    auto* w = new CFrameWnd(nullptr, "", false);
    w->SetSkin("Band", false);
    BindFuncDelegate(w->layoutDelegate, &CountLayout);
    w->SetRect(Rect(5, 5, 104, 54), false);
    EXPECT_EQ(g_layouts, 1);
    EXPECT_EQ(w->GetWindowRect(), Rect(5, 5, 104, 10)); // top 4 + bottom 2
    EXPECT_EQ(w->GetRequestedRect(), Rect(5, 5, 104, 10));
}

TEST_F(FrameWndTest, ReloadKeepsTheTextButAppliesSkinAndColour)
{
    auto* w = new CFrameWnd(nullptr, "/Main/Wnd", true);
    w->Show(true, false);
    w->SetText("Other", false);
    w->SetSkin("Plain", false);
    w->SetTitleColour(1);
    ASSERT_TRUE(w->Load(true));
    EXPECT_EQ(w->GetText(), "Other");
    EXPECT_EQ(w->GetSkin()->Name, "Scroll");
    EXPECT_EQ(w->GetTitleColour(), 7);
    EXPECT_TRUE(w->IsVisible()); // the node says hidden; a reload keeps the visibility
    // A window without a node reads nothing.
    auto* none = new CFrameWnd(nullptr, "/Main/Missing", false);
    EXPECT_FALSE(none->Load(false));
    EXPECT_EQ(none->GetSkin(), &DefaultFrameSkin);
}

TEST_F(FrameWndTest, FramedWindowsPlayTheSkinsSoundsAndDialogsTheirOwn)
{
    auto* w = new CFrameWnd(nullptr, "/Main/Bare", true);
    ForgetSounds();
    w->Show(true, false);
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{kSkinShow});
    ForgetSounds();
    w->Show(false, false);
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{kSkinHide});

    auto* d = new CDialogWnd(nullptr, "/Main/Dlg", true);
    EXPECT_EQ(d->GetInterface(kIdDialogWnd), static_cast<CWindow*>(d));
    EXPECT_EQ(d->GetInterface(kIdFrameWnd), static_cast<CWindow*>(d));
    ForgetSounds();
    d->Show(true, false);
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{kDlgShow});
    ForgetSounds();
    static std::vector<uint32_t> atClick;
    atClick.clear();
    BindFuncDelegate(d->clickDelegate, +[](CWindow*, Point) { atClick = Sounds(); });
    d->OnClick(Point(1, 1));
    EXPECT_EQ(atClick, std::vector<uint32_t>{kDlgClick}); // the sound before the handler
    ForgetSounds();
    d->Show(false, false);
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{kDlgHide});

    // A dialog without sound nodes is silent: the skin's sounds are never a dialog's.
    auto* quiet = new CDialogWnd(nullptr, "/Main/Quiet", false);
    ForgetSounds();
    ASSERT_TRUE(quiet->Load(false));
    EXPECT_TRUE(quiet->IsVisible());
    quiet->Show(false, false);
    quiet->Show(true, false);
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{});
}

TEST_F(FrameWndTest, DialogLoadNotifiesOnceAfterItsSounds)
{
    PartHooks.attachHint = FakeAttachHint;
    PartHooks.addHelpButton = FakeHelpButton;
    auto* d = new CDialogWnd(nullptr, "/Main/Dlg", false);
    static CDialogWnd* s_dialog;
    s_dialog = d;
    BindFuncDelegate(d->LoadedDelegate, +[](CNamedPart*) {
        ++g_loaded;
        g_soundsBeforeLoaded = !s_dialog->GetClickSound().GetData().IsEmpty();
    });
    ASSERT_TRUE(d->Load(false));
    EXPECT_EQ(g_loaded, 1);
    EXPECT_TRUE(g_soundsBeforeLoaded);
    EXPECT_EQ(g_hints, 1);
    EXPECT_EQ(g_helpButtons, 1);
    ASSERT_TRUE(d->Load(true));
    EXPECT_EQ(g_loaded, 2);
    EXPECT_EQ(g_helpButtons, 1); // a reload adds no second help button
}

TEST_F(FrameWndTest, ClosingConventionGivesTheResult)
{
    auto* d = new CDialogWnd(nullptr, "/Main/Dlg", true);
    BindFuncDelegate(d->clickDelegate, +[](CWindow* w, Point) {
        static_cast<CFrameWnd*>(w->GetInterface(kIdFrameWnd))->CloseWith(CFrameWnd::kResultNo);
    });
    Play({Tap(50, 30)});
    EXPECT_EQ(d->DoModal(), 4);
    EXPECT_FALSE(d->IsVisible());

    // Not running modally: the window hides.
    d->Show(true, false);
    d->CloseWith(CFrameWnd::kResultOk);
    EXPECT_FALSE(d->IsVisible());
    EXPECT_EQ(d->GetModalResult(), 1);

    // The program quits during the run: 255.
    d->SetModalResult(0);
    Play({Close()});
    EXPECT_EQ(d->DoModal(), 255);
}
