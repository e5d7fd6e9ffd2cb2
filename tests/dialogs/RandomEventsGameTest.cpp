// A game of the shipped missions and rules from a fixed clock start: two passive humans in
// hot seat on Four Banners beside two computer players. Volunteers, garrison losses and lost
// taxes come to the humans within thirty turns, and the first of each is shown in its
// window, in both sizes.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "dialogs/RandomEventWnd.h"
#include "dialogs/VolunteersWnd.h"
#include "gamewidgets/SquadStrip.h"
#include "strategy/GameSession.h"
#include "strategy/RandomEvents.h"
#include "strategy/UiRequests.h"
#include "tests/dialogs/ShippedDialogFixture.h"
#include "widgets/IconValueList.h"
#include "widgets/RichTextWnd.h"
#include "widgets/TextItem.h"
#include "world/Army.h"
#include "world/Player.h"

namespace {

using DialogTest::ShippedDialogs;

std::string Text(const CWindow* w)
{
    return w->GetText().c_str();
}

std::string Text(const CTextItem& item)
{
    return item.GetText().c_str();
}

} // namespace

TEST_F(ShippedDialogs, RandomEventsComeInALongGameAndShowInTheirWindows)
{
    ASSERT_NO_FATAL_FAILURE(NewGame("/Scenarios/scenario01/Mission003", 2));
    m_game->script = GameHarness::PassiveHumanScript(30);
    m_game->frameLimit = 100000;

    // The first request of each kind, with its turn.
    std::map<int32_t, RandomEventRequest> events;
    std::map<int32_t, uint32_t> turns;
    std::unique_ptr<VolunteersRequest> volunteers;
    CResourceSet treasuryAtOffer; // the window shows what the offered player has left
    m_ui.onRequest = [&](int32_t id, void* record) {
        if (id == kUiReqRandomEvent) {
            const auto* r = static_cast<const RandomEventRequest*>(record);
            if (events.emplace(r->kind, *r).second)
                turns[r->kind] = TurnNumber;
        } else if (id == kUiReqVolunteers && !volunteers) {
            volunteers = std::make_unique<VolunteersRequest>(*static_cast<const VolunteersRequest*>(record));
            treasuryAtOffer = GetCurrentPlayer()->treasury;
            turns[CRandomEvents::kVolunteers] = TurnNumber;
        }
    };
    m_game->PlayTurnLoop(30);
    m_ui.onRequest = nullptr;
    EXPECT_FALSE(m_game->frameLimitReached);
    ASSERT_TRUE(volunteers) << "no volunteers offered";
    ASSERT_EQ(events.count(CRandomEvents::kGarrisonLosses), 1u) << "no garrison losses";
    ASSERT_EQ(events.count(CRandomEvents::kLostTaxes), 1u) << "no lost taxes";
    for (auto [kind, turn] : turns)
        EXPECT_GE(turn, 6u) << "kind " << kind << ": no events before the sixth turn";

    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        ASSERT_NO_FATAL_FAILURE(UseSize(w, h));
        {
            // The window reads the current player's treasury: the one the offer came with,
            // not the one the game ended with.
            CPlayer* current = GetCurrentPlayer();
            ASSERT_NE(current, nullptr);
            const CResourceSet treasuryAtEnd = current->treasury;
            current->treasury = treasuryAtOffer;
            auto* wnd = new CVolunteersWnd(Screen(), "/Map/MapWnd/VolunteersWnd");
            wnd->Fill(volunteers.get());
            current->treasury = treasuryAtEnd;
            CIconValueList* left = wnd->GetTreasury();
            ASSERT_EQ(left->GetRowCount(), treasuryAtOffer.GetSize());
            for (int32_t i = 0; i < left->GetRowCount(); ++i)
                EXPECT_EQ(Text(left->GetRowValue(i)),
                          std::to_string(std::max(0, treasuryAtOffer[i] - volunteers->cost[i])))
                    << "left of resource " << i;
            EXPECT_NE(Text(wnd->GetMessage()).find(volunteers->provinceName.GetText()), std::string::npos)
                << Text(wnd->GetMessage());
            EXPECT_GT(wnd->GetArmy()->GetCount(), 0);
            // The offer shows what is offered: counts alone, no recruits' "+0" under them.
            EXPECT_TRUE(wnd->GetArmy()->flags & CSquadStrip::kCompact);
            EXPECT_GT(wnd->GetCost()->GetRowCount(), 0);
            wnd->Show(true, true);
            ExpectOnScreenAndTranslated(wnd);
            Shoot(wnd, "VolunteersWnd-game");
            delete wnd;
        }
        struct Shown {
            int32_t kind;
            const char* title;
            const char* name;
        } shown[] = {{CRandomEvents::kGarrisonLosses, "Garrison losses", "RandomEventWnd-game-garrison"},
                     {CRandomEvents::kLostTaxes, "Taxes lost", "RandomEventWnd-game-taxes"}};
        for (const Shown& s : shown) {
            SCOPED_TRACE(s.title);
            const RandomEventRequest& r = events.at(s.kind);
            auto* wnd = new CRandomEventWnd(Screen(), "/Map/MapWnd/RandomEventWnd");
            wnd->Fill(r);
            EXPECT_EQ(Text(wnd), s.title);
            EXPECT_EQ(Text(wnd->GetProvince()), std::string("Province: ") + r.provinceName.GetText());
            if (s.kind == CRandomEvents::kGarrisonLosses) {
                EXPECT_TRUE(wnd->GetArmy()->IsVisible());
                EXPECT_GT(wnd->GetArmy()->GetCount(), 0) << "nobody lost";
            } else {
                EXPECT_GT(wnd->GetLost()->GetRowCount(), 0) << "nothing lost";
            }
            wnd->Show(true, true);
            ExpectOnScreenAndTranslated(wnd);
            Shoot(wnd, s.name);
            delete wnd;
        }
    }
}
