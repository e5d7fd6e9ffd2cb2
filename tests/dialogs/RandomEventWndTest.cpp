// The random event window: what it lists and how it shortens, its title and sound by kind,
// and kinds it has no text for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Sound.h"
#include "dialogs/RandomEventWnd.h"
#include "gamewidgets/SquadStrip.h"
#include "strategy/UiRequests.h"
#include "tests/dialogs/ShippedDialogFixture.h"
#include "widgets/IconValueList.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextWnd.h"
#include "world/Army.h"
#include "world/ResourceSet.h"
#include "world/Squad.h"

namespace {

using DialogTest::ShippedDialogs;

class RandomEventWndTest : public ShippedDialogs {
protected:
    // Records the height from the description before Fill. The tests can then compare the height
    // Fill requests against the unfilled one.
    CRandomEventWnd* Open(const RandomEventRequest& r)
    {
        auto* w = new CRandomEventWnd(Screen(), "/Map/MapWnd/RandomEventWnd");
        height = w->GetWindowRect().Height();
        w->Fill(r);
        return w;
    }
    // A request from the human player in the province "Greyford", with no army and no resources
    // unless the test adds them.
    RandomEventRequest Request(int32_t kind)
    {
        RandomEventRequest r;
        r.playerName = Human().name;
        r.provinceName = "Greyford";
        r.kind = kind;
        return r;
    }
    // The sound the window holds is the one at the path.
    static bool SoundIs(const CRandomEventWnd* w, const char* path)
    {
        // The sound is matched by data size against one loaded from the path. It fails if the
        // window holds no sound or the file loads empty, so a missing file cannot pass.
        CSound expected(path);
        return w->GetSound() && !expected.GetData().IsEmpty() &&
               w->GetSound()->GetData().GetDataSize() == expected.GetData().GetDataSize();
    }
    static std::string Text(const CWindow* w) { return w->GetText().c_str(); }

    // Height of the window as described, set by each Open.
    int32_t height = 0;
};

} // namespace

// Kind 1 is titled "Revolt". With no army and no resources, the army strip and the losses label
// are hidden, while the list stays shown with no rows. The requested height drops by the strip's
// height plus the list's height.
TEST_F(RandomEventWndTest, NothingLostShortensByStripAndList)
{
    CRandomEventWnd* w = Open(Request(1));
    EXPECT_EQ(Text(w->GetPlayer()), std::string("Hero: ") + Human().name.c_str());
    EXPECT_EQ(Text(w->GetProvince()), "Province: Greyford");
    EXPECT_FALSE(w->GetLostsLabel()->IsVisible());
    EXPECT_FALSE(w->GetArmy()->IsVisible());
    EXPECT_TRUE(w->GetLost()->IsVisible());
    EXPECT_EQ(w->GetLost()->GetRowCount(), 0);
    const int32_t shorter = w->GetArmy()->GetWindowRect().Height() + w->GetLost()->GetWindowRect().Height();
    EXPECT_EQ(w->GetRequestedRect().Height(), height - shorter + 1); // bottom = top + remaining
    EXPECT_EQ(Text(w), "Revolt");
    EXPECT_TRUE(SoundIs(w, "/Sounds/msg_bad"));
    w->Show(true, true);
    ExpectOnScreenAndTranslated(w);
    Shoot(w, "RandomEventWnd-nothing");
    delete w;
}

// Kind 4 with 120 gold lost keeps the list, so the window keeps the full described height.
TEST_F(RandomEventWndTest, ResourcesOnlyKeepTheHeightAndListOnlyWhatIsNotZero)
{
    RandomEventRequest r = Request(4);
    r.resources.SetAmount(kResGold, 120);
    CRandomEventWnd* w = Open(r);
    EXPECT_FALSE(w->GetArmy()->IsVisible());
    EXPECT_TRUE(w->GetLostsLabel()->IsVisible());
    EXPECT_EQ(Text(w->GetLostsLabel()), "Lost");
    EXPECT_EQ(w->GetRequestedRect().Height(), height);
    EXPECT_EQ(w->GetLost()->GetRowCount(), 1); // the zero amounts have no row
    EXPECT_EQ(Text(w), "Taxes lost");
    delete w;
}

TEST_F(RandomEventWndTest, ArrivingArmyWithTheGoodNews)
{
    RandomEventRequest r = Request(CRandomEventWnd::kGoodEvent);
    r.army.Assign(Human().army);
    ASSERT_TRUE(r.army.IsAlive());
    r.resources.SetAmount(kResGold, 50);
    // The window is rebuilt after each UseSize so that it is laid out for that screen shape.
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        UseSize(w, h);
        CRandomEventWnd* wnd = Open(r);
        EXPECT_TRUE(wnd->GetArmy()->IsVisible());
        EXPECT_GT(wnd->GetArmy()->GetCount(), 0);
        EXPECT_EQ(Text(wnd->GetLostsLabel()), "Price paid and troops joined");
        EXPECT_TRUE(SoundIs(wnd, "/Sounds/msg_good"));
        wnd->Show(true, true);
        ExpectOnScreenAndTranslated(wnd);
        Shoot(wnd, "RandomEventWnd-arrival");
        // A tap anywhere closes it with 1.
        Play({TestSupport::TapOn(wnd)});
        // DoModal plays the queued tap and returns 1.
        EXPECT_EQ(wnd->DoModal(), 1);
        delete wnd;
    }
}

TEST_F(RandomEventWndTest, KindsWithoutATextShowNoneAndKeepTheTitle)
{
    // Kinds 0, 10 and -1 have no text of their own. The message and title are read before Fill,
    // and Fill must leave both unchanged while falling back to the bad-news sound.
    for (int32_t kind : {0, 10, -1}) {
        SCOPED_TRACE(kind);
        auto* w = new CRandomEventWnd(Screen(), "/Map/MapWnd/RandomEventWnd");
        const std::string message = Text(w->GetMessage()), title = Text(w);
        w->Fill(Request(kind));
        EXPECT_EQ(Text(w->GetMessage()), message);
        EXPECT_EQ(Text(w), title);
        EXPECT_TRUE(SoundIs(w, "/Sounds/msg_bad"));
        delete w;
    }
}
