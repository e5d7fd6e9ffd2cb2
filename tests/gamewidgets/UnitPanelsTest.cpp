// The squad description window and the battle right panel: the unit values ("-" for a unit
// that cannot shoot, "NoExtras" for one without extras), taps that close the description
// (also on its disabled pictures), its place on the modal stack, and both on the shipped
// packs at both screen sizes, painted as PNG shots.

#include <gtest/gtest.h>

#include "gamewidgets/BattleRightPanel.h"
#include "gamewidgets/SquadDescrWnd.h"
#include "gamewidgets/UnitValues.h"
#include "tests/dialogs/ShippedDialogFixture.h"
#include "tests/support/ui/DrawnPictureCheck.h"
#include "tests/support/ui/LayoutCheck.h"
#include "ui/ImageWnd.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextView.h"
#include "widgets/RichTextWnd.h"
#include "world/UnitMgr.h"
#include "world/UnitType.h"

using namespace TestSupport;

namespace {

constexpr const char* kDescr = "/Map/MapWnd/RecruitWnd/SquadDescrWnd";
constexpr const char* kPanel = "/Map/MapWnd/MapBattleWnd/RightPanel";

class UnitPanels : public DialogTest::ShippedDialogs {
protected:
    static CUnitType& Unit(const char* name)
    {
        CUnitType* type = CUnitMgr::FindByName(name);
        EXPECT_NE(type, nullptr) << name;
        static CUnitType none;
        return type ? *type : none;
    }
};

} // namespace

TEST_F(UnitPanels, ValuesDashAndNoExtras)
{
    CUnitType shooter;
    shooter.melee = 0x23;   // attack 3, 2 strikes
    shooter.ranged = 0x15;  // attack 5
    shooter.hitPoints = 200;
    shooter.moveSpeed = 4;
    shooter.extrasText = "Shoots twice.";
    UnitValueTexts v = FormatUnitValues(shooter);
    EXPECT_EQ(v.melee, CString("3"));
    EXPECT_EQ(v.ranged, CString("5"));
    EXPECT_EQ(v.hitPoints, CString("200"));
    EXPECT_EQ(v.moveSpeed, CString("4"));
    EXPECT_EQ(v.extras, CString("Shoots twice."));

    // The shipped swordsman cannot shoot and tells its ability (it strikes pikemen harder).
    v = FormatUnitValues(Unit("Swordsman"));
    EXPECT_EQ(v.ranged, CString("-"));
    EXPECT_EQ(v.extras, Unit("Swordsman").extrasText);
    EXPECT_FALSE(v.extras.IsEmpty());
    // A unit without extras says so in the locale's words.
    CUnitType plain;
    v = FormatUnitValues(plain);
    EXPECT_EQ(v.extras, CUIMgr::Translate("NoExtras"));
    EXPECT_NE(v.extras, CString("NoExtras"));
}

TEST_F(UnitPanels, DescriptionShowsTheUnitAndATapAnywhereClosesIt)
{
    auto* wnd = new CSquadDescrWnd(nullptr, kDescr);
    ASSERT_TRUE(wnd->IsNodeLoaded());
    EXPECT_FALSE(wnd->GetUnitImage()->IsEnabled());
    EXPECT_FALSE(wnd->GetBackground()->IsEnabled());
    wnd->SetUnitType(&Unit("Swordsman"));
    EXPECT_EQ(wnd->GetText(), Unit("Swordsman").GetDisplayName());
    EXPECT_EQ(wnd->GetRangedValue()->GetText(), CString("-"));
    EXPECT_EQ(wnd->GetExtras()->GetText(), Unit("Swordsman").extrasText);
    EXPECT_FALSE(wnd->GetUnitImage()->GetImage().IsEmpty());

    // A tap on the disabled picture, on a value and on the extras each end a modal run, and
    // the modal stack is as it was.
    const int before = CWindowMgr::ModalCount();
    for (CWindow* target : {static_cast<CWindow*>(wnd->GetUnitImage()), static_cast<CWindow*>(wnd->GetMeleeValue()),
                            static_cast<CWindow*>(wnd->GetExtras())}) {
        Play({Wait(2), TapOn(target), Wait(2)});
        SetFrameLimit(200);
        wnd->DoModal();
        EXPECT_FALSE(wnd->IsVisible());
        EXPECT_EQ(CWindowMgr::ModalCount(), before);
        ASSERT_TRUE(RunScript());
    }

    // Shown and pumped without a modal run: on the stack while shown, off once hidden.
    wnd->Show(true, true);
    Pump();
    EXPECT_GT(CWindowMgr::ModalCount(), before);
    wnd->Show(false, false);
    Pump();
    EXPECT_EQ(CWindowMgr::ModalCount(), before);
    delete wnd;
}

TEST_F(UnitPanels, RightPanelKeepsTheLastUnit)
{
    auto* panel = new CBattleRightPanel(nullptr, kPanel);
    panel->SetUnitType(&Unit("Archer"));
    EXPECT_EQ(panel->GetName()->GetText(), Unit("Archer").GetDisplayName());
    EXPECT_NE(panel->GetRangedValue()->GetText(), CString("-"));
    EXPECT_EQ(panel->GetExtras()->GetText(), Unit("Archer").extrasText);
    panel->SetUnitType(&Unit("Swordsman"));
    EXPECT_EQ(panel->GetRangedValue()->GetText(), CString("-"));
    EXPECT_EQ(panel->GetExtras()->GetText(), Unit("Swordsman").extrasText);
    panel->SetUnitType(nullptr); // the squad panel cleared: the last unit stays
    EXPECT_EQ(panel->GetName()->GetText(), Unit("Swordsman").GetDisplayName());
    delete panel;
}

TEST_F(UnitPanels, PicturesAtBothSizes)
{
    // A fresh device for each shot, so that one shot shows one window.
    for (const auto& size : {std::pair{240, 320}, std::pair{320, 240}}) {
        for (const char* unit : {"Knight", "Crossbowman"}) {
            ASSERT_NO_FATAL_FAILURE(UseSize(size.first, size.second));
            auto* wnd = new CSquadDescrWnd(nullptr, kDescr);
            wnd->SetUnitType(&Unit(unit));
            wnd->Show(true, true);
            ExpectOnScreenAndTranslated(wnd);
            Shoot(wnd, unit == std::string("Knight") ? "squad-description" : "squad-description-crossbows");
            delete wnd;
        }
    }
    // A fresh device each, so that one shot shows one window.
    for (const auto& size : {std::pair{240, 320}, std::pair{320, 240}}) {
        ASSERT_NO_FATAL_FAILURE(UseSize(size.first, size.second));
        auto* panel = new CBattleRightPanel(nullptr, kPanel);
        panel->SetUnitType(&Unit("Crossbowman"));
        ExpectOnScreenAndTranslated(panel);
        Shoot(panel, "battle-right-panel");
        delete panel;
    }
}

// Every shipped unit's name, values and extras keep their margin inside both windows and fit
// them, and the value icons keep apart from the captions beside them, at both sizes: the
// longest name and the longest extras text are among them.
TEST_F(UnitPanels, EveryUnitKeepsItsTextsOffTheFrames)
{
    for (const auto& size : {std::pair{240, 320}, std::pair{320, 240}}) {
        ASSERT_NO_FATAL_FAILURE(UseSize(size.first, size.second));
        ASSERT_GT(CUnitMgr::GetCount(), 0);
        for (int32_t i = 0; i < CUnitMgr::GetCount(); ++i) {
            CUnitType* type = CUnitMgr::GetAt(i);
            if (type == nullptr)
                continue;
            const std::string where = std::string(type->GetDisplayName().c_str()) + " " +
                                      std::to_string(size.first) + "x" + std::to_string(size.second);
            auto* wnd = new CSquadDescrWnd(nullptr, kDescr);
            wnd->SetUnitType(type);
            wnd->Show(true, true);
            TestSupport::ExpectTidyLayout(wnd, "squad-description " + where);
            TestSupport::ExpectIconsApartFromText(wnd, "squad-description " + where);
            ExpectWholeInItsBox(wnd->GetExtras(), "squad-description " + where);
            delete wnd;
            auto* panel = new CBattleRightPanel(nullptr, kPanel);
            panel->SetUnitType(type);
            TestSupport::ExpectTidyLayout(panel, "battle-right-panel " + where);
            TestSupport::ExpectIconsApartFromText(panel, "battle-right-panel " + where);
            ExpectWholeInItsBox(panel->GetExtras(), "battle-right-panel " + where);
            delete panel;
        }
    }
}
