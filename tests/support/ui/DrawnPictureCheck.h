#pragma once
// The drawing check of LayoutCheck.h over the widgets that lay out their own pictures: every
// shown castle view and squad strip under a window, against every shown rule ("HorzLine...")
// under it; and every shown icon against the texts beside it. In a header, as the window
// harness links no game widgets: the tests that show these widgets do. Needs the display (an
// off-screen canvas for the drawn pixels).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/Canvas.h"
#include "core/Drawing.h"
#include "core/GrowArray.h"
#include "gamewidgets/CastleView.h"
#include "gamewidgets/SquadStrip.h"
#include "tests/support/ui/LayoutCheck.h"
#include "tests/support/ui/OnScreen.h"
#include "ui/ImageWnd.h"
#include "ui/Window.h"

namespace TestSupport {

namespace DrawnPictureDetail {

// A castle view or squad strip with the path the layout check names it by.
struct Found {
    CWindow* window;
    std::string path;
};

inline void Collect(CWindow* w, const std::string& parent, std::vector<Found>& widgets, std::vector<Panel>& rules)
{
    for (CWindow* c = w->GetFirstChild(); c; c = c->GetNextSibling()) {
        if (!c->IsVisible())
            continue;
        const std::string path = WindowPath(c, parent);
        if (c->GetInterface(kIdCastleView) || c->GetInterface(kIdSquadStrip))
            widgets.push_back({c, path});
        const size_t slash = path.rfind('/');
        if (path.compare(slash == std::string::npos ? 0 : slash + 1, 8, "HorzLine") == 0)
            rules.push_back({path, OnScreen(c)});
        Collect(c, path, widgets, rules);
    }
}

// Which pixels of each rectangle (w's window coordinates) the widget's own drawing sets: the
// widget drawn alone on a blank canvas, once over each of two colours, so that a pixel drawn
// in either colour counts too. The pictures go to the screen; `drawn` takes every pixel set.
inline std::vector<DrawnPicture> Inked(CWindow* w, CLayoutItem& drawing, const CGrowArray<Rect>& rects,
                                       DrawnPicture& drawn)
{
    const Rect& wr = w->GetWindowRect();
    Rect all(0, 0, wr.Width() - 1, wr.Height() - 1);
    for (const Rect& r : rects)
        all.Union(r);
    std::vector<DrawnPicture> pictures;
    for (const Rect& r : rects)
        pictures.push_back({w->ClientToScreen(r), std::vector<bool>(size_t(r.Width()) * size_t(r.Height()), false)});
    drawn = {w->ClientToScreen(all), std::vector<bool>(size_t(all.Width()) * size_t(all.Height()), false)};
    CCanvas scratch;
    if (!scratch.Create(all.Width(), all.Height(), DefaultPixelFormat) || !scratch.HasPixels()) {
        ADD_FAILURE() << "no canvas for the drawn pixels";
        return pictures;
    }
    const Rect& c = w->GetClientRect();
    const int32_t left = c.IsSet() ? c.GetLeft() : 0, top = c.IsSet() ? c.GetTop() : 0;
    for (uint8_t blank : {uint8_t(0), uint8_t(255)}) {
        scratch.FillRect(Rect(0, 0, all.Width() - 1, all.Height() - 1), blank);
        drawing.Draw(scratch, left - all.GetLeft(), top - all.GetTop());
        for (int32_t y = 0; y < all.Height(); ++y)
            for (int32_t x = 0; x < all.Width(); ++x)
                if (*scratch.GetSurface().At(x, y) != blank)
                    drawn.ink[size_t(y) * size_t(all.Width()) + size_t(x)] = true;
    }
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Rect& r = rects[int32_t(i)];
        for (int32_t y = r.GetTop(); y <= r.GetBottom(); ++y)
            for (int32_t x = r.GetLeft(); x <= r.GetRight(); ++x)
                pictures[i].ink[size_t(y - r.GetTop()) * size_t(r.Width()) + size_t(x - r.GetLeft())] =
                    drawn.ink[size_t(y - all.GetTop()) * size_t(all.Width()) + size_t(x - all.GetLeft())];
    }
    return pictures;
}

} // namespace DrawnPictureDetail

// One line per fault of every castle view and squad strip shown under root (root included
// when it is one).
inline std::vector<std::string> DrawnPictureFaultsUnder(CWindow* root)
{
    using namespace DrawnPictureDetail;
    std::vector<Found> widgets;
    std::vector<Panel> rules;
    if (root == nullptr || !root->IsVisible())
        return {};
    const std::string rootPath = WindowPath(root, "");
    if (root->GetInterface(kIdCastleView) || root->GetInterface(kIdSquadStrip))
        widgets.push_back({root, rootPath});
    Collect(root, rootPath, widgets, rules);
    std::vector<std::string> faults;
    for (const Found& f : widgets) {
        CGrowArray<Rect> drawn;
        CLayoutItem* drawing;
        // Both answer their own interface with their window.
        if (f.window->GetInterface(kIdCastleView)) {
            auto* view = static_cast<CCastleView*>(f.window);
            view->GetDrawnRects(drawn);
            drawing = view;
        } else {
            auto* strip = static_cast<CSquadStrip*>(f.window);
            strip->GetDrawnRects(drawn);
            drawing = strip;
        }
        DrawnPicture all;
        const std::vector<DrawnPicture> pictures = Inked(f.window, *drawing, drawn, all);
        const Panel widget{f.path, OnScreen(f.window)};
        for (std::string& fault : DrawnPictureFaults(widget, pictures, rules))
            faults.push_back(std::move(fault));
        if (std::string stray = StrayInkFault(widget, all, pictures); !stray.empty())
            faults.push_back(std::move(stray));
    }
    return faults;
}

inline void ExpectPicturesApart(CWindow* root, const std::string& where)
{
    for (const std::string& f : DrawnPictureFaultsUnder(root))
        ADD_FAILURE() << where << ": " << f;
}

// The columns an icon's drawn pixels keep from the letters of a text beside it: at two, the
// icon's dark outline and a dark letter still read as one on the device.
constexpr int kIconGap = 3;

// One line per icon (an image window that draws a picture) under root that comes nearer than
// kIconGap columns to the letters of a shown text window of the same parent in its rows.
inline std::vector<std::string> IconGapFaultsUnder(CWindow* root, const std::string& parent = "")
{
    using namespace DrawnPictureDetail;
    std::vector<std::string> faults;
    if (root == nullptr || !root->IsVisible())
        return faults;
    const std::string rootPath = parent.empty() ? WindowPath(root, "") : parent;
    for (CWindow* icon = root->GetFirstChild(); icon; icon = icon->GetNextSibling()) {
        if (!icon->IsVisible())
            continue;
        for (std::string& f : IconGapFaultsUnder(icon, WindowPath(icon, rootPath)))
            faults.push_back(std::move(f));
        auto* image = static_cast<CImageWnd*>(icon->GetInterface(kIdImageWnd));
        if (image == nullptr)
            continue;
        CGrowArray<Rect> own;
        own.Append(Rect(0, 0, icon->GetWindowRect().Width() - 1, icon->GetWindowRect().Height() - 1));
        DrawnPicture drawn;
        Inked(icon, *image, own, drawn);
        int32_t left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
        for (int32_t y = drawn.rect.GetTop(); y <= drawn.rect.GetBottom(); ++y)
            for (int32_t x = drawn.rect.GetLeft(); x <= drawn.rect.GetRight(); ++x)
                if (drawn.Inked(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        if (right < left)
            continue;
        for (CWindow* text = root->GetFirstChild(); text; text = text->GetNextSibling()) {
            if (!text->IsVisible() || !IsTextWindow(text))
                continue;
            auto [first, last] = TextColumns(text);
            const Rect at = OnScreen(text);
            if (last < first || at.GetBottom() < top || at.GetTop() > bottom)
                continue;
            first += at.GetLeft();
            last += at.GetLeft();
            const int32_t gap = first > right ? first - right - 1 : left > last ? left - last - 1 : -1;
            if (gap < kIconGap)
                faults.push_back(WindowPath(icon, rootPath) + " draws in the columns " + std::to_string(left) + ".." +
                                 std::to_string(right) + ", " + std::to_string(gap) + " from the text of " +
                                 WindowPath(text, rootPath) + " in " + std::to_string(first) + ".." +
                                 std::to_string(last) + ": less than " + std::to_string(kIconGap));
        }
    }
    return faults;
}

inline void ExpectIconsApartFromText(CWindow* root, const std::string& where)
{
    for (const std::string& f : IconGapFaultsUnder(root))
        ADD_FAILURE() << where << ": " << f;
}

} // namespace TestSupport
