#pragma once
// The drawing check of LayoutCheck.h over the widgets that lay out their own pictures: every
// shown castle view and squad strip under a window, against every shown rule ("HorzLine...")
// under it. In a header, as the window harness links no game widgets: the tests that show
// these widgets do.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GrowArray.h"
#include "gamewidgets/CastleView.h"
#include "gamewidgets/SquadStrip.h"
#include "tests/support/ui/LayoutCheck.h"
#include "ui/Window.h"

namespace TestSupport {

namespace DrawnPictureDetail {

inline Rect OnScreen(CWindow* w)
{
    const Rect& r = w->GetWindowRect();
    return w->ClientToScreen(Rect(0, 0, r.Width() - 1, r.Height() - 1));
}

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
        // Both answer their own interface with their window.
        if (f.window->GetInterface(kIdCastleView))
            static_cast<CCastleView*>(f.window)->GetDrawnRects(drawn);
        else
            static_cast<CSquadStrip*>(f.window)->GetDrawnRects(drawn);
        std::vector<Rect> pictures;
        for (const Rect& r : drawn)
            pictures.push_back(f.window->ClientToScreen(r));
        for (std::string& fault : DrawnPictureFaults({f.path, OnScreen(f.window)}, pictures, rules))
            faults.push_back(std::move(fault));
    }
    return faults;
}

inline void ExpectPicturesApart(CWindow* root, const std::string& where)
{
    for (const std::string& f : DrawnPictureFaultsUnder(root))
        ADD_FAILURE() << where << ": " << f;
}

} // namespace TestSupport
