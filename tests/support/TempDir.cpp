/*
 * Makes a uniquely named folder with mkdtemp, hands out paths of files inside it, and on
 * destruction deletes it with its contents and drops the engine's data-folder override if it still
 * names this folder.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/Platform.h"

namespace TestSupport {

TempDir::TempDir()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "tarnvale-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    // The trailing slash lets File join a name by plain concatenation.
    m_path = tmpl + "/";
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code form keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(m_path, ec);
    // Only an override naming this folder is cleared; one set to another folder is left as it is.
    if (const char* o = Plat::DataDirOverride(); o && m_path == o)
        Plat::SetDataDirOverride(nullptr);
}

void TempDir::Write(const std::string& name, const std::string& bytes) const
{
    std::ofstream f(File(name), std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::Read(const std::string& name) const
{
    std::ifstream f(File(name), std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void TempDir::UseAsDataDir() const { Plat::SetDataDirOverride(m_path.c_str()); }

} // namespace TestSupport
