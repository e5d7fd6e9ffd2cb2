/*
 * Marks which client-area rows the shown children cover, then scans for the longest uncovered run
 * and writes its rows into `where`. A framed child covers only the rows above and below its client
 * area.
 */
#include "tests/support/ui/EmptyBand.h"

#include <algorithm>
#include <vector>

#include "ui/FrameWnd.h"
#include "ui/Window.h"

namespace TestSupport {

int32_t LargestEmptyBand(CWindow* w, std::string& where)
{
    const Rect client = w->GetClientRect();
    std::vector<bool> covered(size_t(std::max(client.Height(), 0)), false);
    const auto cover = [&](int32_t top, int32_t bottom) {
        for (int32_t y = std::max(top, client.GetTop()); y <= std::min(bottom, client.GetBottom()); ++y)
            covered[size_t(y - client.GetTop())] = true;
    };
    for (CWindow* c = w->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
        if (!c->IsVisible())
            continue;
        const Rect r = c->GetWindowRect();
        if (c->GetInterface(kIdFrameWnd) != nullptr) {
            const Rect inside = c->GetClientRect();
            // Example: a frame at top 10 whose client area starts 20 rows down covers rows 10 to
            // 29 here.
            cover(r.GetTop(), r.GetTop() + inside.GetTop() - 1);
            cover(r.GetTop() + inside.GetBottom() + 1, r.GetBottom());
        } else {
            cover(r.GetTop(), r.GetBottom());
        }
    }
    int32_t largest = 0, run = 0;
    for (size_t y = 0; y < covered.size(); ++y) {
        run = covered[y] ? 0 : run + 1;
        // Only a strictly longer run updates `where`, so among equal bands the topmost one is
        // reported.
        if (run > largest) {
            largest = run;
            where = "rows " + std::to_string(client.GetTop() + int32_t(y) - run + 1) + " to " +
                    std::to_string(client.GetTop() + int32_t(y));
        }
    }
    return largest;
}

} // namespace TestSupport
