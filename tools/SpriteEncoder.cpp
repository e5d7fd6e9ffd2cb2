/*
 * Turns palettized pictures into run-length rows and packs them into "img" and "ani" records.
 * EncodeRow writes packets of two kinds. A fill is a negative count byte followed by one value
 * repeated up to 128 times; a literal is a positive count from 1 to 127 followed by that many
 * indexes. Encode cuts a transparent picture to the box around its opaque pixels and encodes each
 * stored row. Encoded::Data puts a table of row byte lengths in front of the rows; the table is
 * 8-bit unless a row passes 255 bytes. BuildImage and BuildAnimation refuse rows over 65535 bytes
 * and write little-endian headers ahead of that data.
 */
#include "tools/SpriteEncoder.h"

#include <algorithm>

namespace Sprites {

namespace {

// Little-endian, low byte first, truncated to 16 bits; for example 300 is written as 0x2C 0x01.
void Put16(std::string& out, int v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char((v >> 8) & 0xFF));
}

// Little-endian 32-bit value, least significant byte first.
void Put32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

// Splits long fills into runs of at most 128. Each run is a count byte holding -n (0x80 for 128)
// followed by the value, so 300 pixels become runs of 128, 128 and 44.
void PutFill(std::string& out, uint8_t value, int count)
{
    while (count > 0) {
        int n = std::min(count, 128);
        out.push_back(char(int8_t(-n)));
        out.push_back(char(value));
        count -= n;
    }
}

} // namespace

bool Picture::HasTransparency() const
{
    return std::find(opaque.begin(), opaque.end(), uint8_t(0)) != opaque.end();
}

bool Encoded::NeedsWideTable() const
{
    // One row too long for a byte forces 16-bit entries for every row.
    for (const std::string& r : rows)
        if (r.size() > 255)
            return true;
    return false;
}

std::string Encoded::Data(bool wide) const
{
    std::string out;
    for (const std::string& r : rows) {
        // All lengths come first, in row order, then the rows themselves, so row r starts after
        // the table at the sum of the first r lengths.
        if (wide)
            Put16(out, int(r.size()));
        else
            out.push_back(char(r.size()));
    }
    for (const std::string& r : rows)
        out += r;
    return out;
}

std::string EncodeRow(const uint8_t* index, const uint8_t* opaque, int n, bool transparent)
{
    std::string out;
    // Trailing transparent pixels are cut, so the row ends at its last opaque pixel; a wholly
    // transparent row encodes to zero bytes.
    if (transparent)
        while (n > 0 && !opaque[n - 1])
            --n;
    // Equal opaque pixels from i on that may form a fill run.
    auto sameRun = [&](int i) {
        if (transparent && index[i] == 0)
            return 1; // a fill of 0 would not be drawn
        int k = 1;
        // In transparent mode a run stops at a transparent pixel, which goes into its own fill of
        // 0.
        while (i + k < n && (!transparent || opaque[i + k]) && index[i + k] == index[i])
            ++k;
        return k;
    };
    int i = 0;
    while (i < n) {
        // A stretch of transparent pixels always becomes fill-0 packets, whatever its length.
        if (transparent && !opaque[i]) {
            int k = 1;
            while (i + k < n && !opaque[i + k])
                ++k;
            PutFill(out, 0, k);
            i += k;
            continue;
        }
        int k = sameRun(i);
        // Only runs of three or more become fills. "7 7 7" costs 2 bytes as a fill but 4 as a
        // literal, while a pair of equal pixels is cheaper inside a literal.
        if (k >= 3) {
            PutFill(out, index[i], k);
            i += k;
            continue;
        }
        int start = i;
        // A literal grows to at most 127 bytes. It stops before a transparent pixel or where a run
        // of three begins, but always takes its first pixel. For example, indexes 1 2 7 7 7 give
        // bytes 02 01 02 FD 07.
        while (i < n && i - start < 127 && (!transparent || opaque[i]) && (i == start || sameRun(i) < 3))
            ++i;
        out.push_back(char(i - start));
        out.append(reinterpret_cast<const char*>(index + start), size_t(i - start));
    }
    return out;
}

Encoded Encode(const Picture& picture, bool transparent)
{
    Encoded e;
    // An opaque picture stores its full rectangle, with no cropping.
    int left = 0, top = 0, right = picture.width - 1, bottom = picture.height - 1;
    if (transparent) {
        // The box starts inverted, so the first opaque pixel found sets all four edges; right
        // stays -1 only when no pixel is opaque.
        left = picture.width;
        top = picture.height;
        right = bottom = -1;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                if (picture.opaque[size_t(y) * picture.width + x]) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        if (right < 0)
            return e; // nothing to store
    }
    e.x = left;
    e.y = top;
    // Opaque pixels confined to columns 3..5 of rows 2..4 give x=3, y=2 and a 3×3 stored
    // rectangle.
    e.width = right - left + 1;
    e.height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y) {
        // Each row's data starts at the box's left edge within the full-width picture row.
        size_t at = size_t(y) * picture.width + left;
        e.rows.push_back(EncodeRow(&picture.index[at], &picture.opaque[at], e.width, transparent));
    }
    return e;
}

namespace {

bool CheckRows(const Encoded& e, std::string& error)
{
    // Lengths above 65535 cannot be held even in the 16-bit row table.
    for (const std::string& r : e.rows)
        if (r.size() > 65535) {
            error = "a row encodes to more than 65535 bytes";
            return false;
        }
    return true;
}

} // namespace

bool BuildImage(const Picture& picture, const ImageOptions& options, std::string& out, std::string& error)
{
    // A picture with no transparent pixel is encoded opaque and keeps its full rectangle.
    bool transparent = picture.HasTransparency();
    Encoded e = Encode(picture, transparent);
    if (!CheckRows(e, error))
        return false;
    bool wide = e.NeedsWideTable();
    out.clear();
    out.push_back(char(options.palette));
    // Flag bit 0 marks a transparent picture and bit 1 a 16-bit row table.
    out.push_back(char((transparent ? 1 : 0) | (wide ? 2 : 0)));
    // After the palette and flags come the full size, the hotspot, the stored rectangle, then four
    // zero bytes, then the row table and rows.
    Put16(out, picture.width);
    Put16(out, picture.height);
    Put16(out, options.hotspotX);
    Put16(out, options.hotspotY);
    Put16(out, e.x);
    Put16(out, e.y);
    Put16(out, e.width);
    Put16(out, e.height);
    Put32(out, 0);
    out += e.Data(wide);
    return true;
}

bool BuildAnimation(const std::vector<Picture>& frames, const AnimOptions& options, std::string& out,
                    std::string& error)
{
    // The frame count must fit the single count byte written below.
    if (frames.empty() || frames.size() > 255) {
        error = "an animation holds 1 to 255 frames, not " + std::to_string(frames.size());
        return false;
    }
    bool anyTransparent = false;
    int width = 0, height = 0;
    for (const Picture& f : frames) {
        anyTransparent = anyTransparent || f.HasTransparency();
        width = std::max(width, f.width);
        height = std::max(height, f.height);
    }
    // With laterTransparent, frame 0 is drawn opaque, so any transparent pixel in it could not be
    // shown and is refused.
    if (options.laterTransparent && frames[0].HasTransparency()) {
        error = "frame 0 is drawn opaque but has transparent pixels";
        return false;
    }
    std::vector<Encoded> encoded;
    bool wide = false;
    for (size_t i = 0; i < frames.size(); ++i) {
        // With laterTransparent, frame 0 keeps its full rectangle and later frames are cropped;
        // otherwise every frame shares one mode.
        bool transparent = options.laterTransparent ? i > 0 : anyTransparent;
        encoded.push_back(Encode(frames[i], transparent));
        if (!CheckRows(encoded.back(), error))
            return false;
        // All frames share one table width, which becomes 16-bit if any single frame needs it.
        wide = wide || encoded.back().NeedsWideTable();
    }
    std::string data;
    std::vector<uint32_t> ends;
    // Each frame stores its rectangle, then its table and rows. ends records the offset just past
    // each frame, counted from the start of the frame data.
    for (const Encoded& e : encoded) {
        Put16(data, e.x);
        Put16(data, e.y);
        Put16(data, e.width);
        Put16(data, e.height);
        data += e.Data(wide);
        ends.push_back(uint32_t(data.size()));
    }
    // Flag 4 means laterTransparent; otherwise 1 means transparent. Flag 2 adds the wide table in
    // either case.
    uint8_t flags = uint8_t((options.laterTransparent ? 4 : anyTransparent ? 1 : 0) | (wide ? 2 : 0));
    out.clear();
    out.push_back(char(options.palette));
    out.push_back(char(flags));
    Put16(out, width);
    Put16(out, height);
    Put16(out, options.hotspotX);
    Put16(out, options.hotspotY);
    // The frame count, rate and loop frame come next, then one 32-bit end offset per frame, then
    // the frame data itself.
    out.push_back(char(frames.size()));
    out.push_back(char(options.rate));
    out.push_back(char(options.loopFrame));
    for (uint32_t end : ends)
        Put32(out, end);
    out += data;
    return true;
}

} // namespace Sprites
