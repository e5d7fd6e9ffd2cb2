/*
 * Loaders that find a resource by path and tag through the resource manager and fill a record
 * pointing into the pack's bytes. Most resources come as a pointer and a 16-bit size from
 * FindData; images, animations and sounds come as a whole block that their Make function checks. A
 * found resource that fails its check is logged as damaged and refused, while a missing one
 * returns false without a log line from here.
 */
#include "core/ResourceLoads.h"

#include "core/DataBlock.h"
#include "core/Log.h"
#include "core/ResourceMgr.h"

namespace {

// Damaged resources are refused like missing ones; the log tells them apart.
bool Refuse(const CString& path, ResourceTag tag)
{
    LogWrite("RESOURCE_MGR", "Damaged resource " + path + " (" + TagToString(tag) + ")");
    return false;
}

// A record read from its whole block by `make`, which checks it.
template <class Record>
bool LoadBlockRes(const CString& path, ResourceTag tag, Record& out, bool (*make)(const CDataBlock&, Record&))
{
    CDataBlock block;
    if (!CResourceMgr::FindBlock(path, tag, block))
        return false;
    // The short-circuit calls Refuse only when make fails, and Refuse returns false in every case.
    return make(block, out) || Refuse(path, tag);
}

} // namespace

bool LoadRawRes(const CString& path, ResourceTag tag, RawData& out)
{
    const uint8_t* data = nullptr;
    uint16_t size = 0;
    if (!CResourceMgr::FindData(path, tag, data, size))
        return false;
    out.data = data;
    out.size = size;
    return true;
}

bool LoadRawTextRes(const CString& path, ResourceTag tag, RawData& out)
{
    return LoadRawRes(path, tag, out);
}

bool LoadImageRes(const CString& path, ImageData& out) { return LoadBlockRes(path, kTagImage, out, MakeImageData); }

bool LoadAnimRes(const CString& path, AnimData& out) { return LoadBlockRes(path, kTagAnimation, out, MakeAnimData); }

bool LoadFontRes(const CString& path, FontData& out)
{
    const uint8_t* data = nullptr;
    uint16_t size = 0;
    if (!CResourceMgr::FindData(path, kTagFont, data, size))
        return false;
    return MakeFontData(data, size, out) || Refuse(path, kTagFont);
}

bool LoadSoundRes(const CString& path, SoundData& out) { return LoadBlockRes(path, kTagSound, out, MakeSoundData); }

bool LoadPaletteRes(const CString& path, PaletteData& out)
{
    const uint8_t* data = nullptr;
    uint16_t size = 0;
    if (!CResourceMgr::FindData(path, kTagPalette, data, size))
        return false;
    // Fewer than 768 bytes cannot hold 256 triples; a longer resource is accepted and its extra
    // bytes are left alone.
    if (size < PaletteData::kSize)
        return Refuse(path, kTagPalette);
    out.data = data;
    out.size = size;
    return true;
}

bool LoadPaletteListRes(const CString& path, PaletteListData& out)
{
    const uint8_t* data = nullptr;
    uint16_t size = 0;
    if (!CResourceMgr::FindData(path, kTagPaletteList, data, size))
        return false;
    out.names = data;
    out.size = size;
    // The count rounds down: 40 bytes give 2 names, and the last 8 bytes are never read.
    out.count = uint16_t(size / PaletteListData::kNameSize);
    return true;
}

bool LoadTextRes(const CString& path, ResourceTag tag, TextData& out)
{
    const uint8_t* data = nullptr;
    uint16_t size = 0;
    if (!CResourceMgr::FindData(path, tag, data, size))
        return false;
    TextData loaded;
    // The text is parsed into a temporary, so a failed parse or copy leaves out's text and size
    // unchanged; this path logs nothing.
    if (!MakeTextData(data, size, loaded) || !out.lines.Copy(loaded.lines))
        return false;
    out.text = loaded.text;
    out.size = loaded.size;
    return true;
}
