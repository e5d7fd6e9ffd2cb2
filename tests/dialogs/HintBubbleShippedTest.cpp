// Every hint bubble the shipped windows can show, at both screen sizes: the hints of the UI
// descriptions' "Hint_" nodes (read as the game reads them), those every castle view gives its
// pictures and the unit names a squad strip gives its squads (shown when its node has a hint),
// each shown with each of the four arrows at a point in each quarter of the screen and at its
// corners. The bubble lies on the screen with its arrow inside it and the arrow's tip on the
// point; the whole text lies on the bubble's one page, keeps the layout check's margin from the
// frame's sides and lies inside the frame, and its lowest ink (lower arrows) or its highest
// (upper arrows) keeps at least one clear row from the arrow's. The longest is shot with each
// arrow at each size ("hint-bubble-*").

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "core/Canvas.h"
#include "core/Drawing.h"
#include "gamewidgets/CastleView.h"
#include "tests/dialogs/ShippedDialogFixture.h"
#include "tests/support/Paths.h"
#include "tests/support/ui/DrawnPixels.h"
#include "tests/support/ui/LayoutCheck.h"
#include "ui/HintPart.h"
#include "widgets/standard/HintWnd.h"
#include "world/Castle.h"
#include "world/UnitMgr.h"
#include "world/UnitType.h"

using namespace DialogTest;
using namespace TestSupport;

namespace {

// The paths of the nodes named `name` in a UI description's source (see tools/UICompiler.h).
std::vector<std::string> NodesNamed(const std::string& file, const std::string& name)
{
    std::vector<std::string> found, stack;
    std::ifstream in(file);
    EXPECT_TRUE(in.good()) << file;
    const std::regex nodeLine(R"(^(\t*)(\w+))");
    for (std::string line; std::getline(in, line);) {
        const size_t first = line.find_first_not_of('\t');
        std::smatch m;
        if (first == std::string::npos || line.compare(first, 2, "//") == 0 || !std::regex_search(line, m, nodeLine))
            continue;
        stack.resize(size_t(m[1].length()));
        stack.push_back(m[2]);
        if (m[2] == name) {
            std::string path;
            for (const std::string& s : stack)
                path += "/" + s;
            found.push_back(path);
        }
    }
    return found;
}

std::string Str(const Rect& r)
{
    return ::testing::PrintToString(r);
}

// Rows and columns that hold ink, in the bubble's coordinates.
struct Ink {
    int32_t top = 1 << 20, bottom = -(1 << 20), left = 1 << 20, right = -(1 << 20);
    void Add(int32_t x, int32_t y)
    {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        left = std::min(left, x);
        right = std::max(right, x);
    }
    bool Empty() const { return bottom < top; }
};

class HintBubbleShipped : public ShippedDialogs {
protected:
    // Every text a hint of the size's windows can show, with where it comes from.
    void HintTexts(std::map<std::string, std::string>& texts)
    {
        const std::string ui = SourceDir() + "/content/base/UI/" + m_size + ".ui";
        for (const std::string& path : NodesNamed(ui, "Hint_")) {
            CHintPart part(CString(path.c_str()), true);
            EXPECT_FALSE(part.Text.IsEmpty()) << path;
            texts.emplace(part.Text.c_str(), path);
        }
        // A castle view sets its hint by the picture under the pen: every point of a view
        // showing a whole castle with every building, and one with no castle.
        CCastle castle;
        castle.condition = 60;
        castle.capital = 1;
        castle.moat = 1;
        castle.fortifiedWalls = 1;
        castle.catapults = 3;
        castle.buildings = 0x3F;
        for (const std::string& path : NodesNamed(ui, "CastleCtrl")) {
            const size_t slash = path.rfind('/');
            ASSERT_TRUE(UIReader.PushPos());
            const bool entered = UIReader.Enter(CString(path.substr(0, slash).c_str()));
            auto* view = entered ? new CCastleView(nullptr, CString(path.substr(slash + 1).c_str()), true) : nullptr;
            UIReader.PopPos();
            ASSERT_TRUE(view) << path;
            for (const CCastle* shown : std::initializer_list<const CCastle*>{nullptr, &castle}) {
                view->SetCastle(shown);
                view->MeasureSize();
                // Taken after measuring: a view that grew to its castle is scanned whole.
                const Rect r = view->GetWindowRect();
                for (int32_t y = 0; y < r.Height(); ++y)
                    for (int32_t x = 0; x < r.Width(); ++x) {
                        Point p(x, y);
                        view->HitHint(p);
                        texts.emplace(view->GetHintPart()->Text.c_str(), path);
                    }
            }
            view->ClearCastle();
            delete view;
        }
        // A squad strip with a hint, tapped on a squad, shows the unit type's name (the
        // recruiting windows describe the type instead).
        ASSERT_GT(CUnitMgr::GetCount(), 0);
        for (int32_t i = 0; i < CUnitMgr::GetCount(); ++i)
            if (const CUnitType* type = CUnitMgr::GetAt(i))
                texts.emplace(type->GetDisplayName().c_str(),
                              "the squad strip's " + std::string(type->GetInternalName().c_str()));
    }

    // The faults of the bubble showing `hint` with its arrow on the point p.
    std::vector<std::string> BubbleFaults(const std::string& hint, Point p)
    {
        std::vector<std::string> faults;
        CHintWnd* bubble = CHintMgr::GetHintWnd();
        bubble->SetHintText(CString(hint.c_str()), false);
        bubble->Place(p);
        const Rect& b = bubble->GetWindowRect();
        const Rect& screen = Screen()->GetWindowRect();
        if (b.GetLeft() < screen.GetLeft() || b.GetTop() < screen.GetTop() || b.GetRight() > screen.GetRight() ||
            b.GetBottom() > screen.GetBottom())
            faults.push_back("the bubble " + Str(b) + " leaves the screen " + Str(screen));
        const Point tip(b.GetLeft() + bubble->GetArrowPos().GetX(), b.GetTop() + bubble->GetArrowPos().GetY());
        if (!tip.Equals(p))
            faults.push_back("the arrow's hotspot is at (" + std::to_string(tip.GetX()) + ", " +
                             std::to_string(tip.GetY()) + ") on the screen, not on the point");
        CRichTextView* view = bubble->GetView();
        if (view->GetPageCount() != 1)
            faults.push_back("laid out on " + std::to_string(view->GetPageCount()) + " pages; only the first shows");
        if (const std::string f = TextMarginFault(view, "/(hint bubble)/(text)"); !f.empty())
            faults.push_back(f);

        Ink text;
        const Rect& v = view->GetWindowRect();
        const std::vector<uint8_t> page = DrawnPixels(*view, [&](CCanvas& c, int32_t x, int32_t y) { view->DrawPage(c, x, y); });
        for (size_t i = 0; i < page.size(); ++i)
            if (page[i] != 0)
                text.Add(v.GetLeft() + int32_t(i % size_t(v.Width())), v.GetTop() + int32_t(i / size_t(v.Width())));
        if (text.Empty()) {
            faults.push_back("no text drawn");
            return faults;
        }
        const Rect& inside = bubble->GetClientRect();
        if (text.left < inside.GetLeft() || text.right > inside.GetRight() || text.top < inside.GetTop() ||
            text.bottom > inside.GetBottom())
            faults.push_back("its ink (" + std::to_string(text.left) + ", " + std::to_string(text.top) + ")-(" +
                             std::to_string(text.right) + ", " + std::to_string(text.bottom) + ") leaves the frame's inside");

        // The arrow's pixels: drawn over two blanks, so that a pixel of either colour counts.
        const ImageData* arrow = bubble->GetArrow();
        if (!arrow || arrow->IsEmpty()) {
            faults.push_back("no arrow");
            return faults;
        }
        const int32_t aw = arrow->header->Width(), ah = arrow->header->Height();
        const int32_t hx = arrow->header->HotspotX(), hy = arrow->header->HotspotY();
        CCanvas canvas;
        EXPECT_TRUE(canvas.Create(aw, ah, DefaultPixelFormat));
        Ink drawn;
        bool hotspotInked = false;
        for (uint8_t blank : {uint8_t(0), uint8_t(255)}) {
            canvas.FillRect(Rect(0, 0, aw - 1, ah - 1), blank);
            canvas.DrawImage(hx, hy, *arrow);
            for (int32_t y = 0; y < ah; ++y)
                for (int32_t x = 0; x < aw; ++x)
                    if (*canvas.GetSurface().At(x, y) != blank) {
                        drawn.Add(bubble->GetArrowPos().GetX() - hx + x, bubble->GetArrowPos().GetY() - hy + y);
                        hotspotInked = hotspotInked || (x == hx && y == hy);
                    }
        }
        const bool upper = bubble->GetArrow() == &bubble->GetArrowImage(CHintWnd::kUpperLeft) ||
                           bubble->GetArrow() == &bubble->GetArrowImage(CHintWnd::kUpperRight);
        // The tip: an inked pixel on the arrow's outermost row, where the hotspot is.
        const int32_t outer = upper ? drawn.top : drawn.bottom;
        if (drawn.Empty() || !hotspotInked || outer != bubble->GetArrowPos().GetY())
            faults.push_back("the arrow's hotspot (" + std::to_string(hx) + ", " + std::to_string(hy) +
                             ") is not its tip: " + (hotspotInked ? "inked" : "blank") + ", outermost row " +
                             std::to_string(outer - bubble->GetArrowPos().GetY() + hy));
        if (drawn.left < 0 || drawn.top < 0 || drawn.right >= b.Width() || drawn.bottom >= b.Height())
            faults.push_back("the arrow's ink (" + std::to_string(drawn.left) + ", " + std::to_string(drawn.top) +
                             ")-(" + std::to_string(drawn.right) + ", " + std::to_string(drawn.bottom) +
                             ") is cut off by the bubble's edges");
        const int32_t clear = upper ? text.top - drawn.bottom - 1 : drawn.top - text.bottom - 1;
        if (clear < 1)
            faults.push_back(std::string("its ink in the rows ") + std::to_string(text.top) + ".." +
                             std::to_string(text.bottom) + " keeps " + std::to_string(clear) + " clear rows from the " +
                             (upper ? "upper" : "lower") + " arrow's in the rows " + std::to_string(drawn.top) + ".." +
                             std::to_string(drawn.bottom));
        return faults;
    }
};

} // namespace

TEST_F(HintBubbleShipped, EveryHintKeepsItsTextInsideTheFrameAndClearOfTheArrow)
{
    for (const auto& size : {std::pair{240, 320}, std::pair{320, 240}}) {
        ASSERT_NO_FATAL_FAILURE(UseSize(size.first, size.second));
        std::map<std::string, std::string> texts;
        ASSERT_NO_FATAL_FAILURE(HintTexts(texts));
        // The castle window's twelve buttons; the castle view's type, condition, no castle,
        // catapult, fortified walls and four buildings (the unit names are taken as they are).
        const char* const keys[] = {"HintOpComplete", "HintOpFastRpr", "HintOpDemolish", "HintUpgMoat",
                                    "HintUpgCatapult", "HintUpgFWalls", "HintUpgMarket", "HintUpgTavern",
                                    "HintUpgBank", "HintUpgGuild", "HintUpgMetlMine", "HintUpgStonMine",
                                    "HintCaslType", "HintCaslStatus", "HintCaslNone", "DescCatapult",
                                    "DescWalls", "DescMarket", "DescBank", "DescMetlMine", "DescStonMine"};
        for (const char* key : keys) {
            const CString text = CUIMgr::Translate(key);
            EXPECT_NE(text, CString(key)) << key << " is not in the locale";
            EXPECT_EQ(texts.count(text.c_str()), 1u)
                << m_size << ": no hint shows " << key << " \"" << text.c_str() << "\"";
        }
        const int32_t w = size.first, h = size.second;
        // A point in each quarter of the screen, one of each arrow, then the screen's corners.
        const Point points[] = {Point(w / 4, h / 4),     Point(3 * w / 4, h / 4), Point(w / 4, 3 * h / 4),
                                Point(3 * w / 4, 3 * h / 4), Point(0, 0),         Point(w - 1, 0),
                                Point(0, h - 1),         Point(w - 1, h - 1)};
        std::string longest;
        for (const auto& [text, source] : texts) {
            if (text.size() > longest.size())
                longest = text;
            for (const Point& p : points)
                for (const std::string& fault : BubbleFaults(text, p))
                    ADD_FAILURE() << m_size << " " << source << " at (" << p.GetX() << ", " << p.GetY() << ") \"" << text
                                  << "\": " << fault;
        }
        // The longest shown with each arrow, as shots to look at; the shots hold the bubble to
        // the layout and contrast checks too.
        CHintWnd* bubble = CHintMgr::GetHintWnd();
        const char* const names[] = {"ul", "ur", "dl", "dr"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(BubbleFaults(longest, points[i]).empty());
            bubble->Show(true, true);
            Pump();
            Shoot(bubble, std::string("hint-bubble-") + names[i]);
            bubble->Show(false, true);
            Pump();
        }
    }
}
