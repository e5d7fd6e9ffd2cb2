// The popup item list: the stacking geometry, placing next to a point on both axes, the pen
// protocol while open (highlight follows, lift chooses, a tap outside closes), painting in
// item coordinates, and lists and items deleted in either order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Canvas.h"
#include "tests/support/ui/UiHarness.h"
#include "widgets/ItemListWnd.h"

using namespace TestSupport;

namespace {

std::vector<std::string> g_log;

std::string RectText(const Rect& r)
{
    return std::to_string(r.GetLeft()) + "," + std::to_string(r.GetTop()) + "," + std::to_string(r.GetRight()) +
           "," + std::to_string(r.GetBottom());
}

class TestList : public CItemListWnd {
public:
    ~TestList() override { g_log.push_back("list gone"); }
    void PaintBackground(const Rect& clip) override
    {
        GetCanvas().FillRect(clip, 1);
        g_log.push_back("background " + RectText(clip));
    }
    Rect GetMargins() override { return Rect(2, 2, 2, 2); }
};

class TestItem : public CPopupItem {
public:
    TestItem(CItemListWnd* owner, std::string name_, int32_t w, int32_t h)
        : CPopupItem(owner), name(std::move(name_)), width(w), height(h)
    {
        BindFuncDataDelegate(selectDelegate, this, &Chosen);
    }
    ~TestItem() override { g_log.push_back(name + " gone"); }
    int32_t GetWidth() override { return width; }
    int32_t GetHeight() override { return height; }
    void Draw(const Rect& part) override { g_log.push_back(name + " draw " + RectText(part)); }

    static void Chosen(TestItem* item) { g_log.push_back("chose " + item->name); }

    std::string name;
    int32_t width, height;
};

// The choices made, without the painting.
std::vector<std::string> Choices()
{
    std::vector<std::string> out;
    for (const std::string& e : g_log)
        if (e.compare(0, 6, "chose ") == 0)
            out.push_back(e);
    return out;
}

class ItemListTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        g_log.clear();
    }
    void TearDown() override
    {
        UiTest::TearDown();
        g_log.clear();
    }

    // The example: three items 40, 60 and 50 wide, 12 high, margins 2.
    TestList* MakeList()
    {
        auto* list = new TestList;
        a = new TestItem(list, "a", 40, 12);
        b = new TestItem(list, "b", 60, 12);
        c = new TestItem(list, "c", 50, 12);
        return list;
    }
    static bool IsOpen(CWindow* w) { return w->IsVisible() && CWindowMgr::ModalCount() == 1; }

    TestItem* a = nullptr;
    TestItem* b = nullptr;
    TestItem* c = nullptr;
};

} // namespace

TEST_F(ItemListTest, StacksItemsInsideTheMargins)
{
    TestList* list = MakeList();
    list->Layout();
    EXPECT_EQ(a->GetRect(), Rect(2, 2, 61, 13));
    EXPECT_EQ(b->GetRect(), Rect(2, 14, 61, 25));
    EXPECT_EQ(c->GetRect(), Rect(2, 26, 61, 37));
    EXPECT_EQ(list->GetWindowRect(), Rect(0, 0, 64, 40));
    EXPECT_EQ(list->GetItemWidth(), 60);
    EXPECT_EQ(list->GetTotalHeight(), 36);
    EXPECT_FALSE(list->GetCurrentRect().IsSet());

    auto* empty = new TestList;
    empty->Layout();
    EXPECT_EQ(empty->GetWindowRect(), Rect(0, 0, 4, 4));
}

TEST_F(ItemListTest, PlacesNextToThePoint)
{
    // Screen 240 x 320. Lists 65 x 41 and, for no room on either side, 205 x 281.
    struct Case {
        int32_t w, h; // item width and height
        Point at;
        Point topLeft;
    } cases[] = {
        {60, 36, Point(10, 20), Point(10, 20)},     // fits after the point on both axes
        {60, 36, Point(200, 300), Point(136, 260)}, // ends at the point on both axes
        {200, 276, Point(100, 100), Point(0, 0)},   // neither: the edge
        {60, 276, Point(230, 100), Point(166, 0)},  // ends at the point across, the edge down
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.at.GetX() << "," << k.at.GetY());
        auto* list = new TestList;
        new TestItem(list, "only", k.w, k.h);
        list->Layout();
        list->PlaceNear(k.at);
        EXPECT_EQ(list->GetWindowRect().TopLeft().GetX(), k.topLeft.GetX());
        EXPECT_EQ(list->GetWindowRect().TopLeft().GetY(), k.topLeft.GetY());
        EXPECT_EQ(list->GetWindowRect().Width(), k.w + 5);
        delete list;
    }
}

TEST_F(ItemListTest, PenProtocol)
{
    TestList* list = MakeList();
    list->PopupAt(Point(50, 50)); // at (50, 50): items at y 52..63, 64..75, 76..87
    Settle();
    ASSERT_TRUE(IsOpen(list));
    // Dragging moves the highlight; lifting chooses the last item highlighted.
    Play({Down(60, 55), Move(60, 70)});
    ASSERT_TRUE(RunScript());
    EXPECT_FALSE(a->IsHighlighted());
    EXPECT_TRUE(b->IsHighlighted());
    EXPECT_EQ(list->GetCurrentRect(), b->GetRect());
    g_log.clear();
    Play({Up(60, 70)});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(Choices(), (std::vector<std::string>{"chose b"}));
    EXPECT_FALSE(list->IsVisible());
    EXPECT_EQ(CWindowMgr::ModalCount(), 0);
    EXPECT_FALSE(b->IsHighlighted());

    // Lifting over a disabled item chooses nothing and leaves the list open.
    list->SetEnabled(c, false, true);
    list->PopupAt(Point(50, 50));
    g_log.clear();
    Play({Down(60, 55), Move(60, 80), Up(60, 80)});
    ASSERT_TRUE(RunScript());
    EXPECT_TRUE(Choices().empty());
    EXPECT_TRUE(IsOpen(list));
    // A pen-down on a disabled item, or outside every item, closes it without a choice.
    for (Point p : {Point(60, 80), Point(200, 200)}) {
        if (!list->IsVisible())
            list->PopupAt(Point(50, 50));
        Play({Down(p.GetX(), p.GetY()), Up(p.GetX(), p.GetY())});
        ASSERT_TRUE(RunScript());
        EXPECT_FALSE(list->IsVisible());
        EXPECT_EQ(CWindowMgr::ModalCount(), 0);
    }
    EXPECT_TRUE(Choices().empty());
}

TEST_F(ItemListTest, PaintsItemsInTheirOwnCoordinates)
{
    TestList* list = MakeList();
    list->PopupAt(Point(10, 10));
    Settle();
    g_log.clear();
    list->Invalidate(Rect(20, 10, 30, 20), false);
    Pump();
    EXPECT_EQ(g_log, (std::vector<std::string>{"background 20,10,30,20", "a draw 18,8,28,11", "b draw 18,0,28,6"}));
}

TEST_F(ItemListTest, ItemsAndListsDeletedInEitherOrder)
{
    TestList* list = MakeList();
    delete b; // leaves the list, which stacks the rest
    list->Layout();
    EXPECT_EQ(c->GetRect(), Rect(2, 14, 51, 25));
    list->PopupAt(Point(10, 10));
    Play({Down(20, 15)});
    ASSERT_TRUE(RunScript());
    ASSERT_EQ(list->GetCurrentRect(), a->GetRect());
    delete a; // the current item goes: nothing is current any more
    EXPECT_FALSE(list->GetCurrentRect().IsSet());
    g_log.clear();
    delete list; // destroyed while open: it leaves the modal stack and takes its items
    EXPECT_EQ(CWindowMgr::ModalCount(), 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"list gone", "c gone"}));
}

namespace {
void DeleteTheList(TestItem* item)
{
    g_log.push_back("chose " + item->name);
    delete item->GetOwner();
}
} // namespace

// The choice may delete the list, and with it the chosen item.
TEST_F(ItemListTest, ChoiceMayDeleteTheList)
{
    TestList* list = MakeList();
    BindFuncDataDelegate(b->selectDelegate, b, &DeleteTheList);
    list->PopupAt(Point(50, 50));
    Settle();
    g_log.clear();
    Play({Down(60, 70), Up(60, 70)});
    ASSERT_TRUE(RunScript());
    std::erase_if(g_log, [](const std::string& e) {
        return e.find(" gone") == std::string::npos && e.compare(0, 6, "chose ") != 0; // painting
    });
    EXPECT_EQ(g_log, (std::vector<std::string>{"chose b", "list gone", "a gone", "b gone", "c gone"}));
    EXPECT_EQ(CWindowMgr::ModalCount(), 0);
}
