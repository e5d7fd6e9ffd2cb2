// The turn report: the markup of the entries, the page selector and the size cap.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ResourceMgr.h"
#include "widgets/IconItem.h"
#include "widgets/TextItem.h"
#include "widgets/RichTextLine.h"
#include "widgets/RichTextPage.h"
#include "world/Army.h"
#include "world/Player.h"
#include "world/Squad.h"
#include "dialogs/ReportWnd.h"
#include "tests/dialogs/ShippedDialogFixture.h"
#include "widgets/RichTextView.h"
#include "widgets/SimpleBtn.h"
#include "strategy/PlayerCtl.h"
#include "strategy/RandomEvents.h"
#include "widgets/ValueScroller.h"
#include "world/LocaleText.h"
#include "world/PlayerCtlBase.h"
#include "world/ReportList.h"
#include "world/Requests.h"

namespace {

using DialogTest::ShippedDialogs;
using TestSupport::TapOn;

// Report tests on the shipped dialogs. They work through the human player's controller, whose
// report list the window reads.
class ReportWndTest : public ShippedDialogs {
protected:
    // The human's controller. Its report list is both what the tests fill and what
    // CReportWnd::Fill reads.
    CPlayerCtlBase& Ctl() { return *Human().GetController(); }
    // The size's own pictures (the separator's edge) are found first, as the program maps them.
    void Pictures() { ASSERT_TRUE(CResourceMgr::AddMapping(CString(), CString(("/Size" + m_size).c_str()))); }
    // Fill takes the controller and builds its markup from the reports. The caller deletes the
    // window.
    CReportWnd* Open()
    {
        auto* w = new CReportWnd(Screen(), "/Map/MapWnd/ReportWnd");
        w->Fill(&Ctl());
        w->Show(true, true);
        return w;
    }
    // The report of a turn's losses and taxes, opened in each size.
    template <class F>
    void AtBothSizesOfTheReport(F&& check)
    {
        // For each screen shape, the pictures are mapped and the report is rebuilt, so the window
        // is laid out and shot at that size.
        for (const auto& [width, height] : {std::pair{240, 320}, std::pair{320, 240}}) {
            UseSize(width, height);
            Pictures();
            CReportList& list = Ctl().GetReports();
            list.Clear();
            CArmy losses(Human().army);
            for (int32_t i = 0; i < losses.GetCount(); ++i)
                losses.GetAt(i)->count = i == 0 ? 1200 : 39 + 25 * i;
            list.AddArmyLine(CReportList::kOwnDecease, "Losses", losses, '-');
            CResourceSet taxes;
            for (int32_t i = 0; i < taxes.GetSize(); ++i)
                taxes[i] = 120 - 50 * i;
            list.AddResourceLine(CReportList::kTaxes, "Taxes", taxes);
            CReportWnd* w = Open();
            check(w);
            Shoot(w, "ReportWnd-numbers");
            delete w;
        }
    }
};

// Closing block the markup appends after every entry: a line break, a frame row of three pictures,
// and the end of the {noff} block.
const char kEnd[] = "{br}{img src=frame_ul}{img src=frame_u}{img src=frame_ur}{br}{/noff} ";

} // namespace

TEST_F(ReportWndTest, MarkupOfEntriesWithAndWithoutBody)
{
    CReportList list;
    list.Add(CReportList::kCastleBuilt, "Castle built");
    // An entry without a body is just "{noff}" + title + kEnd.
    EXPECT_EQ(std::string(CReportWnd::BuildMarkup(list).c_str()), std::string("{noff}Castle built") + kEnd);
    CReportList two;
    two.Add(CReportList::kTaxes, "Taxes");
    ReportEntry e;
    e.kind = 7;
    e.title = "Robbery";
    e.body = "{ico src=gold} 40";
    two.AddCopy(e);
    // An entry with a body puts {br} between the title and the body. Entries follow each other in
    // the order they were added, with no separator beyond kEnd.
    EXPECT_EQ(std::string(CReportWnd::BuildMarkup(two).c_str()),
              std::string("{noff}Taxes") + kEnd + "{noff}Robbery{br}{ico src=gold} 40" + kEnd);
}

TEST_F(ReportWndTest, LongReportsStayUnderTheCapLeavingEntriesOutWhole)
{
    CReportList list;
    ReportEntry e;
    e.title = "Long";
    e.body = CString(std::string(300, 'x').c_str());
    // 500 entries of over 300 characters each are far more than CString::kMaxLength can hold.
    for (int i = 0; i < 500; ++i)
        ASSERT_GE(list.AddCopy(e), 0);
    const CString text = CReportWnd::BuildMarkup(list);
    // The markup stops below the cap and wastes less than 400 characters, about one entry's block.
    // The block it ends on is complete, not cut off.
    EXPECT_LE(text.GetLength(), CString::kMaxLength);
    EXPECT_GT(text.GetLength(), CString::kMaxLength - 400);
    const std::string s = text.c_str();
    EXPECT_EQ(s.substr(s.size() - std::string(kEnd).size()), kEnd); // the last block is whole
}

TEST_F(ReportWndTest, OnePageHidesTheSelectorTwoShowIt)
{
    Pictures();
    Ctl().GetReports().Clear();
    Ctl().GetReports().Add(CReportList::kCastleBuilt, "Castle built");
    CReportWnd* w = Open();
    // The window draws from the "Report" skin folder.
    EXPECT_EQ(w->GetSkinFolder(), "Report");
    EXPECT_EQ(w->GetMessages()->GetPageCount(), 1);
    EXPECT_FALSE(w->GetPages()->IsVisible());
    Shoot(w, "ReportWnd-one");
    delete w;
    // Fourteen more long entries push the report past one page, so the selector appears.
    for (int i = 0; i < 14; ++i)
        Ctl().GetReports().Add(CReportList::kCastleBuilt, "A castle was built in a province far away");
    w = Open();
    const int32_t pages = w->GetMessages()->GetPageCount();
    ASSERT_GE(pages, 2);
    EXPECT_TRUE(w->GetPages()->IsVisible());
    // The selector counts pages from 1, up to the page count, and starts on 1.
    EXPECT_EQ(w->GetPages()->GetMin(), 1);
    EXPECT_EQ(w->GetPages()->GetMax(), pages);
    EXPECT_EQ(w->GetPages()->GetValue(), 1);
    w->GetPages()->SetValue(2, true, true);
    // Selector value 2 shows the view's page 1, since the view counts pages from 0.
    EXPECT_EQ(w->GetMessages()->GetCurrentPage(), 1);
    Shoot(w, "ReportWnd-pages");
    // Hidden, the text goes.
    Play({TapOn(w->GetOk())});
    // Ok closes the window, and hiding it empties the view's text.
    w->DoModal();
    EXPECT_TRUE(w->GetMessages()->GetText().IsEmpty());
    delete w;
}

TEST_F(ReportWndTest, LandscapeShot)
{
    UseSize(320, 240);
    Pictures();
    Ctl().GetReports().Clear();
    Ctl().GetReports().Add(CReportList::kCastleBuilt, "Castle built");
    ReportEntry e;
    e.title = "Robbery";
    e.body = "{ico src=gold} 40";
    Ctl().GetReports().AddCopy(e);
    CReportWnd* w = Open();
    ExpectOnScreenAndTranslated(w);
    Shoot(w, "ReportWnd");
    delete w;
}

// What the logic writes into the report, as it writes it with the program's translator bound:
// every title and body is a shipped text with its names and numbers in place, never a key.
TEST_F(ReportWndTest, EveryEntryTheLogicWritesIsTranslated)
{
    // With the program's translator bound, the logic below writes translated texts. It is unbound
    // again before the checks so later tests do not inherit it.
    SetLocaleTextProvider(CUIMgr::Translate);
    CReportList& list = Ctl().GetReports();
    list.Clear();
    CProvince& province = OwnProvince(true);
    const CString name("Bertram");
    BattleReport battle;
    battle.provinceName = province.name;
    // Outcomes 0 and 1 add two battle entries for the same province.
    for (int32_t outcome : {0, 1}) {
        battle.outcome = outcome;
        list.AddBattleResult(battle);
    }
    list.AddDeceased(province, CArmy());
    list.AddRobbery(name, 40);
    list.AddTheft(25);
    for (auto [response, proposal] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 0}, std::pair{2, 0}})
        list.AddDiplomacyAccepted(response, proposal, name);
    for (int32_t response : {0, 2})
        list.AddDiplomacyDeclined(response, name);
    const uint8_t garrisoned = province.garrisoned;
    // The province is shown as empty of garrison for the scouting entry only, then restored so
    // later tests find it unchanged.
    province.garrisoned = 0;
    list.AddScoutResult(province); // the body says nobody is there
    province.garrisoned = garrisoned;
    // Every kind up to kCastleBuilt that has a title adds one entry with that title.
    for (uint32_t kind = 0; kind <= CReportList::kCastleBuilt; ++kind) {
        CString title;
        CReportList::KindTitle(kind, title);
        if (!title.IsEmpty())
            list.Add(kind, title);
    }
    // ShowRandomEvent belongs to CPlayerCtl, so the human's controller must be one.
    auto* ctl = dynamic_cast<CPlayerCtl*>(&Ctl());
    ASSERT_NE(ctl, nullptr);
    for (uint32_t kind : {CRandomEvents::kRevolt, CRandomEvents::kVolunteers, CRandomEvents::kLostTaxes,
                          CRandomEvents::kGarrisonLosses}) {
        RandomEventOutcome outcome;
        outcome.kind = kind;
        outcome.province = &province;
        outcome.amounts.SetSize(1);
        outcome.amounts[0] = 5;
        ctl->ShowRandomEvent(outcome);
    }
    SetLocaleTextProvider(nullptr);

    // 21 counts every entry added above: the twelve from the logic calls, plus those added from
    // kind titles and from the random events.
    ASSERT_EQ(list.GetCount(), 21);
    int32_t named = 0;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        const ReportEntry& e = list.GetAt(i);
        const std::string title = e.title.c_str();
        SCOPED_TRACE("entry " + std::to_string(i) + " of kind " + std::to_string(e.kind) + ": " + title);
        ExpectNotAKey(e.title, "title");
        EXPECT_EQ(title.find('%'), std::string::npos);
        // The body is checked only for covert entries that have one.
        if (e.kind == CReportList::kCovert && e.body.GetLength() > 0)
            ExpectNotAKey(e.body, "body");
        // The bool adds 1 when the title holds the province's name or "Bertram".
        named += title.find(province.name.c_str()) != std::string::npos || title.find("Bertram") != std::string::npos;
    }
    // Every entry made for a province or a player names it: battles, deceased, robbery,
    // diplomacy, scouting and the three province events.
    EXPECT_EQ(named, 2 + 1 + 1 + 6 + 1 + 3);
}

// In both sizes the report's lines, which wrap at the text's width, keep clear of the frame on
// either side, and the page selector's arrows keep clear of Ok.
TEST_F(ReportWndTest, TextAndSelectorKeepClearOfFrameAndOk)
{
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_NO_FATAL_FAILURE(UseSize(w, h));
        Pictures();
        Ctl().GetReports().Clear();
        // Thirty long lines need more than one page, so the page selector is shown for the gap
        // check against Ok.
        for (int i = 0; i < 30; ++i)
            Ctl().GetReports().Add(CReportList::kCastleBuilt, "Thieves stole 8888 gold from your treasury.");
        CReportWnd* wnd = Open();
        const Rect client = wnd->GetClientRect();
        const Rect text = wnd->GetMessages()->GetWindowRect();
        // The text keeps at least 4 pixels from the client area's edge on each side. The
        // selector's right edge keeps at least 8 pixels from Ok.
        EXPECT_GE(text.GetLeft() - client.GetLeft(), 4);
        EXPECT_GE(client.GetRight() - text.GetRight(), 4);
        ASSERT_TRUE(wnd->GetPages()->IsVisible());
        EXPECT_GE(wnd->GetOk()->GetWindowRect().GetLeft() - wnd->GetPages()->GetWindowRect().GetRight(), 8);
        delete wnd;
    }
}

// The lines of units and of resources set each number beside its own icon: closer to the icon
// before it than to the next icon, and on its line, in both sizes.
TEST_F(ReportWndTest, EachNumberStandsBesideWhatItCounts)
{
    AtBothSizesOfTheReport([&](CReportWnd* w) {
        const CRichTextPage* page = w->GetMessages()->GetPage(0);
        ASSERT_NE(page, nullptr);
        int32_t pairs = 0;
        // Carried from line to line. A line that starts with a number after a line ending in an
        // icon means the number was wrapped away from its picture.
        bool pictureEnded = false; // the line before ended in an icon
        for (int32_t l = 0; l < page->GetLineCount(); ++l) {
            const CRichTextLine* line = page->GetLine(l);
            if (line->GetElementCount() > 0) {
                const auto* text = static_cast<CTextItem*>(line->GetElement(0)->GetInterface(kIdTextItem));
                // A first element without text is treated as 'x', so it never counts as a number.
                const char first = text != nullptr && !text->GetText().IsEmpty() ? text->GetText()[0] : 'x';
                const bool startsWithNumber = first == '-' || first == '+' || (first >= '0' && first <= '9');
                EXPECT_FALSE(pictureEnded && startsWithNumber)
                    << m_size << " line " << l << ": a number wrapped away from its icon";
                pictureEnded = line->GetElement(line->GetElementCount() - 1)->GetInterface(kIdImageItem) != nullptr;
            }
            std::vector<Rect> drawn;
            std::vector<bool> picture;
            // Positions are rebuilt from 0 by adding each element's leading gap, then its area
            // width and trailing gap, one after another.
            int32_t x = 0;
            for (int32_t i = 0; i < line->GetElementCount(); ++i) {
                CDrawItem* e = line->GetElement(i);
                x += e->GetLeadingGap();
                drawn.push_back(DrawnRectAt(*e, x, 0));
                picture.push_back(e->GetInterface(kIdImageItem) != nullptr);
                x += e->GetAreaWidth() + e->GetTrailingGap();
            }
            // Only a non-picture element with an icon on both sides is checked. Its gap to the
            // icon before must be smaller than its gap to the icon after.
            for (size_t i = 1; i + 1 < drawn.size(); ++i) {
                if (picture[i] || !picture[i - 1] || !picture[i + 1])
                    continue;
                ++pairs;
                const int32_t own = drawn[i].GetLeft() - drawn[i - 1].GetRight();
                const int32_t next = drawn[i + 1].GetLeft() - drawn[i].GetRight();
                EXPECT_LT(own, next) << m_size << " line " << l << " element " << i << ": " << own
                                     << " pixels from its icon, " << next << " from the next";
            }
        }
        EXPECT_GE(pairs, 2 + 2) << m_size; // (a line's last number has no icon after it)
    });
}
