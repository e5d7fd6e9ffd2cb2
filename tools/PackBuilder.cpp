/*
 * Packs a tree of named, typed resources into one byte image: a header, a table of fixed-size
 * entries in pre-order, then the data of every file entry in table order. Build turns each item's
 * slash-separated path into folder nodes and a file node whose type comes from its extension.
 * Writer flattens that tree with a sibling sort and a duplicate check, and Build then fills in
 * data offsets and sizes. CollectDir gathers items from a folder on disk, BuildFromDir runs them
 * through the conversion and check steps before Build, and WriteFile stores the result by writing
 * a temporary file and renaming it. The scrambled option lowercases and masks names and tags and
 * changes the sign of the stored entry count.
 */
#include "tools/PackBuilder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <system_error>
#include <utility>

#include "core/PackFormat.h"
#include "tools/ContentConvert.h"
#include "tools/LocaleCheck.h"
#include "tools/TextCheck.h"
#include "tools/UICompiler.h"
#include "tools/WaveConvert.h"

namespace fs = std::filesystem;

namespace PackBuilder {

namespace {

const char* const kKnownTags[] = {"img", "ani", "fnt", "pal", "plt", "wav", "txt",
                                  "kbd", "uit", "uib", "dat", "trtd"};
const char* const kDirTag = "...";

// Packs up to four characters little-endian, the first character in the lowest byte, so "dat"
// gives 'd' | 'a'<<8 | 't'<<16; shorter tags leave the high bytes zero and longer ones are cut to
// four.
uint32_t TagValue(const std::string& tag)
{
    uint32_t v = 0;
    for (size_t i = 0; i < tag.size() && i < 4; ++i)
        v |= uint32_t(uint8_t(tag[i])) << (8 * i);
    return v;
}

// Resources read with a 16-bit size; everything but these three.
bool ReadWhole(const std::string& tag) { return tag == "img" || tag == "ani" || tag == "wav"; }

// One pack entry while the tree is built; bytes points into the caller's Item, so the items must
// stay alive until Build has copied the data, and it stays null for folders.
struct Node {
    std::string name;   // as given
    std::string tag;    // "..." for folders
    std::string source; // path shown in messages
    const std::string* bytes = nullptr;
    std::vector<std::unique_ptr<Node>> children;
};

// Folders are matched by exact name, so "Gfx/" and "gfx/" become two nodes here and are only
// refused later by the duplicate check in EmitChildren.
Node* FindOrAddDir(Node& parent, const std::string& name, const std::string& source)
{
    for (auto& c : parent.children)
        if (c->tag == kDirTag && c->name == name)
            return c.get();
    auto dir = std::make_unique<Node>();
    dir->name = name;
    dir->tag = kDirTag;
    dir->source = source;
    parent.children.push_back(std::move(dir));
    return parent.children.back().get();
}

// source is the path shown in the message; names are limited to the entry's name field, and a
// scrambled pack also needs every byte below 0x80.
bool CheckName(const std::string& name, const std::string& source, const Options& options, std::string& error)
{
    if (name.empty()) {
        error = source + ": empty resource name";
        return false;
    }
    if (name.size() > PackFormat::kNameSize) {
        error = source + ": name \"" + name + "\" is longer than 16 bytes";
        return false;
    }
    if (options.scrambled)
        for (char c : name)
            if (uint8_t(c) >= 0x80) {
                error = source + ": name \"" + name + "\" has a character outside 7-bit ASCII, "
                        "which a scrambled pack cannot hold";
                return false;
            }
    return true;
}

// Accumulates the entry table and, per entry, the data pointer; error refers to Build's error
// string, so a failure deep in the recursion reaches the caller.
struct Writer {
    const Options& options;
    std::vector<uint8_t> entries;
    std::vector<const std::string*> data; // per entry, null for folders
    std::string& error;

    // Emits the node's children in pre-order at the given depth.
    bool EmitChildren(Node& dir, int depth)
    {
        // Order is case-insensitive name first, then exact name, then tag value, so the table
        // order does not depend on the order the items arrived in.
        std::sort(dir.children.begin(), dir.children.end(), [](const auto& a, const auto& b) {
            std::string la = LowerAscii(a->name), lb = LowerAscii(b->name);
            if (la != lb)
                return la < lb;
            if (a->name != b->name)
                return a->name < b->name;
            return TagValue(a->tag) < TagValue(b->tag);
        });
        // Lookups ignore case, so two siblings differing only in case shadow each other,
        // also when another type of the same name sorts between them.
        std::map<std::pair<std::string, std::string>, const Node*> seen;
        for (const auto& child : dir.children) {
            auto [it, added] = seen.emplace(std::make_pair(LowerAscii(child->name), child->tag), child.get());
            if (!added) {
                error = child->source + ": same name and type as " + it->second->source;
                return false;
            }
        }
        for (auto& child : dir.children)
            if (!Emit(*child, depth))
                return false;
        return true;
    }

    bool Emit(Node& node, int depth)
    {
        if (depth > 255) {
            error = node.source + ": folders nested deeper than 256 levels";
            return false;
        }
        // Every entry takes one zero-filled table slot, so a name shorter than the field is
        // zero-padded; data gets a matching slot, null for folders, keeping both vectors
        // index-aligned.
        size_t index = entries.size() / PackFormat::kEntrySize;
        entries.resize(entries.size() + PackFormat::kEntrySize, 0);
        data.push_back(node.bytes);
        uint8_t* e = &entries[index * PackFormat::kEntrySize];
        // Scrambled names are lowercased, then byte i is XORed with byte i % 8 of the name key.
        std::string stored = options.scrambled ? LowerAscii(node.name) : node.name;
        for (size_t i = 0; i < stored.size(); ++i) {
            uint8_t c = uint8_t(stored[i]);
            e[i] = options.scrambled ? uint8_t(c ^ PackFormat::kNameKey[i % 8]) : c;
        }
        uint32_t tag = TagValue(node.tag);
        PackFormat::WriteU32(e + PackFormat::kTagOffset, options.scrambled ? tag ^ PackFormat::kTagMask : tag);
        // Children of the root get depth 0, and the check above keeps the depth within one byte.
        e[PackFormat::kDepthOffset] = uint8_t(depth);
        if (node.tag != kDirTag)
            return true;
        if (!EmitChildren(node, depth + 1))
            return false;
        // The span counts the folder itself plus its whole sub-tree: a folder at table slot 4
        // holding two files ends with 7 entries in the table, giving span 3.
        size_t span = entries.size() / PackFormat::kEntrySize - index;
        if (span > PackFormat::kMaxSpan) {
            error = node.source + ": folder holds more than 65534 entries";
            return false;
        }
        // Re-take the pointer: the vector may have moved while the sub-tree was emitted.
        PackFormat::WriteU16(&entries[index * PackFormat::kEntrySize + PackFormat::kSpanOffset], uint16_t(span));
        return true;
    }
};

} // namespace

// Only A to Z change; every other byte, including those at or above 0x80, is kept as it is.
std::string LowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

// Matches the known tags regardless of case and returns the tag in lower case, so "IMG" gives
// "img"; an unknown extension gives an empty result.
std::string TagForExtension(const std::string& ext)
{
    std::string lower = LowerAscii(ext);
    for (const char* tag : kKnownTags)
        if (lower == tag)
            return tag;
    return {};
}

bool Build(const std::vector<Item>& items, const Options& options, std::vector<uint8_t>& out, std::string& error)
{
    out.clear();
    error.clear();
    Node root;
    for (const Item& item : items) {
        const std::string& path = item.path;
        std::vector<std::string> parts;
        size_t start = 0;
        while (true) {
            size_t slash = path.find('/', start);
            parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
            if (slash == std::string::npos)
                break;
            start = slash + 1;
        }
        // A trailing slash marks a folder-only item, as CollectDir makes for every directory, so
        // empty folders still get an entry.
        bool folderOnly = parts.back().empty();
        if (folderOnly)
            parts.pop_back();
        Node* dir = &root;
        std::string prefix;
        // For a file every part but the last is a folder; for a folder-only item every part is. An
        // empty part, as in "a//b.img", fails CheckName, and prefix grows to name the folder in
        // messages.
        for (size_t i = 0; i + 1 < parts.size() + (folderOnly ? 1 : 0); ++i) {
            prefix += parts[i] + "/";
            if (!CheckName(parts[i], prefix, options, error))
                return false;
            dir = FindOrAddDir(*dir, parts[i], prefix);
        }
        if (folderOnly)
            continue;
        const std::string& file = parts.back();
        // The last dot splits name from type, so "map.v2.dat" gives name "map.v2" and tag "dat"; a
        // name with no dot fails, and ".img" fails as an empty name.
        size_t dot = file.rfind('.');
        std::string tag = dot == std::string::npos ? std::string() : TagForExtension(file.substr(dot + 1));
        if (tag.empty()) {
            error = path + ": unknown resource type (extension \"" +
                    (dot == std::string::npos ? std::string() : file.substr(dot + 1)) + "\")";
            return false;
        }
        std::string name = file.substr(0, dot);
        if (!CheckName(name, path, options, error))
            return false;
        if (!ReadWhole(tag) && item.bytes.size() > PackFormat::kMaxDataSize) {
            error = path + ": " + std::to_string(item.bytes.size()) + " bytes; a \"" + tag +
                    "\" resource must be at most 65535 bytes";
            return false;
        }
        auto node = std::make_unique<Node>();
        node->name = name;
        node->tag = tag;
        node->source = path;
        node->bytes = &item.bytes;
        dir->children.push_back(std::move(node));
    }

    Writer writer{options, {}, {}, error};
    if (!writer.EmitChildren(root, 0))
        return false;
    size_t count = writer.data.size();
    // The count is stored as a signed 32-bit value, negated for an unscrambled pack, so it must
    // fit within INT32_MAX.
    if (count > size_t(INT32_MAX)) {
        error = "too many entries for one pack";
        return false;
    }
    // Data starts right after the header and entry table and follows table order, with folders
    // taking no bytes; with 3 entries the first file's data begins at kHeaderSize + 3 *
    // kEntrySize. Every data end must fit in 32 bits.
    uint64_t offset = PackFormat::kHeaderSize + writer.entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (!writer.data[i])
            continue;
        uint64_t size = writer.data[i]->size();
        if (offset + size > UINT32_MAX) {
            error = "pack would exceed 4 GiB";
            return false;
        }
        uint8_t* e = &writer.entries[i * PackFormat::kEntrySize];
        PackFormat::WriteU32(e + PackFormat::kDataOffset, uint32_t(offset));
        PackFormat::WriteU32(e + PackFormat::kSizeOffset, uint32_t(size));
        offset += size;
    }

    out.resize(PackFormat::kHeaderSize);
    std::copy(PackFormat::kMagic, PackFormat::kMagic + 4, out.begin());
    std::copy(PackFormat::kMagic2, PackFormat::kMagic2 + 4, out.begin() + 4);
    PackFormat::WriteU32(&out[PackFormat::kKeyOffset], options.key);
    // Scrambled packs store the count as it is and unscrambled ones its negation: 5 entries are
    // written as -5, the bytes of 0xFFFFFFFB.
    int32_t stored = options.scrambled ? int32_t(count) : -int32_t(count);
    PackFormat::WriteU32(&out[PackFormat::kCountOffset], uint32_t(stored));
    out.insert(out.end(), writer.entries.begin(), writer.entries.end());
    // offset now equals the final pack size, so one reservation covers all the data appended next.
    out.reserve(size_t(offset));
    for (const std::string* bytes : writer.data)
        if (bytes)
            out.insert(out.end(), bytes->begin(), bytes->end());
    return true;
}

bool CollectDir(const std::string& sourceDir, std::vector<Item>& items, std::string& error)
{
    std::error_code ec;
    fs::path base(sourceDir);
    if (!fs::is_directory(base, ec)) {
        error = sourceDir + ": not a folder";
        return false;
    }
    // Errors from starting or advancing the walk land in ec, end the loop and are reported below;
    // the walk order does not matter because EmitChildren sorts siblings.
    fs::recursive_directory_iterator it(base, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        // generic_string gives '/' separators, which is what Build splits on.
        std::string rel = fs::relative(entry.path(), base, ec).generic_string();
        if (ec)
            break;
        // Directories become "rel/" items with no bytes.
        if (entry.is_directory(ec)) {
            items.push_back({rel + "/", {}});
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        if (!in) {
            error = entry.path().string() + ": cannot be read";
            return false;
        }
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // bad() catches a read that fails partway; an empty file is accepted.
        if (in.bad()) {
            error = entry.path().string() + ": cannot be read";
            return false;
        }
        items.push_back({rel, std::move(bytes)});
    }
    if (ec) {
        error = sourceDir + ": " + ec.message();
        return false;
    }
    return true;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    // The target is replaced only by the rename, after the whole file is written and closed, so a
    // failed write leaves any earlier file at path as it was; the temporary is removed on failure.
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (out)
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Closing before the check makes a flush that fails at close count as a failed write too.
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(temp, ignored);
            error = path + ": cannot be written";
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

bool BuildFromDir(const std::string& sourceDir, const std::string& outPath, const Options& options, std::string& error)
{
    std::vector<Item> items;
    std::vector<uint8_t> bytes;
    // Each step runs only if the one before returned true, and the first failure's message stays
    // in error; the pack file is written only after every conversion, check and Build has
    // succeeded.
    return CollectDir(sourceDir, items, error) && ConvertSources(items, sourceDir, error) &&
           ConvertUIDescriptions(items, error) && CheckTexts(items, error) && CheckLocale(items, error) &&
           ConvertWaves(items, error) && Build(items, options, bytes, error) && WriteFile(outPath, bytes, error);
}

} // namespace PackBuilder
