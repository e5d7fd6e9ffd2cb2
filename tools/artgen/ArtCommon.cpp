// Pictures, noise and the writer shared by every art family.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/PngFile.h"
#include "tools/artgen/ArtGen.h"

namespace fs = std::filesystem;

namespace ArtGen {

// Both vectors start zeroed, so a new picture is fully transparent with value 0 unless `fill` is 0
// or more.
Pic::Pic(int width, int height, int fill) : w(width), h(height), px(size_t(width * height), 0), op(size_t(width * height), 0)
{
    if (fill >= 0)
        Fill(fill);
}

// Setting a pixel also makes it opaque. Points off the picture are dropped, so shapes may hang
// over the edges.
void Pic::Set(int x, int y, int v)
{
    if (!In(x, y))
        return;
    px[size_t(y * w + x)] = uint8_t(v);
    op[size_t(y * w + x)] = 1;
}

// Zeroes the value as well as the opacity; Png relies on transparent pixels holding entry 0.
void Pic::Clear(int x, int y)
{
    if (!In(x, y))
        return;
    px[size_t(y * w + x)] = 0;
    op[size_t(y * w + x)] = 0;
}

void Pic::Fill(int v)
{
    std::fill(px.begin(), px.end(), uint8_t(v));
    std::fill(op.begin(), op.end(), uint8_t(1));
}

// Both corners are inclusive. With x0 > x1 or y0 > y1 nothing is drawn.
void Pic::Rect(int x0, int y0, int x1, int y1, int v)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            Set(x, y, v);
}

// Each corner lies on two lines and is set twice with the same value.
void Pic::Frame(int x0, int y0, int x1, int y1, int v)
{
    Line(x0, y0, x1, y0, v);
    Line(x0, y1, x1, y1, v);
    Line(x0, y0, x0, y1, v);
    Line(x1, y0, x1, y1, v);
}

// Integer line stepping with a combined error term, both ends included. Example: (0,0) to (3,1)
// sets (0,0), (1,0), (2,1), (3,1).
void Pic::Line(int x0, int y0, int x1, int y1, int v)
{
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Set(x0, y0, v);
        if (x0 == x1 && y0 == y1)
            break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// A pixel is set when its centre lies inside. Example: centre (2,2) with both radii 1 fills the
// 2x2 block (1,1)..(2,2).
void Pic::Ellipse(double cx, double cy, double rx, double ry, int v)
{
    if (rx <= 0 || ry <= 0)
        return;
    for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
        for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
            double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0)
                Set(x, y, v);
        }
}

// Scanline fill at pixel-centre heights, pairing sorted edge crossings even-odd. Each edge is
// half-open, so a vertex on the scanline counts once and horizontal edges never cross.
void Pic::Poly(const std::vector<std::pair<double, double>>& pts, int v)
{
    if (pts.size() < 3)
        return;
    double top = pts[0].second, bottom = pts[0].second;
    for (const auto& p : pts) {
        top = std::min(top, p.second);
        bottom = std::max(bottom, p.second);
    }
    for (int y = int(std::floor(top)); y <= int(std::ceil(bottom)); ++y) {
        double sy = y + 0.5;
        std::vector<double> xs;
        for (size_t i = 0; i < pts.size(); ++i) {
            auto a = pts[i], b = pts[(i + 1) % pts.size()];
            if ((a.second <= sy && b.second > sy) || (b.second <= sy && a.second > sy))
                xs.push_back(a.first + (sy - a.second) / (b.second - a.second) * (b.first - a.first));
        }
        std::sort(xs.begin(), xs.end());
        // A pixel is filled when its centre x + 0.5 lies between a pair of crossings, which is why
        // 0.5 is subtracted before ceil and floor.
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = int(std::ceil(xs[i] - 0.5)); x <= int(std::floor(xs[i + 1] - 0.5)); ++x)
                Set(x, y, v);
    }
}

// Transparent source pixels leave the destination as it was; the result is clipped by Set.
void Pic::Blit(const Pic& src, int x, int y)
{
    for (int j = 0; j < src.h; ++j)
        for (int i = 0; i < src.w; ++i)
            if (src.op[size_t(j * src.w + i)])
                Set(x + i, y + j, src.px[size_t(j * src.w + i)]);
}

void Pic::Outline(int v)
{
    // Neighbours are read from a snapshot, so pixels outlined in this pass don't spread the
    // outline further. Get returns -1 beyond the edges, which count as transparent.
    Pic copy = *this;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (copy.Get(x, y) >= 0)
                continue;
            if (copy.Get(x - 1, y) >= 0 || copy.Get(x + 1, y) >= 0 || copy.Get(x, y - 1) >= 0 || copy.Get(x, y + 1) >= 0)
                Set(x, y, v);
        }
}

bool Pic::HasTransparency() const
{
    return std::find(op.begin(), op.end(), uint8_t(0)) != op.end();
}

Pic Pic::Mirrored() const
{
    // Starts fully transparent, so transparent pixels stay transparent after the flip.
    Pic m(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (op[size_t(y * w + x)])
                m.Set(w - 1 - x, y, px[size_t(y * w + x)]);
    return m;
}

void Thick(Pic& p, int x0, int y0, int x1, int y1, int v)
{
    p.Line(x0, y0, x1, y1, v);
    p.Line(x0 + 1, y0, x1 + 1, y1, v);
}

// Four vertical strokes of heights 1, 3, 5 and 7 step back from the tip against dx. Example: dx =
// 1 fills columns x, x-1, x-2 and x-3.
void ArrowHead(Pic& p, int x, int y, int dx, int v)
{
    for (int i = 0; i < 4; ++i)
        p.Line(x - dx * i, y - i, x - dx * i, y + i, v);
}

Nine NineBorder(const std::vector<int>& upper, const std::vector<int>& lower, int edge, bool clipCorners)
{
    // The thickness comes from `upper`; `lower` is indexed up to t - 1, so it needs at least t
    // entries.
    const int t = int(upper.size());
    auto up = [&](int i) { return upper[size_t(i)]; };
    auto low = [&](int i) { return lower[size_t(i)]; };
    // Constructed in field order ul, u, ur, l, client, r, dl, d, dr. The client is never drawn
    // here and stays transparent.
    Nine n{Pic(t, t), Pic(edge, t), Pic(t, t), Pic(t, edge), Pic(edge, edge),
           Pic(t, edge), Pic(t, t), Pic(edge, t), Pic(t, t)};
    for (int y = 0; y < t; ++y)
        for (int x = 0; x < t; ++x) {
            const int right = t - 1 - x, bottom = t - 1 - y;
            n.ul.Set(x, y, up(std::min(x, y)));
            // On the diagonal, ties go to `upper`. Example with t = 3: ur pixel (2,0) has right =
            // 0 and y = 0, so it takes up(0); pixel (2,1) takes low(0).
            n.ur.Set(x, y, y <= right ? up(y) : low(right));
            n.dl.Set(x, y, x <= bottom ? up(x) : low(bottom));
            n.dr.Set(x, y, low(std::min(right, bottom)));
        }
    if (clipCorners) {
        n.ul.Clear(0, 0);
        n.ur.Clear(t - 1, 0);
        n.dl.Clear(0, t - 1);
        n.dr.Clear(t - 1, t - 1);
    }
    // Ring i counts inward from the outside. Bottom and right pieces are mirrored so that low(0)
    // lands on their outermost row or column.
    for (int i = 0; i < t; ++i)
        for (int j = 0; j < edge; ++j) {
            n.u.Set(j, i, up(i));
            n.l.Set(i, j, up(i));
            n.d.Set(j, t - 1 - i, low(i));
            n.r.Set(t - 1 - i, j, low(i));
        }
    return n;
}

// The seed is rehashed for every pixel, so the grain depends only on the arguments. With `every` =
// 1 every pixel is grain; 0 would divide by zero.
Pic Grained(int size, const std::string& seed, int every, int face, int grain)
{
    Pic p(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            p.Set(x, y, Hash(Seed(seed), uint32_t(x), uint32_t(y)) % uint32_t(every) == 0 ? grain : face);
    return p;
}

// b, c and d are folded in that order, so swapping arguments changes the result. The defaults of 0
// still take part.
uint32_t Hash(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    uint32_t h = 0x9E3779B9u ^ a;
    for (uint32_t v : {b, c, d}) {
        h ^= v + 0x7F4A7C15u + (h << 6) + (h >> 2);
        h *= 0x85EBCA6Bu;
        h ^= h >> 13;
    }
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

// The lattice corners take hashed values in 0..1. The fractions are smoothed with 3t^2 - 2t^3 and
// then blended bilinearly. Example: a point halfway across a cell has weight 0.5. Going through
// int32_t keeps negative lattice coordinates distinct.
double Noise01(uint32_t seed, double x, double y, double cell)
{
    double fx = x / cell, fy = y / cell;
    double x0 = std::floor(fx), y0 = std::floor(fy);
    double tx = fx - x0, ty = fy - y0;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto at = [&](double gx, double gy) {
        return double(Hash(seed, uint32_t(int32_t(gx)), uint32_t(int32_t(gy))) & 0xFFFF) / 65535.0;
    };
    double a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
}

uint32_t Seed(const std::string& text)
{
    // Each byte is XORed in and then multiplied, so the same text always gives the same seed.
    uint32_t h = 2166136261u;
    for (unsigned char ch : text) {
        h ^= ch;
        h *= 16777619u;
    }
    return h;
}

// ---- Output -----------------------------------------------------------------------------

bool Output::CheckPic(const std::string& name, const Pic& pic, const Look& look)
{
    // Zero-sized pictures are refused. The pixel's coordinates are recovered from its index as i %
    // w and i / w, and only the first bad pixel is reported.
    if (pic.w <= 0 || pic.h <= 0) {
        Fail(name + ": empty picture");
        return false;
    }
    bool transparent = pic.HasTransparency();
    for (size_t i = 0; i < pic.px.size(); ++i) {
        if (!pic.op[i])
            continue;
        int v = pic.px[i];
        // In a picture with transparency, entry 0 is written as transparent in the PNG, so an
        // opaque pixel cannot use it.
        if (!look.allowed.test(size_t(v)) || (transparent && v == 0)) {
            Fail(name + ": pixel (" + std::to_string(int(i) % pic.w) + ", " + std::to_string(int(i) / pic.w) +
                 ") uses entry " + std::to_string(v) + ", outside the entries of palette \"" + look.palette + "\"");
            return false;
        }
    }
    return true;
}

std::string Output::Png(const std::string& name, const Pic& pic, const std::string& palette)
{
    // "keep" pictures are stored with the colours of "default"; their .img.def file names "keep".
    const Palette& pal = PaletteNamed(palette == "keep" ? "default" : palette);
    Png::Image img;
    img.width = pic.w;
    img.height = pic.h;
    img.indexed = true;
    img.pixels = pic.px;
    for (int i = 0; i < 256; ++i) {
        img.palette.push_back(pal.colour[i].r);
        img.palette.push_back(pal.colour[i].g);
        img.palette.push_back(pal.colour[i].b);
    }
    // Transparent pixels always hold value 0 (see the constructor and Clear), so making entry 0
    // transparent reveals exactly them.
    if (pic.HasTransparency())
        img.alpha = {0};
    std::string bytes, error;
    // On failure the error is recorded and empty bytes are returned, which the caller still
    // writes.
    if (!Png::Encode(img, bytes, error))
        Fail(name + ": " + error);
    return bytes;
}

// A pack without the palette list (the scenarios) names the palette by its list index.
static std::string DefText(const std::string& path, const Look& look)
{
    std::string s;
    // "default" writes no palette line. Paths under base/ and "keep" use the name; other paths use
    // the list index. Example: "Map" is second in the family, giving "palette = 1 # Map".
    if (look.palette != "default") {
        if (path.rfind("base/", 0) == 0 || look.palette == "keep") {
            s += "palette = " + look.palette + "\n";
        } else {
            size_t index = 0;
            while (index < Family().size() && Family()[index].name != look.palette)
                ++index;
            s += "palette = " + std::to_string(index) + " # " + look.palette + "\n";
        }
    }
    // A hotspot line is written only when it differs from (0, 0).
    if (look.hx || look.hy)
        s += "hotspot = " + std::to_string(look.hx) + " " + std::to_string(look.hy) + "\n";
    return s;
}

void Output::Image(const std::string& path, const Pic& pic, const Look& look)
{
    // A refused picture writes neither the PNG nor the .img.def file.
    if (!CheckPic(path, pic, look))
        return;
    Bytes(path + ".png", Png(path, pic, look.palette));
    std::string def = DefText(path, look);
    if (!def.empty())
        Text(path + ".img.def", def);
}

void Output::Anim(const std::string& path, const std::vector<Pic>& frames, const AnimLook& look)
{
    // Frames are written as PATH.ani/0.png and onward. A refused frame stops the loop after
    // earlier frames are written, and no anim.def is written.
    if (frames.empty() || frames.size() > 255) {
        Fail(path + ": an animation has 1..255 frames");
        return;
    }
    for (size_t i = 0; i < frames.size(); ++i) {
        std::string name = path + ".ani/" + std::to_string(i);
        if (!CheckPic(name, frames[i], look.look))
            return;
        Bytes(name + ".png", Png(name, frames[i], look.look.palette));
    }
    std::string def = DefText(path, look.look);
    def += "rate = " + std::to_string(look.rate) + "\n";
    // Any negative loop value is written as "stop".
    def += "loop = " + (look.loop < 0 ? std::string("stop") : std::to_string(look.loop)) + "\n";
    Text(path + ".ani/anim.def", def);
}

void Output::Text(const std::string& path, const std::string& text) { Bytes(path, text); }

void Output::Bytes(const std::string& path, const std::string& bytes)
{
    // A duplicate is reported, but the later bytes still replace the earlier ones.
    if (m_files.count(path))
        Fail(path + ": written twice");
    m_files[path] = bytes;
}

void Output::Wave(const std::string& path, const std::vector<int16_t>& samples, int rate)
{
    // 8-bit mono PCM keeps the sounds small; the mixer takes any rate.
    auto u16 = [](uint32_t v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; };
    auto u32 = [&](uint32_t v) { return u16(v & 0xFFFF) + u16(v >> 16); };
    std::string data;
    for (int16_t s : samples)
        data.push_back(char(uint8_t((int(s) + 32768) >> 8)));
    // PCM tag, one channel, byte rate equal to the sample rate, 1-byte frames of 8 bits.
    std::string fmt = u16(1) + u16(1) + u32(uint32_t(rate)) + u32(uint32_t(rate)) + u16(1) + u16(8);
    std::string wav = "RIFF" + u32(uint32_t(36 + data.size())) + "WAVE" + "fmt " + u32(16) + fmt + "data" +
                      u32(uint32_t(data.size())) + data;
    // The pad byte that keeps the chunk even is not counted in either size field.
    if (data.size() % 2)
        wav.push_back('\0');
    Bytes(path + ".wav", wav);
}

void WriteNine(Output& out, const std::string& folder, const std::string& prefix, const Nine& n,
               const std::string& suffix, const Look& look)
{
    // The eight border pieces share `prefix`; the client is written after them, named without it.
    const std::pair<const char*, const Pic*> pieces[] = {{"ul", &n.ul}, {"u", &n.u},   {"ur", &n.ur},
                                                         {"l", &n.l},   {"r", &n.r},   {"dl", &n.dl},
                                                         {"d", &n.d},   {"dr", &n.dr}};
    for (const auto& [name, pic] : pieces)
        out.Image(folder + prefix + name + suffix, *pic, look);
    out.Image(folder + "client" + suffix, n.client, look);
}

// ---- Sources ----------------------------------------------------------------------------

std::string Sources::Read(const std::string& relative) const
{
    // A missing file and an empty file both give an empty string.
    std::ifstream in(fs::path(root) / relative, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Sources::Folders(const std::string& relative) const
{
    std::vector<std::string> names;
    std::error_code ec;
    // Through the error_code, a missing folder yields an empty list instead of throwing. Sorting
    // keeps the order the same on every run.
    for (const auto& e : fs::directory_iterator(fs::path(root) / relative, ec))
        if (e.is_directory())
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// ---- Sheets -----------------------------------------------------------------------------

Sheet::Sheet(int width, int height, Rgb background, int scale)
    : w(width * scale), h(height * scale), zoom(scale), rgb(size_t(w * h) * 3)
{
    // Box takes unzoomed coordinates, so the unscaled width and height cover the whole zoomed
    // sheet.
    Box(0, 0, width - 1, height - 1, background);
}

// Picture coordinates are unzoomed. Each opaque pixel becomes a zoom x zoom block, and transparent
// ones leave the sheet as it was.
void Sheet::Put(const Pic& pic, int x, int y, const Palette& pal)
{
    for (int j = 0; j < pic.h; ++j)
        for (int i = 0; i < pic.w; ++i) {
            int v = pic.Get(i, j);
            if (v >= 0)
                Box(x + i, y + j, x + i, y + j, pal.colour[v]);
        }
}

void Sheet::Box(int x0, int y0, int x1, int y1, Rgb c)
{
    // Example: with zoom 3, x0 = x1 = 2 fills stored columns 6..8. The result is clipped to the
    // sheet.
    for (int y = std::max(0, y0 * zoom); y <= std::min(h - 1, y1 * zoom + zoom - 1); ++y)
        for (int x = std::max(0, x0 * zoom); x <= std::min(w - 1, x1 * zoom + zoom - 1); ++x) {
            uint8_t* p = &rgb[size_t(y * w + x) * 3];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
}

} // namespace ArtGen
