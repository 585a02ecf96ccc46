/*
 * Classifies, removes and merges folder trees with POSIX calls, and wraps one descriptor each for
 * writing and reading files. A merge makes two passes: canMerge checks the tree before moveAll
 * renames anything, and removeTree then clears what is left of the source. Removal works through
 * open folder descriptors instead of full paths, so each level acts on the very folder that was
 * opened. Tree operations report failure as false.
 */
#include "engine/platform/FileTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

namespace {

PathKind kindOfMode(mode_t mode) {
    if (S_ISLNK(mode)) return PathKind::Link;
    if (S_ISDIR(mode)) return PathKind::Folder;
    if (S_ISREG(mode)) return PathKind::File;
    return PathKind::Other;
}

// The names in an open folder (not "." and ".."); the descriptor stays open.
bool namesIn(int dirFd, std::vector<std::string>& out) {
    // closedir() also closes the descriptor given to fdopendir(), so a duplicate is handed over
    // and dirFd stays usable for removeAt. The two share one read position, hence the rewind
    // before listing.
    const int copy = ::dup(dirFd);
    if (copy < 0) return false;
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return false;
    }
    ::rewinddir(dir);
    // readdir() returns null both at the end and on an error; only errno, cleared beforehand,
    // tells them apart.
    errno = 0;
    while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") out.push_back(name);
    }
    // Taken before closedir(), which may change errno.
    const bool ok = errno == 0;
    ::closedir(dir);
    return ok;
}

// The names in the folder at path, which must not be a link.
bool namesInFolder(const std::string& path, std::vector<std::string>& out) {
    // O_NOFOLLOW covers the last component only; links in the parent folders are still followed.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const bool listed = namesIn(fd, out);
    ::close(fd);
    return listed;
}

// Removes name inside the open folder parentFd; folders are opened
// without following links and emptied first.
bool removeAt(int parentFd, const std::string& name, int depth) {
    struct stat st;
    // Looks at the entry itself, so a link to a folder is unlinked below and its target is not
    // entered. An entry that has already vanished counts as removed.
    if (::fstatat(parentFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    if (!S_ISDIR(st.st_mode)) return ::unlinkat(parentFd, name.c_str(), 0) == 0 || errno == ENOENT;
    // Bounds the recursion, since each level keeps a descriptor open while its children are
    // removed.
    if (depth > 256) return false;
    const int fd = ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    std::vector<std::string> names;
    bool ok = namesIn(fd, names);
    // removeAt stands before "&& ok" so that one failure does not stop the remaining entries from
    // being removed.
    for (const std::string& n : names) ok = removeAt(fd, n, depth + 1) && ok;
    ::close(fd);
    return ok && (::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT);
}

// The folder part and the last name of an absolute path.
bool splitPath(const std::string& path, std::string& folder, std::string& name) {
    // "/a/b//" gives "/a" and "b", and "/a" gives "/" and "a". The root itself and a name without
    // any slash are refused.
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    const std::size_t slash = p.rfind('/');
    if (slash == std::string::npos || p.size() <= 1) return false;
    folder = slash == 0 ? "/" : p.substr(0, slash);
    name = p.substr(slash + 1);
    return !name.empty() && name != "." && name != "..";
}

std::string join(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Whether everything below `from` can move into `to` (see mergeInto).
bool canMerge(const std::string& from, const std::string& to, int depth) {
    if (depth > 256) return false;
    std::vector<std::string> names;
    if (!namesInFolder(from, names)) return false;
    for (const std::string& n : names) {
        const PathKind source = FileTree::kindOf(join(from, n));
        // A missing target passes every test. A source folder without a counterpart is not
        // searched, because moveAll renames it whole.
        const PathKind target = FileTree::kindOf(join(to, n));
        if (target == PathKind::Link || target == PathKind::Other) return false;
        if (source == PathKind::Folder) {
            if (target == PathKind::File) return false;
            if (target == PathKind::Folder && !canMerge(join(from, n), join(to, n), depth + 1)) return false;
        } else if (source == PathKind::File) {
            if (target == PathKind::Folder) return false;
        } else {
            return false;
        }
    }
    return true;
}

// Nothing is rolled back: after a failed rename, earlier entries stay in `to` and the others in
// `from`. This is why mergeInto runs canMerge first.
bool moveAll(const std::string& from, const std::string& to) {
    std::vector<std::string> names;
    if (!namesInFolder(from, names)) return false;
    for (const std::string& n : names) {
        const std::string source = join(from, n);
        const std::string target = join(to, n);
        if (FileTree::kindOf(source) == PathKind::Folder) {
            // One rename carries the whole subtree. When the target folder exists its contents
            // must be merged one by one, as rename() cannot replace a folder that holds entries.
            if (FileTree::kindOf(target) == PathKind::Missing) {
                if (std::rename(source.c_str(), target.c_str()) != 0) return false;
                continue;
            }
            if (!moveAll(source, target)) return false;
        } else if (std::rename(source.c_str(), target.c_str()) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

PathKind FileTree::kindOf(const std::string& path) {
    struct stat st;
    // Every lstat() failure gives Missing, not just an absent path.
    if (::lstat(path.c_str(), &st) != 0) return PathKind::Missing;
    return kindOfMode(st.st_mode);
}

bool FileTree::makeFolder(const std::string& path, unsigned mode) {
    if (::mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0) return true;
    // EEXIST is also set when a file or a link has the name, so the kind decides.
    return errno == EEXIST && kindOf(path) == PathKind::Folder;
}

bool FileTree::removeTree(const std::string& path) {
    std::string folder, name;
    if (!splitPath(path, folder, name)) return false;
    const int parent = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Without a parent folder there is nothing at path, which is the result asked for.
    if (parent < 0) return errno == ENOENT;
    const bool ok = removeAt(parent, name, 0);
    ::close(parent);
    return ok;
}

bool FileTree::mergeInto(const std::string& from, const std::string& to) {
    if (kindOf(from) != PathKind::Folder || kindOf(to) != PathKind::Folder) return false;
    if (!canMerge(from, to, 0)) {
        log("FileTree: %s cannot move into %s", from.c_str(), to.c_str());
        return false;
    }
    if (!moveAll(from, to)) return false;
    // What remains in `from` are the folders that moveAll emptied into existing ones.
    return removeTree(from);
}

// ---- FileWriter ------------------------------------------------------------------------------

FileWriter::~FileWriter() { close(); }

bool FileWriter::open(const std::string& path) {
    // The result of closing an earlier file is dropped here; call close() first to learn it.
    close();
    m_failed = false;
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    return m_fd >= 0;
}

bool FileWriter::write(const void* data, std::size_t size) {
    if (m_fd < 0) return false;
    const char* p = static_cast<const char*>(data);
    // A write may take only part: if 4 of 10 bytes go, p advances by 4 and 6 remain.
    while (size > 0) {
        const ssize_t n = ::write(m_fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Remembered so that close() reports the failure even if the caller ignored this
            // result.
            m_failed = true;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Reports a failure once and then clears it, so a second close() returns true.
bool FileWriter::close() {
    if (m_fd < 0) return !m_failed;
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    const bool ok = closed && !m_failed;
    m_failed = false;
    return ok;
}

// ---- FileReader ------------------------------------------------------------------------------

FileReader::~FileReader() { close(); }

bool FileReader::open(const std::string& path) {
    close();
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    return m_fd >= 0;
}

// May return fewer bytes than asked before the end of the file, so callers read on until 0.
long FileReader::read(void* data, std::size_t size) {
    if (m_fd < 0) return -1;
    for (;;) {
        const ssize_t n = ::read(m_fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        return static_cast<long>(n);
    }
}

void FileReader::close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

} // namespace engine
