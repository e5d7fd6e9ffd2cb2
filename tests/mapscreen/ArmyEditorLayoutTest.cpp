// The army editor and the unit description it opens, at both screen sizes with a full army:
// the editor leaves no wide empty band between its widgets (its height follows its contents),
// and the description's texts keep a margin from the frame on either side.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battlescreen/RecruitWnd.h"
#include "gamewidgets/SquadDescrWnd.h"
#include "strategy/UiRequests.h"
#include "tests/battlescreen/RecruitOrderFill.h"
#include "tests/dialogs/ShippedDialogFixture.h"
#include "tests/support/ui/EmptyBand.h"
#include "ui/ImageWnd.h"
#include "world/Player.h"
#include "world/Squad.h"
#include "world/UnitMgr.h"
#include "world/UnitType.h"

namespace {

constexpr const char* kEditor = "/Map/MapWnd/RecruitWnd";
constexpr const char* kDescr = "/Map/MapWnd/RecruitWnd/SquadDescrWnd";
// The most rows of a window's client area that no widget may leave empty in a row: a little
// more than the space between two lines of text.
constexpr int32_t kLargestBand = 12;
// Pixels between a text and the client area's side.
constexpr int32_t kInnerMargin = 4;

class ArmyEditorLayout : public DialogTest::ShippedDialogs {
protected:
    void MakeOrder()
    {
        const int32_t types = std::min<int32_t>(4, CUnitMgr::GetCount());
        TestSupport::FillRecruitOrder(m_player, m_order, types, [](int32_t i) { return 999 - 111 * i; }, 999);
    }

    CPlayer m_player;
    RecruitOrder m_order;
};

} // namespace

TEST_F(ArmyEditorLayout, EditorLeavesNoEmptyBandAndTheDescriptionsTextsKeepOffTheFrame)
{
    for (const auto& size : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
        ASSERT_NO_FATAL_FAILURE(UseSize(size.first, size.second));
        MakeOrder();
        auto* editor = new CRecruitWnd(nullptr, kEditor);
        editor->SetOrder(&m_order);
        editor->Show(true, true);
        std::string where;
        EXPECT_LE(TestSupport::LargestEmptyBand(editor, where), kLargestBand) << where;

        auto* descr = new CSquadDescrWnd(editor, kDescr);
        descr->SetUnitType(m_player.army.GetAt(0)->GetUnitType());
        descr->Show(true, true);
        const Rect client = descr->GetClientRect();
        for (CWindow* c = descr->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
            // The pictures are the window's background and may reach its edge.
            if (!c->IsVisible() || c->GetInterface(kIdImageWnd) != nullptr)
                continue;
            const Rect r = c->GetWindowRect();
            EXPECT_GE(r.GetLeft() - client.GetLeft(), kInnerMargin) << c->GetText().c_str();
            EXPECT_GE(client.GetRight() - r.GetRight(), kInnerMargin) << c->GetText().c_str();
        }
        delete descr;
        delete editor;
    }
}
