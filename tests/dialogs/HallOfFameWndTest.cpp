// The hall of fame on the shipped packs: rows from the merged tables in score order, the
// empty rows, clearing with its question, the statistics of a result, and the guards for
// missing content (no mission, no rows, damaged tables).

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "core/CheckedFormat.h"
#include "core/Point.h"
#include "dialogs/DialogKit.h"
#include "dialogs/GameStatsWnd.h"
#include "dialogs/HallOfFameWnd.h"
#include "platform/headless/Headless.h"
#include "tests/dialogs/InfoWindowsFixture.h"
#include "tests/support/KeptGlobal.h"
#include "tests/support/ui/OnScreen.h"
#include "ui/AnimItem.h"
#include "ui/ImageWnd.h"
#include "ui/PaletteStack.h"
#include "widgets/RichTextLine.h"
#include "widgets/RichTextPage.h"
#include "widgets/RichTextView.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "widgets/LabelWnd.h"
#include "widgets/standard/MessageWnd.h"
#include "world/HallOfFame.h"
#include "world/ScenarioMgr.h"

namespace {

using TestSupport::OnScreen;
using TestSupport::ScreenMiddle;
using TestSupport::TapOn;

const char kPath[] = "/Main/HallOfFameWnd";

class HallOfFameWndTest : public TestSupport::InfoWindowsTest {
    TestSupport::KeptSetting<int16_t> m_tableSize{CHallOfFame::GetTableSize, CHallOfFame::SetTableSize};

protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(InfoWindowsTest::SetUp());
        ASSERT_TRUE(Map::CSrenarionMgr::Init());
        ASSERT_TRUE(CHallOfFame::Load());
        m_mission = Map::CSrenarionMgr::GetMissionPath(0, 0);
    }
    void TearDown() override
    {
        CHallOfFame::Release();
        Map::CSrenarionMgr::Clear();
        InfoWindowsTest::TearDown();
    }

    // A stored result of the first mission, in its difficulty's table and its file.
    void AddResult(const char* name, int32_t difficulty, int32_t score, int32_t turn)
    {
        auto* e = new CHofEntry;
        e->missionPath = m_mission;
        e->name = name;
        e->secondName = name;
        e->difficulty = difficulty;
        e->score = score;
        e->turn = turn;
        e->victories = 3;
        e->battleSkill = 4;
        e->experience = 1200;
        ASSERT_GE(CHallOfFame::GetTable(difficulty).Append(e), 0);
        CHallOfFame::SaveTables();
    }

    CHallOfFameWnd* Open(int16_t mission = 0)
    {
        auto* w = new CHallOfFameWnd(Screen(), kPath);
        w->SetMission(mission);
        w->Show(true, true);
        return w;
    }

    static std::string Text(const CWindow* w) { return w ? std::string(w->GetText().c_str()) : "<none>"; }

    // Where the question box's buttons will be: a probe laid out as ClearResults lays it.
    Point BoxButton(CWindow* parent, bool ok)
    {
        auto* probe = new CMessageWnd(parent);
        probe->Show(CUIMgr::Translate("ResetHighScoresMsg"), "ResetHighScores", 3, CString(), false);
        CWindow* b = ok ? static_cast<CWindow*>(probe->GetOkButton()) : static_cast<CWindow*>(probe->GetCancelButton());
        const Point middle = ScreenMiddle(*b);
        delete probe;
        return middle;
    }

    CString m_mission;
};

struct HofRowRects {
    int32_t bottom, pitch;
};
// The lowest bottom of a row's widgets, and the rows' pitch.
HofRowRects RowBottom(const CHallOfFameWnd& w, int32_t row)
{
    const auto& r = w.GetRow(row);
    int32_t bottom = 0;
    for (const CWindow* x : {static_cast<const CWindow*>(r.line), static_cast<const CWindow*>(r.name),
                             static_cast<const CWindow*>(r.level), static_cast<const CWindow*>(r.score),
                             static_cast<const CWindow*>(r.turns), static_cast<const CWindow*>(r.details)})
        bottom = std::max(bottom, x->GetRequestedRect().GetBottom());
    return {bottom, r.details->GetRequestedRect().GetBottom() - w.GetRow(row - 1).details->GetRequestedRect().GetBottom()};
}

// The lowest screen row of a window's text: its dark pixels on the light sheet.
int32_t InkBottom(const CWindow* w)
{
    const Rect r = OnScreen(w);
    int32_t bottom = -1;
    for (int32_t y = r.GetTop(); y <= r.GetBottom(); ++y)
        for (int32_t x = r.GetLeft(); x <= r.GetRight(); ++x) {
            const uint16_t p = Plat::HeadlessShownPixel(x, y);
            if (((p >> 11) << 3) + (((p >> 5) & 63) << 2) + ((p & 31) << 3) < 300)
                bottom = y;
        }
    return bottom;
}

// A row whose texts have no descenders stands on one baseline: name, level, score and turns.
void ExpectOneBaseline(const CHallOfFameWnd& w, int32_t row)
{
    const auto& r = w.GetRow(row);
    const int32_t name = InkBottom(r.name);
    ASSERT_GT(name, 0);
    EXPECT_EQ(InkBottom(r.level), name) << "level";
    EXPECT_EQ(InkBottom(r.score), name) << "score";
    EXPECT_EQ(InkBottom(r.turns), name) << "turns";
}

} // namespace

TEST_F(HallOfFameWndTest, WithoutResultsEveryRowIsAnEmptyPlaceAndRowsRepeatTheTemplate)
{
    ASSERT_TRUE(UseSize(240, 320));
    CHallOfFameWnd* w = Open();
    const int32_t t = CHallOfFame::GetTableSize();
    ASSERT_EQ(t, 10);
    ASSERT_EQ(w->GetRowCount(), t);
    for (int32_t i = 0; i < t; ++i) {
        SCOPED_TRACE(i);
        const auto& row = w->GetRow(i);
        EXPECT_EQ(Text(row.name), std::to_string(i + 1) + ". -");
        EXPECT_FALSE(row.details->IsVisible());
        EXPECT_FALSE(row.level->IsVisible());
        EXPECT_FALSE(row.score->IsVisible());
        EXPECT_FALSE(row.turns->IsVisible());
    }
    EXPECT_FALSE(w->GetClear()->IsVisible());
    EXPECT_FALSE(w->GetPageSelector()->IsVisible());
    EXPECT_EQ(Text(w->GetMissionSelector()), "The Border March");
    EXPECT_EQ(w->GetMissionSelector()->GetMax(), Map::CSrenarionMgr::GetTotalMissions() - 1);
    // First row just below the selector; the pitch is the template's details bottom.
    const Rect& sel = w->GetMissionSelector()->GetRequestedRect();
    EXPECT_EQ(w->GetRow(0).line->GetRequestedRect().GetTop(), sel.GetTop() + sel.Height());
    const int32_t pitch = w->GetRow(1).details->GetRequestedRect().GetTop() - w->GetRow(0).details->GetRequestedRect().GetTop();
    EXPECT_EQ(pitch, w->GetRow(0).details->GetRequestedRect().GetBottom() - (sel.GetTop() + sel.Height()));
    Shot("HallOfFameWnd_empty_240x320");
}

TEST_F(HallOfFameWndTest, ResultsOfSeveralDifficultiesInOneScoreOrder)
{
    ASSERT_TRUE(UseSize(240, 320));
    AddResult("Ann", 0, 500, 40);
    AddResult("Bob", 3, 900, 25);
    AddResult("Cid", 1, 700, 131);
    CHallOfFameWnd* w = Open();
    // The tables score what they store: the rows show those scores, highest first.
    const struct {
        const char *name, *level;
    } want[] = {{"1. Bob", "Expert"}, {"2. Cid", "Normal"}, {"3. Ann", "Easy"}};
    // The numbers in their columns' formats (aligned, so that neighbours keep a gap).
    auto formatted = [](const char* key, int32_t value) {
        return std::string(FormatChecked(CUIMgr::Translate(key).c_str(), {value}).c_str());
    };
    int32_t last = INT32_MAX;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& row = w->GetRow(i);
        CHofEntry entry;
        ASSERT_TRUE(CHallOfFame::GetMissionEntry(m_mission, i, entry));
        EXPECT_EQ(Text(row.name), want[i].name);
        EXPECT_EQ(Text(row.level), want[i].level);
        EXPECT_EQ(Text(row.score), formatted("HOFScore", entry.score));
        EXPECT_LE(entry.score, last);
        last = entry.score;
        EXPECT_EQ(Text(row.turns), formatted("HOFTurns", entry.turn));
        EXPECT_NE(Text(row.turns).find(std::to_string(entry.turn) + "t"), std::string::npos);
        EXPECT_TRUE(row.details->IsVisible());
    }
    EXPECT_EQ(Text(w->GetRow(3).name), "4. -");
    EXPECT_FALSE(w->GetRow(3).details->IsVisible());
    EXPECT_TRUE(w->GetClear()->IsVisible());
    Shot("HallOfFameWnd_240x320");
    ExpectOneBaseline(*w, 1); // "2. Cid", "Normal", "700", "131t"
    // Another mission has none of them.
    w->GetMissionSelector()->SetValue(1, true, true);
    EXPECT_EQ(Text(w->GetRow(0).name), "1. -");
    EXPECT_FALSE(w->GetClear()->IsVisible());
}

TEST_F(HallOfFameWndTest, LandscapeRowsFitOneScreen)
{
    ASSERT_TRUE(UseSize(320, 240));
    AddResult("Ann", 1, 500, 40);
    CHallOfFameWnd* w = Open();
    ASSERT_EQ(w->GetRowCount(), 10);
    const int32_t pitch = w->GetRow(1).details->GetRequestedRect().GetTop() - w->GetRow(0).details->GetRequestedRect().GetTop();
    EXPECT_LE(pitch, 17);
    EXPECT_LT(w->GetRow(9).details->GetWindowRect().GetBottom(), w->GetReturn()->GetWindowRect().GetTop());
    EXPECT_EQ(Text(w->GetRow(0).level), "Normal");
    Shot("HallOfFameWnd_320x240");
    ExpectOneBaseline(*w, 0); // "1. Ann", "Normal", "500", "40t"
}

TEST_F(HallOfFameWndTest, ClearAsksFirstCancelKeepsOkEmptiesAndRewrites)
{
    ASSERT_TRUE(UseSize(240, 320));
    AddResult("Ann", 0, 500, 40);
    AddResult("Bob", 2, 800, 20);
    CHallOfFameWnd* w = Open();
    const std::string before0 = m_dir.Read("trvhof0.sav"), before2 = m_dir.Read("trvhof2.sav");
    const Point cancel = BoxButton(w, false), ok = BoxButton(w, true);

    Play({TapOn(w->GetClear())});
    Play({TestSupport::Wait(3), TestSupport::Tap(cancel.GetX(), cancel.GetY())});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(Text(w->GetRow(0).name), "1. Bob");
    EXPECT_EQ(CHallOfFame::GetMissionCount(m_mission), 2);
    EXPECT_EQ(m_dir.Read("trvhof0.sav"), before0);

    Play({TapOn(w->GetClear())});
    Play({TestSupport::Wait(3), TestSupport::Tap(ok.GetX(), ok.GetY())});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(Text(w->GetRow(0).name), "1. -");
    EXPECT_EQ(Text(w->GetRow(1).name), "2. -");
    EXPECT_FALSE(w->GetClear()->IsVisible());
    EXPECT_EQ(CHallOfFame::GetMissionCount(m_mission), 0);
    EXPECT_NE(m_dir.Read("trvhof0.sav"), before0);
    EXPECT_NE(m_dir.Read("trvhof2.sav"), before2);
    CHallOfFame::LoadAll(); // what the files hold now
    EXPECT_EQ(CHallOfFame::GetMissionCount(m_mission), 0);
}

TEST_F(HallOfFameWndTest, DetailsOpenTheStatisticsAndLeaveThePaletteStackAsItWas)
{
    ASSERT_TRUE(UseSize(240, 320));
    AddResult("Ann", 1, 500, 40);
    CHallOfFameWnd* w = Open();
    RunFrames(2);
    const uint16_t depth = PaletteStack.count;
    auto* probe = new CGameStatsWnd(w, "/Map/MapWnd/VictoryWnd");
    const Point exit = ScreenMiddle(*probe->GetExit());
    delete probe;
    Play({TapOn(w->GetRow(0).details)});
    Play({TestSupport::Wait(5), TestSupport::Tap(exit.GetX(), exit.GetY())});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(PaletteStack.count, depth);
    EXPECT_TRUE(w->IsShownChain());
    EXPECT_EQ(w->GetAnimationCount() >= 0, true);
}

TEST_F(HallOfFameWndTest, MissingContentDegrades)
{
    ASSERT_TRUE(UseSize(240, 320));
    // A mission index outside the list shows the first.
    CHallOfFameWnd* w = Open(99);
    EXPECT_EQ(w->GetMissionSelector()->GetValue(), 0);
    delete w;
    // A damaged table file gives empty rows.
    m_dir.Write("trvhof1.sav", std::string("\x09\x00\x05\x00garbage", 11));
    w = Open();
    EXPECT_EQ(Text(w->GetRow(0).name), "1. -");
    delete w;
    // No mission in the packs: one place on the selector, "Error", no path looked up.
    Map::CSrenarionMgr::Clear();
    w = Open();
    EXPECT_EQ(w->GetMissionSelector()->GetMin(), 0);
    EXPECT_EQ(w->GetMissionSelector()->GetMax(), 0);
    EXPECT_EQ(Text(w->GetMissionSelector()), "Error");
    EXPECT_TRUE(w->GetMissionPath().IsEmpty());
    EXPECT_EQ(Text(w->GetRow(0).name), "1. -");
    EXPECT_FALSE(w->GetClear()->IsVisible());
    delete w;
    // No rows at all.
    CHallOfFame::SetTableSize(0);
    w = Open();
    EXPECT_EQ(w->GetRowCount(), 0);
    delete w;
    // More rows than coordinates reach: rows stop at the last that fits.
    CHallOfFame::SetTableSize(1000);
    w = Open();
    EXPECT_GT(w->GetRowCount(), 10);
    EXPECT_LT(w->GetRowCount(), 1000);
    const HofRowRects last = RowBottom(*w, w->GetRowCount() - 1);
    EXPECT_LE(last.bottom, Coord::kMax);
    EXPECT_GT(last.bottom + last.pitch, Coord::kMax) << "a row that fits was left out";
    delete w;
}

// Only a details button of a row with a result runs the statistics, modally until their exit,
// and the hall of fame's palette and wallpaper come back as they were.
TEST_F(HallOfFameWndTest, DetailsRunOnlyForARowWithAResult)
{
    ASSERT_TRUE(UseSize(240, 320));
    AddResult("Ann", 1, 500, 40);
    CHallOfFameWnd* w = Open();
    RunFrames(2);
    const uint16_t depth = PaletteStack.count;
    int before = Frames();
    w->ShowDetails(w->GetReturn(), Point());        // a button of no row
    w->ShowDetails(w->GetRow(1).details, Point());  // a row without a result
    w->ShowDetails(nullptr, Point());
    EXPECT_EQ(Frames(), before) << "nothing ran";
    auto* probe = new CGameStatsWnd(w, "/Map/MapWnd/VictoryWnd");
    const Point exit = ScreenMiddle(*probe->GetExit());
    delete probe;
    Play({TestSupport::Wait(5), TestSupport::Tap(exit.GetX(), exit.GetY())});
    before = Frames();
    w->ShowDetails(w->GetRow(0).details, Point());
    EXPECT_GE(Frames() - before, 6) << "the statistics ran until their exit";
    EXPECT_EQ(PaletteStack.count, depth);
    for (int32_t i = 0; i < w->GetAnimationCount(); ++i)
        EXPECT_TRUE(w->GetAnimation(i)->IsRunning()) << i;
    delete w;
}

namespace {

// Names as long as the name window takes them (21 characters; the widest letter; blanks), a
// 14-letter and a 12-letter name, four-digit scores and three-digit turns, at both sizes.
class HallOfFameLongNamesTest : public HallOfFameWndTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

const std::string kFourteen = "Aethelwulfings";
// Blank pixels between the texts of two columns of a row: a space of the font at least.
constexpr int32_t kColumnGap = 4;

// Where the view's one line of text runs, in its parent's coordinates (last pixel inclusive).
std::pair<int32_t, int32_t> TextSpan(const CRichTextView& view)
{
    const CRichTextPage* page = view.GetPage(0);
    const CRichTextLine* line = page->GetLine(0);
    for (int32_t i = 0; i < page->GetLineCount() && line->GetWidth() == 0; ++i)
        line = page->GetLine(i);
    const int32_t left = view.GetWindowRect().GetLeft() + view.GetClientRect().GetLeft() + line->GetPosition().GetX();
    return {left, left + line->GetWidth() - 1};
}

TEST_P(HallOfFameLongNamesTest, EveryNameShowsWholeOrMarkedOnItsRow)
{
    const auto [width, height] = GetParam();
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    ASSERT_TRUE(UseSize(width, height));
    const std::string names[] = {std::string(21, 'W'), "Sir Wulfric of Marrow", kFourteen, "Hildebrandus",
                                 std::string(21, 'M'), "Wilhelmina Wolfsbane", "Hrothgar", "W", std::string(21, 'i'),
                                 "Mmmmmmmmmmmmmmmmmmmmm"};
    // Every difficulty's word and turns of two and three digits along the names.
    for (size_t i = 0; i < std::size(names); ++i)
        AddResult(names[i].c_str(), int32_t(i % 4), 9999, i % 2 ? 999 : 40);
    CHallOfFameWnd* w = Open();
    ASSERT_EQ(w->GetRowCount(), 10);
    std::vector<std::string> shownNames;
    for (int i = 0; i < 10; ++i) {
        const CRichTextView& view = *w->GetRow(i).name;
        const std::string prefix = std::to_string(i + 1) + ". ";
        const std::string text = Text(&view);
        SCOPED_TRACE(text);
        ASSERT_EQ(text.compare(0, prefix.size(), prefix), 0);
        const std::string shown = text.substr(prefix.size());
        shownNames.push_back(shown);
        if (std::find(std::begin(names), std::end(names), shown) == std::end(names)) {
            // Cut: three letters at least, the mark, and the start of a longer name.
            ASSERT_GE(shown.size(), 3u + 3u) << "too little of the name is left";
            const std::string letters = shown.substr(0, shown.size() - 3);
            EXPECT_EQ(shown.substr(shown.size() - 3), "...");
            EXPECT_TRUE(std::any_of(std::begin(names), std::end(names), [&](const std::string& n) {
                return n.size() > letters.size() && n.compare(0, letters.size(), letters) == 0;
            }));
        }
        // One line on one page, inside the view: the text is drawn, not wrapped out of sight.
        ASSERT_EQ(view.GetPageCount(), 1);
        EXPECT_LE(view.PageWidth(), view.GetClientRect().Width());
        EXPECT_LE(view.PageHeight(), view.GetClientRect().Height());
        int32_t lines = 0;
        for (int32_t l = 0; l < view.GetPage(0)->GetLineCount(); ++l)
            lines += view.GetPage(0)->GetLine(l)->GetWidth() > 0 ? 1 : 0;
        EXPECT_EQ(lines, 1);
        // Each column's text keeps clear of the next one, the last of the details button.
        const auto& row = w->GetRow(i);
        const std::pair<int32_t, int32_t> spans[] = {
            TextSpan(*row.name), TextSpan(*row.level), TextSpan(*row.score), TextSpan(*row.turns),
            {row.details->GetWindowRect().GetLeft(), row.details->GetWindowRect().GetRight()}};
        for (size_t c = 1; c < std::size(spans); ++c)
            EXPECT_GE(spans[c].first - spans[c - 1].second - 1, kColumnGap)
                << "column " << c << ": \"" << Text(&view) << "\", \"" << Text(row.level) << "\", \""
                << Text(row.score) << "\", \"" << Text(row.turns) << "\"";
    }
    // The landscape rows are wide enough for a name of 14 letters; the portrait ones show at
    // least seven letters of it, marked.
    const auto has = [&](const std::string& s) {
        return std::find(shownNames.begin(), shownNames.end(), s) != shownNames.end();
    };
    if (width > height) {
        EXPECT_TRUE(has(kFourteen));
        EXPECT_TRUE(has("Hildebrandus"));
    } else {
        EXPECT_TRUE(std::any_of(shownNames.begin(), shownNames.end(), [](const std::string& s) {
            return s.compare(0, 7, kFourteen, 0, 7) == 0;
        }));
    }
    Shot("HallOfFameWnd_long_" + size);
    // The longest player name of the shipped missions shows whole behind the widest place.
    ShowOnOneLine(w->GetRow(9).name, "10. ", "Hrothgar", false);
    EXPECT_EQ(Text(w->GetRow(9).name), "10. Hrothgar");
    // The window scores its results again, so the widest pairings (every difficulty's word
    // beside a four-digit score and three-digit turns) are set on the row by hand.
    const auto& row = w->GetRow(9);
    for (const char* level : {"Easy", "Normal", "Hard", "Expert"}) {
        row.level->SetText(CUIMgr::Translate(level), true);
        row.score->SetText(FormatChecked(CUIMgr::Translate("HOFScore").c_str(), {8888}), true);
        row.turns->SetText(FormatChecked(CUIMgr::Translate("HOFTurns").c_str(), {888}), true);
        const std::pair<int32_t, int32_t> spans[] = {
            TextSpan(*row.name), TextSpan(*row.level), TextSpan(*row.score), TextSpan(*row.turns),
            {row.details->GetWindowRect().GetLeft(), row.details->GetWindowRect().GetRight()}};
        for (size_t c = 1; c < std::size(spans); ++c)
            EXPECT_GE(spans[c].first - spans[c - 1].second - 1, kColumnGap)
                << level << ", column " << c << ": \"" << Text(row.level) << "\", \"" << Text(row.score) << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(BothSizes, HallOfFameLongNamesTest,
                         ::testing::Values(std::pair{240, 320}, std::pair{320, 240}));

} // namespace
