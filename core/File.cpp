/*
 * Opens, reads, writes and replaces files in the data folder, building each path from DataDir, a
 * name and the save tag's text. A handle is the platform's file pointer under an opaque type, so
 * reads, writes, seeks and closes go straight to the platform. Versioned files begin with a
 * two-byte word that FileOpenVersioned checks or writes, leaving the caller positioned after it.
 * FileWriteWhole skips FileOpen: it writes a temporary file beside the target, syncs and closes
 * it, then renames it over the old file.
 */
#include "core/File.h"

#include <cstdlib>

#include "core/PackFormat.h"
#include "core/ResourceTag.h"
#include "platform/Platform.h"

namespace {
// A handle is the platform's file under another name.
Plat::File* P(FileHandle f) { return reinterpret_cast<Plat::File*>(f); }
FileHandle H(Plat::File* f) { return reinterpret_cast<FileHandle>(f); }

CString g_dataDir; // set by InitDataDir

// Indexed by the open mode. FileOpen checks the mode against kFileRead..kFileAppend first, so a
// value outside 0..3 never indexes this table.
const char* const kModeText[] = {"rb", "w+b", "r+b", "ab"};

bool WriteVersionWord(FileHandle f)
{
    uint8_t word[2];
    PackFormat::WriteU16(word, kFileVersion);
    return FileWrite(word, 2, 1, f) == 1;
}

// The version word at the current position, or -1 when it cannot be read.
int32_t ReadVersionWord(FileHandle f)
{
    uint8_t word[2];
    if (FileRead(word, 2, 1, f) != 1)
        return -1;
    return PackFormat::ReadU16(word);
}
} // namespace

CString DataDir()
{
    // The platform override is checked on every call and wins over the folder InitDataDir stored.
    if (const char* dir = Plat::DataDirOverride())
        return CString(dir);
    return g_dataDir;
}

bool InitDataDir()
{
    g_dataDir = CString(Plat::ExecutableDir()) + "Data/";
    return true;
}

CString FilePath(const CString& name)
{
    CString dir = DataDir();
    if (dir.IsEmpty())
        return CString();
    return dir + name + "." + TagToString(kTagSave);
}

FileHandle FileOpen(const CString& name, int mode)
{
    if (mode < kFileRead || mode > kFileAppend)
        return nullptr;
    CString path = FilePath(name);
    if (path.IsEmpty())
        return nullptr;
    return H(Plat::FileOpen(path.GetText(), kModeText[mode]));
}

FileHandle FileOpenVersioned(const CString& name, int mode)
{
    // Update mode is refused. Append mode opens without reading or writing the version word.
    if (mode == kFileUpdate)
        return nullptr;
    FileHandle f = FileOpen(name, mode);
    if (!f)
        return nullptr;
    if (mode == kFileRead) {
        // A file shorter than two bytes gives -1, which is below kFileMinVersion, so it is refused
        // like an old file. The handle is closed before null is returned.
        if (ReadVersionWord(f) < kFileMinVersion) {
            FileClose(f);
            return nullptr;
        }
    } else if (mode == kFileCreate) {
        if (!WriteVersionWord(f)) {
            FileClose(f);
            return nullptr;
        }
    }
    return f;
}

uint16_t FileReadVersion(const CString& name)
{
    FileHandle f = FileOpen(name, kFileRead);
    if (!f)
        return 0;
    int32_t version = ReadVersionWord(f);
    FileClose(f);
    // A failed read becomes 0, the same as a missing file.
    return version < 0 ? 0 : static_cast<uint16_t>(version);
}

size_t FileRead(void* buffer, size_t itemSize, size_t count, FileHandle f)
{
    return Plat::FileRead(buffer, itemSize, count, P(f));
}

size_t FileWrite(const void* buffer, size_t itemSize, size_t count, FileHandle f)
{
    return Plat::FileWrite(buffer, itemSize, count, P(f));
}

bool FileSeek(FileHandle f, int32_t offset, int origin) { return Plat::FileSeek(P(f), offset, origin); }

int32_t FileTell(FileHandle f)
{
    int64_t pos = Plat::FileTell(P(f));
    // Our files are small; a position beyond 32 bits is as unusable as a failure.
    return pos < 0 || pos > INT32_MAX ? -1 : static_cast<int32_t>(pos);
}

int32_t FileSize(FileHandle f)
{
    int32_t pos = FileTell(f);
    if (pos < 0)
        return -1;
    // Seeks to the end and takes that position as the size. The old position is restored even when
    // this failed, and a failed restore fails the whole call.
    int32_t size = FileSeek(f, 0, 2) ? FileTell(f) : -1;
    if (!FileSeek(f, pos, 0))
        return -1;
    return size;
}

bool FileClose(FileHandle f) { return Plat::FileClose(P(f)); }

bool FileDelete(const CString& name)
{
    CString path = FilePath(name);
    return !path.IsEmpty() && Plat::FileDelete(path.GetText());
}

bool FileReadRest(FileHandle f, uint8_t** block, uint32_t* size)
{
    *block = nullptr;
    *size = 0;
    int32_t pos = FileTell(f);
    int32_t end = FileSize(f);
    // Once pos is valid, end < pos also catches a FileSize of -1.
    if (pos < 0 || end < pos)
        return false;
    uint32_t rest = static_cast<uint32_t>(end - pos);
    // Nothing left: true, with the null block and zero size set above, and no zero-byte
    // allocation.
    if (rest == 0)
        return true;
    uint8_t* data = static_cast<uint8_t*>(std::malloc(rest));
    if (!data)
        return false;
    if (FileRead(data, 1, rest, f) != rest) {
        std::free(data);
        return false;
    }
    *block = data;
    *size = rest;
    return true;
}

bool FileWriteWhole(const CString& name, const void* bytes, uint32_t size, bool versioned)
{
    CString path = FilePath(name);
    if (path.IsEmpty())
        return false;
    // Same folder, so that the rename cannot cross file systems; no program file ends so.
    CString temp = path + ".tmp";
    FileHandle f = H(Plat::FileOpen(temp.GetText(), "wb"));
    if (!f)
        return false;
    // The version word goes first so the layout matches what FileOpenVersioned reads.
    bool ok = !versioned || WriteVersionWord(f);
    if (ok && size > 0)
        ok = FileWrite(bytes, 1, size, f) == size;
    // The bytes must be on the medium before the name moves over to them.
    ok = ok && Plat::FileSync(P(f));
    // Close runs even after an earlier failure, so the handle is not leaked, and its result counts
    // toward ok before any rename.
    ok = FileClose(f) && ok;
    ok = ok && Plat::FileRename(temp.GetText(), path.GetText());
    // Any failure removes the temporary file; the old file keeps its name and contents.
    if (!ok)
        Plat::FileDelete(temp.GetText());
    return ok;
}
