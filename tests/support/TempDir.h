#pragma once
// A fresh temporary folder, removed with everything in it at destruction.

#include <string>

namespace testsupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_path; }
    // path() + "/" + name
    std::string file(const std::string& name) const;
    // Removes everything in the folder; the folder stays.
    void clear() const;

private:
    std::string m_path;
};

} // namespace testsupport
