#pragma once
// The cursor through the UI description set of the screen size in use: a tree of named nodes,
// each with a list of 16-bit values, held as two resources in place inside the pack: "uit"
// (NUL-terminated strings back to back; string values are offsets into it) and "uib" (the
// node count, then one record a node in pre-order: 16-bit subtree size, 8-bit depth, 8-bit
// value count n, the name's offset and n values, all little-endian).
//
// A window enters its own node (PushPos, Enter, ..., PopPos) and its widgets select their
// nodes by paths relative to it; each widget then reads its values in order with NextValue
// and the readers of CUIMgr. Paths are names separated by "/", matched without regard to
// case; a leading "/" starts at the top (the implicit root).

#include <cstdint>

#include "core/CString.h"

class CUIReader {
public:
    static constexpr int32_t kPositions = 15; // depth of the position stack
    static constexpr int32_t kRoot = -1;      // the implicit root, and "no node"

    CUIReader() = default;
    ~CUIReader();
    CUIReader(const CUIReader&) = delete;
    CUIReader& operator=(const CUIReader&) = delete;

    // Loads the pair "name" of types "uit" and "uib" from the folder "/UI/". False when either
    // is missing or the pair is damaged; the reader then keeps the set it had.
    bool Load(const CString& name);
    // The same for a pair already in memory (kept in place, not copied).
    bool LoadData(const uint8_t* pool, uint16_t poolSize, const uint8_t* table, uint16_t tableSize);
    // Drops the set: every Select fails until the next load.
    void Unload();
    bool HasSet() const { return m_index != nullptr; }

    // Finds the node of a path and selects it, the value cursor on its first value. The
    // current node does not move. An empty path changes nothing and succeeds (with a set).
    bool Select(const CString& path);
    // Told of every path Select finds no node for, with the current path it started from
    // (content checks); none by default.
    static void (*OnMissingNode)(const CString& current, const CString& path);
    // Select, and the node becomes the current node that relative paths start from.
    bool Enter(const CString& path);
    // The same for a node found before (its index and its path); false for no such node.
    bool SelectNode(int32_t node, const CString& path);
    bool EnterNode(int32_t node, const CString& path);
    // The next sibling of the selected node with the same name; true, changing nothing, when
    // nothing is selected.
    bool NextSibling();
    // The direct child of a node (kRoot: a top-level node) of that name, or kRoot.
    int32_t FindChild(const CString& name, int32_t node) const;

    // The selected node's value at the cursor, then the cursor moves on; 0 past the last
    // value or with nothing selected.
    uint16_t NextValue();
    // Value i of a node's record (0 is the name's offset); 0 past its values.
    uint16_t NodeValue(int32_t node, int32_t i) const;
    uint8_t NodeValueCount(int32_t node) const;
    CString NodeName(int32_t node) const;
    // The pool's string at an offset; "" for an offset outside the pool.
    CString PoolString(uint16_t offset) const;

    // Saves the current node and path (not the selection); false when 15 are saved already.
    bool PushPos();
    // Restores the last saved position; nothing when none is saved.
    void PopPos();
    // Whether a path (absolute, or under the current node) names a node; the current node
    // stays, the selection does not. False for an empty path.
    bool HasNode(const CString& path);

    // The next value as a text key, translated (CUIMgr).
    CString NextText();

    int32_t GetNodeCount() const { return m_count; }
    int32_t GetCurrentNode() const { return m_current; }
    int32_t GetSelectedNode() const { return m_selected; }
    const CString& GetSelectedName() const { return m_selectedName; }
    const CString& GetSelectedPath() const { return m_selectedPath; }
    const CString& GetCurrentPath() const { return m_currentPath; }
    int32_t GetPosDepth() const { return m_posDepth; }

    // Checks a pair and builds the node index over its records: every record inside the
    // table, subtree sizes at least 1 and nested in their parents', the depths following them
    // (0 at the top, one more for each level), every name inside the pool and the pool ending
    // in a zero byte. False, with the reader unchanged, for a damaged pair or no memory.
    bool BuildIndex(const uint8_t* pool, uint16_t poolSize, const uint8_t* table, uint16_t tableSize);

private:
    struct Position {
        int32_t node;
        CString path;
    };

    const uint8_t* Record(int32_t node) const { return m_index[node]; }
    uint16_t SubtreeSize(int32_t node) const;
    uint8_t Depth(int32_t node) const { return Record(node)[2]; }
    bool NameIs(int32_t node, const char* name) const;
    bool Missed(const CString& path) const;

    const uint8_t* m_pool = nullptr;
    uint16_t m_poolSize = 0;
    const uint8_t* m_table = nullptr;
    uint16_t m_tableSize = 0;
    int32_t m_current = kRoot;
    int32_t m_selected = kRoot;
    const uint8_t** m_index = nullptr;
    int32_t m_count = 0;
    uint16_t m_cursor = 0;
    CString m_selectedName;
    CString m_selectedPath;
    CString m_currentPath;
    Position m_positions[kPositions] = {};
    int32_t m_posDepth = 0;
};

// The one reader every window and widget load goes through.
extern CUIReader UIReader;
