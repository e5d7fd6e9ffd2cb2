// The castle view on the shipped packs at both screen sizes: every picture it names is there,
// its texts are translated, and a full castle row is painted as a PNG shot.

#include <gtest/gtest.h>

#include "gamewidgets/CastleView.h"
#include "tests/dialogs/ShippedDialogFixture.h"
#include "world/Castle.h"

namespace {

class CastleViewShipped : public DialogTest::ShippedDialogs {};

} // namespace

TEST_F(CastleViewShipped, FullRowAndNoCastleAtBothSizes)
{
    for (const char* name : {"CastleOps", "Castle", "CastleMoat", "Capital", "CapitalMoat", "CastleCatap1", "CastleCatap2",
                             "CastleCatap3", "CastleCatap4", "CastleFWall", "CastleMarket", "CastleTavern", "CastleBank",
                             "CastleGuard1", "CastleGuard2", "CastleGuard3", "CastleGuard4", "CaslMtlMine", "CaslStnMine"}) {
        for (const char* folder : {"/Images/Icons/", "/Images/Btn/"}) {
            ImageData image;
            EXPECT_TRUE(LoadImageRes(CString(folder) + name, image)) << folder << name;
        }
        ImageData big;
        EXPECT_TRUE(LoadImageRes(CString("/Images/Icons/") + name + "Big", big)) << name;
    }
    for (const auto& size : {std::pair{240, 320}, std::pair{320, 240}}) {
        // A fresh device for each shot, so that one shot shows one state.
        for (bool withCastle : {false, true}) {
            ASSERT_NO_FATAL_FAILURE(UseSize(size.first, size.second));
            ASSERT_TRUE(UIReader.PushPos());
            ASSERT_TRUE(UIReader.Enter("/Map/MapWnd"));
            auto* view = new CCastleView(nullptr, "CastleCtrl", true);
            UIReader.PopPos();
            ASSERT_TRUE(view->GetNode());
            view->Show(true, true); // the map screen shows it in its province panel
            EXPECT_EQ(view->GetNoCastleText()->GetText(), CUIMgr::Translate("NoCastle"));
            CCastle castle;
            castle.condition = 60;
            castle.capital = 1;
            castle.moat = 1;
            castle.fortifiedWalls = 1;
            castle.catapults = 3;
            castle.buildings = 0x3F;
            if (withCastle)
                view->SetCastle(&castle);
            ExpectOnScreenAndTranslated(view);
            Shoot(view, withCastle ? "castle-view" : "castle-view-none");
            Point p(2, 2);
            view->HitHint(p);
            const char* key = withCastle ? "HintCaslType" : "HintCaslNone";
            EXPECT_EQ(view->GetHintPart()->Text, CUIMgr::Translate(key));
            EXPECT_NE(view->GetHintPart()->Text, CString(key));
            if (withCastle) {
                view->MeasureSize(); // the whole row fits the view
                EXPECT_LE(view->GetWidth(), view->GetClientRect().Width());
            }
            view->ClearCastle();
            delete view;
        }
    }
}
