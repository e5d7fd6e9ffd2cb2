#pragma once
// What the fuzz targets share: a scratch data folder, its files, small packs mounted from
// it, and a record written out through its own Serialize.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/Log.h"
#include "core/ResourceMgr.h"
#include "core/Stream.h"
#include "platform/Platform.h"
#include "tools/PackBuilder.h"

namespace FuzzSupport {

// A fresh folder PREFIX-XXXXXX made the data folder, with the log off; in memory (/dev/shm)
// where there is one, as saves are synced to disk and a disk's sync costs more than a whole
// input. The folder goes at a normal exit. Returns its path, ending in '/'.
inline std::string MakeDataDir(const std::string& prefix)
{
    struct stat shm {};
    const char* root = stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode) && access("/dev/shm", W_OK) == 0
                           ? "/dev/shm/"
                           : "/tmp/";
    std::string path = root + prefix + "-XXXXXX";
    if (!mkdtemp(path.data()))
        abort();
    static std::string made;
    if (made.empty())
        atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
    made = path;
    path += "/";
    Plat::SetDataDirOverride(path.c_str());
    LogDisable();
    return path;
}

// The input as a whole file; a run on a file written short would prove nothing.
inline void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        abort();
    bool written = !size || std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written)
        abort();
}

// Empty when the file is missing.
inline std::string ReadFile(const std::string& path)
{
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[256];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
            bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

// One unit type for the unit database, every one with the same figures.
inline void AddUnit(std::vector<PackBuilder::Item>& items, const std::string& name, const std::string& plural)
{
    const std::string folder = "Objects/Units/" + name + "/";
    items.push_back({folder + "descr.trtd", "[main]\r\n3\r\n1\r\n2\r\n1\r\n2\r\n10\r\n5\r\n4\r\n0\r\n[cost]\r\n0\r\n"});
    items.push_back({folder + "unit.txt", name + "\r\n" + plural + "\r\n"});
}

// Packs the items as the file `pack` of the data folder `dir` and mounts the folder. The packs
// are unmounted at exit, so that the exit's leak check sees only what the inputs left.
inline void MountPack(const std::string& dir, const std::string& pack, const std::vector<PackBuilder::Item>& items)
{
    std::vector<uint8_t> bytes;
    std::string error;
    if (!PackBuilder::Build(items, {}, bytes, error) || !PackBuilder::WriteFile(dir + pack, bytes, error))
        abort();
    if (!CResourceMgr::InitGeneric())
        abort();
    static const bool releasedAtExit = atexit(CResourceMgr::DoneGeneric) == 0;
    (void)releasedAtExit;
}

// The record as its Serialize writes it; the writer must neither fail nor stop short of what
// the sizer counted.
template <class Record>
std::vector<uint8_t> Serialized(Record& record)
{
    CStreamSizer sizer;
    record.Serialize(sizer);
    std::vector<uint8_t> bytes(sizer.Size());
    CMemWriter writer(bytes.data(), uint32_t(bytes.size()));
    record.Serialize(writer);
    if (writer.HasError() || writer.Position() != bytes.size())
        abort();
    return bytes;
}

} // namespace FuzzSupport
