#pragma once
// Reading a zip archive: its directory, each entry's information and name,
// and each entry's data, inflated through zlib.
//
// Entries are walked in the archive's order: first(), then next() until it
// says there are no more. The current entry's data is read after
// openEntry(), in pieces, and is checked on the way: an entry gives at
// most the size its directory declares, its deflate stream must end
// exactly there and its CRC-32 must match. Stored and deflated entries are
// read; encrypted entries and other methods are refused.
//
// One archive per object; any thread, one at a time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

struct ZipEntryInfo {
    // The name's bytes as the archive holds them.
    std::string name;
    std::uint64_t compressedSize = 0;
    std::uint64_t uncompressedSize = 0;
};

class ZipArchive {
public:
    // A name of this many bytes or more is refused, never cut.
    static constexpr std::size_t kMaxNameBytes = 512;

    // What read() gives besides a byte count.
    static constexpr long kEnd = 0;
    static constexpr long kReadError = -1;  // the archive file could not be read
    static constexpr long kTooLong = -2;    // more data than the entry declares
    static constexpr long kDamaged = -3;    // bad deflate data, short data or a wrong CRC

    ZipArchive();
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool open(const std::string& path);
    void close();
    bool isOpen() const;

    // The number of entries the archive's directory declares.
    bool entryCount(std::uint64_t& count) const;

    // To the first entry, or to the one after the current; false when there
    // is none or the directory cannot be read.
    bool first();
    bool next();

    // The current entry; false when its information cannot be read or its
    // name is kMaxNameBytes long or more, or holds a NUL byte.
    bool entryInfo(ZipEntryInfo& out) const;

    // Starts reading the current entry's data; false for an entry that
    // cannot be read (encrypted, an unknown method, a bad header).
    bool openEntry();
    // Up to size bytes of the entry's data into data: the count, kEnd once
    // the entry is complete and checked, or an error (negative).
    long read(void* data, std::size_t size);
    void closeEntry();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace engine
