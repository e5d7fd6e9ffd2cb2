#include "tests/support/ui/TextContrast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "core/Canvas.h"
#include "core/Display.h"
#include "tests/support/ui/LayoutCheck.h"
#include "tests/support/ui/OnScreen.h"
#include "ui/FrameSkin.h"
#include "ui/FrameWnd.h"
#include "ui/Interface.h"
#include "ui/Window.h"
#include "widgets/Button.h"
#include "widgets/Clickable.h"
#include "widgets/IconTextBtn.h"
#include "widgets/RichTextBtn.h"
#include "widgets/RichTextLine.h"
#include "widgets/RichTextPage.h"
#include "widgets/RichTextView.h"
#include "widgets/TextItem.h"

namespace TestSupport {

namespace {

// A colour that covers less of a letter's surroundings is a speck of texture or a neighbour's
// edge, not what the text is read on.
constexpr int kDominantShare = 5; // one part in five

double Luminance(const uint8_t* c)
{
    auto linear = [](uint8_t v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c[0]) + 0.7152 * linear(c[1]) + 0.0722 * linear(c[2]);
}

// The colours of a window's texts, and every colour its texts are drawn in (shadows too).
struct Colours {
    std::set<uint8_t> text;
    std::set<uint8_t> drawn;
};

void AddItem(CTextItem* item, Colours& c)
{
    if (!item || item->GetText().IsEmpty())
        return;
    c.text.insert(item->GetTextColour());
    c.drawn.insert(item->GetTextColour());
    if (auto* shadow = static_cast<CShadowTextItem*>(item->GetInterface(kIdShadowTextItem)))
        if (shadow->GetShadowSize() != 0 && shadow->GetShadowSides() != CShadowTextItem::kCentred)
            c.drawn.insert(shadow->GetShadowColour());
}

void AddPage(CRichTextView* view, Colours& c)
{
    if (!view || view->GetCurrentPage() < 0 || view->GetCurrentPage() >= view->GetPageCount())
        return;
    CRichTextPage* page = view->GetPage(view->GetCurrentPage());
    for (int32_t i = 0; i < page->GetLineCount(); ++i) {
        CRichTextLine* line = page->GetLine(i);
        for (int32_t k = 0; k < line->GetElementCount(); ++k)
            AddItem(static_cast<CTextItem*>(line->GetElement(k)->GetInterface(kIdTextItem)), c);
    }
}

Colours TextColoursOf(CWindow* w)
{
    Colours c;
    if (auto* view = static_cast<CRichTextView*>(w->GetInterface(kIdRichTextView))) {
        AddPage(view, c);
    } else if (auto* button = static_cast<CButton*>(w->GetInterface(kIdButton))) {
        AddItem(&button->GetCaption(), c);
        if (auto* rich = static_cast<CRichTextBtn*>(w->GetInterface(kIdRichTextBtn)))
            AddPage(rich->GetCaptionView(), c);
        if (auto* icon = static_cast<CIconTextBtn*>(w->GetInterface(kIdIconTextBtn)))
            AddItem(&icon->GetSecondCaption(), c);
    } else {
        AddItem(static_cast<CTextItem*>(w->GetInterface(kIdTextItem)), c);
    }
    return c;
}

// Not set where they have nothing in common.
Rect Intersect(const Rect& a, const Rect& b)
{
    Rect r = a;
    r.Intersect(b);
    return r;
}

bool Disabled(CWindow* w)
{
    for (; w; w = w->GetParent())
        if (!w->IsEnabled())
            return true;
    return false;
}

std::string Name(uint8_t index, const uint8_t* rgb)
{
    std::ostringstream s;
    s << int(index) << " (" << int(rgb[0]) << ", " << int(rgb[1]) << ", " << int(rgb[2]) << ")";
    return s.str();
}

// What a shown window paints over the windows below it, on the screen: nothing when it is
// transparent; only its border when it is a frame whose skin has no centre (a decorative
// frame round widgets below it); else its whole rectangle.
void AddCover(CWindow* s, std::vector<Rect>& out)
{
    if (s->IsTransparent())
        return;
    const Rect r = OnScreen(s);
    auto* frame = static_cast<CFrameWnd*>(s->GetInterface(kIdFrameWnd));
    if (!frame || frame->GetSkin()->Frame.Has(CFrameSkin::kCentre)) {
        out.push_back(r);
        return;
    }
    const Rect& in = frame->GetSkin()->Frame.GetInsets();
    const int32_t l = r.GetLeft(), t = r.GetTop(), rt = r.GetRight(), b = r.GetBottom();
    out.push_back(Rect(l, t, rt, t + in.GetTop() - 1));
    out.push_back(Rect(l, b - in.GetBottom() + 1, rt, b));
    out.push_back(Rect(l, t, l + in.GetLeft() - 1, b));
    out.push_back(Rect(rt - in.GetRight() + 1, t, rt, b));
}

// The screen rectangles that the shown windows above `w` paint: what they cover of it is not
// its text, nor what its text is read on.
std::vector<Rect> Above(CWindow* w)
{
    std::vector<Rect> above;
    for (CWindow* a = w; a && a->GetParent(); a = a->GetParent())
        for (CWindow* s = a->GetParent()->GetFirstChild(); s && s != a; s = s->GetNextSibling())
            if (s->IsVisible())
                AddCover(s, above);
    return above;
}

// The faults of one window's texts, measured inside `area` (screen pixels) where nothing covers it.
void Measure(CWindow* w, const std::string& path, const Rect& area, std::vector<std::string>& faults)
{
    const Colours colours = TextColoursOf(w);
    CCanvas* screen = g_display ? g_display->GetScreenCanvas() : nullptr;
    if (colours.text.empty() || !screen)
        return;
    const Surface& s = screen->GetSurface();
    const Rect r = Intersect(Intersect(OnScreen(w), area), s.extent);
    if (!r.IsSet())
        return;
    const auto* palette = g_display->GetPalette();
    const double least = Disabled(w) ? kReadableDisabledContrast : kReadableContrast;
    auto at = [&](int32_t x, int32_t y) { return *s.At(x, y); };
    const std::vector<Rect> above = Above(w);
    auto covered = [&](int32_t x, int32_t y) {
        return std::any_of(above.begin(), above.end(), [&](const Rect& a) { return a.ContainsXY(x, y); });
    };
    for (uint8_t text : colours.text) {
        std::map<uint8_t, int> under;
        int samples = 0, letters = 0;
        for (int32_t y = r.GetTop(); y <= r.GetBottom(); ++y)
            for (int32_t x = r.GetLeft(); x <= r.GetRight(); ++x) {
                if (at(x, y) != text || covered(x, y))
                    continue;
                ++letters;
                for (int32_t dy = -1; dy <= 1; ++dy)
                    for (int32_t dx = -1; dx <= 1; ++dx) {
                        const int32_t nx = x + dx, ny = y + dy;
                        if (nx < r.GetLeft() || nx > r.GetRight() || ny < r.GetTop() || ny > r.GetBottom() ||
                            covered(nx, ny))
                            continue;
                        const uint8_t b = at(nx, ny);
                        if (colours.drawn.count(b) || colours.text.count(b))
                            continue;
                        ++under[b];
                        ++samples;
                    }
            }
        // Pixels of the text's colour with nothing else round them: the text lies on its own colour.
        if (letters > 0 && samples == 0)
            under[text] = samples = 1;
        for (const auto& [b, n] : under) {
            if (n * kDominantShare < samples)
                continue;
            const double ratio = ContrastRatio(palette[text], palette[b]);
            if (ratio < least) {
                std::ostringstream f;
                f << path << ": text colour " << Name(text, palette[text]) << " on " << Name(b, palette[b]) << " reads "
                  << std::round(ratio * 10) / 10 << ":1, below " << least << ":1";
                faults.push_back(f.str());
            }
        }
    }
}

void Walk(CWindow* w, const std::string& path, const Rect& area, std::vector<std::string>& faults)
{
    const Rect inside = Intersect(area, OnScreen(w));
    Measure(w, path, inside, faults);
    for (CWindow* c = w->GetFirstChild(); c; c = c->GetNextSibling())
        if (c->IsVisible())
            Walk(c, WindowPath(c, path), inside, faults);
}

struct Control {
    CWindow* window;
    std::string path;
};

void Controls(CWindow* w, const std::string& path, std::vector<Control>& out)
{
    for (CWindow* c = w->GetFirstChild(); c; c = c->GetNextSibling()) {
        if (!c->IsVisible())
            continue;
        const std::string own = WindowPath(c, path);
        if (c->GetInterface(kIdClickable) && !TextColoursOf(c).text.empty())
            out.push_back({c, own});
        Controls(c, own, out);
    }
}

} // namespace

double ContrastRatio(const uint8_t* a, const uint8_t* b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<std::string> TextContrastFaults(CWindow* root)
{
    std::vector<std::string> faults;
    if (root && root->IsVisible())
        Walk(root, WindowPath(root, ""), OnScreen(root), faults);
    return faults;
}

std::vector<std::string> ControlStateContrastFaults(CWindow* root, const std::function<void()>& paint)
{
    std::vector<std::string> faults;
    if (!root || !root->IsVisible())
        return faults;
    std::vector<Control> controls;
    Controls(root, WindowPath(root, ""), controls);
    for (const Control& control : controls) {
        CWindow* c = control.window;
        auto measure = [&](const char* state) {
            paint();
            Measure(c, control.path + " " + state, OnScreen(root), faults);
        };
        auto* clickable = static_cast<CClickable*>(c->GetInterface(kIdClickable));
        // The states are only looked at: their owners must not act on them (a held arrow
        // would start repeating, a sound switch would change the volume).
        CClickable::StateDelegate* owner = std::exchange(clickable->stateDelegate, nullptr);
        const bool checked = clickable->IsChecked();
        // A picked radio button cannot be pressed: it never shows up.
        if (!(checked && clickable->mode == CClickable::kRadio)) {
            clickable->SetChecked(!checked, true);
            measure(checked ? "shown up" : "shown down");
            clickable->SetChecked(checked, true);
        }
        if (c->IsEnabled()) {
            c->Enable(false, true);
            measure("disabled");
            c->Enable(true, true);
        }
        clickable->stateDelegate = owner;
    }
    paint();
    return faults;
}

void ExpectReadableTexts(CWindow* root, const std::string& where, const std::function<void()>& paint)
{
    for (const std::string& f : TextContrastFaults(root))
        ADD_FAILURE() << where << ": " << f;
    for (const std::string& f : ControlStateContrastFaults(root, paint))
        ADD_FAILURE() << where << ": " << f;
}

CWindow* TopWindow(CWindow* screen)
{
    CWindow* top = screen ? screen->GetFirstChild() : nullptr;
    while (top && !top->IsVisible())
        top = top->GetNextSibling();
    return top;
}

} // namespace TestSupport
