#pragma once
// Folder trees in the writable folder, for code that unpacks files it was
// sent: nothing here follows a symbolic link, so a link planted in a tree
// can neither be written through nor make a removal reach outside it.
//
// Paths are absolute (the caller builds them from the writable folder).
// Any thread may call these; callers keep two of them off the same tree.

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

enum class PathKind { Missing, File, Folder, Link, Other };

class FileTree {
public:
    // What is at path itself (a link is a link, wherever it points).
    static PathKind kindOf(const std::string& path);
    // Creates one folder (its parent must exist) with mode, under the
    // process's file-creation mask as it is; true when a folder, not a
    // link, stands there afterwards.
    static bool makeFolder(const std::string& path, unsigned mode = 0700);
    // Removes path and, for a folder, everything below it; a link is
    // removed itself. True when nothing is left at path.
    static bool removeTree(const std::string& path);
    // Moves everything below the folder `from` into the folder `to`, which
    // must exist: folders missing in `to` are made (0700), a file replaces
    // a file of the same name. Refused (false, nothing moved) when a link
    // stands anywhere in `to` where an entry would go, or a folder meets a
    // file there or the other way round. `from` is removed once all moved.
    static bool mergeInto(const std::string& from, const std::string& to);
};

// A new file for writing: created, or emptied when it exists, owner-only
// (0600), and refused when its name is a link.
class FileWriter {
public:
    FileWriter() = default;
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    bool open(const std::string& path);
    // All of the bytes or false.
    bool write(const void* data, std::size_t size);
    // False when a write or the close failed.
    bool close();
    bool isOpen() const { return m_fd >= 0; }

private:
    int m_fd = -1;
    bool m_failed = false;
};

// A file read from the start in pieces.
class FileReader {
public:
    FileReader() = default;
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    bool open(const std::string& path);
    // Bytes read into data (at most size); 0 at the end; -1 on an error.
    long read(void* data, std::size_t size);
    void close();

private:
    int m_fd = -1;
};

} // namespace engine
