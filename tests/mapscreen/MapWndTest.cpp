// The map screen over a started game: its panels at both screen sizes, the mode machine and
// where the map view ends in each mode.

#include <gtest/gtest.h>

#include <map>

#include <string>
#include <vector>

#include "mapscreen/MapView.h"
#include "mapscreen/MapWnd.h"
#include "platform/headless/Headless.h"
#include "strategy/SessionHooks.h"
#include "tests/harness/GameHarness.h"
#include "tests/dialogs/ShippedDialogFixture.h"
#include "ui/FrameWnd.h"
#include "gamewidgets/RecordFill.h"
#include "widgets/IconValueList.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"
#include "world/ResourceSet.h"

namespace {

constexpr const char* kMission1 = "/Scenarios/scenario01/Mission001";

class MapWndTest : public DialogTest::ShippedDialogs {
protected:
    CMapWnd* MakeScreen(int32_t w, int32_t h)
    {
        auto* wnd = new CMapWnd(nullptr, "/Map/MapWnd");
        wnd->SetRect(Rect(0, 0, w - 1, h - 1), false);
        EXPECT_NE(wnd->GetMapFrame(), nullptr);
        if (wnd->GetMapFrame() != nullptr) {
            EXPECT_TRUE(wnd->GetMapFrame()->LoadMap(kMission1));
            wnd->GetMapFrame()->SetMapPalette(true);
        }
        wnd->Show(true, false);
        return wnd;
    }
};

// The panels as built, before the game has named a province or an action: no format shows as
// it stands and no button stands there without its picture.
TEST_F(MapWndTest, PanelsShowNoTemplateNorBlankButtonBeforeTheGameFillsThem)
{
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_NO_FATAL_FAILURE(UseSize(w, h));
        CMapWnd* wnd = MakeScreen(w, h);
        wnd->SetMode(CMapWnd::kModeMap, true);
        wnd->GetProvArmyButton()->SetChecked(true, false);
        wnd->LayoutInfoPanel();
        std::vector<CWindow*> todo{wnd};
        while (!todo.empty()) {
            CWindow* k = todo.back();
            todo.pop_back();
            for (CWindow* c = k->GetFirstChild(); c != nullptr; c = c->GetNextSibling())
                if (c->IsVisible())
                    todo.push_back(c);
            if (auto* text = dynamic_cast<CRichTextWnd*>(k)) {
                EXPECT_EQ(std::string(text->GetText().c_str()).find('%'), std::string::npos) << text->GetText().c_str();
            }
            if (auto* button = dynamic_cast<CTextBtn*>(k)) {
                EXPECT_FALSE(button->GetImageItem().GetImage().IsEmpty()) << button->GetPath().c_str();
            }
        }
        delete wnd;
    }
}

TEST_F(MapWndTest, ModesShowTheirPanelsAndTrimTheView)
{
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_NO_FATAL_FAILURE(UseSize(w, h));
        CMapWnd* wnd = MakeScreen(w, h);
        ASSERT_NE(wnd->GetMapTopPanel(), nullptr);
        ASSERT_NE(wnd->GetMapInfoPanel(), nullptr);
        EXPECT_FALSE(wnd->GetMapTopPanel()->IsVisible());
        EXPECT_FALSE(wnd->GetAIInfoPanel()->IsVisible());
        EXPECT_EQ(wnd->GetMode(), CMapWnd::kModeMap);

        // The same mode without force changes nothing; with force the panels come.
        wnd->SetMode(CMapWnd::kModeMap, false);
        EXPECT_FALSE(wnd->GetMapTopPanel()->IsVisible());
        wnd->SetMode(CMapWnd::kModeMap, true);
        EXPECT_TRUE(wnd->GetMapTopPanel()->IsVisible());
        EXPECT_TRUE(wnd->GetMapCampArmy()->IsVisible()); // BtnCampArmy starts checked
        const Rect view = wnd->GetMapFrame()->GetWindowRect();
        const Rect top = wnd->GetMapTopPanel()->GetWindowRect();
        if (w == 240)
            EXPECT_EQ(view.GetTop(), top.GetBottom() + 1);
        else
            EXPECT_EQ(view.GetRight(), top.GetLeft() - 1);
        EXPECT_LT(view.GetBottom(), wnd->GetMapCampArmy()->GetWindowRect().GetTop());
        wnd->GetMapFrame()->Show(true, false); // as the screen's show handler does
        Shoot(wnd, "mapwnd");

        // The camp army toggled off: the panel goes and the view grows down to the info panel.
        wnd->GetCampArmyButton()->SetChecked(false, false);
        wnd->LayoutInfoPanel();
        EXPECT_FALSE(wnd->GetMapCampArmy()->IsVisible());
        EXPECT_EQ(wnd->GetMapFrame()->GetWindowRect().GetBottom(), wnd->GetMapInfoPanel()->GetWindowRect().GetTop() - 1);

        // The logic's map-mode hook switches the mode.
        ASSERT_NE(g_onSetMapMode, nullptr);
        InvokeDelegate(g_onSetMapMode, int32_t(CMapWnd::kModeAIInfo));
        EXPECT_EQ(wnd->GetMode(), CMapWnd::kModeAIInfo);
        EXPECT_FALSE(wnd->GetMapTopPanel()->IsVisible());
        EXPECT_FALSE(wnd->GetMapCampArmy()->IsVisible());
        EXPECT_TRUE(wnd->GetAIInfoPanel()->IsVisible());
        EXPECT_EQ(wnd->GetMapFrame()->GetWindowRect().GetBottom(), wnd->GetAIInfoPanel()->GetWindowRect().GetTop() - 1);
        Shoot(wnd, "mapwnd_ai");

        wnd->SetMode(CMapWnd::kModeDomain, false);
        EXPECT_TRUE(wnd->GetDomainTopPanel()->IsVisible());
        EXPECT_FALSE(wnd->GetAIInfoPanel()->IsVisible());
        wnd->SetMode(CMapWnd::kModeRecruit, false);
        EXPECT_TRUE(wnd->GetRecruitActionPanel()->IsVisible());
        EXPECT_FALSE(wnd->GetDomainTopPanel()->IsVisible());

        // A double tap and the move action wait for the next task step; started twice, each
        // fires once. The requests the move raises go to the harness's answers.
        m_game->BindHooks();
        wnd->OnProvinceDoubleTap(0);
        wnd->OnProvinceDoubleTap(0);
        wnd->OnAction(nullptr, Point(0, 0));
        EXPECT_EQ(wnd->GetTapTimer().GetRate(), 200);
        EXPECT_EQ(wnd->GetActionTimer().GetRate(), 200);
        RunFrames(2);
        EXPECT_EQ(wnd->GetTapTimer().GetRate(), 0);
        EXPECT_EQ(wnd->GetActionTimer().GetRate(), 0);

        // A rebuild brings the panels back as loaded.
        wnd->DestroyPanels();
        EXPECT_EQ(wnd->GetMapTopPanel(), nullptr);
        wnd->CreatePanels();
        ASSERT_NE(wnd->GetCampArmyButton(), nullptr);
        EXPECT_TRUE(wnd->GetCampArmyButton()->IsDown());
        delete wnd;
        EXPECT_EQ(g_onSetMapMode, nullptr);
    }
}

// The treasury lines of the map and recruit panels hold three amounts with a gold of four
// digits, and in the landscape column, where they may take two lines, of five. An empty
// chest still shows its 0.
TEST_F(MapWndTest, TreasuryLinesHoldLargeAmounts)
{
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_NO_FATAL_FAILURE(UseSize(w, h));
        CMapWnd* wnd = MakeScreen(w, h);
        wnd->SetMode(CMapWnd::kModeMap, true);
        wnd->GetMapFrame()->Show(true, false);
        // The digits' size of each list while the gold has four digits at most: one size.
        std::map<CWindow*, uint8_t> fonts;
        for (int32_t gold : {0, 1409, 8888, 12345}) {
            SCOPED_TRACE(gold);
            if (gold > 9999 && w < h)
                continue;
            CResourceSet treasury;
            treasury[0] = gold;
            treasury[1] = gold == 8888 ? 888 : 120;
            treasury[2] = gold == 8888 ? 888 : 167;
            wnd->OnTreasuryChanged(&treasury);
            for (CWindow* panel : {static_cast<CWindow*>(wnd->GetMapTopPanel()), static_cast<CWindow*>(wnd->GetRecruitTopPanel())}) {
                CIconValueList* list = nullptr;
                for (CWindow* c = panel->GetFirstChild(); c != nullptr; c = c->GetNextSibling())
                    if (auto* l = dynamic_cast<CIconValueList*>(c))
                        list = l;
                ASSERT_NE(list, nullptr);
                SetResources(*list, treasury, false);
                EXPECT_EQ(list->GetRowCount(), 3);
                if (gold <= 9999) {
                    const uint8_t font = list->GetRowValue(0).GetFont();
                    EXPECT_EQ(fonts.emplace(panel, font).first->second, font);
                    for (int32_t i = 1; i < list->GetRowCount(); ++i)
                        EXPECT_EQ(list->GetRowValue(i).GetFont(), font);
                }
                // What the list lays out stays inside its window, and the window inside its panel.
                const Rect& r = list->GetWindowRect();
                EXPECT_LE(list->GetWidth(), r.Width());
                EXPECT_LE(list->GetHeight(), r.Height());
                const Rect inside = panel->GetClientRect();
                EXPECT_LE(r.GetRight(), inside.GetRight());
                EXPECT_LE(r.GetBottom(), inside.GetBottom());
                for (CWindow* c = panel->GetFirstChild(); c != nullptr; c = c->GetNextSibling())
                    EXPECT_LE(c->GetWindowRect().GetRight(), inside.GetRight());
            }
            Shoot(wnd, "mapwnd_treasury" + std::to_string(gold));
        }
        delete wnd;
    }
}

} // namespace
