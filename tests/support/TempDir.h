#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it
// when the object goes. Tests use it as the data folder.

#include <string>

namespace TestSupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; } // ends in '/'
    std::string File(const std::string& name) const { return m_path + name; }

    void Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const; // empty when missing

    // Makes this folder the engine's data folder until the object goes.
    void UseAsDataDir() const;

private:
    std::string m_path;
};

} // namespace TestSupport
