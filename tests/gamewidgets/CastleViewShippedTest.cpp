// The castle view on the shipped packs at both screen sizes: every picture it names is there,
// its texts are translated, and a full castle row is painted as a PNG shot.

#include <gtest/gtest.h>

#include "core/Canvas.h"
#include "core/Drawing.h"
#include "gamewidgets/CastleView.h"
#include "tests/dialogs/ShippedDialogFixture.h"
#include "world/Castle.h"

namespace {

class CastleViewShipped : public DialogTest::ShippedDialogs {};

} // namespace

// The view sets its pictures each right after the one before: the room between two is a
// transparent column at each side of every picture it draws.
TEST_F(CastleViewShipped, RowPicturesKeepATransparentColumnAtEachSide)
{
    ASSERT_NO_FATAL_FAILURE(UseSize(240, 320));
    for (const char* name : {"CastleOps", "Castle", "CastleMoat", "Capital", "CapitalMoat", "CastleCatap1", "CastleCatap2",
                             "CastleCatap3", "CastleCatap4", "CastleFWall", "CastleMarket", "CastleBank", "CaslMtlMine",
                             "CaslStnMine"}) {
        ImageData image;
        ASSERT_TRUE(LoadImageRes(CString("/Images/Icons/") + name, image)) << name;
        const int32_t w = image.header->Width(), h = image.header->Height();
        CCanvas canvas;
        ASSERT_TRUE(canvas.Create(w, h, DefaultPixelFormat));
        int32_t drawn = 0, atSides = 0;
        // Over two blanks, so that a pixel drawn in either colour shows.
        for (uint8_t blank : {uint8_t(0), uint8_t(255)}) {
            canvas.FillRect(Rect(0, 0, w - 1, h - 1), blank);
            canvas.DrawImage(0, 0, image);
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x)
                    if (*canvas.GetSurface().At(x, y) != blank) {
                        ++drawn;
                        atSides += x == 0 || x == w - 1;
                    }
        }
        EXPECT_GT(drawn, 0) << name;
        EXPECT_EQ(atSides, 0) << name << ": pixels drawn in its first or last column";
    }
}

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
