/*
 * Loads every pack file of the data folder whole into memory, checks its entry table once, and
 * merges the packs into one tree by mapping one directory onto another. Packs are sorted by a key
 * in their header. The lowest becomes the root, and each later pack's root is chained behind it,
 * so a lookup tries the farthest link of a chain first and the highest-keyed pack wins. Lookups
 * walk a pack's flat entry table, where a directory's span covers itself and all its descendants,
 * and return pointers into the pack buffers. InitGeneric must run before any lookup; DoneGeneric
 * frees the buffers that every node points into, and FindAll works by setting the collector so
 * that Resolve and SearchDir append every match instead of stopping at the first.
 */
#include "core/ResourceMgr.h"

#include <cstring>
#include <new>

#include "core/BlockArray.h"
#include "core/Core.h"
#include "core/DataBlock.h"
#include "core/File.h"
#include "core/FontList.h"
#include "core/Log.h"
#include "core/PackFormat.h"
#include "core/StringList.h"
#include "platform/Platform.h"

namespace {

const char* const kLogTag = "RESOURCE_MGR";

struct MountName {
    CString mountName;
    CString packName;
    ResourceNode root;
};

struct MappingEntry {
    ResourceNode source;
    ResourceNode target;
};

struct PackOrderEntry {
    CString packName;
    uint32_t key = 0;
};

// Every accepted pack's buffer, registered before its mount records so DoneGeneric frees it even
// when a later append fails.
CBlockArray<uint8_t*> PackBuffers;
CIndexedList<PackMount> MountList;
CIndexedList<MountName> NameList;
CIndexedList<MappingEntry> MappingList;
// Pack names in ascending header-key order; filled while packs load and emptied by InitGeneric
// once the chain is built.
CIndexedList<PackOrderEntry> PackOrder;
ResourceNode RootNode;
// Every node of the current directory across the packs, highest precedence first, as FindAll fills
// it.
CIndexedList<ResourceNode> CurrentDirSet;
CString CurrentDirName;
// Names saved by PushCurrentDir; only names are kept, and PopCurrentDir resolves them again.
CString DirStack[CResourceMgr::kDirStackDepth];
int32_t DirStackDepth = 0;
// Non-null only inside FindAll: Resolve and SearchDir then append each match here and keep
// searching instead of returning the first.
CIndexedList<ResourceNode>* MatchCollector = nullptr;

// ---- entries ----------------------------------------------------------------------

const uint8_t* EntryAt(const PackMount& mount, int32_t index)
{
    return mount.entries + size_t(index) * PackFormat::kEntrySize;
}

ResourceTag RawEntryTag(const PackMount& mount, const uint8_t* entry)
{
    ResourceTag tag = PackFormat::ReadU32(entry + PackFormat::kTagOffset);
    // A scrambled pack stores each tag XOR-ed with a fixed mask; this undoes it.
    return mount.scrambled ? tag ^ PackFormat::kTagMask : tag;
}

uint8_t EntryDepth(const uint8_t* entry) { return entry[PackFormat::kDepthOffset]; }
uint16_t EntrySpan(const uint8_t* entry) { return PackFormat::ReadU16(entry + PackFormat::kSpanOffset); }

bool IsDirectory(const ResourceNode& node)
{
    // A pack's root has no entry and counts as a directory.
    return node.IsValid() && (!node.entry || RawEntryTag(*node.mount, node.entry) == kTagDirectory);
}

ResourceNode PackRoot(const PackMount& mount) { return ResourceNode{nullptr, -1, &mount}; }

// The lookup name as the pack stores it, zero-padded; at most 16 bytes matter. A scrambled
// pack stores it lower case, XOR-ed by position.
void StoredName(const CString& name, bool scrambled, uint8_t out[PackFormat::kNameSize])
{
    int32_t n = name.GetLength();
    for (int32_t i = 0; i < int32_t(PackFormat::kNameSize); ++i) {
        if (i >= n)
            out[i] = 0;
        else if (scrambled)
            out[i] = uint8_t(uint8_t(AsciiLower(name[i])) ^ PackFormat::kNameKey[i % 8]);
        else
            out[i] = uint8_t(name[i]);
    }
}

// Compares over at most 16 bytes, like strncmp: a stored 16-byte name has no terminator.
bool NameMatches(const uint8_t* stored, const uint8_t* lookup, bool foldCase)
{
    for (size_t i = 0; i < PackFormat::kNameSize; ++i) {
        uint8_t a = stored[i], b = lookup[i];
        if (foldCase) {
            a = uint8_t(AsciiLower(char(a)));
            b = uint8_t(AsciiLower(char(b)));
        }
        if (a != b)
            return false;
        if (a == 0)
            return true;
    }
    return true;
}

ResourceNode FindChild(const ResourceNode& dir, const CString& name, ResourceTag tag)
{
    const PackMount& mount = *dir.mount;
    // A root sits above depth 0, so its children are the top-level entries; a directory's children
    // lie deeper and end at the first entry that does not.
    int32_t depth = dir.entry ? EntryDepth(dir.entry) : -1;
    int32_t i = dir.entry ? dir.index + 1 : 0;
    uint8_t lookup[PackFormat::kNameSize];
    StoredName(name, mount.scrambled, lookup);
    // Adding a directory's span steps over its whole subtree, because a span counts the
    // directory's own entry and all its descendants: a directory at index 5 with span 3 holds
    // entries 6 and 7, and its next sibling is at 8.
    while (i < mount.count) {
        const uint8_t* e = EntryAt(mount, i);
        if (EntryDepth(e) <= depth)
            break;
        ResourceTag entryTag = RawEntryTag(mount, e);
        // Plain packs compare names case-insensitively; in a scrambled pack both sides are already
        // lower case, so the bytes must match exactly.
        if (entryTag == tag && NameMatches(e, lookup, !mount.scrambled))
            return ResourceNode{e, i, &mount};
        // Spans are at least 1: checked when the pack was mounted.
        i += entryTag == kTagDirectory ? EntrySpan(e) : 1;
    }
    return ResourceNode{};
}

// ---- mappings ---------------------------------------------------------------------

ResourceNode NextMapped(const ResourceNode& dir)
{
    // Searched from the newest mapping back; AddMapping only ever maps a chain's end, so each
    // directory has at most one target.
    for (int32_t i = MappingList.GetCount() - 1; i >= 0; --i) {
        const MappingEntry& m = MappingList.GetAt(i);
        if (m.source == dir)
            return m.target;
    }
    return ResourceNode{};
}

ResourceNode ChainEnd(ResourceNode dir)
{
    // Chains never close a cycle (AddMapping refuses that), so this ends.
    for (ResourceNode next = NextMapped(dir); next.IsValid(); next = NextMapped(dir))
        dir = next;
    return dir;
}

ResourceNode SearchDir(const ResourceNode& dir, const CString& path, ResourceTag tag)
{
    // The mapped directory is searched first, and through it the rest of its chain, so the
    // farthest link wins; without a collector its hit ends the search.
    ResourceNode target = NextMapped(dir);
    if (target.IsValid()) {
        ResourceNode found = SearchDir(target, path, tag);
        if (found.IsValid() && !MatchCollector)
            return found;
    }
    ResourceNode match;
    int32_t slash = path.FindChar('/');
    if (slash < 0) {
        match = FindChild(dir, path, tag);
    } else {
        // Only the first segment is looked up here, as a directory; the rest is searched from that
        // child, where the child's own mappings apply.
        ResourceNode child = FindChild(dir, path.Left(slash), kTagDirectory);
        if (!child.IsValid())
            return ResourceNode{};
        return SearchDir(child, path.Mid(slash + 1), tag);
    }
    if (match.IsValid() && MatchCollector)
        MatchCollector->Append(match);
    return match;
}

const MountName* FindMountName(const CString& name)
{
    // Mount names match without regard to case.
    for (int32_t i = 0; i < NameList.GetCount(); ++i)
        if (NameList.GetAt(i).mountName.CompareNoCase(name.GetText()) == 0)
            return &NameList.GetAt(i);
    return nullptr;
}

void DropTrailingSlash(CString& path)
{
    int32_t n = path.GetLength();
    // Only one trailing slash is dropped, so "/ui/" and "/ui" resolve alike.
    if (n > 0 && path[n - 1] == '/')
        path.Delete(n - 1);
}

// ---- opening the packs ------------------------------------------------------------

// Checks every field a lookup relies on, so the walk over the entries can trust them:
// the entry table and every data range inside the file, directory spans of at least 1
// that stay inside their parent, depths that follow the nesting. Returns the reason a
// pack is refused, or null.
const char* CheckPack(const uint8_t* buffer, uint64_t size, bool* scrambled, int32_t* count)
{
    if (size < PackFormat::kHeaderSize)
        return "header is cut short";
    // The count's sign carries the scrambling: zero or positive means scrambled, negative means
    // plain, so -12 is 12 plain entries.
    int32_t stored = int32_t(PackFormat::ReadU32(buffer + PackFormat::kCountOffset));
    // INT32_MIN has no positive int32 counterpart.
    if (stored == INT32_MIN)
        return "entry count out of range";
    *scrambled = stored >= 0;
    int64_t n = stored < 0 ? -int64_t(stored) : int64_t(stored);
    // Comparing against the space after the header divided by the entry size avoids overflowing a
    // product.
    if (uint64_t(n) > (size - PackFormat::kHeaderSize) / PackFormat::kEntrySize)
        return "entry table runs past the end of the file";
    *count = int32_t(n);
    uint32_t mask = *scrambled ? PackFormat::kTagMask : 0;
    // Ends (index + span) of the directories that contain the current entry, outermost first.
    int64_t ends[256];
    int32_t open = 0;
    for (int64_t i = 0; i < n; ++i) {
        const uint8_t* e = buffer + PackFormat::kHeaderSize + size_t(i) * PackFormat::kEntrySize;
        // Pops every directory whose range ends at or before this entry; what stays open is
        // exactly the entry's ancestors, so its depth must equal their count, and a top-level
        // entry has depth 0.
        while (open > 0 && ends[open - 1] <= i)
            --open;
        if (EntryDepth(e) != open)
            return "entry depths do not follow the nesting";
        if ((PackFormat::ReadU32(e + PackFormat::kTagOffset) ^ mask) == kTagDirectory) {
            uint16_t span = EntrySpan(e);
            // A directory must end no later than its parent, or the table's end at top level; span
            // 1 is an empty directory.
            int64_t limit = open > 0 ? ends[open - 1] : n;
            if (span < 1 || i + span > limit)
                return "directory span out of range";
            if (open == 256)
                return "entry depths do not follow the nesting";
            ends[open++] = i + span;
        } else {
            uint64_t offset = PackFormat::ReadU32(e + PackFormat::kDataOffset);
            uint64_t length = PackFormat::ReadU32(e + PackFormat::kSizeOffset);
            // Written so neither test can overflow: with size 100 and offset 90, length 10 passes
            // and length 11 is refused.
            if (offset > size || length > size - offset)
                return "data runs past the end of the file";
        }
    }
    return nullptr;
}

void LogPack(const CString& text)
{
    ++LogNesting;
    LogWrite(kLogTag, text);
    --LogNesting;
}

void LoadPack(const CString& folder, const char* fileName)
{
    CString path = folder + fileName;
    // The pack name is the file name less its last four characters (the ".pak" extension).
    CString packName(fileName, int32_t(strlen(fileName)) - 4);
    LogPack("Found file " + path);

    Plat::File* f = Plat::FileOpen(path.GetText(), "rb");
    if (!f)
        return;
    uint8_t magic[12];
    // Only the first eight of the twelve bytes read are compared, against two four-byte magic
    // values; a file that fails is skipped without a log line.
    if (Plat::FileRead(magic, 1, 12, f) != 12 || memcmp(magic, PackFormat::kMagic, 4) != 0 ||
        memcmp(magic + 4, PackFormat::kMagic2, 4) != 0) {
        Plat::FileClose(f);
        return;
    }
    LogPack(path + " opened");

    int64_t size = -1;
    // The size comes from seeking to the end and reading the position; a failed seek or a size too
    // large for size_t leaves no buffer, and the pack is refused.
    if (Plat::FileSeek(f, 0, 2))
        size = Plat::FileTell(f);
    uint8_t* buffer = nullptr;
    if (size >= 0 && uint64_t(size) <= SIZE_MAX && Plat::FileSeek(f, 0, 0))
        buffer = new (std::nothrow) uint8_t[size_t(size) ? size_t(size) : 1];
    bool read = buffer && Plat::FileRead(buffer, 1, size_t(size), f) == size_t(size);
    Plat::FileClose(f);
    if (!read) {
        delete[] buffer;
        LogPack(path + " refused: cannot be read into memory");
        return;
    }

    bool scrambled = false;
    int32_t count = 0;
    if (const char* reason = CheckPack(buffer, uint64_t(size), &scrambled, &count)) {
        delete[] buffer;
        LogPack(path + " refused: " + reason);
        return;
    }
    // On a case-sensitive file system "A.pak" and "a.pak" would share one mount name.
    if (FindMountName(packName)) {
        delete[] buffer;
        LogPack(path + " refused: a pack of that name is already mounted");
        return;
    }
    // Once appended, the buffer is freed by DoneGeneric whatever fails afterwards.
    if (!PackBuffers.Append(buffer)) {
        delete[] buffer;
        LogPack(path + " refused: out of memory");
        return;
    }

    PackMount mount;
    mount.scrambled = scrambled ? 1 : 0;
    mount.name = packName;
    mount.entries = buffer + PackFormat::kHeaderSize;
    mount.count = count;
    mount.buffer = buffer;
    mount.size = uint64_t(size);
    // List nodes never move, so nodes may point at the mount.
    if (!MountList.Append(mount))
        return;
    // Taken from the list rather than the local copy, so the root node points at the stored mount.
    const PackMount& mounted = MountList.GetAt(MountList.GetCount() - 1);
    if (!NameList.Append(MountName{packName, packName, PackRoot(mounted)}))
        return;

    // Inserted after every key less than or equal to its own: keys 7, 3, 7 found in that order
    // sort as 3, 7, 7, with the first 7 ahead.
    PackOrderEntry order{packName, PackFormat::ReadU32(buffer + PackFormat::kKeyOffset)};
    int32_t at = 0;
    while (at < PackOrder.GetCount() && PackOrder.GetAt(at).key <= order.key)
        ++at;
    PackOrder.InsertAt(order, at);
}

void CollectName(const char* name, void* ctx) { static_cast<CStringList*>(ctx)->Append(CString(name)); }

bool OpenPacks()
{
    CString folder = DataDir();
    if (folder.IsEmpty())
        return false;
    // File names are appended straight to the folder, so it must end in a slash.
    if (folder[folder.GetLength() - 1] != '/')
        folder += '/';
    CStringList files;
    Plat::ListFiles(folder.GetText(), ".pak", CollectName, &files);
    for (int32_t i = 0; i < files.GetCount(); ++i)
        LoadPack(folder, files.GetAt(i).GetText());
    // True when at least one pack was mounted under a name.
    return NameList.GetCount() > 0;
}

void ListDirNode(const ResourceNode& dir, const CString& prefix, ResourceTag tag, CStringList& out)
{
    // Mapped directories are listed first, and names already in the list are skipped, so the
    // highest-precedence pack supplies each name.
    ResourceNode target = NextMapped(dir);
    if (target.IsValid())
        ListDirNode(target, prefix, tag, out);
    const PackMount& mount = *dir.mount;
    int32_t depth = dir.entry ? EntryDepth(dir.entry) : -1;
    int32_t i = dir.entry ? dir.index + 1 : 0;
    while (i < mount.count) {
        const uint8_t* e = EntryAt(mount, i);
        if (EntryDepth(e) <= depth)
            break;
        ResourceNode child{e, i, &mount};
        ResourceTag entryTag = RawEntryTag(mount, e);
        if (tag == 0 || tag == entryTag) {
            CString name = CResourceMgr::EntryName(child);
            // The prefix is compared case-insensitively over its own length only, so the prefix
            // "ba" admits both "Bank" and "bar".
            if ((prefix.IsEmpty() || AsciiCompareNoCase(name.GetText(), prefix.GetText(), prefix.GetLength()) == 0) &&
                out.Find(name, false, true) < 0)
                out.Append(name);
        }
        i += entryTag == kTagDirectory ? EntrySpan(e) : 1;
    }
}

} // namespace

// ---- the manager --------------------------------------------------------------------

bool CResourceMgr::Init()
{
    LogWrite(kLogTag, "Initializing resource loader...");
    return InitGeneric();
}

void CResourceMgr::Done()
{
    // The font records point into the packs about to be freed.
    FontList.RemoveAll();
    // Frees the pack buffers after the fonts are gone.
    DoneGeneric();
}

bool CResourceMgr::InitGeneric()
{
    LogWrite(kLogTag, "Initializing generic manager...");
    MatchCollector = nullptr;
    DirStackDepth = 0;
    LogWrite(kLogTag, "Opening resource files...");
    // On failure, any pack already loaded stays in memory until DoneGeneric.
    if (!OpenPacks() || PackOrder.IsEmpty() || PopEngineError() != 0) {
        PackOrder.RemoveAll();
        return false;
    }

    LogWrite(kLogTag, "Adding mapping entries...");
    // The lowest-keyed pack is the root; each later pack's root is chained behind the current end,
    // so with keys 3, 7, 9 the chain is 3, then 7, then 9, and a lookup tries 9 first.
    RootNode = Resolve(":" + PackOrder.GetAt(0).packName, kTagDirectory);
    for (int32_t i = 1; i < PackOrder.GetCount(); ++i)
        AddMapping(CString(), ":" + PackOrder.GetAt(i).packName);
    PackOrder.RemoveAll();
    // The empty path makes the root, with its whole chain, the current directory, named "".
    SetCurrentDir(CString());
    return true;
}

void CResourceMgr::DoneGeneric()
{
    // Every buffer of PackBuffers is freed here, including those of packs whose mount records were
    // never completed.
    for (uint8_t* buffer : PackBuffers)
        delete[] buffer;
    PackBuffers.SetSize(0);
    CurrentDirSet.RemoveAll();
    MappingList.RemoveAll();
    NameList.RemoveAll();
    MountList.RemoveAll();
    PackOrder.RemoveAll();
    RootNode = ResourceNode{};
    CurrentDirName = CString();
    for (CString& name : DirStack)
        name = CString();
    DirStackDepth = 0;
    MatchCollector = nullptr;
}

ResourceNode CResourceMgr::Resolve(const CString& path, ResourceTag tag)
{
    if (path.IsEmpty()) {
        // The empty path names only the root directory.
        if (tag != kTagDirectory || !RootNode.IsValid())
            return ResourceNode{};
        if (MatchCollector) {
            // The root's chain, farthest first, the root last.
            CIndexedList<ResourceNode> chain;
            for (ResourceNode n = RootNode; n.IsValid(); n = NextMapped(n))
                chain.InsertAt(n, 0);
            for (int32_t i = 0; i < chain.GetCount(); ++i)
                MatchCollector->Append(chain.GetAt(i));
        }
        return RootNode;
    }
    if (path[0] == ':') {
        int32_t slash = path.FindChar('/');
        // ":name/rest" splits into the mount name and the path searched inside that pack.
        CString name = slash < 0 ? path.Mid(1) : path.Mid(1, slash - 1);
        const MountName* mount = FindMountName(name);
        if (!mount)
            return ResourceNode{};
        CString rest = slash < 0 ? CString() : path.Mid(slash + 1);
        if (rest.IsEmpty()) {
            // A bare pack name gives that pack's root alone, without its mappings.
            if (MatchCollector)
                MatchCollector->Append(mount->root);
            return mount->root;
        }
        return SearchDir(mount->root, rest, tag);
    }
    if (path[0] == '/') {
        if (!RootNode.IsValid())
            return ResourceNode{};
        return SearchDir(RootNode, path.Mid(1), tag);
    }
    // A relative path tries each node of the current directory in turn and stops at the first that
    // yields a match; with a collector, that node's matches, its chain included, are the result.
    for (int32_t i = 0; i < CurrentDirSet.GetCount(); ++i) {
        int32_t before = MatchCollector ? MatchCollector->GetCount() : 0;
        ResourceNode dir = CurrentDirSet.GetAt(i);
        ResourceNode found = SearchDir(dir, path, tag);
        if (MatchCollector ? MatchCollector->GetCount() > before : found.IsValid())
            return found;
    }
    return ResourceNode{};
}

bool CResourceMgr::FindAll(const CString& path, ResourceTag tag, CIndexedList<ResourceNode>& list)
{
    list.RemoveAll();
    // Resolve's own return value is ignored here; the matches arrive through the collector.
    MatchCollector = &list;
    Resolve(path, tag);
    MatchCollector = nullptr;
    return list.GetCount() > 0;
}

bool CResourceMgr::FindBytes(const CString& path, ResourceTag tag, const uint8_t*& data, uint32_t& size)
{
    ResourceNode node = Resolve(path, tag);
    // Only files have a data range, and only theirs were checked at mount.
    if (!node.IsValid() || IsDirectory(node))
        return false;
    // The data offset counts from the start of the pack file, so it is added to the whole buffer,
    // not to the entry table.
    data = node.mount->buffer + PackFormat::ReadU32(node.entry + PackFormat::kDataOffset);
    size = PackFormat::ReadU32(node.entry + PackFormat::kSizeOffset);
    return true;
}

bool CResourceMgr::FindBlock(const CString& path, ResourceTag tag, CDataBlock& out)
{
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    return FindBytes(path, tag, data, size) && out.Assign(data, size);
}

bool CResourceMgr::FindData(const CString& path, ResourceTag tag, const uint8_t*& data, uint16_t& size)
{
    const uint8_t* bytes = nullptr;
    uint32_t length = 0;
    if (!FindBytes(path, tag, bytes, length))
        return false;
    data = bytes;
    // Sizes above 65535 wrap: a 70000-byte resource reports 4464.
    size = uint16_t(length);
    return true;
}

bool CResourceMgr::SetCurrentDir(const CString& path)
{
    CString name = path;
    DropTrailingSlash(name);
    // A relative name is taken from the current directory and kept whole, so that the
    // set the lookup is about to replace is not also the one it searches, and a later
    // PopCurrentDir finds the same directory again.
    if (!name.IsEmpty() && name[0] != '/' && name[0] != ':') {
        if (CurrentDirSet.IsEmpty())
            return false;
        // "fonts" under "/ui" becomes "/ui/fonts"; under the root (named "") it becomes "/fonts".
        name = (CurrentDirName.IsEmpty() ? CString("/") : CurrentDirName + "/") + name;
    }
    // FindAll empties the set before it fills it.
    if (!FindAll(name, kTagDirectory, CurrentDirSet))
        return false;
    CurrentDirName = name;
    return true;
}

const CString& CResourceMgr::GetCurrentDir() { return CurrentDirName; }

bool CResourceMgr::PushCurrentDir()
{
    if (DirStackDepth >= kDirStackDepth)
        return false;
    // Stored names are absolute, pack-qualified or empty (the root), so they resolve the same from
    // any current directory.
    DirStack[DirStackDepth++] = CurrentDirName;
    return true;
}

bool CResourceMgr::PopCurrentDir()
{
    if (DirStackDepth <= 0)
        return false;
    --DirStackDepth;
    CurrentDirName = DirStack[DirStackDepth];
    return SetCurrentDir(CurrentDirName);
}

bool CResourceMgr::ListDir(const CString& path, const CString& prefix, ResourceTag tag, CStringList& out)
{
    CString name = path;
    DropTrailingSlash(name);
    CIndexedList<ResourceNode> nodes;
    // A missing directory leaves the output as it was, and entries already in it count toward the
    // result.
    FindAll(name, kTagDirectory, nodes);
    for (int32_t i = 0; i < nodes.GetCount(); ++i) {
        ResourceNode node = nodes.GetAt(i);
        ListDirNode(node, prefix, tag, out);
    }
    return out.GetCount() > 0;
}

bool CResourceMgr::AddMapping(const CString& from, const CString& to)
{
    // Both ends are resolved as directories; an empty `from` means the root.
    ResourceNode source = Resolve(from, kTagDirectory);
    ResourceNode target = Resolve(to, kTagDirectory);
    if (!source.IsValid() || !target.IsValid() || source == target)
        return false;
    // With root already mapped to A, mapping root to B attaches B behind A, giving root, A, B, so
    // B now comes first in lookups.
    ResourceNode last = ChainEnd(source);
    // Lookups follow a chain to its end: a mapping onto a chain that leads back here
    // would never end.
    for (ResourceNode n = target; n.IsValid(); n = NextMapped(n))
        if (n == last)
            return false;
    return MappingList.Append(MappingEntry{last, target});
}

CString CResourceMgr::EntryName(const ResourceNode& node)
{
    if (!node.entry)
        return CString();
    char name[PackFormat::kNameSize];
    int32_t n = 0;
    // Stops at the first zero byte or at the end of the name field; a scrambled name is XOR-ed
    // back by position, and its case stays as stored.
    for (; n < int32_t(PackFormat::kNameSize) && node.entry[n]; ++n)
        name[n] = char(node.mount->scrambled ? node.entry[n] ^ PackFormat::kNameKey[n % 8] : node.entry[n]);
    return CString(name, n);
}

ResourceTag CResourceMgr::EntryTag(const ResourceNode& node)
{
    if (!node.IsValid())
        return 0;
    // A pack's root has no entry and reports the directory tag; no node reports 0.
    return node.entry ? RawEntryTag(*node.mount, node.entry) : kTagDirectory;
}
