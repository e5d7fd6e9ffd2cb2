/*
 * Puts the platform's file calls on C stdio and POSIX. A File wraps one FILE*; it is owned from
 * FileOpen until FileClose closes it and deletes the wrapper. The executable's folder is looked up
 * once from /proc/self/exe and cached. The data-folder override is kept in file-level strings.
 * ListFiles gathers matching names, keeps only regular files, sorts them and only then calls back.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/Platform.h"

namespace Plat {

namespace {
std::string g_exeDir;
bool g_exeDirKnown = false;
std::string g_dataOverride;
bool g_hasOverride = false;

bool EndsWithNoCase(const std::string& s, const char* suffix)
{
    size_t n = std::strlen(suffix);
    if (s.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        unsigned char a = static_cast<unsigned char>(s[s.size() - n + i]);
        unsigned char b = static_cast<unsigned char>(suffix[i]);
        if (a >= 'A' && a <= 'Z') a = static_cast<unsigned char>(a + 32);
        if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b + 32);
        if (a != b)
            return false;
    }
    return true;
}
} // namespace

struct File {
    FILE* fp;
};

const char* ExecutableDir()
{
    if (!g_exeDirKnown) {
        // Set before the lookup, so a failed readlink is not retried and the result stays empty.
        g_exeDirKnown = true;
        std::vector<char> buf(4096);
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
        if (n > 0) {
            std::string path(buf.data(), static_cast<size_t>(n));
            size_t slash = path.rfind('/');
            // The trailing slash is kept: "/opt/game/run" gives "/opt/game/".
            g_exeDir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        }
    }
    return g_exeDir.c_str();
}

void SetDataDirOverride(const char* dir)
{
    g_hasOverride = dir && *dir;
    g_dataOverride = g_hasOverride ? dir : "";
    // The stored override always ends in '/': "data" becomes "data/".
    if (g_hasOverride && g_dataOverride.back() != '/')
        g_dataOverride += '/';
}

// The pointer stays valid only until the next SetDataDirOverride.
const char* DataDirOverride() { return g_hasOverride ? g_dataOverride.c_str() : nullptr; }

File* FileOpen(const char* path, const char* mode)
{
    FILE* fp = std::fopen(path, mode);
    if (!fp)
        return nullptr;
    return new File{fp};
}

size_t FileRead(void* buffer, size_t size, size_t count, File* f)
{
    // A size of 0 returns 0 without calling fread.
    if (!f || size == 0)
        return 0;
    return std::fread(buffer, size, count, f->fp);
}

size_t FileWrite(const void* buffer, size_t size, size_t count, File* f)
{
    if (!f || size == 0)
        return 0;
    return std::fwrite(buffer, size, count, f->fp);
}

bool FileSeek(File* f, int64_t offset, int origin)
{
    static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    // Only origins 0, 1 and 2 are accepted; this check runs before whence is indexed.
    if (!f || origin < 0 || origin > 2)
        return false;
    return fseeko(f->fp, static_cast<off_t>(offset), whence[origin]) == 0;
}

int64_t FileTell(File* f)
{
    if (!f)
        return -1;
    return static_cast<int64_t>(ftello(f->fp));
}

bool FileFlush(File* f) { return f && std::fflush(f->fp) == 0; }

// fflush moves the stdio buffer to the system, then fsync pushes it to the medium; both must
// succeed.
bool FileSync(File* f) { return f && std::fflush(f->fp) == 0 && fsync(fileno(f->fp)) == 0; }

bool FileClose(File* f)
{
    if (!f)
        return false;
    bool ok = std::fclose(f->fp) == 0;
    // The wrapper is freed even when fclose fails.
    delete f;
    return ok;
}

bool FileDelete(const char* path) { return path && unlink(path) == 0; }

bool FileRename(const char* from, const char* to) { return std::rename(from, to) == 0; }

bool FileExists(const char* path)
{
    struct stat st;
    // Only regular files count, so a folder gives false; stat follows links.
    return path && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

int ListFiles(const char* dir, const char* suffix, void (*fn)(const char* name, void* ctx), void* ctx)
{
    DIR* d = opendir(dir);
    if (!d)
        return -1;
    std::vector<std::string> names;
    std::string base(dir);
    if (!base.empty() && base.back() != '/')
        base += '/';
    while (dirent* e = readdir(d)) {
        std::string name(e->d_name);
        // The FileExists check drops "." and "..", folders and other entries that are not regular
        // files.
        if (!EndsWithNoCase(name, suffix) || !FileExists((base + name).c_str()))
            continue;
        names.push_back(name);
    }
    closedir(d);
    // std::string compares chars as unsigned char, so the names come out in byte order.
    std::sort(names.begin(), names.end());
    // Callbacks run after closedir, with the folder no longer open.
    for (const std::string& n : names)
        fn(n.c_str(), ctx);
    return static_cast<int>(names.size());
}

} // namespace Plat
