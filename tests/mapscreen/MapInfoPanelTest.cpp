// The province panel as the game fills it, at both screen sizes: the fullest own province (a
// castle with every upgrade, four squads of three-digit counts) keeps the pictures the castle
// view and the garrison strip draw whole, apart and off the panel's rules; a province not yet
// scouted shows its two "nothing known" lines alike, inside the text margin.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "gamewidgets/CastleView.h"
#include "gamewidgets/SquadStrip.h"
#include "mapscreen/MapWnd.h"
#include "strategy/PlayerCtl.h"
#include "strategy/SessionHooks.h"
#include "tests/mapscreen/MapScreenFixture.h"
#include "tests/support/ui/DrawnPictureCheck.h"
#include "tests/support/ui/LayoutCheck.h"
#include "ui/FrameWnd.h"
#include "ui/UIMgr.h"
#include "widgets/RichTextLine.h"
#include "widgets/RichTextPage.h"
#include "widgets/RichTextView.h"
#include "widgets/SimpleBtn.h"
#include "world/Castle.h"
#include "world/Player.h"
#include "world/Province.h"
#include "world/Squad.h"

using namespace MapScreenTest;

namespace {

class MapInfoPanel : public MapScreen {
protected:
    CProvince* Named(const char* name)
    {
        for (int32_t i = 0; i < g_world->GetProvinceCount(); ++i)
            if (g_world->GetProvince(i)->name == CString(name))
                return g_world->GetProvince(i);
        ADD_FAILURE() << "no province " << name;
        return nullptr;
    }
    // The panel with the garrison and castle sections open, as the province button opens them.
    void OpenSections(CMapWnd* wnd)
    {
        wnd->GetProvArmyButton()->SetChecked(true, false);
        wnd->LayoutInfoPanel();
        Settle();
    }
};

TEST_F(MapInfoPanel, FullestProvinceKeepsItsPicturesWholeApartAndOffTheRules)
{
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_NO_FATAL_FAILURE(AtSize(w, h));
        CMapWnd* wnd = MakeScreen();
        CProvince& capital = OwnProvince(true);
        CCastle& castle = capital.castle;
        castle.condition = 100;
        castle.capital = castle.moat = castle.fortifiedWalls = 1;
        castle.catapults = 4;
        castle.buildings = CCastle::kHasMarket | CCastle::kHasBank | CCastle::kHasMetalMine | CCastle::kHasStoneMine;
        capital.castled = 1;
        // Four squads, one of each of the player's kinds, three digits strong.
        capital.garrison.Assign(Human().army);
        ASSERT_EQ(capital.garrison.GetCount(), 4);
        for (int32_t i = 0; i < 4; ++i)
            capital.garrison.GetAt(i)->count = 888 - 111 * i;
        InvokeDelegate(g_onProvinceInfoChanged, &capital);
        // The own capital's actions, as the game sends them with the province.
        InvokeDelegate(g_onOperationActionChanged, uint16_t(0x08));
        InvokeDelegate(g_onCastleActionChanged, uint16_t(0x01));
        OpenSections(wnd);
        ASSERT_EQ(wnd->GetGuardStrip()->GetCount(), 4);
        ASSERT_EQ(wnd->GetCastleView()->GetCastle(), &castle);
        // The garrison's four squads stand on one row; a second would leave a lone squad under
        // three.
        EXPECT_EQ(wnd->GetGuardStrip()->GetRowCount(), 1);

        TestSupport::ExpectPicturesApart(wnd->GetMapInfoPanel(), "fullest province");
        Shoot(wnd, "mapwnd-province-fullest");
    }
}

// Hollowmere, the computer player's, on the first turn: nothing is known of its garrison nor
// of its castle, and both lines say so in one form, aligned alike, inside the margin.
TEST_F(MapInfoPanel, UnscoutedProvinceLinesKeepTheMarginAndOneAlignment)
{
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_NO_FATAL_FAILURE(AtSize(w, h));
        CMapWnd* wnd = MakeScreen();
        CProvince* enemy = Named("Hollowmere");
        ASSERT_NE(enemy, nullptr);
        CPlayerCtl* own = CPlayerCtl::Of(&Human());
        ASSERT_NE(own, nullptr);
        ASSERT_FALSE(own->IsScouted(*enemy));
        InvokeDelegate(g_onProvinceInfoChanged, enemy);
        OpenSections(wnd);

        CRichTextView* garrison = wnd->GetGuardStrip()->GetCaption();
        CRichTextView* castle = wnd->GetCastleView()->GetNoCastleText();
        EXPECT_EQ(garrison->GetText(), CUIMgr::Translate("NoGrdArmyInfo"));
        EXPECT_EQ(castle->GetText(), CUIMgr::Translate("NoCastleInfo"));
        for (auto [text, path] : {std::pair{garrison, "garrison line"}, std::pair{castle, "castle line"}})
            EXPECT_EQ(TestSupport::TextMarginFault(text, path), "") << path;
        // One line each (a word left alone below reads as a second sentence), and one
        // alignment: each line centred in its own box.
        for (auto [text, path] : {std::pair{garrison, "garrison line"}, std::pair{castle, "castle line"}}) {
            ASSERT_EQ(text->GetPageCount(), 1) << path;
            ASSERT_GE(text->GetCurrentPage(), 0) << path;
            const CRichTextPage* page = text->GetPage(text->GetCurrentPage());
            int32_t written = 0; // lines holding text: the last may be an empty one
            for (int32_t i = 0; i < page->GetLineCount(); ++i)
                written += page->GetLine(i)->GetElementCount() > 0 ? 1 : 0;
            EXPECT_EQ(written, 1) << path;
            int32_t first = 1 << 20, last = -1;
            for (int32_t i = 0; i < page->GetLineCount(); ++i) {
                const CRichTextLine* line = page->GetLine(i);
                first = std::min(first, line->GetPosition().GetX());
                last = std::max(last, line->GetPosition().GetX() + line->GetWidth() - 1);
            }
            const int32_t right = text->GetClientRect().Width() - 1 - last;
            EXPECT_LE(std::abs(first - right), 1) << path << ": " << first << " px left of it, " << right << " right";
        }
        Shoot(wnd, "mapwnd-province-unscouted");
    }
}

} // namespace
