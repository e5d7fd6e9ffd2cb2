#pragma once
// Checks of a squad strip as it is drawn.

#include <string>
#include <vector>

#include "core/Canvas.h"
#include "core/Drawing.h"
#include "gamewidgets/SquadStrip.h"
#include "widgets/IconItem.h"

namespace TestSupport {

// A squad whose count stands nearer the next squad's icon than its own reads as the next
// one's: on each row, the blank after a squad's count (in drawn pixels, not boxes: the
// pictures have clear margins) must be wider than the one between its icon and its count.
// Empty when every count reads with its own icon.
inline std::string CountNearerTheNextIcon(CSquadStrip& strip)
{
    const Rect& r = strip.GetWindowRect();
    // Ink: what comes out the same over two different fills.
    const auto ink = [&](uint8_t fill) {
        CCanvas scratch;
        std::vector<uint8_t> pixels;
        if (!scratch.Create(r.Width(), r.Height(), DefaultPixelFormat) || !scratch.HasPixels())
            return pixels;
        scratch.FillRect(Rect(0, 0, r.Width() - 1, r.Height() - 1), fill);
        const Rect& c = strip.GetClientRect();
        strip.DrawItems(scratch, c.IsSet() ? c.GetLeft() : 0, c.IsSet() ? c.GetTop() : 0);
        for (int32_t y = 0; y < r.Height(); ++y)
            for (int32_t x = 0; x < r.Width(); ++x)
                pixels.push_back(*scratch.GetSurface().At(x, y));
        return pixels;
    };
    const std::vector<uint8_t> a = ink(3), b = ink(250);
    if (a.empty() || a.size() != b.size())
        return "no drawing";
    // The first (or last) inked column from x0 to x1 within the rows of a rectangle, all in the
    // strip's own coordinates; -1 when none.
    const auto inked = [&](const Rect& box, int32_t x0, int32_t x1, bool first) {
        int32_t found = -1;
        for (int32_t x = first ? x0 : x1; first ? x <= x1 : x >= x0; x += first ? 1 : -1) {
            for (int32_t y = box.GetTop(); y <= box.GetBottom() && found < 0; ++y) {
                const size_t at = size_t(y) * size_t(r.Width()) + size_t(x);
                if (x >= 0 && x < r.Width() && y >= 0 && y < r.Height() && a[at] == b[at])
                    found = x;
            }
            if (found >= 0)
                return found;
        }
        return found;
    };
    CGrowArray<Rect> drawn;
    strip.GetDrawnRects(drawn);
    for (int32_t i = 0; i + 1 < drawn.GetSize() && i + 1 < strip.GetCount(); ++i) {
        const Rect& own = drawn[i];
        const Rect& next = drawn[i + 1];
        if (next.GetLeft() <= own.GetRight())
            continue; // the next squad starts a row
        CIconItem& item = *strip.GetElement(i);
        const int32_t iconEnd = own.GetLeft() + WidthOr0(item.GetIcon()) - 1;
        const int32_t countStart = own.GetRight() - WidthOr0(item.GetTopText()) + 1;
        const int32_t iconToCount = inked(own, countStart, own.GetRight(), true) - inked(own, own.GetLeft(), iconEnd, false) - 1;
        const int32_t countToNext = inked(next, next.GetLeft(), next.GetRight(), true) - inked(own, countStart, own.GetRight(), false) - 1;
        if (countToNext <= iconToCount)
            return std::string("\"") + item.GetTopText().GetText().c_str() + "\" " + std::to_string(iconToCount) +
                   " pixels from its icon, " + std::to_string(countToNext) + " from the next";
    }
    return std::string();
}

} // namespace TestSupport
