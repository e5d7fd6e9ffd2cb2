#pragma once
// The resource tree: every valid "*.pak" of the data folder is loaded whole at start-up and
// the packs are merged into one read-only tree. A lookup hands out a pointer into the pack
// held in memory, valid until CResourceMgr::Done.

#include <cstdint>

#include "core/CString.h"
#include "core/IndexedList.h"
#include "core/ResourceTag.h"

class CDataBlock;
class CStringList;

// One loaded pack.
struct PackMount {
    uint8_t scrambled = 0;          // 1: names and tags stored scrambled
    CString name;                   // file name without ".pak"
    const uint8_t* entries = nullptr; // first 30-byte entry (buffer + 16)
    int32_t count = 0;              // entries
    const uint8_t* buffer = nullptr; // the whole pack file
    uint64_t size = 0;              // bytes in the buffer
};

// A node of the tree. A pack's root has no entry and index -1; a node without a mount is
// "no node".
struct ResourceNode {
    const uint8_t* entry = nullptr; // the node's 30-byte entry inside its pack
    int32_t index = -1;
    const PackMount* mount = nullptr;

    bool IsValid() const { return mount != nullptr; }
    bool operator==(const ResourceNode& other) const { return mount == other.mount && index == other.index; }
};

class CResourceMgr {
public:
    static constexpr int32_t kDirStackDepth = 15;

    // Start-up and shutdown of the whole resource manager (with the typed loads' records).
    static bool Init();
    static void Done();

    // Loads, mounts and chains the packs; false when no valid pack was loaded or an engine
    // error is pending. DoneGeneric frees every pack; safe without a previous InitGeneric.
    static bool InitGeneric();
    static void DoneGeneric();

    // Paths: ":pack/a/b" names a pack, "/a/b" starts at the root, anything else is relative
    // to the current directory. Absent: no node.
    static ResourceNode Resolve(const CString& path, ResourceTag tag);

    // The resource's bytes as one piece (32-bit size); for "img", "ani" and "wav".
    static bool FindBlock(const CString& path, ResourceTag tag, CDataBlock& out);
    // The resource's bytes and its size cut to 16 bits; for every other type.
    static bool FindData(const CString& path, ResourceTag tag, const uint8_t*& data, uint16_t& size);
    // The resource's bytes and its whole size (what FindBlock and FindData build on).
    static bool FindBytes(const CString& path, ResourceTag tag, const uint8_t*& data, uint32_t& size);

    // Current directory: the set of its nodes across the packs, and a stack of 15 names.
    static bool SetCurrentDir(const CString& path);
    static const CString& GetCurrentDir();
    static bool PushCurrentDir(); // false when 15 names are already saved
    static bool PopCurrentDir();  // false when nothing is saved or the name no longer resolves

    // Appends the names directly inside a directory, across every pack that holds it, each
    // name once. Tag 0: any type; empty prefix: any name. True when the list is not empty.
    static bool ListDir(const CString& path, const CString& prefix, ResourceTag tag, CStringList& out);

    // Chains the directory `to` behind the end of the mapping chain of `from`, so lookups from
    // `from` see `to`'s contents first. False when either is absent, they are the same
    // directory, or the mapping would close a cycle.
    static bool AddMapping(const CString& from, const CString& to);

    // Empties the list and fills it with every node the path names, across the packs and
    // mappings, the highest precedence first. True when it found one.
    static bool FindAll(const CString& path, ResourceTag tag, CIndexedList<ResourceNode>& list);

    // Name and tag of a node's entry (unscrambled); a pack's root is a nameless "...".
    static CString EntryName(const ResourceNode& node);
    static ResourceTag EntryTag(const ResourceNode& node);
};
