// The game information window over a running game: every field, the mission's title also
// for a path the scenario list lacks, the description, and a body tap that closes nothing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "dialogs/GameInfoWnd.h"
#include "dialogs/TextPagesWnd.h"
#include "strategy/GameSession.h"
#include "tests/dialogs/ShippedDialogFixture.h"
#include "tests/support/ui/OnScreen.h"
#include "tests/support/ui/UiHarness.h"
#include "widgets/Button.h"
#include "widgets/RichTextWnd.h"

namespace {

using DialogTest::ShippedDialogs;
using TestSupport::ScreenMiddle;

const char kPath[] = "/Map/MapWnd/GameInfoWnd";

class GameInfoWndTest : public ShippedDialogs {
protected:
    static std::string Text(const CWindow* w) { return w->GetText().c_str(); }
};

// A widget stands in the middle of its window's client area (to a pixel, for odd widths).
void ExpectCentred(CWindow* w)
{
    const Rect& client = w->GetParent()->GetClientRect();
    const Rect& r = w->GetWindowRect();
    const int32_t left = r.GetLeft() - client.GetLeft(), right = client.GetRight() - r.GetRight();
    EXPECT_LE(std::abs(left - right), 1) << "left gap " << left << ", right gap " << right;
}

// Runs the window from its own show, as the map screen does; its run ends at the first tap
// that reaches it.
class CHostWnd : public TestSupport::CTestWnd {
public:
    explicit CHostWnd(CWindow* parent) : CTestWnd(parent, Rect(0, 0, 239, 319), '1', false, "host") {}
    void OnShow() override
    {
        CTestWnd::OnShow();
        auto* info = new CGameInfoWnd(this, kPath);
        script(info);
        info->DoModal();
        delete info;
    }
    void OnPenDown(Point p) override
    {
        CTestWnd::OnPenDown(p);
        EndModal();
    }
    std::function<void(CGameInfoWnd*)> script;
};

} // namespace

TEST_F(GameInfoWndTest, FieldsComeFromTheRunningGame)
{
    CPlayer& p = Human();
    p.hero.battle = 4;
    p.hero.builder = 3;
    p.hero.stealth = 2;
    p.hero.experience = 1234;
    TurnNumber = 17;
    Difficulty = 3;
    auto* w = new CGameInfoWnd(Screen(), kPath);
    EXPECT_EQ(Text(w->GetHeroName()), std::string("Hero: ") + p.name.c_str());
    EXPECT_EQ(Text(w->GetHeroSkills()), "Battle 4, builder 3, stealth 2");
    EXPECT_EQ(Text(w->GetHeroExp()), "Experience: 1234");
    EXPECT_EQ(Text(w->GetDifficulty()), "Difficulty: Expert");
    EXPECT_EQ(Text(w->GetMission()), "Mission: The Border March");
    EXPECT_EQ(Text(w->GetProvinces()), "Provinces: " + std::to_string(g_world->GetProvinceCount()));
    EXPECT_EQ(Text(w->GetPlayers()), "Players in the game: " + std::to_string(CGameSession::CountPlayersInGame()));
    EXPECT_EQ(Text(w->GetTurn()), "Turn: 17");
    w->Show(true, true);
    ExpectOnScreenAndTranslated(w);
    ExpectCentred(w->GetFullDescr());
    Shoot(w, "GameInfoWnd");
    delete w;
    UseSize(320, 240);
    w = new CGameInfoWnd(Screen(), kPath);
    w->Show(true, true);
    ExpectOnScreenAndTranslated(w);
    ExpectCentred(w->GetFullDescr());
    Shoot(w, "GameInfoWnd");
    delete w;
}

TEST_F(GameInfoWndTest, AMissionPathTheListLacksStillHasATitle)
{
    EXPECT_EQ(CGameInfoWnd::MissionTitle(CString(DialogTest::kMission)), "The Border March");
    // Not in the list: read at the path itself, never through an index the list never gave.
    EXPECT_EQ(CGameInfoWnd::MissionTitle("/Nowhere"), "");
}

TEST_F(GameInfoWndTest, ABodyTapClosesNothingAndTheDescriptionOpens)
{
    auto* host = new CHostWnd(Screen());
    host->script = [&](CGameInfoWnd* info) {
        const Point body = ScreenMiddle(*info->GetTurn());
        const Point close = ScreenMiddle(*info->GetClose());
        const Point descr = ScreenMiddle(*info->GetFullDescr());
        // The description's close button, where a probe laid out alike has it.
        auto* probe = new CTextPagesWnd(info, "/Map/MapWnd/GameInfoWnd/MissionInfoWnd");
        probe->LoadText(MissionPath + "/shortdescr");
        const Point pagesClose = ScreenMiddle(*probe->GetClose());
        delete probe;
        Play({TestSupport::Tap(body.GetX(), body.GetY()), TestSupport::Wait(3),
              TestSupport::Tap(descr.GetX(), descr.GetY()), TestSupport::Wait(5),
              TestSupport::Tap(pagesClose.GetX(), pagesClose.GetY()), TestSupport::Wait(3),
              TestSupport::Tap(close.GetX(), close.GetY()), TestSupport::Wait(3), TestSupport::Tap(2, 2)});
    };
    host->DoModal();
    std::string firstDown;
    for (const std::string& e : TestSupport::UiEventsOf("host"))
        if (firstDown.empty() && e.rfind("down", 0) == 0)
            firstDown = e;
    EXPECT_EQ(firstDown, "down 2,2");
    delete host;
}
