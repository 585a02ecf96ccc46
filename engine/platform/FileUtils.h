#pragma once
// Where files live and how a resource name becomes a path.
//
// Resource names are looked up along the search paths, in order; the
// packaged resources folder (GAME_RESOURCES_DIR) is always searched last.
// A relative resource name may not contain a ".." component: such a name is
// never found, so outside input put into a name cannot leave the search
// folders. Absolute paths are taken as they are; only code that built the
// path itself should pass one.
//
// Paths given to writeToFile, removeFile and createDirectory are absolute or
// relative to the writable folder (never to the working directory), and a
// relative one may not contain "..".
//
// Thread safety: every method may be called from any thread.

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();
    // Drops the instance; the next getInstance() starts from the defaults.
    static void destroyInstance();

    // The folder the game may write to, always ending with "/". Default:
    // "$HOME/.three-kingdoms/" ("./writable/" without HOME); created on
    // first use.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    // Search folders, each stored ending with "/". A relative folder is taken
    // relative to the packaged resources folder. The resources folder is
    // appended when the list does not already hold it.
    void setSearchPaths(const std::vector<std::string>& paths);
    // Adds a folder before the resources folder (or first, with front).
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> getSearchPaths() const;
    // The packaged resources folder, ending with "/".
    std::string getResourceRootPath() const;

    // Absolute paths come back unchanged; a relative name gives the first
    // existing regular file along the search paths, or "" when there is
    // none (or the name is empty or holds a ".." component).
    std::string fullPathForFilename(const std::string& filename) const;
    // As fullPathForFilename, but only along the search folders outside the
    // writable folder (the packaged resources folder always among them):
    // for what must come with the package, such as settings and keys, which
    // nothing the game writes or downloads may replace. "" when there is
    // none, or for an absolute name or one with "..".
    std::string fullPathForPackagedFile(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    bool isAbsolutePath(const std::string& path) const;

    // The whole file; empty when missing or unreadable. found (when given)
    // tells an empty file from a missing one.
    std::vector<unsigned char> getDataFromFile(const std::string& filename, bool* found = nullptr) const;
    std::string getStringFromFile(const std::string& filename, bool* found = nullptr) const;

    // Replaces the file atomically: the data goes to a temporary file in the
    // same folder, is synced, then renamed over the target, so a reader sees
    // the old content or the new, never a part. The folder must exist.
    bool writeToFile(const std::string& path, const void* data, std::size_t size) const;
    bool writeToFile(const std::string& path, const std::string& content) const;
    bool writeToFile(const std::string& path, const std::vector<unsigned char>& bytes) const;
    // Removes a regular file; false when there is none or it cannot go.
    bool removeFile(const std::string& path) const;
    // Moves a regular file over `to` (replacing it) in one step; false when
    // `from` is no regular file or the move fails.
    bool renameFile(const std::string& from, const std::string& to) const;
    // Creates the folder and its missing parents; true when it exists after.
    bool createDirectory(const std::string& path) const;

    // True when a relative name has a ".." component or a NUL byte.
    static bool escapesFolder(const std::string& name);

private:
    FileUtils();
    // Absolute path for write, remove and mkdir; "" when refused.
    std::string writablePathFor(const std::string& path, const char* what) const;
    std::string normalizedSearchPath(const std::string& path) const;

    mutable std::mutex m_mutex;
    std::string m_resourceRoot;
    mutable std::string m_writablePath;
    mutable bool m_writableCreated = false;
    std::vector<std::string> m_searchPaths;
};

} // namespace engine
