// Reads arbitrary bytes as a UI description pair: a little-endian 16-bit pool size, the
// string pool ("uit") and the rest as the node table ("uib"). A pair the reader accepts is
// walked whole: every node by its path, its siblings and children, every value read as a
// number and as a string, positions pushed and popped.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "ui/UIMgr.h"
#include "ui/UIReader.h"

namespace {

// Selects every child of the current node by name, reads its values, and walks into it. Names
// holding "/" would be paths; the budget keeps a run short on wide trees.
void Walk(CUIReader& reader, int depth, int& budget)
{
    const int32_t node = reader.GetCurrentNode();
    const int32_t count = reader.GetNodeCount();
    for (int32_t i = node + 1; i < count && i < node + 1 + 64 && budget > 0; ++i) {
        --budget;
        const CString name = reader.NodeName(i);
        if (name.FindChar('/') >= 0 || reader.FindChild(name, node) != i || !reader.Select(name))
            continue;
        do {
            // Every value, and one past the last.
            for (int k = reader.NodeValueCount(reader.GetSelectedNode()) + 1; k > 0; --k)
                reader.PoolString(reader.NextValue());
        } while (--budget > 0 && reader.NextSibling());
        if (depth < 16 && reader.PushPos()) {
            if (reader.Enter(name))
                Walk(reader, depth + 1, budget);
            reader.PopPos();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t poolSize = size_t(data[0]) | (size_t(data[1]) << 8);
    if (poolSize > size - 2 || size - 2 - poolSize > 0xFFFF)
        return 0;
    // Exact-size copies, so that any read past either resource is caught.
    uint8_t* pool = static_cast<uint8_t*>(malloc(poolSize ? poolSize : 1));
    const size_t tableSize = size - 2 - poolSize;
    uint8_t* table = static_cast<uint8_t*>(malloc(tableSize ? tableSize : 1));
    memcpy(pool, data + 2, poolSize);
    memcpy(table, data + 2 + poolSize, tableSize);
    if (UIReader.LoadData(pool, uint16_t(poolSize), table, uint16_t(tableSize))) {
        int budget = 2048;
        Walk(UIReader, 0, budget);
        for (int32_t i = -1; i <= UIReader.GetNodeCount(); ++i) {
            UIReader.NodeName(i);
            UIReader.NodeValue(i, 0);
            UIReader.NodeValueCount(i);
        }
        if (UIReader.Select(CString("/") + UIReader.NodeName(0))) {
            CUIMgr::ReadPlacement();
            UIReader.NextText();
            ReadUIText();
        }
        UIReader.Select("a/b/");
    }
    UIReader.Unload();
    free(pool);
    free(table);
    return 0;
}
