/*
 * Checks the packed node table once per load and indexes it as an array of record pointers,
 * through which every later read goes. A selection is a node, its name, its path and a value
 * cursor. The current node and its path are where relative paths start, and a stack of up to
 * kPositions entries lets callers save and restore the current node.
 */
#include "ui/UIReader.h"

#include <new>

#include "core/PackFormat.h"
#include "core/RawData.h"
#include "core/ResourceLoads.h"
#include "core/ResourceMgr.h"
#include "ui/UIMgr.h"

CUIReader UIReader;

namespace {

// The fixed head holds subtree size, depth, value count and name offset: 2 + 1 + 1 + 2 bytes.
constexpr uint32_t kRecordHead = 6;

} // namespace

CUIReader::~CUIReader() { delete[] m_index; }

bool CUIReader::Load(const CString& name)
{
    // The current folder is saved first and restored after both loads, whether or not they are
    // found.
    if (!CResourceMgr::PushCurrentDir())
        return false;
    RawData pool, table;
    bool found = CResourceMgr::SetCurrentDir("/UI/") && LoadRawRes(name, kTagUIStrings, pool) &&
                 LoadRawRes(name, kTagUINodes, table);
    CResourceMgr::PopCurrentDir();
    // Both are read with 16-bit sizes; the pack builder keeps them within that.
    return found && pool.size <= 0xFFFF && table.size <= 0xFFFF &&
           LoadData(pool.data, uint16_t(pool.size), table.data, uint16_t(table.size));
}

bool CUIReader::LoadData(const uint8_t* pool, uint16_t poolSize, const uint8_t* table, uint16_t tableSize)
{
    if (!BuildIndex(pool, poolSize, table, tableSize))
        return false;
    // A new set invalidates every node index, so the selection, cursor, paths and saved positions
    // all start over at the root.
    m_current = kRoot;
    m_selected = kRoot;
    m_cursor = 0;
    m_selectedName = EmptyString;
    m_selectedPath = EmptyString;
    m_currentPath = EmptyString;
    while (m_posDepth > 0)
        m_positions[--m_posDepth].path = EmptyString;
    return true;
}

void CUIReader::Unload()
{
    delete[] m_index;
    m_index = nullptr;
    m_count = 0;
    m_pool = m_table = nullptr;
    m_poolSize = m_tableSize = 0;
    m_current = m_selected = kRoot;
    m_cursor = 0;
    m_selectedName = m_selectedPath = m_currentPath = EmptyString;
    while (m_posDepth > 0)
        m_positions[--m_posDepth].path = EmptyString;
}

bool CUIReader::BuildIndex(const uint8_t* pool, uint16_t poolSize, const uint8_t* table, uint16_t tableSize)
{
    // The pool must end in a zero byte so that every string in it ends inside it, and the table
    // needs at least its two-byte count.
    if (!pool || !table || poolSize == 0 || pool[poolSize - 1] != 0 || tableSize < 2)
        return false;
    const int32_t count = PackFormat::ReadU16(table);
    // At least one slot is allocated, so an empty table still yields a non-null index and counts
    // as a loaded set.
    const uint8_t** index = new (std::nothrow) const uint8_t*[count > 0 ? count : 1];
    if (!index)
        return false;
    // Ends of the subtrees still open around the record, innermost last; at most one per
    // depth, and depths are single bytes.
    int32_t openEnd[256];
    int32_t open = 0;
    uint32_t at = 2;
    bool ok = true;
    for (int32_t i = 0; ok && i < count; ++i) {
        if (tableSize - at < kRecordHead) {
            ok = false;
            break;
        }
        const uint8_t* r = table + at;
        const uint32_t length = kRecordHead + 2u * r[3];
        const int32_t subtree = PackFormat::ReadU16(r);
        // Closing the subtrees that ended before record i leaves exactly its ancestors open, so
        // its depth must equal their count. With A (size 3, depth 0), B (1, 1), C (1, 1) and D (1,
        // 0), one subtree (ending at 3) is open at B and at C, and none at D.
        while (open > 0 && openEnd[open - 1] <= i)
            --open;
        // The record must fit in the table, its subtree must fit both in the node count and in its
        // parent's subtree, and its name offset must lie inside the pool.
        ok = length <= tableSize - at && subtree >= 1 && i + subtree <= count && r[2] == open &&
             (open == 0 || i + subtree <= openEnd[open - 1]) && PackFormat::ReadU16(r + 4) < poolSize;
        if (ok && open < 256)
            openEnd[open++] = i + subtree;
        else
            ok = false;
        index[i] = r;
        at += length;
    }
    if (!ok) {
        delete[] index;
        return false;
    }
    delete[] m_index;
    m_index = index;
    m_count = count;
    m_pool = pool;
    m_poolSize = poolSize;
    m_table = table;
    m_tableSize = tableSize;
    return true;
}

uint16_t CUIReader::SubtreeSize(int32_t node) const { return PackFormat::ReadU16(Record(node)); }

bool CUIReader::NameIs(int32_t node, const char* name) const
{
    // Names lie inside the pool, which ends in a zero byte (BuildIndex).
    const char* own = reinterpret_cast<const char*>(m_pool) + PackFormat::ReadU16(Record(node) + 4);
    return AsciiCompareNoCase(own, name) == 0;
}

int32_t CUIReader::FindChild(const CString& name, int32_t node) const
{
    if (!m_index || node < kRoot || node >= m_count)
        return kRoot;
    // Children are the records right after the node, visited by skipping each one's subtree, and
    // the scan ends at the first record no deeper than the node. For the root, skipping from
    // record 0 visits exactly the depth-0 records.
    const int32_t depth = node == kRoot ? -1 : Depth(node);
    int32_t i = node + 1;
    while (i < m_count && (node == kRoot || Depth(i) > depth)) {
        if (NameIs(i, name.GetText()))
            return i;
        i += SubtreeSize(i);
    }
    return kRoot;
}

void (*CUIReader::OnMissingNode)(const CString& current, const CString& path) = nullptr;

bool CUIReader::Missed(const CString& path) const
{
    if (OnMissingNode)
        OnMissingNode(m_currentPath, path);
    return false;
}

bool CUIReader::Select(const CString& path)
{
    if (!m_index)
        return false;
    if (path.IsEmpty())
        return true;
    // A relative path starts from the current node and extends its path text: with the current
    // path "/Main", "Ok/Text" gives "/Main/Ok/Text".
    int32_t node = m_current;
    CString text = m_currentPath;
    int32_t start = 0;
    if (path[0] == '/') {
        node = kRoot;
        text = EmptyString;
        start = 1;
    }
    CString component;
    while (true) {
        int32_t slash = path.FindChar('/', start);
        component = path.Mid(start, slash < 0 ? -1 : slash - start);
        // An empty component (a trailing or doubled "/") names no node.
        if (component.IsEmpty())
            return Missed(path);
        text += '/';
        text += component;
        node = FindChild(component, node);
        // A failed step leaves the selection untouched; Missed only reports the path and yields
        // false.
        if (node == kRoot)
            return Missed(path);
        if (slash < 0)
            break;
        start = slash + 1;
    }
    m_selected = node;
    m_selectedName = component;
    m_selectedPath = text;
    // Cursor 1 skips value 0, the name's offset, and lands on the first real value.
    m_cursor = 1;
    return true;
}

bool CUIReader::Enter(const CString& path)
{
    if (!Select(path))
        return false;
    // Select accepts an empty path without moving anything, so the current node must stay put too.
    if (path.IsEmpty())
        return true;
    m_current = m_selected;
    m_currentPath = m_selectedPath;
    return true;
}

bool CUIReader::SelectNode(int32_t node, const CString& path)
{
    if (!m_index || node < 0 || node >= m_count)
        return false;
    m_selected = node;
    m_selectedName = NodeName(node);
    m_selectedPath = path;
    m_cursor = 1;
    return true;
}

bool CUIReader::EnterNode(int32_t node, const CString& path)
{
    if (!SelectNode(node, path))
        return false;
    m_current = node;
    m_currentPath = path;
    return true;
}

bool CUIReader::NextSibling()
{
    if (m_selectedName.IsEmpty() || !m_index || m_selected < 0)
        return true;
    const uint8_t depth = Depth(m_selected);
    // Siblings follow the selected subtree. Skipping whole subtrees lands only on records no
    // deeper than it, and the first shallower record ends the parent.
    int32_t i = m_selected + SubtreeSize(m_selected);
    while (i < m_count && Depth(i) == depth) {
        if (NameIs(i, m_selectedName.GetText())) {
            m_selected = i;
            m_cursor = 1;
            return true;
        }
        i += SubtreeSize(i);
    }
    return false;
}

uint16_t CUIReader::NodeValue(int32_t node, int32_t i) const
{
    // Index 0 is the name's offset and n is the last value, read at 4 + 2i. A record is 6 + 2n
    // bytes long, so i = n ends at its last byte.
    if (!m_index || node < 0 || node >= m_count || i < 0 || i > Record(node)[3])
        return 0;
    return PackFormat::ReadU16(Record(node) + 4 + 2 * i);
}

uint8_t CUIReader::NodeValueCount(int32_t node) const
{
    return m_index && node >= 0 && node < m_count ? Record(node)[3] : 0;
}

uint16_t CUIReader::NextValue()
{
    if (!m_index || m_selected < 0)
        return 0;
    uint16_t value = NodeValue(m_selected, m_cursor);
    // The cursor stops one past the last value, so further reads keep returning 0 without
    // wrapping.
    if (m_cursor <= Record(m_selected)[3])
        ++m_cursor;
    return value;
}

CString CUIReader::NodeName(int32_t node) const
{
    if (!m_index || node < 0 || node >= m_count)
        return EmptyString;
    return PoolString(PackFormat::ReadU16(Record(node) + 4));
}

CString CUIReader::PoolString(uint16_t offset) const
{
    if (!m_pool || offset >= m_poolSize)
        return EmptyString;
    return CString(reinterpret_cast<const char*>(m_pool) + offset);
}

bool CUIReader::PushPos()
{
    if (m_posDepth >= kPositions)
        return false;
    m_positions[m_posDepth].node = m_current;
    m_positions[m_posDepth].path = m_currentPath;
    ++m_posDepth;
    return true;
}

void CUIReader::PopPos()
{
    if (m_posDepth == 0)
        return;
    --m_posDepth;
    m_current = m_positions[m_posDepth].node;
    m_currentPath = m_positions[m_posDepth].path;
    m_positions[m_posDepth].path = EmptyString;
}

bool CUIReader::HasNode(const CString& path)
{
    if (path.IsEmpty() || !PushPos())
        return false;
    // The push and pop bracket the search, and only the selection changes; a full position stack
    // makes the answer false.
    const bool found = Select(path);
    PopPos();
    return found;
}

CString CUIReader::NextText() { return CUIMgr::Translate(CUIMgr::ReadString()); }
