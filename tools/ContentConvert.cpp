/*
 * Turns source content into the items a pack stores, replacing the item list in place.
 * ConvertSources first converts every palette (.pal.png or .pal.txt into 768 bytes of colour
 * triples) and palette list (.plt.txt into 16-byte name records), since pictures look palettes up
 * by name or position. A second pass walks the items in order, building each ".ani/" folder once
 * into an animation, each .fnt.def into a rendered font and each PNG, with the .img.def beside it,
 * into an .img sprite, and copying anything else unchanged. The first failure stops the conversion
 * with a message naming the path.
 */
#include "tools/ContentConvert.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <unordered_map>

#include "tools/FontRender.h"
#include "tools/PngFile.h"
#include "tools/SpriteEncoder.h"

namespace fs = std::filesystem;

namespace PackBuilder {

namespace {

// `suffix` in lower case; the name's case does not matter.
bool EndsWith(const std::string& s, const std::string& suffix)
{
    return s.size() >= suffix.size() && LowerAscii(s.substr(s.size() - suffix.size())) == suffix;
}

std::string Trim(const std::string& s)
{
    // Blanks are spaces, tabs, CR and LF; a text of blanks only gives an empty string.
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos)
        return {};
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

std::string BaseName(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Folder(const std::string& path)
{
    // The folder keeps its trailing slash; a bare file name gives an empty folder.
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Non-empty lines of a text, without comments, with their line numbers.
std::vector<std::pair<int, std::string>> Lines(const std::string& text)
{
    std::vector<std::pair<int, std::string>> out;
    std::istringstream in(text);
    std::string line;
    // Numbers count every line read, skipped ones too, so messages point at the line in the source
    // file.
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // A '#' anywhere starts a comment, so no value read through Lines can hold one.
        size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        line = Trim(line);
        if (!line.empty())
            out.push_back({number, line});
    }
    return out;
}

using Settings = std::map<std::string, std::string>;

// Keys are trimmed and lower-cased, values only trimmed; a repeated key overwrites the earlier
// one, and out is added to, not cleared.
bool ParseSettings(const std::string& text, const std::string& name, Settings& out, std::string& error)
{
    for (const auto& [number, line] : Lines(text)) {
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            error = name + ": line " + std::to_string(number) + ": expected \"key = value\"";
            return false;
        }
        out[LowerAscii(Trim(line.substr(0, eq)))] = Trim(line.substr(eq + 1));
    }
    return true;
}

// Whole numbers separated by blanks, each within lo..hi.
bool ParseNumbers(const std::string& text, size_t count, long lo, long hi, std::vector<long>& out)
{
    // Reading stops at the first text that is not a number; requiring eof then rejects trailing
    // text such as "3x", and the count must match exactly, so "1 2 3" for two numbers fails. A
    // value out of range fails at once, leaving out with the values read so far.
    std::istringstream in(text);
    out.clear();
    long v;
    while (in >> v) {
        if (v < lo || v > hi)
            return false;
        out.push_back(v);
    }
    return in.eof() && out.size() == count;
}

// Filled by ConvertSources' first pass and read for every picture: triples are keyed by the
// palette file's base name without its suffix.
struct Palettes {
    std::map<std::string, std::string> triples; // lower-case name -> 768 bytes
    std::vector<std::string> list;              // lower-case names in list order
};

struct PictureSettings {
    // 0..253 for a palette number, or 0xFE for "keep".
    uint8_t palette = 0;
    const std::string* colours = nullptr; // the palette's triples when known
    std::string paletteName;
    int hotspotX = 0, hotspotY = 0;
    bool hasKey = false;
    uint8_t key[3] = {};
};

// The palette setting takes four forms, traced on a list {"sky", "sea"}: "keep" gives 0xFE and no
// name; "1" gives 1 and "sea"; "Sea" gives 1 and "sea", as names are lower-cased before the
// search; no setting gives 0 and "sky". A number from 254 up is not taken as a number and must
// then name a palette.
bool ReadPictureSettings(const Settings& s, const Palettes& palettes, const std::string& name,
                         PictureSettings& out, std::string& error)
{
    std::vector<long> n;
    auto it = s.find("palette");
    std::string wanted = it == s.end() ? std::string() : LowerAscii(it->second);
    if (wanted == "keep") {
        out.palette = 0xFE;
    } else if (!wanted.empty() && ParseNumbers(wanted, 1, 0, 253, n)) {
        out.palette = uint8_t(n[0]);
        // A number past the list's end is kept without a name, so no colours are found and only
        // indexed PNGs can use it.
        if (out.palette < palettes.list.size())
            out.paletteName = palettes.list[out.palette];
    } else if (!wanted.empty()) {
        auto pos = std::find(palettes.list.begin(), palettes.list.end(), wanted);
        if (pos == palettes.list.end()) {
            error = name + ": palette \"" + it->second + "\" is not in the palette list";
            return false;
        }
        out.palette = uint8_t(pos - palettes.list.begin());
        out.paletteName = wanted;
    } else if (!palettes.list.empty()) {
        out.paletteName = palettes.list[0];
    }
    // Colours are set only when the named palette was converted from these sources; a list entry
    // with no palette file leaves them null.
    auto colours = palettes.triples.find(out.paletteName);
    if (!out.paletteName.empty() && colours != palettes.triples.end())
        out.colours = &colours->second;
    if ((it = s.find("hotspot")) != s.end()) {
        if (!ParseNumbers(it->second, 2, -32768, 32767, n)) {
            error = name + ": hotspot must be two numbers \"X Y\"";
            return false;
        }
        out.hotspotX = int(n[0]);
        out.hotspotY = int(n[1]);
    }
    if ((it = s.find("key")) != s.end()) {
        if (!ParseNumbers(it->second, 3, 0, 255, n)) {
            error = name + ": key must be a colour \"R G B\" of 0..255";
            return false;
        }
        out.hasKey = true;
        for (int i = 0; i < 3; ++i)
            out.key[i] = uint8_t(n[size_t(i)]);
    }
    return true;
}

// The PNG as palette indexes with opacity, mapped onto the settings' palette when it is
// not indexed.
bool ToPicture(const std::string& bytes, const std::string& name, const PictureSettings& settings,
               Sprites::Picture& out, std::string& error)
{
    Png::Image png;
    if (!Png::Decode(bytes, name, png, error))
        return false;
    out.width = png.width;
    out.height = png.height;
    size_t count = size_t(png.width) * png.height;
    out.index.assign(count, 0);
    // Every pixel starts opaque with index 0; transparent pixels of an RGB picture keep index 0.
    out.opaque.assign(count, 1);
    auto isKey = [&](const uint8_t* rgb) {
        return settings.hasKey && rgb[0] == settings.key[0] && rgb[1] == settings.key[1] && rgb[2] == settings.key[2];
    };
    if (png.indexed) {
        for (size_t i = 0; i < count; ++i) {
            uint8_t v = png.pixels[i];
            out.index[i] = v;
            // The entry is checked to lie within the PNG's palette before its colour is compared
            // with the key.
            bool keyed = size_t(v) * 3 + 2 < png.palette.size() && isKey(&png.palette[size_t(v) * 3]);
            // Only alpha 0 hides a pixel; partial alpha stays opaque.
            out.opaque[i] = png.EntryAlpha(v) == 0 || keyed ? 0 : 1;
        }
        return true;
    }
    if (!settings.colours) {
        error = name + ": an RGB picture needs a palette to be mapped onto" +
                (settings.paletteName.empty() ? std::string(" (none named)")
                                              : " (\"" + settings.paletteName + "\" is not built from these sources)");
        return false;
    }
    const std::string& pal = *settings.colours;
    // Nearest entries are cached by colour, so each distinct colour scans the 256 entries once.
    std::unordered_map<uint32_t, uint8_t> nearest;
    for (size_t i = 0; i < count; ++i) {
        // A non-indexed picture is read as four bytes per pixel: red, green, blue and alpha.
        const uint8_t* p = &png.pixels[i * 4];
        if (p[3] == 0 || isKey(p)) {
            out.opaque[i] = 0;
            continue;
        }
        uint32_t rgb = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
        auto found = nearest.find(rgb);
        if (found == nearest.end()) {
            long best = -1;
            uint8_t bestIndex = 0;
            for (int e = 0; e < 256; ++e) {
                long dr = long(uint8_t(pal[size_t(e) * 3])) - p[0];
                long dg = long(uint8_t(pal[size_t(e) * 3 + 1])) - p[1];
                long db = long(uint8_t(pal[size_t(e) * 3 + 2])) - p[2];
                long d = dr * dr + dg * dg + db * db;
                // Squared RGB distance; the strict < keeps the lowest index on a tie. Example:
                // (10,10,10) against entries (0,0,0) and (12,12,12) gives 300 and 12, so the
                // second wins.
                if (best < 0 || d < best) {
                    best = d;
                    bestIndex = uint8_t(e);
                }
            }
            found = nearest.emplace(rgb, bestIndex).first;
        }
        out.index[i] = found->second;
    }
    return true;
}

bool PaletteFromPng(const Item& item, std::string& out, std::string& error)
{
    Png::Image png;
    if (!Png::Decode(item.bytes, item.path, png, error))
        return false;
    if (!png.indexed) {
        error = item.path + ": a palette PNG must be an indexed (palette) image";
        return false;
    }
    // The palette goes into 768 zero-filled bytes: a 16-colour palette fills 48 and leaves 720
    // zeros, and colours past 256 are cut off.
    out.assign(768, '\0');
    std::copy(png.palette.begin(), png.palette.begin() + std::min<size_t>(png.palette.size(), 768), out.begin());
    return true;
}

bool PaletteFromText(const Item& item, std::string& out, std::string& error)
{
    out.clear();
    std::vector<long> n;
    // Each non-blank line is one colour; exactly 256 are needed, and the 257th line is refused
    // before it is added.
    for (const auto& [number, line] : Lines(item.bytes)) {
        if (!ParseNumbers(line, 3, 0, 255, n)) {
            error = item.path + ": line " + std::to_string(number) + ": expected \"red green blue\" of 0..255";
            return false;
        }
        if (out.size() == 768) {
            error = item.path + ": more than 256 colours";
            return false;
        }
        for (long v : n)
            out.push_back(char(v));
    }
    if (out.size() != 768) {
        error = item.path + ": " + std::to_string(out.size() / 3) + " colours; a palette has 256";
        return false;
    }
    return true;
}

bool PaletteList(const Item& item, std::string& out, std::vector<std::string>& names, std::string& error)
{
    out.clear();
    names.clear();
    for (const auto& [number, line] : Lines(item.bytes)) {
        // Each name is padded with zeros to a 16-byte record; a name of exactly 16 bytes has no
        // zero after it.
        if (line.size() > 16) {
            error = item.path + ": line " + std::to_string(number) + ": palette name longer than 16 bytes";
            return false;
        }
        std::string entry = line;
        entry.resize(16, '\0');
        out += entry;
        names.push_back(LowerAscii(line));
    }
    if (names.empty()) {
        error = item.path + ": the palette list names no palette";
        return false;
    }
    // With at most 254 names, each position fits the 0..253 palette numbers ReadPictureSettings
    // accepts, below the 0xFE used for "keep".
    if (names.size() > 254) {
        error = item.path + ": more than 254 palettes";
        return false;
    }
    return true;
}

// The number of a frame file "N.png"; -1 for anything else.
long FrameNumber(const std::string& file)
{
    // Accepts one to six digits before ".png" in any case; leading zeros are allowed, so "07.png"
    // and "7.png" are both 7 and are caught as a duplicate later.
    if (!EndsWith(file, ".png") || file.size() == 4)
        return -1;
    std::string digits = file.substr(0, file.size() - 4);
    if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stol(digits);
}

// members are all items whose path starts with folder, and rest is the path inside it. Frames are
// sorted by number, gaps allowed, and each goes through ToPicture with the same settings, read
// from anim.def when present; its name is used in messages either way.
bool BuildAnimationItem(const std::string& folder, const std::vector<const Item*>& members, const Palettes& palettes,
                        std::string& out, std::string& error)
{
    Settings s;
    std::vector<std::pair<long, const Item*>> frames;
    for (const Item* m : members) {
        std::string rest = m->path.substr(folder.size());
        if (rest.empty())
            continue;
        if (LowerAscii(rest) == "anim.def") {
            if (!ParseSettings(m->bytes, m->path, s, error))
                return false;
            continue;
        }
        long number = FrameNumber(rest);
        // Nested folders fail here too, since "sub/1.png" is not a frame name.
        if (number < 0) {
            error = m->path + ": an animation folder holds only frames \"N.png\" and \"anim.def\"";
            return false;
        }
        frames.push_back({number, m});
    }
    // Sorting by number puts "10.png" after "9.png" whatever the item order.
    std::sort(frames.begin(), frames.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 1; i < frames.size(); ++i)
        if (frames[i].first == frames[i - 1].first) {
            error = frames[i].second->path + ": frame number " + std::to_string(frames[i].first) + " given twice";
            return false;
        }
    std::string defName = folder + "anim.def";
    PictureSettings picture;
    if (!ReadPictureSettings(s, palettes, defName, picture, error))
        return false;
    Sprites::AnimOptions options;
    options.palette = picture.palette;
    options.hotspotX = picture.hotspotX;
    options.hotspotY = picture.hotspotY;
    std::vector<long> n;
    auto it = s.find("rate");
    if (it != s.end()) {
        if (!ParseNumbers(it->second, 1, 0, 255, n)) {
            error = defName + ": rate must be 0..255 tenths of a hertz";
            return false;
        }
        options.rate = uint8_t(n[0]);
    }
    if ((it = s.find("loop")) != s.end()) {
        if (LowerAscii(it->second) == "stop") {
            options.loopFrame = 255;
        } else if (ParseNumbers(it->second, 1, 0, long(frames.size()) - 1, n)) {
            options.loopFrame = uint8_t(n[0]);
        } else {
            error = defName + ": loop must be a frame index or \"stop\"";
            return false;
        }
    }
    if ((it = s.find("transparent")) != s.end()) {
        std::string v = LowerAscii(it->second);
        if (v != "later" && v != "auto") {
            error = defName + ": transparent must be \"later\" or \"auto\"";
            return false;
        }
        options.laterTransparent = v == "later";
    }
    std::vector<Sprites::Picture> pictures;
    for (const auto& f : frames) {
        pictures.emplace_back();
        if (!ToPicture(f.second->bytes, f.second->path, picture, pictures.back(), error))
            return false;
    }
    if (!Sprites::BuildAnimation(pictures, options, out, error)) {
        error = folder + ": " + error;
        return false;
    }
    return true;
}

// A relative source is joined to the source folder, or "." when none is given, then to the def's
// own folder: "fonts/a.fnt.def" naming "a.ttf" under "/src" reads "/src/fonts/a.ttf". Missing
// size, first and last keep the RenderOptions defaults.
bool BuildFontItem(const Item& item, const std::string& sourceDir, std::string& out, std::string& error)
{
    Settings s;
    if (!ParseSettings(item.bytes, item.path, s, error))
        return false;
    auto it = s.find("source");
    if (it == s.end() || it->second.empty()) {
        error = item.path + ": names no font file (\"source = FILE\")";
        return false;
    }
    fs::path file(it->second);
    if (file.is_relative())
        file = fs::path(sourceDir.empty() ? "." : sourceDir) / Folder(item.path) / file;
    Fonts::RenderOptions options;
    std::vector<long> n;
    struct {
        const char* key;
        int* value;
        long lo, hi;
    } numbers[] = {{"size", &options.pixelSize, 1, 200},
                   {"first", &options.firstCode, 0, 255},
                   {"last", &options.lastCode, 0, 255}};
    for (auto& number : numbers) {
        if ((it = s.find(number.key)) == s.end())
            continue;
        if (!ParseNumbers(it->second, 1, number.lo, number.hi, n)) {
            error = item.path + ": " + number.key + " must be a number from " + std::to_string(number.lo) + " to " +
                    std::to_string(number.hi);
            return false;
        }
        *number.value = int(n[0]);
    }
    if (!Fonts::RenderFont(file.string(), options, out, error)) {
        error = item.path + ": " + error;
        return false;
    }
    return true;
}

} // namespace

// items is replaced only at the end, so on any failure it stays as given and error holds the
// message.
bool ConvertSources(std::vector<Item>& items, const std::string& sourceDir, std::string& error)
{
    // Palettes and the palette list first: pictures refer to them. Their records are kept
    // by source path for the pass below.
    Palettes palettes;
    std::map<std::string, std::string> converted;
    const Item* listItem = nullptr;
    for (const Item& item : items) {
        // Both palette suffixes are 8 characters, hence the cut below: "Pal/Sky.pal.png" is keyed
        // "sky", and a later palette of that name replaces the earlier.
        bool png = EndsWith(item.path, ".pal.png"), text = EndsWith(item.path, ".pal.txt");
        std::string bytes;
        if (png || text) {
            if (!(png ? PaletteFromPng(item, bytes, error) : PaletteFromText(item, bytes, error)))
                return false;
            std::string base = BaseName(item.path);
            palettes.triples[LowerAscii(base.substr(0, base.size() - 8))] = bytes;
        } else if (EndsWith(item.path, ".plt.txt")) {
            std::vector<std::string> names;
            if (!PaletteList(item, bytes, names, error))
                return false;
            // Every list is checked, but the first found is used unless "palettes/pallist.plt.txt"
            // (in any case) appears, which then wins wherever it stands.
            if (!listItem || LowerAscii(item.path) == "palettes/pallist.plt.txt") {
                listItem = &item;
                palettes.list = std::move(names);
            }
        } else {
            continue;
        }
        // Converted bytes are kept by exact source path so the output pass emits them at the
        // item's place.
        converted[item.path] = std::move(bytes);
    }

    // Members of animation folders, by folder.
    std::map<std::string, std::vector<const Item*>> animations;
    for (const Item& item : items) {
        // The folder is everything up to and including the first ".ani/", found in any case but
        // kept in the path's own case.
        size_t at = LowerAscii(item.path).find(".ani/");
        if (at != std::string::npos)
            animations[item.path.substr(0, at + 5)].push_back(&item);
    }

    std::vector<Item> out;
    std::map<std::string, bool> done; // animation folders already built
    for (const Item& item : items) {
        const std::string& path = item.path;
        size_t aniAt = LowerAscii(path).find(".ani/");
        if (aniAt != std::string::npos) {
            std::string folder = path.substr(0, aniAt + 5);
            // An animation is built once, at the place of its folder's first member; its other
            // members add nothing.
            if (done[folder])
                continue;
            done[folder] = true;
            std::string bytes;
            if (!BuildAnimationItem(folder, animations[folder], palettes, bytes, error))
                return false;
            // The trailing slash is dropped: "Units/walk.ani/" becomes "Units/walk.ani".
            out.push_back({folder.substr(0, folder.size() - 1), std::move(bytes)});
            continue;
        }
        std::string bytes;
        // Palette items are matched before the PNG branch, which would otherwise take a .pal.png
        // as a picture; the last four characters go, so "sky.pal.png" gives "sky.pal" and
        // "pallist.plt.txt" gives "pallist.plt".
        if (auto palette = converted.find(path); palette != converted.end()) {
            out.push_back({path.substr(0, path.size() - 4), std::move(palette->second)});
        } else if (EndsWith(path, ".fnt.def")) {
            if (!BuildFontItem(item, sourceDir, bytes, error))
                return false;
            out.push_back({path.substr(0, path.size() - 4), std::move(bytes)});
        } else if (EndsWith(path, ".img.def")) {
            // A .img.def gives no item of its own; it must sit beside a PNG of the same stem and
            // case, "a/b.img.def" beside "a/b.png".
            std::string image = path.substr(0, path.size() - 8) + ".png";
            bool found = std::any_of(items.begin(), items.end(), [&](const Item& i) { return i.path == image; });
            if (!found) {
                error = path + ": no picture \"" + BaseName(image) + "\" beside it";
                return false;
            }
        } else if (EndsWith(path, ".png")) {
            std::string stem = path.substr(0, path.size() - 4);
            Settings s;
            std::string defName = stem + ".img.def";
            // Without a .img.def the settings are empty, so the palette falls back to the list's
            // first.
            for (const Item& other : items)
                if (other.path == defName && !ParseSettings(other.bytes, defName, s, error))
                    return false;
            PictureSettings settings;
            Sprites::Picture picture;
            Sprites::ImageOptions options;
            if (!ReadPictureSettings(s, palettes, defName, settings, error) ||
                !ToPicture(item.bytes, path, settings, picture, error))
                return false;
            options.palette = settings.palette;
            options.hotspotX = settings.hotspotX;
            options.hotspotY = settings.hotspotY;
            if (!Sprites::BuildImage(picture, options, bytes, error)) {
                error = path + ": " + error;
                return false;
            }
            out.push_back({stem + ".img", std::move(bytes)});
        } else {
            out.push_back(item);
        }
    }
    items = std::move(out);
    return true;
}

} // namespace PackBuilder
