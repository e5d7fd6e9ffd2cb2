// Skins: the cached lookups with their log lines and folders, the nine-piece frame's metrics,
// fitting and drawing.

#include <gtest/gtest.h>

#include <string>

#include "core/Canvas.h"
#include "core/CanvasHolder.h"
#include "tests/support/TempDir.h"
#include "tests/support/ui/UiHarness.h"
#include "core/Log.h"
#include "tests/ui/UIData.h"
#include "ui/FrameSkin.h"
#include "ui/SkinMgr.h"

namespace {

// A skin of another kind, as the button skins are.
class OtherSkin : public CSkin {
public:
    using CSkin::CSkin;
    void* GetInterface(int id) override { return id == 42 ? this : CSkin::GetInterface(id); }
    bool Load() override { return true; }
    static CSkin* Make(const CString& name) { return new OtherSkin(name); }
};

std::string Piece(int w, int h, uint8_t colour) { return UITest::Image(UITest::Picture(w, h, colour)); }

class SkinTest : public TestSupport::UiTest {
protected:
    void SetUp() override
    {
        TestSupport::UiTest::SetUp();
        UITest::MountPack(dir, {{"Skin/Scroll/frame_ul.img", Piece(4, 3, 1)},
               {"Skin/Scroll/frame_u.img", Piece(2, 3, 2)},
               {"Skin/Scroll/frame_ur.img", Piece(2, 2, 3)},
               {"Skin/Scroll/frame_l.img", Piece(4, 2, 4)},
               {"Skin/Scroll/client.img", Piece(1, 1, 5)},
               {"Skin/Scroll/frame_r.img", Piece(2, 2, 6)},
               {"Skin/Scroll/frame_dl.img", Piece(4, 2, 7)},
               {"Skin/Scroll/frame_d.img", Piece(2, 2, 8)},
               {"Skin/Scroll/frame_dr.img", Piece(2, 2, 9)},
               {"Skin/Scroll/title_c.img", Piece(3, 3, 10)},
               {"Skin/Row/btn_l.img", Piece(3, 10, 1)},
               {"Skin/Row/btn_c.img", Piece(1, 10, 2)},
               {"Skin/Row/btn_r.img", Piece(5, 12, 3)},
               {"Skin/Column/btn_u.img", Piece(8, 2, 1)},
               {"Skin/Column/btn_m.img", Piece(8, 1, 2)},
               {"Skin/Column/btn_d.img", Piece(6, 4, 3)},
               {"Elsewhere/Full/frame_ul.img", Piece(5, 5, 11)}});
        LogInit();
    }
    void TearDown() override
    {
        CSkinMgr::Done();
        LogDisable();
        CResourceMgr::Done();
        TestSupport::UiTest::TearDown();
    }
    CCanvas& ScreenCanvas() const
    {
        return static_cast<CCanvasHolder*>(Screen()->GetInterface(kIdCanvasHolder))->GetCanvas();
    }

    TestSupport::TempDir dir;
    std::string Log() const { return dir.Read("trvlog.sav"); }
};

} // namespace

TEST_F(SkinTest, LoadedOnceThenTakenFromTheCache)
{
    EXPECT_EQ(GetFrameSkin(""), nullptr);
    EXPECT_EQ(Log(), ""); // an empty name: nothing logged or cached
    CWndFrameSkin* a = GetFrameSkin("Scroll");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Loaded, 1);
    EXPECT_FALSE(a->TitleCentre.IsEmpty());
    EXPECT_TRUE(a->TitleLeft.IsEmpty());
    EXPECT_EQ(GetFrameSkin("scroll"), a);
    EXPECT_EQ(a->Name, "Scroll");
    EXPECT_EQ(Log(), "SKIN_MGR: Loading skin: Scroll\r\nSKIN_MGR: Getting skin: scroll\r\n");

    // Full folder names, a folder that does not exist (cached empty, loaded once).
    CWndFrameSkin* full = GetFrameSkin("/Elsewhere/Full");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->Frame.GetLeft(), 5);
    CWndFrameSkin* missing = GetFrameSkin("Nothing");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->Loaded, 1);
    EXPECT_EQ(missing->Frame.GetLoaded(), 0u);
    EXPECT_EQ(missing->Frame.GetInsets(), Rect(0, 0, 0, 0));
    EXPECT_EQ(GetFrameSkin("NOTHING"), missing);
    EXPECT_EQ(SkinCache.GetCount(), 3);
    EXPECT_EQ(SkinCache.GetAt(0), missing); // most recently used first
    EXPECT_EQ(CResourceMgr::GetCurrentDir(), CString()); // the folder is restored

    // The other kind under a cached name answers null, and moves to the front all the same.
    EXPECT_EQ(LookupSkin("Scroll", 42, OtherSkin::Make), nullptr);
    EXPECT_EQ(SkinCache.GetAt(0), a);
    void* other = LookupSkin("Btn", 42, OtherSkin::Make);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(GetFrameSkin("Btn"), nullptr);

    CSkinMgr::Done();
    EXPECT_EQ(SkinCache.GetCount(), 0);
    CWndFrameSkin* again = GetFrameSkin("Scroll"); // loaded anew
    ASSERT_NE(again, nullptr);
    EXPECT_NE(Log().find("Loading skin: Scroll\r\n", Log().find("Getting skin: Btn")), std::string::npos);
    EXPECT_EQ(DefaultFrameSkin.Loaded, 0);
    EXPECT_EQ(DefaultFrameSkin.Name, CString());
}

TEST_F(SkinTest, MetricsRowsColumnsAndFitting)
{
    CWndFrameSkin* nine = GetFrameSkin("Scroll");
    ASSERT_NE(nine, nullptr);
    // Left 4 (corners and edge), right 2: each corner widens only its own side.
    EXPECT_EQ(nine->Frame.GetInsets(), Rect(4, 3, 2, 2));
    EXPECT_EQ(nine->Frame.FitRect(Rect(0, 0, 99, 49)), Rect(0, 0, 99, 49)); // it stretches

    CResourceMgr::SetCurrentDir("/Skin/Row");
    CFrameSkin row;
    EXPECT_EQ(row.LoadRow("btn_l", "btn_c", "btn_r"), 1u);
    EXPECT_EQ(row.GetInsets(), Rect(3, 0, 5, 0));
    EXPECT_EQ(row.GetTop(), 12);
    // Nothing stretches vertically: the height is the pieces'.
    EXPECT_EQ(row.FitRect(Rect(10, 20, 80, 90)), Rect(10, 20, 80, 31));
    EXPECT_EQ(row.FitRect(UnsetRect), UnsetRect);

    CResourceMgr::SetCurrentDir("/Skin/Column");
    CFrameSkin column;
    EXPECT_EQ(column.LoadColumn("btn_u", "btn_m", "btn_d"), 1u);
    EXPECT_EQ(column.GetInsets(), Rect(0, 2, 0, 4));
    EXPECT_EQ(column.FitRect(Rect(10, 20, 80, 90)), Rect(10, 20, 17, 90));

    CFrameSkin none;
    EXPECT_EQ(none.LoadRow("x", "y", "z"), 0u);
    EXPECT_EQ(none.FitRect(Rect(1, 2, 3, 4)), Rect(1, 2, 3, 4)); // not loaded: unchanged
    // A name not found keeps the piece it had.
    EXPECT_EQ(column.LoadSingle("missing"), 0u);
    EXPECT_TRUE(column.Has(CFrameSkin::kUpperLeft));
    CResourceMgr::SetCurrentDir("");
}

TEST_F(SkinTest, DrawingIntoSmallAndLargeRects)
{
    CWndFrameSkin* skin = GetFrameSkin("Scroll");
    ASSERT_NE(skin, nullptr);
    // 10 by 8 at (1, 1): the rect moves to the canvas's origin. Corners 1 3 7 9, edges 2 4 6 8,
    // centre 5 between them.
    skin->Frame.Draw(ScreenCanvas(), Rect(1, 1, 10, 8));
    EXPECT_TRUE(ScreenMatches(Rect(0, 0, 11, 9), "111122223300"
                                                 "111122223300"
                                                 "111122226600"
                                                 "444455556600"
                                                 "444455556600"
                                                 "444455556600"
                                                 "777788889900"
                                                 "777788889900"
                                                 "000000000000"
                                                 "000000000000"));

    // Narrower than L + R and lower than T + B: the strips overlap and there is no centre.
    ClearScreen();
    skin->Frame.Draw(ScreenCanvas(), Rect(0, 0, 4, 3));
    EXPECT_TRUE(ScreenMatches(Rect(0, 0, 11, 9), "111330000000"
                                                 "111330000000"
                                                 "777990000000"
                                                 "777990000000"
                                                 "000000000000"
                                                 "000000000000"
                                                 "000000000000"
                                                 "000000000000"
                                                 "000000000000"
                                                 "000000000000"));
}
