// Loadable parts and the windows built on them: the load protocol, placement, hints and help
// through the hook table, label and icon children, UI sounds, panels and image windows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ResourceMgr.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWave.h"
#include "tests/support/ui/UiHarness.h"
#include "tests/ui/UIData.h"
#include "ui/ImageWnd.h"
#include "ui/LoadablePartHooks.h"
#include "ui/PanelWnd.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "ui/UISound.h"

namespace {

// Tabs nest nodes under Main. In each part the first number is the visibility the tests expect,
// the third and fourth the position and the fifth and sixth the size. So Panel, 50 x 16 at (10,
// 20), becomes Rect(10, 20, 59, 35). The Hint_ and Help_ at the root check that no part picks up
// the root's.
const char* const kDescription = "Main\n"
                                 "\tPanel(0, 0, 10, 20, 50, 16)\n"
                                 "\tShown(1, 0, 0, 0, 30, 30)\n"
                                 "\t\tHint_(\"HintKey\")\n"
                                 "\t\tHelp_(\"HelpBody\", \"HelpTitle\")\n"
                                 "\tFrame(1, 0, 0, 0, 200, 200)\n"
                                 "\t\tLabel(1, 0, 1, 1, 20, 10)\n"
                                 "\t\t\tHint_(\"LabelHint\")\n"
                                 "\t\tIcon(1, 0, 30, 0, 0, 0, \"/Images/Wide\", 2, 2)\n"
                                 "\t\tOther(1, 0, 0, 0, 5, 5)\n"
                                 "\t\t\tLabel(1, 0, 9, 9, 9, 9)\n"
                                 "\t\tLabel(1, 0, 1, 15, 20, 12)\n"
                                 "\tImg(1, 0, 5, 6, 0, 0, \"/Images/Wide\", 2, 2)\n"
                                 "\tSized(1, 0, 5, 6, 30, 0, \"/Images/Hot\", 3, 3)\n"
                                 "\tClear(0, 0, 5, 6, 10, 10, \"/Images/Clear\", 1, 1)\n"
                                 "\tSndShow_(\"click\", 1)\n"
                                 "\tSndFull_(\"/Sounds/click\", 0)\n"
                                 "\tSndMissing_(\"nothing\", 1)\n"
                                 "Hint_(\"RootHint\")\n"
                                 "Help_(\"RootHelp\", \"\")\n";

// What the hooks were called with, by window.
struct HookLog {
    // Each vector records, in call order, the window a hook was given or, for labels, the label
    // the hook made.
    std::vector<CWindow*> hints, helps, labels;
};
// The hooks are plain functions that get only the window, so their record has to live at namespace
// scope; SetUp clears it before each test.
HookLog g_hooks;

void AttachHint(CWindow* w) { g_hooks.hints.push_back(w); }
void AddHelpButton(CWindow* w) { g_hooks.helps.push_back(w); }
CWindow* MakeLabel(CWindow* parent)
{
    // The label is made with an empty path, yet the tests find each one placed from its own Label
    // node.
    auto* label = new CPanelWnd(parent, CString(), false);
    g_hooks.labels.push_back(label);
    return label;
}

// A frame-like panel: its own level reads nothing more, then makes its label and icon children.
class FrameLike : public CPanelWnd {
public:
    using CPanelWnd::CPanelWnd;
    bool Load(bool reload) override
    {
        // Notification stays off while the base and the children load. Only the saved flag,
        // restored at the end of this call, turns it back on, so the children's loads cannot fire
        // OnLoaded on their own.
        const bool saved = SetNotify(false);
        // When the base fails, for example on a path with no node, only the notify flag is put
        // back. No children are made, OnLoaded is not called, and the test expects Load to return
        // false.
        if (!CPanelWnd::Load(reload))
            return RestoreNotify(saved);
        // The children are made only after the base has loaded this part from its node, since each
        // child reads a node below it.
        CreateStaticChildren();
        ++ownLevelReads;
        // FinishLoad restores the flag, and the tests see OnLoaded called exactly once for each
        // outermost Load that succeeds.
        return FinishLoad(saved);
    }
    void OnLoaded() override
    {
        ++loaded;
        CPanelWnd::OnLoaded();
    }
    // It counts how many loads got past the base, so a failing load leaves it unchanged.
    int ownLevelReads = 0;
    int loaded = 0;
};

class LoadablePartTest : public TestSupport::UiTest {
protected:
    void SetUp() override
    {
        TestSupport::UiTest::SetUp();
        std::vector<uint8_t> wave = TestSupport::TestWave(100, 100);
        UITest::Items items = {
            {"Images/Wide.img", UITest::Image(UITest::Picture(20, 8, 3))},
            {"Images/Hot.img", UITest::Image(UITest::Picture(4, 3, 5), 3, 2)},
            {"Images/Clear.img", UITest::Image(UITest::Picture(4, 4, 3, [](int x, int) { return x == 0; }))},
            {"Sounds/click.wav", std::string(wave.begin(), wave.end())},
        };
        // The pack is mounted into the temporary directory before the compile, so the images and
        // the sound are there when parts load during the tests.
        UITest::MountPack(dir, items);
        std::string error;
        ASSERT_TRUE(UICompiler::Compile(kDescription, "t.ui", ui, error)) << error;
        // LoadData takes 16-bit sizes, so the compiled pool and table must each stay under 65536
        // bytes or the casts cut them short.
        ASSERT_TRUE(UIReader.LoadData(reinterpret_cast<const uint8_t*>(ui.pool.data()), uint16_t(ui.pool.size()),
                                      reinterpret_cast<const uint8_t*>(ui.table.data()),
                                      uint16_t(ui.table.size())));
        g_hooks = HookLog();
        // Only the hint, help and label hooks are set; the fourth stays null.
        PartHooks = {AttachHint, AddHelpButton, MakeLabel, nullptr};
        parent = new TestSupport::CTestWnd(nullptr, Rect(0, 0, 239, 319), '1');
        // PushPos saves the reader's position so that TearDown can return to it; entering /Main
        // makes every part name the tests use relative to Main.
        UIReader.PushPos();
        UIReader.Enter("/Main");
    }
    void TearDown() override
    {
        // The position is popped before anything is unloaded, matching the push in SetUp.
        UIReader.PopPos();
        // The hooks are reset to empty, so later tests start with none bound.
        PartHooks = LoadablePartHooks();
        TestSupport::UiTest::TearDown(); // the windows go with the screen window
        // The reader and the resource manager are released only after the windows are gone, since
        // the windows are built from their data.
        UIReader.Unload();
        CResourceMgr::Done();
    }

    TestSupport::TempDir dir;
    UICompiler::Output ui;
    TestSupport::CTestWnd* parent = nullptr;
};

} // namespace

TEST_F(LoadablePartTest, PlacementAndVisibilityKeptOnReload)
{
    auto* panel = new CPanelWnd(parent, "Panel", true);
    EXPECT_FALSE(panel->IsVisible());
    // Rect bounds are inclusive: 10 + 50 - 1 = 59 and 20 + 16 - 1 = 35.
    EXPECT_EQ(panel->GetWindowRect(), Rect(10, 20, 59, 35));
    EXPECT_TRUE(panel->IsTransparent());
    EXPECT_TRUE(panel->HasFlag2(CWindow::kDoubleClick));
    panel->Show(true, false);
    // A reload keeps the window shown rather than reading Panel's hidden flag again.
    EXPECT_TRUE(panel->Load(true));
    EXPECT_TRUE(panel->IsVisible());

    auto* unknown = new CPanelWnd(parent, "Nothing", true);
    // A name with no node leaves the rectangle unset and the window hidden, and the notify flag is
    // still on.
    EXPECT_FALSE(unknown->GetWindowRect().IsSet());
    EXPECT_FALSE(unknown->IsVisible());
    EXPECT_TRUE(unknown->GetNotify());
    auto* empty = new CPanelWnd(parent, "", true);
    // An empty path cannot load, so Load returns false.
    EXPECT_FALSE(empty->Load(false));
}

TEST_F(LoadablePartTest, HintAndHelpOnlyWithTheirNodesAndOneHelpButton)
{
    auto* plain = new CPanelWnd(parent, "Panel", true);
    auto* shown = new CPanelWnd(parent, "Shown", true);
    // Only Shown has Hint_ and Help_ nodes below it, so each hook ran once, for Shown, and never
    // for Panel.
    EXPECT_EQ(g_hooks.hints, (std::vector<CWindow*>{shown}));
    EXPECT_EQ(g_hooks.helps, (std::vector<CWindow*>{shown}));
    EXPECT_STREQ(shown->GetHintPart()->Text.GetText(), "HintKey");
    EXPECT_STREQ(shown->GetHelpPart()->Body.GetText(), "HelpBody");
    EXPECT_STREQ(shown->GetHelpPart()->Title.GetText(), "HelpTitle");
    EXPECT_TRUE(plain->GetHintPart()->Text.IsEmpty());
    EXPECT_EQ(plain->penDownDelegate, nullptr);
    // A reload binds the hint again but adds no second help button.
    EXPECT_TRUE(shown->Load(true));
    // The reload called the hint hook a second time, while the help hook count stayed at one.
    EXPECT_EQ(g_hooks.hints.size(), 2u);
    EXPECT_EQ(g_hooks.helps.size(), 1u);

    // Without hooks nothing is attached, and nothing fails.
    PartHooks = LoadablePartHooks();
    // With every hook cleared, the part still loads and shows, and no new hint is recorded.
    auto* alone = new CPanelWnd(parent, "Shown", true);
    EXPECT_TRUE(alone->IsVisible());
    EXPECT_EQ(g_hooks.hints.size(), 2u);
}

TEST_F(LoadablePartTest, OnLoadedOncePerOutermostLoad)
{
    auto* frame = new FrameLike(parent, "Frame", false);
    int notified = 0;
    // The delegate counts notifications, so it shows that OnLoaded reached the delegate once per
    // outermost load.
    BindFuncDataDelegate(frame->LoadedDelegate, &notified, +[](int* n, CNamedPart*) { return ++*n; });
    ASSERT_TRUE(frame->Load(false));
    EXPECT_EQ(frame->loaded, 1);
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(frame->GetNotify());
    frame->SetPath("Nothing"); // the base's select fails: no OnLoaded, the flag restored
    EXPECT_FALSE(frame->Load(false));
    EXPECT_EQ(frame->loaded, 1);
    // Still one read: the failing second load never got past the base.
    EXPECT_EQ(frame->ownLevelReads, 1);
    EXPECT_TRUE(frame->GetNotify());
}

TEST_F(LoadablePartTest, StaticChildrenEachFromItsOwnNodeAndOnce)
{
    auto* frame = new FrameLike(parent, "Frame", false);
    ASSERT_TRUE(frame->Load(false));
    ASSERT_EQ(g_hooks.labels.size(), 2u);
    // The labels first, each placed from its own node; the Label under "Other" is not one.
    EXPECT_EQ(static_cast<CPanelWnd*>(g_hooks.labels[0])->GetWindowRect(), Rect(1, 1, 20, 10));
    // Position (1, 15) and size 20 x 12 give bottom 15 + 12 - 1 = 26.
    EXPECT_EQ(static_cast<CPanelWnd*>(g_hooks.labels[1])->GetWindowRect(), Rect(1, 15, 20, 26));
    std::vector<CWindow*> children;
    for (CWindow* c = frame->GetFirstChild(); c; c = c->GetNextSibling())
        children.push_back(c);
    // There are three children: the two labels and the icon. Other and the Label under it are not
    // made.
    ASSERT_EQ(children.size(), 3u);
    auto* icon = static_cast<CImageWnd*>(children[0]->GetInterface(kIdImageWnd)); // made last: topmost
    ASSERT_NE(icon, nullptr);
    // The Icon's size is 0 x 0, so it takes Wide's 20 x 8: 30 + 20 - 1 = 49 and 0 + 8 - 1 = 7.
    EXPECT_EQ(icon->GetWindowRect(), Rect(30, 0, 49, 7)); // the image's size
    for (CWindow* c : children)
        EXPECT_EQ(static_cast<CLoadablePart*>(c->GetInterface(kIdLoadablePart))->GetMark(), 1);
    // The first label's hint is under its own node; the second has none (never the root's).
    auto* first = static_cast<CPanelWnd*>(g_hooks.labels[0]);
    auto* second = static_cast<CPanelWnd*>(g_hooks.labels[1]);
    EXPECT_STREQ(first->GetHintPart()->Text.GetText(), "LabelHint");
    EXPECT_TRUE(second->GetHintPart()->Text.IsEmpty());
    EXPECT_EQ(g_hooks.hints, (std::vector<CWindow*>{first}));
    EXPECT_TRUE(g_hooks.helps.empty());
    // Reloads re-read the labels' own nodes.
    EXPECT_TRUE(second->Load(true));
    EXPECT_EQ(second->GetWindowRect(), Rect(1, 15, 20, 26));

    ASSERT_TRUE(frame->Load(true));
    // The frame's reload made no new labels, so the children stay as they were.
    EXPECT_EQ(g_hooks.labels.size(), 2u); // no second set
    frame->DeleteStaticChildren();
    EXPECT_EQ(frame->GetFirstChild(), nullptr);
    // Loading the children moves the reader's position, and this shows each move was undone.
    EXPECT_EQ(UIReader.GetCurrentPath(), "/Main"); // every position pushed was popped
}

TEST_F(LoadablePartTest, ImageWindowsTakeSizeTransparencyAndPaintWithoutTheHotspot)
{
    auto* img = new CImageWnd(parent, "Img", true);
    // Img has size 0 x 0, so it takes the 20 x 8 image at (5, 6): 5 + 19 = 24 and 6 + 7 = 13.
    EXPECT_EQ(img->GetWindowRect(), Rect(5, 6, 24, 13));
    EXPECT_FALSE(img->IsTransparent());
    auto* clear = new CImageWnd(parent, "Clear", true);
    EXPECT_TRUE(clear->IsTransparent());
    EXPECT_FALSE(clear->IsVisible());
    // The 4 x 4 image sits centred in 10 x 10: (10 - 4) / 2 = 3 on each axis.
    EXPECT_EQ(clear->GetPosition(), Point(3, 3)); // centred in 10 x 10

    delete img;
    // Placed 30 wide, its height from the image; aligned right and bottom; the hotspot (3, 2)
    // does not move the picture.
    auto* hot = new CImageWnd(parent, "Sized", true);
    // The window is 30 wide, 5 + 29 = 34, and its height is 3, taken from Hot's rows, so the
    // bottom is 6 + 2 = 8.
    EXPECT_EQ(hot->GetWindowRect(), Rect(5, 6, 34, 8));
    ASSERT_TRUE(RunScript());
    // The window spans x 5..34 and y 6..8. Hot's 4 x 3 picture, aligned right and bottom, fills x
    // 31..34 and y 6..8 with 5. Column 35 and rows 5 and 9 show the parent's 1.
    EXPECT_TRUE(ScreenMatches(Rect(31, 5, 35, 9), "11111"
                                                  "55551"
                                                  "55551"
                                                  "55551"
                                                  "11111"));
    // A reload reads the name but keeps the picture.
    hot->SetImage("/Images/Wide", false);
    EXPECT_TRUE(hot->Load(true));
    EXPECT_EQ(hot->GetWidth(), 20);
}

TEST_F(LoadablePartTest, PartsAnswerTheirInterfaces)
{
    auto* panel = new CPanelWnd(parent, "Panel", true);
    auto* image = new CImageWnd(parent, "Img", true);
    auto* anim = new CAnimWnd(parent, "", false);
    struct Case {
        CInterface* object;
        int classId;
    } cases[] = {{static_cast<CWindow*>(panel), kIdPanelWnd},
                 {static_cast<CWindow*>(image), kIdImageWnd},
                 {static_cast<CWindow*>(anim), kIdAnimWnd}};
    for (const Case& c : cases)
        for (int id = 0; id <= kMaxInterfaceId + 1; ++id)
            EXPECT_EQ(c.object->GetInterface(id) != nullptr, ClassAnswers(c.classId, id)) << c.classId << " " << id;
    EXPECT_EQ(panel->GetInterface(kIdWindow), static_cast<CWindow*>(panel));
    EXPECT_EQ(image->GetInterface(kIdImageItem), static_cast<CImageItem*>(image));
    EXPECT_EQ(anim->GetInterface(kIdAnimItemBase), static_cast<CAnimItemBase*>(anim));
    EXPECT_EQ(panel->GetInterface(kIdLoadablePart), static_cast<CLoadablePart*>(panel));
}

TEST_F(LoadablePartTest, UISoundsFromTheSoundsFolderUnlessNamedInFull)
{
    // The relative name is looked up under the Sounds folder, and the full name in the next case
    // is used as it stands. The second argument in each node sets looping.
    CUISound relative("SndShow_", true);
    EXPECT_FALSE(relative.GetData().IsEmpty());
    EXPECT_TRUE(relative.IsLooping());
    CUISound full("SndFull_", true);
    EXPECT_FALSE(full.GetData().IsEmpty());
    EXPECT_FALSE(full.IsLooping());
    CUISound missing("SndMissing_", false);
    // A sound node whose file is missing still loads, with empty data.
    EXPECT_TRUE(missing.Load(false)); // silent, loaded all the same
    EXPECT_TRUE(missing.GetData().IsEmpty());
    EXPECT_TRUE(missing.IsLooping());
    CUISound none("SndNone_", false);
    // With no node at all, Load fails.
    EXPECT_FALSE(none.Load(false));
}
