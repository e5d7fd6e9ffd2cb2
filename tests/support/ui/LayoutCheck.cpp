#include "tests/support/ui/LayoutCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <typeinfo>
#include <utility>

#include "platform/common/TypeName.h"
#include "ui/FrameSkin.h"
#include "ui/FrameWnd.h"
#include "ui/LoadablePart.h"
#include "ui/Window.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextLine.h"
#include "widgets/RichTextPage.h"
#include "widgets/RichTextView.h"
#include "widgets/SimpleBtn.h"
#include "widgets/TextItem.h"
#include "widgets/ValueScroller.h"

namespace TestSupport {

bool Inside(const Rect& inner, const Rect& outer)
{
    return inner.GetLeft() >= outer.GetLeft() && inner.GetTop() >= outer.GetTop() &&
           inner.GetRight() <= outer.GetRight() && inner.GetBottom() <= outer.GetBottom();
}

bool Overlap(const Rect& a, const Rect& b)
{
    return a.GetLeft() <= b.GetRight() && b.GetLeft() <= a.GetRight() && a.GetTop() <= b.GetBottom() &&
           b.GetTop() <= a.GetBottom();
}

namespace {

enum Allowance : unsigned {
    kMayOverlap = 1, // may overlap its shown siblings
    kMayCoverBorder = 2, // may lie on its frame's border or title bar
    kOpensOver = 4,      // a window of its own opened over its parent's widgets, though untitled
};

struct Exception {
    std::string path;
    unsigned allowance;
    const char* reason;
    const char* over = nullptr; // the one sibling it may overlap; null: any
};

// The path the layout check gives the message box, wherever it opens: it is built by code
// and has no node. Its widgets are named by their classes under it.
const char* const kMessageBox = "/(message box)";

// Widgets laid out over others, or into a frame's edge, on purpose.
const Exception kExceptions[] = {
    {std::string(kMessageBox) + "/(CTextBtn)", kMayCoverBorder,
     "a question box sets its Ok and Cancel buttons into the frame's bottom border"},
    {"/Map/NewGameWnd/SelScenarioWnd/FrameLeft/MissionBtn", kMayOverlap,
     "the portrait mission list steps its rows closer than the button skin is tall; each row covers the one above's foot"},
    {"/Map/NewGameWnd/SelScenarioWnd", kOpensOver, "the mission chooser is opened over the new-game window it serves"},
    // The map screen's rules are drawn at the foot of the part above them, as its underline.
    {"/Map/MapWnd/MapInfoPanel/HorzLine1", kMayOverlap,
     "the rule underlines the province's name at the foot of ProvinceDetails",
     "/Map/MapWnd/MapInfoPanel/ProvinceDetails"},
    {"/Map/MapWnd/MapInfoPanel/HorzLine2", kMayOverlap, "the rule underlines the garrison at the foot of ArmyDetails",
     "/Map/MapWnd/MapInfoPanel/ArmyDetails"},
    {"/Map/MapWnd/RecruitWnd/SquadDescrWnd/BgImage", kMayOverlap, "the unit's portrait stands on its background picture"},
    {"/Map/MapWnd/CustPlrWnd/IcoColor", kMayOverlap, "the colour swatch is the colour scroller's value, shown between its arrows"},
};

// Full-screen windows whose wallpaper draws a sheet with a rim (tools/artgen): their widgets
// lie on the sheet inside the rim. By the window's size, the sheet's inside as the pixels it
// leaves from the window's edges: left, top, right, bottom.
struct Sheet {
    const char* path;
    int width, height;
    int left, top, right, bottom;
};
const Sheet kSheets[] = {
    {"/Main/HallOfFameWnd", 240, 320, 6, 27, 6, 6},
    {"/Main/HallOfFameWnd", 320, 240, 6, 11, 6, 6},
};

// Text windows that cannot keep the margin, each with its reason: the window's path and its
// text windows' names.
struct AtTheSide {
    const char* window;
    const char* names;
};
const AtTheSide kTextsAtTheSide[] = {
    // The battle panel's inside is 74 px and the battle field and the bottom panel leave it no
    // more: 4 px at each side leave 66 px, and the longest unit name ("Swordsmen") is 72 px in
    // the label font. A narrower font or shorter names would mend it.
    {"/Map/MapWnd/MapBattleWnd/RightPanel", "LblName"},
};

bool AtItsSide(const std::string& path)
{
    for (const AtTheSide& w : kTextsAtTheSide) {
        const size_t n = std::strlen(w.window);
        if (path.compare(0, n, w.window) != 0 || path.size() <= n + 1 || path[n] != '/')
            continue;
        std::istringstream names(w.names);
        for (std::string name; names >> name;)
            if (path.compare(n + 1, std::string::npos, name) == 0)
                return true;
    }
    return false;
}

unsigned AllowanceOf(const std::string& path)
{
    unsigned a = 0;
    for (const Exception& e : kExceptions)
        if (path == e.path)
            a |= e.allowance;
    return a;
}

// Whether the widget may overlap that sibling.
bool MayOverlap(const std::string& path, const std::string& sibling)
{
    for (const Exception& e : kExceptions)
        if (path == e.path && (e.allowance & kMayOverlap) && (e.over == nullptr || sibling == e.over))
            return true;
    return false;
}

std::string ClassOf(CWindow* w) { return Plat::TypeName(typeid(*w)); }

std::string PathOf(CWindow* w, const std::string& parent)
{
    auto* part = static_cast<CLoadablePart*>(w->GetInterface(kIdLoadablePart));
    if (part == nullptr || part->GetPath().IsEmpty()) {
        // Built by code: named by its class.
        const std::string name = ClassOf(w);
        return name == "CMessageWnd" ? kMessageBox : parent + "/(" + name + ")";
    }
    // A widget made inside its parent's node keeps its own name only.
    const std::string path = part->GetPath().c_str();
    return path[0] == '/' ? path : parent + "/" + path;
}

std::string Show(const Rect& r)
{
    std::ostringstream s;
    s << "(" << r.GetLeft() << "," << r.GetTop() << ")-(" << r.GetRight() << "," << r.GetBottom() << ") " << r.Width()
      << "x" << r.Height();
    return s.str();
}

bool Empty(const Rect& r) { return !r.IsSet() || r.Width() <= 0 || r.Height() <= 0; }

// Where a frame's widgets belong, in its window's coordinates: its client area, or for a frame
// whose whole window is the client, the part inside its borders. Unset for no frame.
Rect Inner(CWindow* w)
{
    auto* frame = static_cast<CFrameWnd*>(w->GetInterface(kIdFrameWnd));
    if (frame == nullptr)
        return Rect();
    if (!frame->IsFullClient())
        return w->GetClientRect();
    Rect r(0, 0, w->GetWindowRect().Width() - 1, w->GetWindowRect().Height() - 1);
    if (frame->GetSkin())
        r.Deflate(frame->GetSkin()->Frame.GetInsets());
    return r;
}

// For a full-screen window whose wallpaper draws a sheet, the sheet's inside in the window's
// coordinates; else unset.
Rect SheetInside(CWindow* w, const std::string& path)
{
    if (w->GetInterface(kIdFullScreenWnd) == nullptr)
        return Rect();
    const Rect& r = w->GetWindowRect();
    for (const Sheet& s : kSheets)
        if (path == s.path && r.Width() == s.width && r.Height() == s.height)
            return Rect(s.left, s.top, r.Width() - 1 - s.right, r.Height() - 1 - s.bottom);
    return Rect();
}

// The widths of a frame's border (left, top, right, bottom); none for a window without one.
Rect Border(CWindow* w)
{
    auto* frame = static_cast<CFrameWnd*>(w->GetInterface(kIdFrameWnd));
    if (frame == nullptr || frame->GetSkin() == nullptr)
        return Rect(0, 0, 0, 0);
    return frame->GetSkin()->Frame.GetInsets();
}

// A frame with a title bar is a window of its own opened over its parent (a description over
// the window it opens from): it covers its parent's widgets on purpose.
bool OwnWindow(CWindow* w, const std::string& path)
{
    auto* frame = static_cast<CFrameWnd*>(w->GetInterface(kIdFrameWnd));
    return frame && ((frame->GetTitleRect().IsSet() && frame->GetTitleRect().Height() > 0) ||
                     (AllowanceOf(path) & kOpensOver));
}

// The map screen's bottom panels grow with their rows (the province's garrison and castle, the
// campaign army), so no placement keeps clear of them in every state: a dialog's foot may lie
// over their top, with at least a row of them showing below it. The screen's margin beside a
// narrower dialog is theirs as much as the map's.
const char* const kBottomPanels[] = {"/Map/MapWnd/MapInfoPanel", "/Map/MapWnd/MapCampArmy",
                                     "/Map/MapWnd/DomainInfoPanel", "/Map/MapWnd/AIInfoPanel",
                                     "/Map/MapWnd/RecruitActionPanel"};
constexpr int kPanelRow = 20;

bool BottomPanel(const std::string& path)
{
    for (const char* p : kBottomPanels)
        if (path == p)
            return true;
    return false;
}

bool MapPanel(const std::string& path)
{
    const std::string prefix = "/Map/MapWnd/";
    if (path.compare(0, prefix.size(), prefix) != 0 || path.find('/', prefix.size()) != std::string::npos)
        return false;
    const std::string name = path.substr(prefix.size());
    return name == "MapCampArmy" || (name.size() > 5 && name.compare(name.size() - 5, 5, "Panel") == 0);
}

} // namespace

bool IsTextWindow(CWindow* w)
{
    return w->GetInterface(kIdLabelWnd) || w->GetInterface(kIdStaticTextWnd) || w->GetInterface(kIdRichTextView);
}

std::pair<int32_t, int32_t> TextColumns(CWindow* w)
{
    const Rect& c = w->GetClientRect();
    const int32_t x = c.IsSet() ? c.GetLeft() : 0;
    int32_t first = 1 << 20, last = -1;
    const auto take = [&](const CLayoutItem& item) {
        if (!item.HasWidth() || item.GetWidth() <= 0)
            return;
        const int32_t left = x + (item.GetPosition().IsSet() ? item.GetPosition().GetX() : 0);
        first = std::min(first, left);
        last = std::max(last, left + item.GetWidth() - 1);
    };
    if (auto* view = static_cast<CRichTextView*>(w->GetInterface(kIdRichTextView))) {
        if (view->GetCurrentPage() >= 0) {
            const CRichTextPage* page = view->GetPage(view->GetCurrentPage());
            for (int32_t i = 0; i < page->GetLineCount(); ++i)
                take(*page->GetLine(i));
        }
    } else if (auto* item = static_cast<CTextItem*>(w->GetInterface(kIdTextItem))) {
        if (!item->GetText().IsEmpty())
            take(*item);
    }
    // What lies past the window is not drawn.
    first = std::max(first, int32_t(0));
    last = std::min(last, w->GetWindowRect().Width() - 1);
    return first <= last ? std::pair<int32_t, int32_t>{first, last} : std::pair<int32_t, int32_t>{0, -1};
}

std::string TextMarginFault(CWindow* text, const std::string& path)
{
    if (AtItsSide(path))
        return std::string();
    auto [first, last] = TextColumns(text);
    if (last < first)
        return std::string();
    int32_t x = text->GetWindowRect().GetLeft();
    CWindow* frame = text->GetParent();
    for (; frame && !frame->GetInterface(kIdFrameWnd); frame = frame->GetParent())
        x += frame->GetWindowRect().GetLeft();
    if (frame == nullptr)
        return std::string();
    const Rect inner = Inner(frame);
    if (Empty(inner))
        return std::string();
    first += x;
    last += x;
    if (first - inner.GetLeft() >= kTextMargin && inner.GetRight() - last >= kTextMargin)
        return std::string();
    std::ostringstream fault;
    fault << "its text in the columns " << first << ".." << last << " keeps less than " << kTextMargin
          << " pixels from the side of its frame's inside " << Show(inner);
    return fault.str();
}

namespace {

struct Shown {
    CWindow* window;
    std::string path;
    Rect rect;
};

// Each shown dialog against every one below it; the first lies on top.
void AddStackedFaults(const std::vector<Shown>& dialogs, std::vector<std::string>& faults)
{
    for (size_t i = 0; i < dialogs.size(); ++i)
        for (size_t j = i + 1; j < dialogs.size(); ++j)
            for (std::string& f : StackedDialogFaults({dialogs[i].path, dialogs[i].rect},
                                                      {dialogs[j].path, dialogs[j].rect}, Border(dialogs[j].window)))
                faults.push_back(std::move(f));
}

void Walk(CWindow* w, const std::string& path, std::vector<std::string>& faults)
{
    std::vector<Shown> shown;
    std::vector<Shown> dialogs;
    // A window draws its children inside itself only: what lies past it is cut off.
    const Rect own(0, 0, w->GetWindowRect().Width() - 1, w->GetWindowRect().Height() - 1);
    for (CWindow* c = w->GetFirstChild(); c; c = c->GetNextSibling()) {
        if (!c->IsVisible())
            continue;
        const Shown s{c, PathOf(c, path), c->GetWindowRect()};
        Walk(c, s.path, faults);
        if (!Empty(s.rect) && !Empty(own) && !Inside(s.rect, own))
            faults.push_back(s.path + " " + Show(s.rect) + " is cut by the window it opens in " + path + " " +
                             Show(own));
        if (IsTextWindow(c))
            if (const std::string fault = TextMarginFault(c, s.path); !fault.empty())
                faults.push_back(s.path + " " + Show(s.rect) + ": " + fault);
        if (Empty(s.rect))
            continue;
        if (!OwnWindow(c, s.path))
            shown.push_back(s);
        else
            dialogs.push_back(s);
    }
    std::vector<Panel> panels;
    for (const Shown& s : shown)
        if (s.window->GetInterface(kIdFrameWnd) && MapPanel(s.path))
            panels.push_back({s.path, s.rect});
    for (const Shown& d : dialogs)
        for (std::string& f : MapPanelFaults(d.path, d.rect, panels))
            faults.push_back(std::move(f));
    AddStackedFaults(dialogs, faults);
    const bool framed = w->GetInterface(kIdFrameWnd) != nullptr;
    const Rect inner = framed ? Inner(w) : SheetInside(w, path);
    if (!Empty(inner))
        for (const Shown& s : shown)
            if (!Inside(s.rect, inner) && !(AllowanceOf(s.path) & kMayCoverBorder))
                faults.push_back(s.path + " " + Show(s.rect) + " lies on the " +
                                 (framed ? "border of its frame " : "rim of its wallpaper's sheet ") + path +
                                 " (inside it: " + Show(inner) + ")");
    for (const Shown& s : shown)
        if (s.window->GetInterface(kIdValueScroller))
            if (const std::string fault = ScrollerValueFault(s.window); !fault.empty())
                faults.push_back(s.path + " " + Show(s.rect) + ": " + fault);
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Shown& a = shown[i];
            const Shown& b = shown[j];
            if (!Overlap(a.rect, b.rect) || MayOverlap(a.path, b.path) || MayOverlap(b.path, a.path))
                continue;
            // A frame a sibling lies in is its background: the sibling keeps off its border.
            const Shown* frame = a.window->GetInterface(kIdFrameWnd) && Inside(b.rect, a.rect)   ? &a
                                 : b.window->GetInterface(kIdFrameWnd) && Inside(a.rect, b.rect) ? &b
                                                                                                 : nullptr;
            if (frame) {
                const Shown& widget = frame == &a ? b : a;
                Rect inner = Inner(frame->window);
                inner.Offset(frame->rect.GetLeft(), frame->rect.GetTop());
                if (!Inside(widget.rect, inner) && !(AllowanceOf(widget.path) & kMayCoverBorder))
                    faults.push_back(widget.path + " " + Show(widget.rect) + " lies on the border of the frame " +
                                     frame->path + " " + Show(frame->rect) + " (inside it: " + Show(inner) + ")");
                continue;
            }
            faults.push_back(a.path + " " + Show(a.rect) + " overlaps " + b.path + " " + Show(b.rect));
        }
}

} // namespace

std::vector<std::string> MapPanelFaults(const std::string& dialog, const Rect& rect, const std::vector<Panel>& panels)
{
    std::vector<std::string> faults;
    for (const Panel& p : panels) {
        const Rect& shown = p.rect;
        if (Empty(shown) || !Overlap(rect, shown) || Inside(shown, rect))
            continue;
        if (BottomPanel(p.path)) {
            const int below = shown.GetBottom() - rect.GetBottom();
            if (rect.GetTop() <= shown.GetTop() && (below <= 0 || below >= kPanelRow))
                continue;
            faults.push_back(dialog + " " + Show(rect) + " leaves " + std::to_string(below) + " px of " + p.path + " " +
                             Show(shown) + " below it: less than a row, or over its middle");
            continue;
        }
        faults.push_back(dialog + " " + Show(rect) + " covers part of " + p.path + " " + Show(shown) +
                         ": it covers the panel whole or keeps off it");
    }
    return faults;
}

std::vector<std::string> StackedDialogFaults(const Panel& upper, const Panel& lower, const Rect& border)
{
    const Rect& u = upper.rect;
    const Rect& l = lower.rect;
    if (Empty(u) || Empty(l) || !Overlap(u, l) || Inside(l, u))
        return {};
    if (!Inside(u, l))
        return {upper.path + " " + Show(u) + " covers part of the dialog below it " + lower.path + " " + Show(l) +
                ": it covers it whole or lies inside it"};
    const struct {
        const char* side;
        int shown, border;
    } sides[] = {
        {"left", u.GetLeft() - l.GetLeft(), border.GetLeft()},
        {"top", u.GetTop() - l.GetTop(), border.GetTop()},
        {"right", l.GetRight() - u.GetRight(), border.GetRight()},
        {"bottom", l.GetBottom() - u.GetBottom(), border.GetBottom()},
    };
    std::ostringstream fault;
    for (const auto& s : sides)
        if (s.shown < std::max(s.border, kStackedShown))
            fault << (fault.tellp() > 0 ? ", " : "") << s.shown << " px at its " << s.side;
    if (fault.tellp() == 0)
        return {};
    return {upper.path + " " + Show(u) + " lies inside the dialog below it " + lower.path + " " + Show(l) +
            " but leaves of it only " + fault.str() + " (its frame: " + std::to_string(border.GetLeft()) + ", " +
            std::to_string(border.GetTop()) + ", " + std::to_string(border.GetRight()) + ", " +
            std::to_string(border.GetBottom()) + "): it covers it whole or leaves it round itself"};
}

std::vector<std::string> StackedDialogFaults(CWindow* upper, CWindow* lower)
{
    return StackedDialogFaults({PathOf(upper, ""), upper->GetWindowRect()}, {PathOf(lower, ""), lower->GetWindowRect()},
                               Border(lower));
}

std::string ScrollerValueFault(CWindow* scroller)
{
    auto* s = static_cast<CValueScroller*>(scroller->GetInterface(kIdValueScroller));
    CLabelWnd* label = s ? s->GetLabel() : nullptr;
    if (label == nullptr || !label->IsVisible())
        return std::string();
    auto [first, last] = TextColumns(label);
    if (last < first)
        return std::string();
    first += label->GetWindowRect().GetLeft();
    last += label->GetWindowRect().GetLeft();
    // The nearest shown arrow at each side of the value.
    int32_t left = -(1 << 20), right = 1 << 20;
    for (CSimpleBtn* arrow : {s->GetOuterDown(), s->GetInnerDown(), s->GetInnerUp(), s->GetOuterUp()}) {
        if (arrow == nullptr || !arrow->IsVisible() || Empty(arrow->GetWindowRect()))
            continue;
        const Rect& r = arrow->GetWindowRect();
        if (r.GetRight() < label->GetWindowRect().GetLeft() + label->GetWindowRect().Width() / 2)
            left = std::max(left, r.GetRight());
        else
            right = std::min(right, r.GetLeft());
    }
    const int32_t before = first - left - 1, after = right - last - 1;
    if (before >= kArrowGap && after >= kArrowGap)
        return std::string();
    std::ostringstream fault;
    fault << "its value \"" << label->GetText().c_str() << "\" in the columns " << first << ".." << last << " keeps "
          << before << " and " << after << " pixels from its arrows, less than " << kArrowGap;
    return fault.str();
}

std::string WindowPath(CWindow* w, const std::string& parent) { return PathOf(w, parent); }

bool DrawnPicture::Inked(int32_t x, int32_t y) const
{
    if (Empty(rect) || !rect.ContainsXY(x, y))
        return false;
    const size_t i = size_t(y - rect.GetTop()) * size_t(rect.Width()) + size_t(x - rect.GetLeft());
    return i < ink.size() && ink[i];
}

namespace {

// The first drawn pixel of p for which `fault` holds, if any.
template <class F>
bool FirstInked(const DrawnPicture& p, Point& at, F&& fault)
{
    if (Empty(p.rect))
        return false;
    for (int32_t y = p.rect.GetTop(); y <= p.rect.GetBottom(); ++y)
        for (int32_t x = p.rect.GetLeft(); x <= p.rect.GetRight(); ++x)
            if (p.Inked(x, y) && fault(x, y)) {
                at = Point(x, y);
                return true;
            }
    return false;
}

std::string At(const Point& p) { return " at (" + std::to_string(p.GetX()) + "," + std::to_string(p.GetY()) + ")"; }

} // namespace

std::vector<std::string> DrawnPictureFaults(const Panel& widget, const std::vector<DrawnPicture>& pictures,
                                            const std::vector<Panel>& rules)
{
    std::vector<std::string> faults;
    const auto name = [&](size_t i) {
        return widget.path + " picture " + std::to_string(i + 1) + " " + Show(pictures[i].rect);
    };
    Point at;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const DrawnPicture& p = pictures[i];
        if (FirstInked(p, at, [&](int32_t x, int32_t y) { return !widget.rect.ContainsXY(x, y); }))
            faults.push_back(name(i) + " is cut by the edge of its widget " + Show(widget.rect) + At(at));
        for (size_t j = i + 1; j < pictures.size(); ++j) {
            const DrawnPicture& q = pictures[j];
            const auto near = [&](int32_t x, int32_t y) {
                for (int32_t dy = -1; dy <= 1; ++dy)
                    for (int32_t dx = -1; dx <= 1; ++dx)
                        if (q.Inked(x + dx, y + dy))
                            return true;
                return false;
            };
            if (FirstInked(p, at, near))
                faults.push_back(name(i) + " touches picture " + std::to_string(j + 1) + " " + Show(q.rect) + At(at));
        }
        for (const Panel& rule : rules)
            if (!Empty(rule.rect) &&
                FirstInked(p, at, [&](int32_t x, int32_t y) { return rule.rect.ContainsXY(x, y); }))
                faults.push_back(name(i) + " lies on the rule " + rule.path + " " + Show(rule.rect) + At(at));
    }
    return faults;
}

std::string StrayInkFault(const Panel& widget, const DrawnPicture& drawing, const std::vector<DrawnPicture>& pictures)
{
    Point at;
    const auto stray = [&](int32_t x, int32_t y) {
        for (const DrawnPicture& p : pictures)
            if (!Empty(p.rect) && p.rect.ContainsXY(x, y))
                return false;
        return true;
    };
    if (!FirstInked(drawing, at, stray))
        return std::string();
    return widget.path + " draws outside its pictures" + At(at);
}

std::vector<std::string> LayoutFaults(CWindow* root)
{
    std::vector<std::string> faults;
    if (root && root->IsVisible())
        Walk(root, PathOf(root, ""), faults);
    return faults;
}

std::vector<std::string> ScreenLayoutFaults(CWindow* screen)
{
    std::vector<std::string> faults;
    std::vector<Shown> dialogs; // the first on top
    for (CWindow* w = screen ? screen->GetFirstChild() : nullptr; w; w = w->GetNextSibling()) {
        for (std::string& f : LayoutFaults(w))
            faults.push_back(std::move(f));
        const std::string path = PathOf(w, "");
        if (w->IsVisible() && OwnWindow(w, path))
            dialogs.push_back({w, path, w->GetWindowRect()});
    }
    AddStackedFaults(dialogs, faults);
    return faults;
}

void ExpectWholeInItsBox(CRichTextView* text, const std::string& where)
{
    ASSERT_NE(text, nullptr) << where;
    text->Layout();
    EXPECT_EQ(text->GetPageCount(), 1) << where << ": \"" << text->GetText().c_str() << "\" runs past its box";
    EXPECT_LE(text->PageWidth(), text->GetClientRect().Width())
        << where << ": \"" << text->GetText().c_str() << "\" has a word wider than its box";
}

void ExpectTidyLayout(CWindow* root, const std::string& where)
{
    for (const std::string& f : LayoutFaults(root))
        ADD_FAILURE() << where << ": " << f;
}

void ExpectTidyScreen(CWindow* screen, const std::string& where)
{
    for (const std::string& f : ScreenLayoutFaults(screen))
        ADD_FAILURE() << where << ": " << f;
}

} // namespace TestSupport
