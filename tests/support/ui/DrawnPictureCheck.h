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
#include "ui/LoadablePart.h"
#include "ui/Window.h"

namespace TestSupport {

namespace DrawnPictureDetail {

inline std::string PathOf(CWindow* w)
{
    auto* part = static_cast<CLoadablePart*>(w->GetInterface(kIdLoadablePart));
    return part ? part->GetPath().c_str() : "(no node)";
}

inline Rect OnScreen(CWindow* w)
{
    const Rect& r = w->GetWindowRect();
    return w->ClientToScreen(Rect(0, 0, r.Width() - 1, r.Height() - 1));
}

inline void Collect(CWindow* w, std::vector<CWindow*>& widgets, std::vector<Panel>& rules)
{
    for (CWindow* c = w->GetFirstChild(); c; c = c->GetNextSibling()) {
        if (!c->IsVisible())
            continue;
        if (c->GetInterface(kIdCastleView) || c->GetInterface(kIdSquadStrip))
            widgets.push_back(c);
        const std::string path = PathOf(c);
        const size_t slash = path.rfind('/');
        if (path.compare(slash == std::string::npos ? 0 : slash + 1, 8, "HorzLine") == 0)
            rules.push_back({path, OnScreen(c)});
        Collect(c, widgets, rules);
    }
}

} // namespace DrawnPictureDetail

// One line per fault of every castle view and squad strip shown under root (root included
// when it is one).
inline std::vector<std::string> DrawnPictureFaultsUnder(CWindow* root)
{
    using namespace DrawnPictureDetail;
    std::vector<CWindow*> widgets;
    std::vector<Panel> rules;
    if (root == nullptr || !root->IsVisible())
        return {};
    if (root->GetInterface(kIdCastleView) || root->GetInterface(kIdSquadStrip))
        widgets.push_back(root);
    Collect(root, widgets, rules);
    std::vector<std::string> faults;
    for (CWindow* w : widgets) {
        CGrowArray<Rect> drawn;
        // Both answer their own interface with their window.
        if (w->GetInterface(kIdCastleView))
            static_cast<CCastleView*>(w)->GetDrawnRects(drawn);
        else
            static_cast<CSquadStrip*>(w)->GetDrawnRects(drawn);
        std::vector<Rect> pictures;
        for (const Rect& r : drawn)
            pictures.push_back(w->ClientToScreen(r));
        for (std::string& f : DrawnPictureFaults({PathOf(w), OnScreen(w)}, pictures, rules))
            faults.push_back(std::move(f));
    }
    return faults;
}

inline void ExpectPicturesApart(CWindow* root, const std::string& where)
{
    for (const std::string& f : DrawnPictureFaultsUnder(root))
        ADD_FAILURE() << where << ": " << f;
}

} // namespace TestSupport
