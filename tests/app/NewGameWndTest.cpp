// The new-game window and its mission chooser, on the shipped packs and on fixture packs of
// missions: the humans' range from the computer bytes, the difficulty and mode texts, the
// preview's owner colours, the list's scrolling and fallbacks, Cancel, the author's text and
// missing content.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/NewGameWnd.h"
#include "app/SelScenarioWnd.h"
#include "core/CheckedFormat.h"
#include "core/DeviceMgr.h"
#include "dialogs/MissionPreview.h"
#include "dialogs/TextPagesWnd.h"
#include "gamewidgets/MiniMap.h"
#include "tests/dialogs/InfoWindowsFixture.h"
#include "tests/support/Serialized.h"
#include "tests/support/ui/LayoutCheck.h"
#include "tools/UICompiler.h"
#include "widgets/Button.h"
#include "widgets/LabelWnd.h"
#include "core/FontList.h"
#include "widgets/RichTextBtn.h"
#include "widgets/RichTextLine.h"
#include "widgets/RichTextPage.h"
#include "widgets/RichTextView.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/Province.h"
#include "world/ScenarioMgr.h"

using Map::CSrenarionMgr;
using TestSupport::Tap;
using TestSupport::TapOn;
using TestSupport::Wait;

namespace {

// The window path that Open hands to CNewGameWnd; the hand-written layouts in
// ListWithoutItsButtonNodeOrRoomIsEmpty put a NewGameWnd node under Map so that this path finds
// it.
const char kPath[] = "/Map/NewGameWnd";
using Items = std::vector<PackBuilder::Item>;

// A mission's world: one player per computer byte, provinces owned as listed (255 none).
std::string WorldBytes(const std::vector<uint8_t>& computers, const std::vector<uint8_t>& owners)
{
    // Builds the world in memory and serializes it. Each player takes its list position as id and
    // gets no capital. Each province takes its position as index and its owner from the list. For
    // example, {0, 1, 1, 1} and {0, 1, 2, 3, 255} give four players and five provinces, and the
    // last province is unowned.
    CMap world;
    world.SetPlayerCount(int32_t(computers.size()));
    for (size_t i = 0; i < computers.size(); ++i) {
        CPlayer& p = *world.GetPlayer(int32_t(i));
        p.id = uint8_t(i);
        p.computer = computers[i];
        p.capital = CPlayer::kNoProvince;
    }
    world.SetProvinceCount(int32_t(owners.size()));
    for (size_t i = 0; i < owners.size(); ++i) {
        world.GetProvince(int32_t(i))->index = uint8_t(i);
        world.GetProvince(int32_t(i))->ownerId = owners[i];
    }
    // The serialized bytes are copied into a std::string so they can be a pack item's content, the
    // same as the text files beside them.
    const std::vector<uint8_t> bytes = TestSupport::Serialized(world);
    return std::string(bytes.begin(), bytes.end());
}

void AddMission(Items& items, const std::string& folder, const std::string& title, const std::string& world)
{
    // Each mission is two files in its folder under Scenarios/: mission.txt holds the title ended
    // by CR LF, and mission.dat holds the world bytes. A folder such as "scenario01/Mission002"
    // becomes "Scenarios/scenario01/Mission002/mission.txt".
    const std::string path = std::string("Scenarios/").append(folder);
    items.push_back({std::string(path).append("/mission.txt"), std::string(title).append("\r\n")});
    items.push_back({std::string(path).append("/mission.dat"), world});
}

// "M1", "scenario01/Mission002" and the like (printf-made: GCC 12 warns falsely on string sums).
std::string Named(const char* format, int a, int b = 0)
{
    // Output longer than 63 characters is cut short by snprintf. A format with one %d ignores b,
    // so callers with one number leave it at its default.
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

class NewGameTest : public TestSupport::InfoWindowsTest {
protected:
    void SetUp() override
    {
        InfoWindowsTest::SetUp();
        // The preferences are reset on every test so each one opens on the first mission of the
        // first scenario at Normal; these tests read difficulty 1 as Normal.
        ASSERT_TRUE(CSrenarionMgr::Init());
        Prefs.LastMissionA = 0;
        Prefs.LastMissionB = 0;
        Prefs.LastDifficulty = 1;
    }
    void TearDown() override
    {
        // The window is freed before the scenario manager is cleared. Tests that delete their
        // window themselves set m_window to nullptr so it is not deleted twice here.
        delete m_window;
        m_window = nullptr;
        CSrenarionMgr::Clear();
        InfoWindowsTest::TearDown();
    }
    ::testing::AssertionResult MakePacks() override
    {
        // With no items, the shipped packs are used. Otherwise base.pak is copied and a
        // fixture.pak of the items is written. The derived fixtures fill m_items in their
        // constructors, which run before any set-up, so the list is complete by the time this
        // reads it. A non-empty list is what selects the fixture path.
        if (m_items.empty())
            return TestSupport::CopyBuiltPacks(m_dir);
        if (::testing::AssertionResult base = TestSupport::CopyBuiltPack(m_dir, "base.pak"); !base)
            return base;
        return TestSupport::WritePack(m_dir, "fixture.pak", m_items);
    }
    CNewGameWnd* Open()
    {
        // The window is kept in m_window so TearDown frees it if the test does not.
        m_window = new CNewGameWnd(Screen(), kPath);
        m_window->Show(true, true);
        return m_window;
    }
    CSelScenarioWnd* Chooser() const { return m_window->GetSelection(); }
    // Runs the chooser from the window with the taps given.
    uint16_t Choose(std::initializer_list<std::vector<TestSupport::UiEvent>> taps)
    {
        // The taps are queued first and then played while OnSelectMission runs the chooser. The
        // chooser's modal result tells Ok from Cancel.
        Play(TestSupport::Then(taps));
        m_window->OnSelectMission(nullptr, Point());
        return Chooser()->GetModalResult();
    }

    Items m_items;
    CNewGameWnd* m_window = nullptr;
};

} // namespace

TEST_F(NewGameTest, OpensOnTheLastMissionAndOffersHotseatForTwoHumans)
{
    // The shipped packs open on The Border March at Normal, because SetUp left the preferences at
    // the first mission and difficulty 1.
    ASSERT_TRUE(UseSize(240, 320));
    CNewGameWnd* w = Open();
    EXPECT_EQ(w->GetMissionName()->GetText(), "The Border March");
    EXPECT_EQ(w->GetDifficultyScroller()->GetText(), "Normal");
    EXPECT_TRUE(w->GetSelectMission()->IsEnabled());
    EXPECT_TRUE(w->GetStart()->IsEnabled());
    // A human slot and a selectable computer: one or two humans, one to start with.
    CValueScroller* humans = w->GetHumansScroller();
    EXPECT_EQ(humans->GetMin(), 1);
    EXPECT_EQ(humans->GetMax(), 2);
    EXPECT_EQ(humans->GetValue(), 1);
    EXPECT_FALSE(w->GetModeScroller()->IsVisible());
    EXPECT_FALSE(w->GetModeLabel()->IsVisible());
    EXPECT_TRUE(w->GetDifficultyScroller()->IsVisible());
    Shot("newgame_240x320");

    // Two humans bring in the mode choice and take away the difficulty.
    humans->SetValue(2, true, true);
    EXPECT_TRUE(w->GetModeScroller()->IsVisible());
    EXPECT_TRUE(w->GetModeLabel()->IsVisible());
    EXPECT_EQ(w->GetModeScroller()->GetText(), "Hotseat");
    // Nobody is left for the computer to play at a difficulty.
    EXPECT_FALSE(w->GetDifficultyScroller()->IsVisible());
    EXPECT_FALSE(w->GetDifficultyLabel()->IsVisible());

    // The preview's owners: player ids, 6 for none, other values as they are.
    struct Case {
        uint8_t in, out;
    } cases[] = {{0, 0}, {3, 1}, {2, CNewGameWnd::kNoOwnerColour}, {10, 10}, {99, 99}};
    // Each input goes through MiniMapColourDelegate in place. Inputs such as 10 and 99 come back
    // unchanged, while input 2 becomes the no-owner colour.
    for (const Case& c : cases) {
        uint8_t v = c.in;
        InvokeDelegate(MiniMapColourDelegate, &v);
        EXPECT_EQ(v, c.out) << int(c.in);
    }

    EXPECT_EQ(w->GetHumans(), 2);
    // The preference is changed after the window has opened. It still reads 1 after Start, so the
    // value the window opened with is what is taken and written back.
    Prefs.LastDifficulty = 3;
    Play(TapOn(w->GetStart()));
    EXPECT_EQ(w->DoModal(), CFrameWnd::kResultOk);
    EXPECT_EQ(w->GetWorld(), nullptr); // hidden: the preview world is gone
    EXPECT_EQ(w->GetDifficulty(), 1);
    EXPECT_EQ(Prefs.LastDifficulty, 1);
    EXPECT_EQ(w->GetScenario(), 0);
    EXPECT_EQ(w->GetMission(), 0);
    delete w;
    m_window = nullptr;
    // Deleting the window also clears the colour delegate, so the minimap is left without a
    // callback into a freed window.
    EXPECT_EQ(MiniMapColourDelegate, nullptr);
}

TEST_F(NewGameTest, DifficultyOutsideTheRangeShowsNoWordAndReadsNormal)
{
    ASSERT_TRUE(UseSize(240, 320));
    struct Case {
        int16_t last;
        const char* text;
        int32_t difficulty;
    } cases[] = {{7, "", 1}, {-1, "", 1}, {0, "Easy", 0}, {1, "Normal", 1}, {2, "Hard", 2}, {3, "Expert", 3}};
    for (const Case& c : cases) {
        Prefs.LastDifficulty = c.last;
        CNewGameWnd* w = Open();
        EXPECT_EQ(w->GetDifficultyScroller()->GetValue(), c.last);
        EXPECT_EQ(w->GetDifficultyScroller()->GetText(), c.text) << c.last;
        EXPECT_EQ(w->GetDifficulty(), c.difficulty) << c.last;
        delete w;
        m_window = nullptr;
    }
}

TEST_F(NewGameTest, ChooserAcceptsAMissionAndCancelPutsTheAcceptedOneBack)
{
    ASSERT_TRUE(UseSize(320, 240));
    CNewGameWnd* w = Open();
    CSelScenarioWnd* chooser = Chooser();
    // In landscape the list has four buttons but only three missions, so the fourth button and
    // both arrows stay hidden.
    ASSERT_EQ(chooser->GetButtonCount(), 4);
    EXPECT_EQ(chooser->GetTotal(), 3);
    EXPECT_FALSE(chooser->GetUp()->IsVisible());
    EXPECT_FALSE(chooser->GetDown()->IsVisible());
    EXPECT_FALSE(chooser->GetButton(3)->IsVisible());
    EXPECT_EQ(chooser->GetButton(2)->GetCaption(), "Four Banners");

    // The Wait(2) steps give the chooser frames between the taps.
    EXPECT_EQ(Choose({Wait(2), TapOn(chooser->GetButton(2)), Wait(2), TapOn(chooser->GetOk())}), CFrameWnd::kResultOk);
    EXPECT_EQ(w->GetMission(), 2);
    EXPECT_EQ(w->GetMissionName()->GetText(), "Four Banners");
    EXPECT_EQ(chooser->GetProvinces()->GetText(), "Provinces: 24");
    EXPECT_EQ(chooser->GetPlayers()->GetText(), "Players: 4");
    EXPECT_TRUE(chooser->GetAuthorBtn()->IsVisible());
    ASSERT_NE(w->GetWorld(), nullptr);
    EXPECT_EQ(w->GetWorld()->GetProvinceCount(), 24);
    EXPECT_EQ(w->GetHumansScroller()->GetMax(), w->GetWorld()->CountSelectablePlayers());
    Shot("newgame_fourbanners_320x240");

    // Another one highlighted, then Cancel: the accepted mission's world is back.
    EXPECT_EQ(Choose({Wait(2), TapOn(chooser->GetButton(0)), Wait(2), TapOn(chooser->GetCancel())}),
              CFrameWnd::kResultCancel);
    // Cancel leaves the highlighted row where it was. The accepted mission, and with it the
    // window's world and title, go back to Four Banners.
    EXPECT_EQ(chooser->GetHighlighted(), 0);
    EXPECT_EQ(chooser->GetAccepted(), 2);
    EXPECT_EQ(chooser->GetMission(), 2);
    EXPECT_EQ(w->GetWorld()->GetProvinceCount(), 24);
    EXPECT_EQ(w->GetMissionName()->GetText(), "Four Banners");

    // Its author's text: the author, a blank line, the notes.
    const CString text = CSelScenarioWnd::AuthorText(0, 2);
    // The text starts with the translated Author line, filled with the author's name. A blank
    // line, written as two {br}, comes before the notes. Mission 0 has no notes, so its text is
    // the author line alone.
    EXPECT_EQ(std::string(text.c_str())
                  .rfind(FormatChecked(CUIMgr::Translate("Author").c_str(), {"Tarnvale team"}).c_str(), 0),
              0u);
    EXPECT_NE(std::string(text.c_str()).find("{br}{br}"), std::string::npos);
    EXPECT_EQ(std::string(CSelScenarioWnd::AuthorText(0, 0).c_str()),
              FormatChecked(CUIMgr::Translate("Author").c_str(), {CSrenarionMgr::GetAuthor(0, 0)}).c_str());
}

TEST_F(NewGameTest, PreviewTakesTheLargePictureOnlyAboveFourHundredEighty)
{
    struct Case {
        int w, h;
        const char* name;
    } cases[] = {
        {240, 320, "/M/preview"}, {320, 240, "/M/preview"}, {480, 640, "/M/previewhi"}, {640, 480, "/M/previewhi"}};
    for (const Case& c : cases) {
        // The window and device managers are torn down and rebuilt for every size, so that
        // MissionPreviewName sees the new screen. The preview is large only for 480x640 and
        // 640x480.
        CWindowMgr::Destroy();
        CDeviceMgr::Done();
        Plat::HeadlessSetScreen(c.w, c.h);
        ASSERT_TRUE(CDeviceMgr::Init());
        ASSERT_TRUE(CWindowMgr::Create());
        EXPECT_EQ(MissionPreviewName("/M"), c.name) << c.w << "x" << c.h;
    }
}

namespace {

using TestSupport::Inside;
using TestSupport::Overlap;

std::string Describe(const Rect& r)
{
    // Named takes at most two numbers, so the rectangle is written in two halves, giving
    // "(left,top-right,bottom)".
    return Named("(%d,%d", r.GetLeft(), r.GetTop()) + Named("-%d,%d)", r.GetRight(), r.GetBottom());
}

} // namespace

// Every shipped mission's texts read whole in the chooser: the description on one page inside
// its box, each caption inside its own box, the boxes apart and off the frame's border; and the
// author's page opened from the chooser lies inside it (a child is clipped to its parent).
class ShippedChooser : public NewGameTest {
protected:
    void ExpectWhole(int w, int h)
    {
        ASSERT_TRUE(UseSize(w, h));
        Open();
        CSelScenarioWnd* c = Chooser();
        const int16_t total = c->GetTotal();
        ASSERT_GT(total, 0);
        // The right frame's client area is the box that the widgets further down must keep two
        // pixels inside.
        const Rect frame = c->GetFrameRight()->GetClientRect();
        CRichTextWnd* captions[] = {c->GetTitle(), c->GetDifficulty(), c->GetProvinces(), c->GetPlayers()};
        for (int16_t i = 0; i < total; ++i) {
            // Every mission in the list is selected in turn, and each must highlight its own row.
            c->SelectMission(i);
            ASSERT_EQ(c->GetHighlighted(), i);
            SCOPED_TRACE(c->GetTitle()->GetText().c_str());
            CRichTextView* descr = c->GetDescr();
            // The description must fit on one page, in both height and width, with its page button
            // hidden.
            EXPECT_EQ(descr->GetPageCount(), 1) << descr->GetText().c_str();
            EXPECT_LE(descr->PageHeight(), descr->GetClientRect().Height());
            EXPECT_LE(descr->PageWidth(), descr->GetClientRect().Width());
            EXPECT_FALSE(c->GetDescrBtn()->IsVisible());
            // The provinces and players read apart: on rows of their own, or side by side with
            // their drawn texts at least two blanks apart.
            const auto drawn = [](CRichTextView* text) {
                const CRichTextLine* line = text->GetPage(0)->GetLine(0);
                const int32_t left = text->GetWindowRect().GetLeft() + text->GetClientRect().GetLeft() +
                                     line->GetPosition().GetX();
                return std::pair{left, left + line->GetWidth() - 1};
            };
            const Rect& provinces = c->GetProvinces()->GetWindowRect();
            const Rect& players = c->GetPlayers()->GetWindowRect();
            // Two rows count as one when their vertical ranges meet.
            const bool oneRow = provinces.GetTop() <= players.GetBottom() && players.GetTop() <= provinces.GetBottom();
            const int32_t blank = SelectFont(c->GetProvinces()->GetFont()).GetGlyph(' ').Advance();
            if (oneRow) {
                // The columns strictly between the two drawn spans must number at least two space
                // advances. For example, spans ending at 144 and starting at 160 leave 15 columns.
                EXPECT_GE(drawn(c->GetPlayers()).first - drawn(c->GetProvinces()).second - 1, 2 * blank)
                    << c->GetProvinces()->GetText().c_str() << " | " << c->GetPlayers()->GetText().c_str();
            }
            for (CRichTextView* text : captions) {
                EXPECT_EQ(text->GetPageCount(), 1) << text->GetText().c_str();
                EXPECT_LE(text->PageWidth(), text->GetClientRect().Width()) << text->GetText().c_str();
                EXPECT_LE(text->PageHeight(), text->GetClientRect().Height()) << text->GetText().c_str();
            }
        }
        // Every visible list button's caption must fit its width on one page.
        for (int32_t k = 0; k < c->GetButtonCount(); ++k) {
            CRichTextView* caption = c->GetButton(k)->GetCaptionView();
            if (c->GetButton(k)->IsVisible() && caption != nullptr) {
                EXPECT_EQ(caption->GetPageCount(), 1) << c->GetButton(k)->GetCaption().c_str();
                EXPECT_LE(caption->PageWidth(), caption->GetClientRect().Width()) << c->GetButton(k)->GetCaption().c_str();
            }
        }
        // The frame's widgets: inside its client area, two pixels off its border, none over another.
        const Rect inner(frame.GetLeft() + 2, frame.GetTop() + 2, frame.GetRight() - 2, frame.GetBottom() - 2);
        // The author and description buttons are taken even when hidden, so the places where they
        // would appear are also held inside the frame and clear of the other widgets.
        std::vector<CWindow*> shown;
        for (CWindow* k = c->GetFrameRight()->GetFirstChild(); k != nullptr; k = k->GetNextSibling())
            if (k->IsVisible() || k == c->GetAuthorBtn() || k == c->GetDescrBtn())
                shown.push_back(k);
        for (size_t a = 0; a < shown.size(); ++a) {
            EXPECT_TRUE(Inside(shown[a]->GetWindowRect(), inner)) << Describe(shown[a]->GetWindowRect());
            for (size_t b = a + 1; b < shown.size(); ++b) {
                EXPECT_FALSE(Overlap(shown[a]->GetWindowRect(), shown[b]->GetWindowRect()))
                    << Describe(shown[a]->GetWindowRect()) << " " << Describe(shown[b]->GetWindowRect());
            }
        }
        // Both frames and the Ok and Cancel buttons must lie within the chooser's client area.
        for (CWindow* k : {static_cast<CWindow*>(c->GetFrameLeft()), static_cast<CWindow*>(c->GetFrameRight()),
                           static_cast<CWindow*>(c->GetOk()), static_cast<CWindow*>(c->GetCancel())})
            EXPECT_TRUE(Inside(k->GetWindowRect(), c->GetClientRect())) << Describe(k->GetWindowRect());

        // The author's page of the last mission, as its button opens it.
        c->Show(true, false);
        // The author's page is built here with the chooser as its parent, using the path its
        // button would use.
        auto* pages = new CTextPagesWnd(c, "/Map/NewGameWnd/SelScenarioWnd/MissionDescrWnd");
        int16_t scenario = 0, mission = 0;
        // The flat list index of the last mission is split into its scenario and mission numbers,
        // which AuthorText needs.
        ASSERT_TRUE(CSrenarionMgr::SplitMissionIndex(int16_t(total - 1), scenario, mission));
        pages->SetText(CSelScenarioWnd::AuthorText(scenario, mission));
        pages->Show(true, true);
        EXPECT_TRUE(Inside(pages->GetWindowRect(), c->GetClientRect()))
            << Describe(pages->GetWindowRect()) << " in " << Describe(c->GetClientRect());
        // Nothing of the chooser shows beside it.
        for (CWindow* k = c->GetFirstChild(); k != nullptr; k = k->GetNextSibling()) {
            // Every other visible child of the chooser must lie under the page, so no part of the
            // chooser shows beside it.
            if (k != pages && k->IsVisible()) {
                EXPECT_TRUE(Inside(k->GetWindowRect(), pages->GetWindowRect())) << Describe(k->GetWindowRect());
            }
        }
        for (CWindow* k = pages->GetFirstChild(); k != nullptr; k = k->GetNextSibling()) {
            if (k->IsVisible()) {
                EXPECT_TRUE(Inside(k->GetWindowRect(), pages->GetClientRect())) << Describe(k->GetWindowRect());
            }
        }
        Shot(Named("newgame_author_%dx%d", w, h));
        // Only the page is freed here; the chooser belongs to the window, which TearDown frees.
        delete pages;
    }
};

TEST_F(ShippedChooser, TextsReadWholeInPortrait) { ExpectWhole(240, 320); }
TEST_F(ShippedChooser, TextsReadWholeInLandscape) { ExpectWhole(320, 240); }

// ---- fixture packs ----

namespace {

// Ten missions over two scenarios; some with particular worlds and texts.
class TenMissions : public NewGameTest {
protected:
    TenMissions()
    {
        // The first six missions go to scenario01 as Mission001 to Mission006. The last four go to
        // scenario02 as Mission001 to Mission004 (i - 5 maps 6 to 1 and 9 to 4). Their titles are
        // M1 to M10.
        for (int i = 0; i < 10; ++i) {
            const std::string folder =
                i < 6 ? Named("scenario01/Mission%03d", i + 1) : Named("scenario02/Mission%03d", i - 5);
            // By default there are four players, one human and three with computer byte 1, and
            // five provinces, the last of them unowned.
            std::string world = WorldBytes({0, 1, 1, 1}, {0, 1, 2, 3, 255});
            if (i == 1)
                world = WorldBytes({0, 0x80}, {0, 1, 255}); // a selectable computer
            if (i == 3)
                world = "broken";
            AddMission(m_items, folder, Named("M%d", i + 1), world);
            if (i == 2)
                m_items.push_back(
                    {Named("Scenarios/scenario01/Mission%03d/authnotes.txt", i + 1), "Played in an afternoon."});
        }
    }
};

class TwoMissions : public NewGameTest {
protected:
    TwoMissions()
    {
        for (int i = 0; i < 2; ++i)
            AddMission(m_items, Named("scenario01/Mission%03d", i + 1), Named("M%d", i + 1),
                       WorldBytes({0, 1}, {0, 1}));
    }
};

class NoMissions : public NewGameTest {
protected:
    // The pack holds only a file outside Scenarios, so it has no missions. A non-empty item list
    // is still needed so that MakePacks writes the fixture pack instead of copying the shipped
    // ones.
    NoMissions() { m_items.push_back({"Rules/placeholder.txt", "x"}); }
};

} // namespace

TEST_F(TenMissions, ArrowsWalkTheListToItsEnd)
{
    ASSERT_TRUE(UseSize(240, 320));
    Open();
    CSelScenarioWnd* c = Chooser();
    const int16_t n = int16_t(c->GetButtonCount());
    // At 240x320 three buttons show out of ten missions, so both arrows appear, and up starts
    // disabled.
    ASSERT_EQ(n, 3);
    EXPECT_EQ(c->GetTotal(), 10);
    EXPECT_TRUE(c->GetUp()->IsVisible());
    EXPECT_TRUE(c->GetDown()->IsVisible());
    EXPECT_FALSE(c->GetUp()->IsEnabled());
    EXPECT_TRUE(c->GetDown()->IsEnabled());
    EXPECT_TRUE(c->GetButton(0)->IsChecked());
    // Seven steps down, 10 - 3, bring the first visible row to 7, showing M8 to M10. A further
    // step down stays there.
    for (int i = 0; i < 10 - n; ++i) {
        EXPECT_TRUE(c->GetDown()->IsEnabled()) << i;
        c->OnDown(nullptr, Point());
    }
    EXPECT_EQ(c->GetFirstVisible(), 10 - n);
    EXPECT_FALSE(c->GetDown()->IsEnabled());
    EXPECT_TRUE(c->GetUp()->IsEnabled());
    EXPECT_EQ(c->GetButton(0)->GetCaption(), "M8");
    EXPECT_EQ(c->GetButton(2)->GetCaption(), "M10");
    // The highlight stays on mission 0, which is no longer on any button.
    EXPECT_FALSE(c->GetButton(0)->IsChecked()); // the highlighted one scrolled away
    c->OnDown(nullptr, Point());
    EXPECT_EQ(c->GetFirstVisible(), 10 - n);
    c->OnUp(nullptr, Point());
    EXPECT_EQ(c->GetFirstVisible(), 10 - n - 1);
    EXPECT_TRUE(c->GetDown()->IsEnabled());
    Shot("newgame_list_240x320");
}

TEST_F(TenMissions, PreferencesOutsideTheListStartAtTheFirstMission)
{
    ASSERT_TRUE(UseSize(240, 320));
    struct Case {
        int16_t scenario, mission, accepted;
    } cases[] = {{1, 3, 9}, {0, 5, 5}, {2, 0, 0}, {1, 4, 0}, {-1, 0, 0}, {0, -2, 0}, {0, 6, 0}};
    for (const Case& k : cases) {
        Prefs.LastMissionA = k.scenario;
        Prefs.LastMissionB = k.mission;
        CNewGameWnd* w = Open();
        EXPECT_EQ(Chooser()->GetAccepted(), k.accepted) << k.scenario << "/" << k.mission;
        EXPECT_EQ(w->GetMissionName()->GetText(), Named("M%d", k.accepted + 1).c_str());
        delete w;
        m_window = nullptr;
    }
}

TEST_F(TenMissions, HumansFollowTheComputerBytes)
{
    ASSERT_TRUE(UseSize(240, 320));
    struct Case {
        int16_t mission;
        int32_t min, max;
        bool difficulty;
    } cases[] = {{1, 1, 2, true}, {0, 1, 1, true}};
    for (const Case& k : cases) {
        Prefs.LastMissionB = k.mission;
        CNewGameWnd* w = Open();
        EXPECT_EQ(w->GetHumansScroller()->GetMin(), k.min);
        EXPECT_EQ(w->GetHumansScroller()->GetMax(), k.max);
        EXPECT_EQ(w->GetHumansScroller()->GetValue(), k.min);
        EXPECT_FALSE(w->GetModeScroller()->IsVisible());
        EXPECT_EQ(w->GetDifficultyScroller()->IsVisible(), k.difficulty);
        EXPECT_TRUE(w->GetMiniMap()->GetImage().IsEmpty()); // the fixture brings no preview
        delete w;
        m_window = nullptr;
    }
}

TEST_F(TenMissions, UnloadableMissionFallsBackAndNotesStandAlone)
{
    ASSERT_TRUE(UseSize(240, 320));
    CNewGameWnd* w = Open();
    CSelScenarioWnd* c = Chooser();
    // Mission 3's world is the text "broken", so the selection falls back to mission 0 and its
    // four-player world. Mission 0 has neither author nor notes, so the author button stays
    // hidden.
    c->SelectMission(3); // its world does not load
    EXPECT_EQ(c->GetHighlighted(), 0);
    EXPECT_EQ(c->GetMission(), 0);
    EXPECT_EQ(w->GetWorld()->GetPlayerCount(), 4);
    EXPECT_FALSE(c->GetAuthorBtn()->IsVisible());

    c->SelectMission(2); // notes without an author
    EXPECT_TRUE(c->GetAuthorBtn()->IsVisible());
    // When there are notes but no author, the text is the AuthorNotes line alone.
    EXPECT_EQ(std::string(CSelScenarioWnd::AuthorText(0, 2).c_str()),
              FormatChecked(CUIMgr::Translate("AuthorNotes").c_str(), {"Played in an afternoon."}).c_str());
}

TEST_F(TwoMissions, ShortListHidesTheRestAndTheArrows)
{
    ASSERT_TRUE(UseSize(320, 240));
    Open();
    CSelScenarioWnd* c = Chooser();
    ASSERT_EQ(c->GetButtonCount(), 4);
    // With only two missions, just the first two of the four buttons show.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(c->GetButton(k)->IsVisible(), k < 2) << k;
    EXPECT_FALSE(c->GetUp()->IsVisible());
    EXPECT_FALSE(c->GetDown()->IsVisible());
}

TEST_F(NoMissions, NothingToChooseNorStartAndMenuReturns)
{
    ASSERT_TRUE(UseSize(240, 320));
    CNewGameWnd* w = Open();
    // With no mission to load, neither choosing nor starting is possible, and only Menu leaves,
    // with Cancel.
    EXPECT_FALSE(w->GetSelectMission()->IsEnabled());
    EXPECT_FALSE(w->GetStart()->IsEnabled());
    EXPECT_EQ(w->GetMissionName()->GetText(), "");
    EXPECT_EQ(Chooser()->GetTotal(), 0);
    Play(TapOn(w->GetMenu()));
    EXPECT_EQ(w->DoModal(), CFrameWnd::kResultCancel);
}

TEST_F(NewGameTest, ListWithoutItsButtonNodeOrRoomIsEmpty)
{
    ASSERT_TRUE(UseSize(240, 320));
    // These layouts stand in for the shipped ones: one has no MissionBtn node, and the other
    // places the first row past the frame's 94-pixel height.
    const char* texts[] = {
        // No MissionBtn node.
        "Map()\n\tNewGameWnd(0, 0, 0, 0, 240, 320, \"\", \"Scroll\", 15)\n"
        "\t\tSelScenarioWnd(0, 12, 0, 0, 0, 0, \"\", \"Scroll\", 15)\n"
        "\t\t\tFrameLeft(1, 0, 0, 0, 150, 94, \"\", \"MapFrame\", 15)\n"
        "\t\t\t\tBtnUp(1, 9, 8, -1, 60, 18, \"ListUp\", \"Btn\")\n"
        "\t\t\t\tBtnDn(1, 10, -8, -1, 60, 18, \"ListDown\", \"Btn\")\n",
        // A first row below the frame.
        "Map()\n\tNewGameWnd(0, 0, 0, 0, 240, 320, \"\", \"Scroll\", 15)\n"
        "\t\tSelScenarioWnd(0, 12, 0, 0, 0, 0, \"\", \"Scroll\", 15)\n"
        "\t\t\tFrameLeft(1, 0, 0, 0, 150, 94, \"\", \"MapFrame\", 15)\n"
        "\t\t\t\tBtnUp(1, 9, 8, -1, 60, 18, \"ListUp\", \"Btn\")\n"
        "\t\t\t\tBtnDn(1, 10, -8, -1, 60, 18, \"ListDown\", \"Btn\")\n"
        "\t\t\t\tMissionBtn(1, 0, 2, 300, 147, 18, \"Btn\", \"\")\n",
    };
    for (const char* text : texts) {
        UICompiler::Output out;
        std::string error;
        ASSERT_TRUE(UICompiler::Compile(text, "test.ui", out, error)) << error;
        // The compiled pool and table are loaded in place of the shipped layout data. They are
        // unloaded after each case, so the next case compiles and loads fresh data.
        ASSERT_TRUE(UIReader.LoadData(reinterpret_cast<const uint8_t*>(out.pool.data()), uint16_t(out.pool.size()),
                                      reinterpret_cast<const uint8_t*>(out.table.data()), uint16_t(out.table.size())));
        CNewGameWnd* w = Open();
        // In both cases the list gets no buttons at all, and still opens with mission 0 accepted.
        EXPECT_EQ(Chooser()->GetButtonCount(), 0);
        EXPECT_FALSE(Chooser()->GetUp()->IsVisible());
        EXPECT_FALSE(Chooser()->GetDown()->IsVisible());
        EXPECT_EQ(Chooser()->GetAccepted(), 0);
        delete w;
        m_window = nullptr;
        UIReader.Unload();
    }
}
