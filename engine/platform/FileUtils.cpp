/*
 * Resolves resource names to paths and reads, writes, renames and removes files. Reads go through
 * the search paths; changes go through writablePathFor, which places relative names in the
 * writable folder. The search paths and the writable folder setting are guarded by m_mutex, which
 * is not recursive: methods that need both call the locking getters one after the other and hold
 * no lock themselves. Resource lookups test files on a copy of the list.
 */
#include "engine/platform/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/platform/SystemEnv.h"

#ifndef GAME_RESOURCES_DIR
// A relative folder like this one is resolved against the working directory when the instance is
// constructed.
#define GAME_RESOURCES_DIR "resources"
#endif

namespace engine {

namespace {

FileUtils* g_instance = nullptr;
std::mutex g_instanceMutex;

// An empty path becomes "/". The other functions join names by plain concatenation and rely on
// this ending.
std::string withSlash(std::string path) {
    if (path.empty() || path.back() != '/') path.push_back('/');
    return path;
}

// Fixes the path against the current working directory, so a later change of directory has no
// effect. ".." is resolved by text alone: "x/../save" under "/g" gives "/g/save/". On an error the
// path is kept as given.
std::string absoluteFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    return withSlash(ec ? path : p.lexically_normal().string());
}

std::string defaultWritablePath() {
    const std::optional<std::string> home = SystemEnv::variable("HOME");
    // A HOME that is unset, empty or relative is passed over for a folder under the working
    // directory.
    if (home && !home->empty() && home->front() == '/') return withSlash(*home) + ".three-kingdoms/";
    return absoluteFolder("writable");
}

// Whether folder lies in base (both ending with "/"), by name or by where
// its links and ".." steps lead.
bool isWithin(const std::string& folder, const std::string& base) {
    // The "/" that ends the prefix keeps "/data/save2/" from counting as inside "/data/save/".
    const auto startsWith = [](const std::string& s, const std::string& prefix) {
        return s.compare(0, prefix.size(), prefix) == 0;
    };
    if (startsWith(folder, base)) return true;
    std::error_code ec1, ec2;
    // weakly_canonical() resolves links in the part of the path that exists and accepts a missing
    // rest, so folders not yet created can be compared too.
    const std::filesystem::path realFolder = std::filesystem::weakly_canonical(folder, ec1);
    const std::filesystem::path realBase = std::filesystem::weakly_canonical(base, ec2);
    return !ec1 && !ec2 && startsWith(withSlash(realFolder.string()), withSlash(realBase.string()));
}

// stat() follows links, so a link to a regular file counts as one.
bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p; true when the folder exists afterwards.
bool makeDirs(const std::string& path) {
    if (path.empty()) return false;
    std::string cur;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        cur = path.substr(0, next);
        // For "/a/b" this tries "/a", then "/a/b"; the empty piece before the first slash is
        // skipped. EEXIST may also mean a file has the name, which the next mkdir() or the final
        // isDirectory() catches.
        if (!cur.empty() && ::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) return false;
        pos = next + 1;
    }
    return isDirectory(path);
}

// After a read error out may hold part of the file; getDataFromFile clears it.
bool readAll(const std::string& path, std::vector<unsigned char>& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // Checks the opened descriptor, not the path, so the file tested is the one read even if the
    // name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    out.clear();
    // The size only saves reallocations. The loop reads to the end, so a file that grows meanwhile
    // is not cut at the old size.
    out.reserve(static_cast<std::size_t>(st.st_size));
    unsigned char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    ::close(fd);
    return true;
}

// Goes on after partial writes and interrupted calls. A size of 0 succeeds without writing, which
// is how an empty file gets saved.
bool writeAll(int fd, const unsigned char* p, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Syncing the folder makes a finished rename survive a crash. Errors are ignored because the new
// content is already in place.
void syncFolder(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

FileUtils* FileUtils::getInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (!g_instance) g_instance = new FileUtils();
    return g_instance;
}

// Pointers from earlier getInstance() calls dangle afterwards, so no other thread may still be
// using the instance.
void FileUtils::destroyInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    delete g_instance;
    g_instance = nullptr;
}

// Creates nothing on disk; the writable folder is made by the first getWritablePath().
FileUtils::FileUtils()
    : m_resourceRoot(absoluteFolder(GAME_RESOURCES_DIR)), m_writablePath(defaultWritablePath()) {
    m_searchPaths.push_back(m_resourceRoot);
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_writableCreated) {
        if (!makeDirs(m_writablePath))
            log("FileUtils: cannot create the writable folder %s: %s", m_writablePath.c_str(), std::strerror(errno));
        // Set after a failure too: creation is tried and logged once, then not again until
        // setWritablePath() resets the flag.
        m_writableCreated = true;
    }
    return m_writablePath;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_writablePath = path.empty() ? defaultWritablePath() : absoluteFolder(path);
    m_writableCreated = false;
}

// With the root "/g/res/", "hd" gives "/g/res/hd/" and an empty path gives the root. Takes no
// lock, so callers may hold m_mutex.
std::string FileUtils::normalizedSearchPath(const std::string& path) const {
    if (path.empty()) return m_resourceRoot;
    if (path[0] == '/') return withSlash(path);
    return withSlash(m_resourceRoot + path);
}

// Duplicates are compared after normalizing and the first one keeps its place: "hd", "/dlc", "hd/"
// becomes the root's "hd/", "/dlc/", then the root. A root listed by the caller stays where it was
// put, even ahead of other folders.
void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_searchPaths.clear();
    bool hasRoot = false;
    for (const auto& p : paths) {
        std::string n = normalizedSearchPath(p);
        bool dup = false;
        for (const auto& q : m_searchPaths) dup = dup || q == n;
        if (dup) continue;
        hasRoot = hasRoot || n == m_resourceRoot;
        m_searchPaths.push_back(n);
    }
    if (!hasRoot) m_searchPaths.push_back(m_resourceRoot);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string n = normalizedSearchPath(path);
    // A folder already in the list keeps its position, even when front is set.
    for (const auto& q : m_searchPaths)
        if (q == n) return;
    if (front) {
        m_searchPaths.insert(m_searchPaths.begin(), n);
    } else if (!m_searchPaths.empty() && m_searchPaths.back() == m_resourceRoot) {
        m_searchPaths.insert(m_searchPaths.end() - 1, n);
    } else {
        // Reached when setSearchPaths() was given the root ahead of other folders; the new folder
        // then goes last.
        m_searchPaths.push_back(n);
    }
}

// Returns a copy, so callers can walk it while another thread changes the list.
std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_searchPaths;
}

// Needs no lock, as no method changes the root after construction.
std::string FileUtils::getResourceRootPath() const { return m_resourceRoot; }

bool FileUtils::isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

// Only a whole ".." component counts: "a/../b" is caught, while "a..b" and "..." pass. A leading
// "/" is not reported, so callers test for absolute paths themselves.
bool FileUtils::escapesFolder(const std::string& name) {
    // System calls stop at a NUL, so the path they use would differ from the name checked here.
    if (name.find('\0') != std::string::npos) return true;
    std::size_t pos = 0;
    while (pos <= name.size()) {
        std::size_t next = name.find('/', pos);
        if (next == std::string::npos) next = name.size();
        if (next - pos == 2 && name.compare(pos, 2, "..") == 0) return true;
        pos = next + 1;
    }
    return false;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    // Returned without checking that the file exists, which is why isFileExist tests the result
    // again.
    if (isAbsolutePath(filename)) return filename;
    if (escapesFolder(filename)) {
        log("FileUtils: refused the resource name \"%s\": it leaves the search folders", filename.c_str());
        return "";
    }
    std::vector<std::string> paths = getSearchPaths();
    for (const auto& dir : paths) {
        std::string candidate = dir + filename;
        // A folder with the same name in an earlier search folder does not hide a file in a later
        // one.
        if (isRegularFile(candidate)) return candidate;
    }
    return "";
}

std::string FileUtils::fullPathForPackagedFile(const std::string& filename) const {
    if (filename.empty() || isAbsolutePath(filename) || escapesFolder(filename)) {
        log("FileUtils: refused the packaged name \"%s\"", filename.c_str());
        return "";
    }
    const std::string writable = getWritablePath();
    for (const auto& dir : getSearchPaths()) {
        // With "/w/" writable, "/w/update/" is skipped, and so is a folder elsewhere whose links
        // lead into "/w/". The root is exempt even if it lies inside the writable folder.
        if (dir != m_resourceRoot && isWithin(dir, writable)) continue;
        const std::string candidate = dir + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& filename) const {
    std::string full = fullPathForFilename(filename);
    return !full.empty() && isRegularFile(full);
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename, bool* found) const {
    std::vector<unsigned char> data;
    std::string full = fullPathForFilename(filename);
    bool ok = !full.empty() && readAll(full, data);
    if (!ok) data.clear();
    if (found) *found = ok;
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename, bool* found) const {
    std::vector<unsigned char> data = getDataFromFile(filename, found);
    return std::string(data.begin(), data.end());
}

// The `what` text only names the operation in the log. Refusals give "", which callers must test
// before using the path.
std::string FileUtils::writablePathFor(const std::string& path, const char* what) const {
    if (path.empty()) {
        log("FileUtils: %s: empty path", what);
        return "";
    }
    // Checked here as well as in escapesFolder, because absolute paths return before that call.
    if (path.find('\0') != std::string::npos) {
        log("FileUtils: %s: path holds a NUL byte", what);
        return "";
    }
    if (isAbsolutePath(path)) return path;
    if (escapesFolder(path)) {
        log("FileUtils: %s: refused \"%s\": it leaves the writable folder", what, path.c_str());
        return "";
    }
    return getWritablePath() + path;
}

bool FileUtils::writeToFile(const std::string& path, const void* data, std::size_t size) const {
    std::string target = writablePathFor(path, "write");
    if (target.empty()) return false;
    // A slash is always found: target is either absolute or begins with the writable path, which
    // ends in "/".
    std::size_t slash = target.rfind('/');
    std::string dir = target.substr(0, slash + 1);
    std::string base = target.substr(slash + 1);
    if (base.empty()) {
        log("FileUtils: write: %s names a folder", target.c_str());
        return false;
    }
    // "/w/a.dat" is written through "/w/.a.dat.tmp-XXXXXX". It lies in the same folder because
    // rename() cannot cross file systems.
    std::string tmp = dir + "." + base + ".tmp-XXXXXX";
    // mkstemp() replaces the X's in tmp itself, so tmp names the real file from here on. The file
    // is created owner-only, and the target takes over that mode with the rename.
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        log("FileUtils: write %s: cannot create a temporary file: %s", target.c_str(), std::strerror(errno));
        return false;
    }
    // Synced before the rename; otherwise a crash could leave the target name on a file whose data
    // never reached the disk.
    bool ok = writeAll(fd, static_cast<const unsigned char*>(data), size) && ::fsync(fd) == 0;
    // Saved now because close() and unlink() may change errno before it is logged.
    int err = errno;
    // close() stands first so that the descriptor is released even when the write failed.
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        log("FileUtils: write %s failed: %s", target.c_str(), std::strerror(err));
        return false;
    }
    syncFolder(dir);
    return true;
}

bool FileUtils::writeToFile(const std::string& path, const std::string& content) const {
    return writeToFile(path, content.data(), content.size());
}

bool FileUtils::writeToFile(const std::string& path, const std::vector<unsigned char>& bytes) const {
    return writeToFile(path, bytes.data(), bytes.size());
}

bool FileUtils::removeFile(const std::string& path) const {
    std::string target = writablePathFor(path, "remove");
    if (target.empty()) return false;
    struct stat st;
    // lstat() sees a link as itself, so the link is removed and its target stays. Folders are
    // refused.
    if (::lstat(target.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(target.c_str()) == 0;
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) const {
    std::string source = writablePathFor(from, "rename");
    std::string target = writablePathFor(to, "rename");
    if (source.empty() || target.empty()) return false;
    struct stat st;
    // A link is refused as a source even when it points to a regular file.
    if (::lstat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (::rename(source.c_str(), target.c_str()) == 0) return true;
    log("FileUtils: cannot rename %s: %s", source.c_str(), std::strerror(errno));
    return false;
}

bool FileUtils::createDirectory(const std::string& path) const {
    std::string target = writablePathFor(path, "create folder");
    if (target.empty()) return false;
    // Also succeeds when the folder already exists; a file with that name makes it fail.
    if (makeDirs(target)) return true;
    log("FileUtils: cannot create the folder %s: %s", target.c_str(), std::strerror(errno));
    return false;
}

} // namespace engine
