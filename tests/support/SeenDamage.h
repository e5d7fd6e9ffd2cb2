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

// What a player could take for an opening: near-black pixels (the dark seen through a
// breach, not a plank's dark seam), how many, and the widest run of them in a row. A look that
// still blocks its cell keeps both near its whole look's.
constexpr int kNearBlack = 32;

struct DarkOpening {
    int pixels = 0;
    int widest = 0;
};

// Over the pixels of `at` (indexes into a picture w wide, in any order) of a picture of
// palette entries, -1 where clear.
inline DarkOpening NearBlack(const std::vector<int>& look, int w, const uint8_t* rgb, const std::vector<size_t>& at)
{
    std::vector<size_t> dark;
    for (size_t i : at)
        if (look[i] >= 0 && Luma(rgb, look[i]) < kNearBlack)
            dark.push_back(i);
    std::sort(dark.begin(), dark.end());
    DarkOpening d;
    d.pixels = int(dark.size());
    int run = 0;
    for (size_t k = 0; k < dark.size(); ++k) {
        const bool joined = k > 0 && dark[k] == dark[k - 1] + 1 && dark[k] % size_t(w) != 0;
        run = joined ? run + 1 : 1;
        d.widest = std::max(d.widest, run);
    }
    return d;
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
