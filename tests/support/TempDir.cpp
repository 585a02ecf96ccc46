/*
 * Makes a uniquely named folder under the system's temporary directory and deletes it with the
 * object.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace testsupport {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "gametest-XXXXXX").string();
    // mkdtemp replaces the X's in place, so tmpl holds the real path afterwards.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    m_path = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::string TempDir::file(const std::string& name) const { return m_path + "/" + name; }

void TempDir::clear() const {
    std::error_code ec;
    std::vector<std::filesystem::path> entries;
    // Entries are gathered first, so nothing is removed under a live directory iterator.
    for (const auto& entry : std::filesystem::directory_iterator(m_path, ec)) entries.push_back(entry.path());
    for (const auto& entry : entries) std::filesystem::remove_all(entry, ec);
}

} // namespace testsupport
