/*
 * Checks the table of interface ids that each class answers and how windows answer GetInterface
 * queries. The table test compares AnswersOf for each listed class with an expected id list, in
 * order. It then checks ClassAnswers against membership in that list for every id from -1 to 50.
 * The window tests use the UiTest harness to check that a plain CWindow subclass answers only
 * kIdWindow. They also check that a child window's canvas holder leads to its parent's holder,
 * while the screen's has none.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/Display.h"

#include "tests/support/ui/UiHarness.h"
#include "ui/Interface.h"

namespace {

TEST(InterfaceTable, ClassesAnswerTheirOwnIdFirstAndTheSharedColumns)
{
    struct Case {
        int classId;
        std::vector<int> answers;
    } cases[] = {
        {kIdLayoutItem, {1}},
        {kIdShadowTextItem, {5, 4, 2, 1}},
        {kIdAnimItem, {6, 3, 2, 1}},
        {kIdWindow, {9}},
        {kIdClickable, {10, 9}},
        {kIdAnimWnd, {11, 9, 6, 3, 2, 1, 40, 39, 37}},
        {kIdMenuItemWnd, {16, 10, 9, 4, 2, 1, 40, 39, 37}},
        {kIdFullScreenWnd, {18, 9, 40, 39, 37, 44}},
        {kIdDialogWnd, {23, 9, 44, 40, 39, 37}},   // as the framed window, without 17
        {kIdCheckBox, {24, 10, 9, 44, 40, 39, 37}}, // as the button, without 20
        {kIdIconWnd, {31, 10, 9, 44, 40, 39, 37, 8, 2, 1}},
        {kIdIconValueList, {28, 9, 1, 40, 39, 37}},
        {kIdScreenWnd, {38, 9, 37}},
        {kIdLoadablePart, {40, 39}},
        {kIdWndFrameSkin, {43, 41}},
        {kIdSkinnable, {44}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classId);
        const InterfaceAnswers answers = AnswersOf(c.classId);
        // The ids are compared as an ordered vector, so the class's own id must come first and the
        // shared ids must follow in the table's order, not merely be present.
        EXPECT_EQ(std::vector<int>(answers.ids, answers.ids + answers.count), c.answers);
        // The range runs past both ends of the table, so ClassAnswers has to be false for
        // negatives, for 0 and for every id the list lacks, not only for listed classes.
        for (int id = -1; id <= 50; ++id) {
            const bool listed = std::find(c.answers.begin(), c.answers.end(), id) != c.answers.end();
            EXPECT_EQ(ClassAnswers(c.classId, id), listed) << "id " << id;
        }
    }
    // Every listed class answers its own id first; 36 and ids outside the table answer nothing.
    for (int id = 1; id <= kMaxInterfaceId; ++id) {
        if (id == 36)
            continue;
        // A class with no entry yields 0 here, which cannot equal its id, so every id from 1 to
        // kMaxInterfaceId except 36 needs an entry that starts with itself.
        EXPECT_EQ(AnswersOf(id).count > 0 ? AnswersOf(id).ids[0] : 0, id);
    }
    for (int id : {-1, 0, 36, 45, 1000})
        EXPECT_EQ(AnswersOf(id).count, 0) << id;
}

class WindowInterface : public TestSupport::UiTest {};

TEST_F(WindowInterface, APlainWindowAnswersOnlyTheWindowIdAndTheRootNothing)
{
    struct PlainWnd : CWindow {
        void Paint(const Rect&) override {}
    } plain;
    EXPECT_EQ(plain.GetInterface(kIdWindow), static_cast<CWindow*>(&plain));
    for (int id : {0, 1, 10, 37, 38, 44})
        EXPECT_EQ(plain.GetInterface(id), nullptr) << id;
    // Calling the base member directly bypasses CWindow's override, which shows that the root
    // answers nothing, even for kIdWindow.
    EXPECT_EQ(static_cast<CInterface&>(plain).CInterface::GetInterface(kIdWindow), nullptr);
}

// A window's canvas is a view of its parent window's canvas, not of the screen's.
TEST_F(WindowInterface, AChildCanvasIsAViewOfItsParentsCanvas)
{
    auto* outer = new TestSupport::CTestWnd(nullptr, Rect(20, 30, 119, 129), '1');
    auto* inner = new TestSupport::CTestWnd(outer, Rect(5, 6, 14, 15), '2');
    EXPECT_EQ(inner->GetCanvas().GetRoot(), g_display->GetScreenCanvas());
    // Canvas positions are absolute: inner's offset (5, 6) is added to outer's (20, 30), giving
    // (25, 36) on the screen canvas that both share as root.
    EXPECT_EQ(inner->GetCanvas().GetPosition(), Point(25, 36));
    EXPECT_EQ(outer->GetCanvas().GetPosition(), Point(20, 30));
    auto* parentHolder = static_cast<CCanvasHolder*>(outer->GetInterface(kIdCanvasHolder));
    ASSERT_NE(parentHolder, nullptr);
    // The hook leads from the inner window's holder to the holder that outer returns; for the
    // screen window it leads nowhere.
    EXPECT_EQ(CCanvasHolder::ParentHolderHook(static_cast<CCanvasHolder*>(inner)), parentHolder);
    auto* screenHolder = static_cast<CCanvasHolder*>(Screen()->GetInterface(kIdCanvasHolder));
    ASSERT_NE(screenHolder, nullptr);
    EXPECT_EQ(CCanvasHolder::ParentHolderHook(screenHolder), nullptr);
    EXPECT_EQ(screenHolder->GetCanvas().GetRoot(), g_display->GetScreenCanvas());
}

} // namespace
