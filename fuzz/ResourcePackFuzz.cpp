// Feeds arbitrary bytes to the resource manager as the only pack of the data folder, then
// walks the tree it mounted: listings, lookups with every tag, current directories and
// mappings. A damaged pack must be refused or served without reading outside it.

#include <cstdint>
#include <string>

#include "core/ResourceMgr.h"
#include "core/StringList.h"
#include "fuzz/FuzzSupport.h"

namespace {

std::string g_dir;

const ResourceTag kTags[] = {kTagImage, kTagAnimation, kTagFont, kTagPalette, kTagPaletteList, kTagSound,
                             kTagText,  kTagKeyboard,  kTagUIStrings, kTagUINodes, kTagData, kTagGameData,
                             kTagDirectory, 0};

void Touch(const CString& path)
{
    for (ResourceTag tag : kTags) {
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        if (CResourceMgr::FindBytes(path, tag, data, size)) {
            // Read every byte handed out, so a range outside the pack shows.
            volatile uint8_t sum = 0;
            for (uint32_t i = 0; i < size; ++i)
                sum = uint8_t(sum + data[i]);
        }
    }
}

void Walk(const CString& dir, int depth)
{
    CStringList names;
    CResourceMgr::ListDir(dir, CString(), 0, names);
    for (int32_t i = 0; i < names.GetCount() && i < 64; ++i) {
        CString path = dir + "/" + names.GetAt(i);
        Touch(path);
        if (depth < 4 && CResourceMgr::Resolve(path, kTagDirectory).IsValid())
            Walk(path, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_dir = FuzzSupport::MakeDataDir("tarnvale-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::WriteFile(g_dir + "fuzz.pak", data, size);

    if (CResourceMgr::InitGeneric()) {
        Walk(CString(), 0);
        Touch(":fuzz/a");
        Touch("a/b/c");
        CStringList top;
        CResourceMgr::ListDir("/", CString(), 0, top);
        if (top.GetCount() > 0) {
            CString first = "/" + top.GetAt(0);
            CString last = "/" + top.GetAt(top.GetCount() - 1);
            CResourceMgr::AddMapping(CString(), first);
            CResourceMgr::AddMapping(first, last);
            CResourceMgr::AddMapping(last, CString());
            if (CResourceMgr::SetCurrentDir(first) && CResourceMgr::PushCurrentDir()) {
                CResourceMgr::SetCurrentDir(last);
                Walk(CString(), 2);
                CResourceMgr::PopCurrentDir();
            }
            Walk(CString(), 2);
        }
    }
    CResourceMgr::DoneGeneric();
    return 0;
}
