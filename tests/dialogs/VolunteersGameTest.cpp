// Volunteers in a game of the shipped missions and rules from a fixed clock start: two
// passive humans in hot seat on Four Banners beside two computer players, reports shown. The
// first offer is taken, the second refused. What the player reads after each, in both sizes:
// the event window after the offer taken names the price paid and the troops that joined;
// the turn reports name the offer, the troops that joined under it only when they did, and
// the treasury as it stood before the price was paid.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dialogs/RandomEventWnd.h"
#include "dialogs/ReportWnd.h"
#include "gamewidgets/SquadStrip.h"
#include "core/PreferencesMgr.h"
#include "strategy/GameSession.h"
#include "strategy/PlayerCtl.h"
#include "strategy/RandomEvents.h"
#include "strategy/UiRequests.h"
#include "tests/dialogs/ShippedDialogFixture.h"
#include "widgets/IconValueList.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextView.h"
#include "widgets/RichTextWnd.h"
#include "world/LocaleText.h"
#include "world/Player.h"
#include "world/ReportList.h"

namespace {

using DialogTest::ShippedDialogs;

const std::string kOffered = "Volunteers offered to join your army. Any who joined are listed below.";
const std::string kTreasury = "Treasury before any taxes lost or volunteers paid";

std::string Text(const CWindow* w) { return w->GetText().c_str(); }

// A turn's report as the report window received it; the treasury when the offer came and
// when the report was shown.
struct HeldReport {
    CPlayer* player = nullptr;
    std::unique_ptr<CReportList> entries = std::make_unique<CReportList>();
    CResourceSet offeredWith, shownWith;
};

// The report's treasury line, or none.
const ReportEntry* TreasuryEntry(const CReportList& reports)
{
    for (int32_t i = 0; i < reports.GetCount(); ++i)
        if (reports.GetAt(i).kind == CReportList::kTreasury)
            return &reports.GetAt(i);
    return nullptr;
}

// The entry of the volunteers in a report, or none.
const ReportEntry* VolunteersEntry(const CReportList& reports)
{
    for (int32_t i = 0; i < reports.GetCount(); ++i)
        if (reports.GetAt(i).kind == CReportList::kRandomEvent + CRandomEvents::kVolunteers)
            return &reports.GetAt(i);
    return nullptr;
}

// The game's own texts (report titles) come from the locale, as the program binds it.
struct LocaleBound {
    LocaleBound() { SetLocaleTextProvider(CUIMgr::Translate); }
    ~LocaleBound() { SetLocaleTextProvider(nullptr); }
};

} // namespace

TEST_F(ShippedDialogs, VolunteersTakenAndRefusedReadTrueInTheEventWindowAndTheReports)
{
    ASSERT_NO_FATAL_FAILURE(NewGame("/Scenarios/scenario01/Mission003", 2));
    const LocaleBound locale;
    HeldReport takenReport, refusedReport; // each one's next report
    // The game is left once the second report is held, its players still in it.
    m_game->script = [passive = GameHarness::PassiveHumanScript(60), &refusedReport] {
        passive();
        if (refusedReport.player != nullptr)
            CGameSession::RequestLeave();
    };
    m_game->frameLimit = 200000;
    Prefs.ShowReports = 1;

    int offers = 0;
    CPlayer* taker = nullptr;   // who took the first offer
    CPlayer* refuser = nullptr; // who refused the second
    VolunteersRequest taken;
    std::unique_ptr<RandomEventRequest> event; // the window after the offer taken
    m_ui.onRequest = [&](int32_t id, void* record) {
        if (id == kUiReqVolunteers && offers < 2) {
            auto* offer = static_cast<VolunteersRequest*>(record);
            offer->answer = ++offers == 1 ? 1 : 0;
            (offers == 1 ? taker : refuser) = GetCurrentPlayer();
            (offers == 1 ? takenReport : refusedReport).offeredWith = GetCurrentPlayer()->treasury;
            if (offers == 1) {
                taken.cost = offer->cost;
            }
        } else if (id == kUiReqRandomEvent && offers == 1 && !event) {
            const auto* r = static_cast<const RandomEventRequest*>(record);
            if (r->kind == CRandomEvents::kVolunteers)
                event = std::make_unique<RandomEventRequest>(*r);
        } else if (id == kUiReqReport) {
            auto* controller = static_cast<CPlayerCtl*>(record);
            for (HeldReport* held : {&takenReport, &refusedReport}) {
                CPlayer* who = held == &takenReport ? taker : refuser;
                if (who == nullptr || held->player != nullptr || controller->GetPlayer() != who)
                    continue;
                held->player = who;
                held->shownWith = who->treasury;
                for (int32_t i = 0; i < controller->GetReports().GetCount(); ++i)
                    held->entries->AddCopy(controller->GetReports().GetAt(i));
            }
        }
    };
    m_game->PlayTurnLoop(60);
    m_ui.onRequest = nullptr;
    EXPECT_FALSE(m_game->frameLimitReached);
    ASSERT_EQ(offers, 2) << "two offers of volunteers within sixty turns";
    ASSERT_TRUE(event) << "no event window after the offer taken";
    ASSERT_TRUE(takenReport.player && refusedReport.player) << "a report after each offer";

    // The reports: the offer stands in both, the troops only under the one taken.
    const ReportEntry* joined = VolunteersEntry(*takenReport.entries);
    const ReportEntry* refused = VolunteersEntry(*refusedReport.entries);
    ASSERT_TRUE(joined && refused);
    EXPECT_EQ(std::string(joined->title.c_str()), kOffered);
    EXPECT_FALSE(joined->body.IsEmpty()) << "the troops that joined are listed";
    EXPECT_EQ(std::string(refused->title.c_str()), kOffered);
    EXPECT_TRUE(refused->body.IsEmpty()) << "nobody joined, nobody is listed";
    // The treasury line shows the treasury as the offer found it: the price not yet paid.
    for (HeldReport* held : {&takenReport, &refusedReport}) {
        const ReportEntry* treasury = TreasuryEntry(*held->entries);
        ASSERT_TRUE(treasury);
        CReportList expected;
        expected.AddResourceLine(CReportList::kTreasury, treasury->title, held->offeredWith);
        EXPECT_EQ(std::string(treasury->body.c_str()), expected.GetAt(0).body.c_str());
    }
    EXPECT_EQ(takenReport.shownWith.GetAmount(kResGold),
              takenReport.offeredWith.GetAmount(kResGold) - taken.cost.GetAmount(kResGold));
    EXPECT_EQ(refusedReport.shownWith.GetAmount(kResGold), refusedReport.offeredWith.GetAmount(kResGold));

    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        ASSERT_NO_FATAL_FAILURE(UseSize(w, h));
        {
            auto* wnd = new CRandomEventWnd(Screen(), "/Map/MapWnd/RandomEventWnd");
            wnd->Fill(*event);
            EXPECT_EQ(Text(wnd), "Volunteers joined");
            EXPECT_EQ(Text(wnd->GetMessage()),
                      "You paid the volunteers their price, and they have joined your army.");
            EXPECT_EQ(Text(wnd->GetLostsLabel()), "Price paid and troops joined");
            // Under the caption: the price paid for them, and the troops.
            ASSERT_GT(wnd->GetLost()->GetRowCount(), 0);
            EXPECT_EQ(std::string(wnd->GetLost()->GetRowValue(0).GetText().c_str()),
                      std::to_string(taken.cost.GetAmount(kResGold)));
            EXPECT_TRUE(wnd->GetArmy()->IsVisible());
            EXPECT_GT(wnd->GetArmy()->GetCount(), 0);
            wnd->Show(true, true);
            ExpectOnScreenAndTranslated(wnd);
            Shoot(wnd, "RandomEventWnd-volunteers-taken");
            delete wnd;
        }
        for (HeldReport* held : {&takenReport, &refusedReport}) {
            const bool took = held == &takenReport;
            SCOPED_TRACE(took ? "the report after the offer taken" : "the report after the offer refused");
            // The report window reads the controller's list: the one held is put back for it.
            CPlayerCtl* controller = CPlayerCtl::Of(held->player);
            ASSERT_NE(controller, nullptr);
            controller->GetReports().Clear();
            for (int32_t i = 0; i < held->entries->GetCount(); ++i)
                controller->GetReports().AddCopy(held->entries->GetAt(i));
            auto* wnd = new CReportWnd(Screen(), "/Map/MapWnd/ReportWnd");
            wnd->Fill(controller);
            const std::string text = wnd->GetMessages()->GetText().c_str();
            EXPECT_NE(text.find(kOffered), std::string::npos) << text;
            EXPECT_NE(text.find(kTreasury), std::string::npos) << text;
            wnd->Show(true, true);
            ExpectOnScreenAndTranslated(wnd);
            Shoot(wnd, took ? "ReportWnd-volunteers-taken" : "ReportWnd-volunteers-refused");
            delete wnd;
        }
    }
}
