#pragma once
// How much of a picture a player sees change between an object's whole look and its damaged
// one: pixels whose brightness steps clearly away from the whole look's (the dark of a breach,
// pale split wood) and pixels that open to see-through or fill in. Palette indexes alone say
// nothing of it: two wood shades swapped change every plank's index and a player sees the same
// door. The whole look is also taken moved by a pixel each way and the smallest count kept,
// so that a picture moved a row or a column is no damage either, and each of its colours is
// taken as the colour it most often became, so that the whole picture repainted (its shades
// swapped or merged) is the same picture to a player: damage is what no such repaint gives.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace TestSupport {

// Brightness of a palette entry (0..255): the luma of its red, green and blue.
inline int Luma(const uint8_t* rgb, int entry)
{
    const uint8_t* c = rgb + entry * 3;
    return (299 * c[0] + 587 * c[1] + 114 * c[2]) / 1000;
}

// A step a player tells at a glance in a cell of 20 pixels; the wood's two shades of a plank
// door lie 32 apart, its dark split and the breach's black 17. The lowered drawbridge's two
// plank shades lie 48 apart: only the repaint below tells their swap from damage.
constexpr int kClearStep = 40;

// Pictures of w x h palette entries, -1 where clear; rgb the palette (768 bytes). Only the
// pixels of `at` (indexes into the pictures) are counted; all when it is empty.
inline int SeenDamage(const std::vector<int>& whole, const std::vector<int>& damaged, int w, int h,
                      const uint8_t* rgb, const std::vector<size_t>& at = {})
{
    std::vector<size_t> all;
    if (at.empty())
        for (size_t i = 0; i < damaged.size() && i < size_t(w * h); ++i)
            all.push_back(i);
    const std::vector<size_t>& counted = at.empty() ? all : at;
    auto under = [&](size_t i, int dx, int dy) {
        const int x = int(i % size_t(w)) - dx, y = int(i / size_t(w)) - dy;
        return x >= 0 && x < w && y >= 0 && y < h ? whole[size_t(y * w + x)] : -1;
    };
    int least = -1;
    std::vector<int> pairs(256 * 256);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            // The repaint: each opaque colour of the whole look to the opaque colour most of
            // its pixels show in the damaged one (a repaint neither opens nor fills).
            std::fill(pairs.begin(), pairs.end(), 0);
            for (size_t i : counted)
                if (const int b = under(i, dx, dy); b >= 0 && damaged[i] >= 0)
                    ++pairs[size_t(b * 256 + damaged[i])];
            int repaint[256];
            for (int b = 0; b < 256; ++b) {
                const auto row = pairs.begin() + b * 256;
                const auto most = std::max_element(row, row + 256);
                repaint[b] = *most > row[b] ? int(most - row) : b;
            }
            int n = 0;
            for (size_t i : counted) {
                const int a = damaged[i], b = under(i, dx, dy);
                if ((a < 0) != (b < 0))
                    ++n;
                else if (a >= 0 && std::abs(Luma(rgb, a) - Luma(rgb, repaint[b])) >= kClearStep)
                    ++n;
            }
            least = least < 0 ? n : std::min(least, n);
        }
    return least;
}

// What a player could take for an opening: pixels near-black (the dark seen through a breach,
// not a plank's dark seam) or clear (the ground seen through it).
constexpr int kNearBlack = 32;

struct Opening {
    int fresh = 0;       // such pixels of the look where its whole look has none
    int widest = 0;      // the widest run of such pixels in a row, old and fresh
    int widestFresh = 0; // the widest run of fresh ones alone
};

// Over the pixels of `at` (indexes into pictures w wide, in any order) of a look and its whole
// look, pictures of palette entries, -1 where clear. A look that still blocks its cell keeps
// its widest run as the whole look's, and few fresh pixels, in runs no wider than a crack.
inline Opening OpeningIn(const std::vector<int>& whole, const std::vector<int>& look, int w, const uint8_t* rgb,
                         const std::vector<size_t>& at)
{
    auto open = [rgb](int v) { return v < 0 || Luma(rgb, v) < kNearBlack; };
    std::vector<size_t> seen, fresh;
    for (size_t i : at)
        if (open(look[i])) {
            seen.push_back(i);
            if (!open(whole[i]))
                fresh.push_back(i);
        }
    auto widest = [w](std::vector<size_t>& v) {
        std::sort(v.begin(), v.end());
        int most = 0, run = 0;
        for (size_t k = 0; k < v.size(); ++k) {
            const bool joined = k > 0 && v[k] == v[k - 1] + 1 && v[k] % size_t(w) != 0;
            run = joined ? run + 1 : 1;
            most = std::max(most, run);
        }
        return most;
    };
    Opening o;
    o.fresh = int(fresh.size());
    o.widest = widest(seen);
    o.widestFresh = widest(fresh);
    return o;
}

// Two fakes of a damaged look that a player sees as the whole one, for the checks above to
// refuse: the two commonest wood shades of the whole picture swapped, and the picture moved
// one row down. `wood` tells a wood entry.
template <class IsWood>
std::vector<int> WoodShadesSwapped(const std::vector<int>& whole, IsWood wood)
{
    std::vector<int> count(256, 0);
    for (int v : whole)
        if (v >= 0 && wood(v))
            ++count[size_t(v)];
    const int first = int(std::max_element(count.begin(), count.end()) - count.begin());
    count[size_t(first)] = 0;
    const int second = int(std::max_element(count.begin(), count.end()) - count.begin());
    std::vector<int> fake = whole;
    for (int& v : fake)
        v = v == first ? second : v == second ? first : v;
    return fake;
}

inline std::vector<int> MovedARowDown(const std::vector<int>& whole, int w)
{
    std::vector<int> fake(whole.size(), -1);
    for (size_t i = size_t(w); i < whole.size(); ++i)
        fake[i] = whole[i - size_t(w)];
    return fake;
}

} // namespace TestSupport
