/*
 * Walks a zip file with minizip but does the inflating and checking itself: entries are opened
 * raw, and read() passes stored bytes straight on or feeds deflated ones through zlib. State holds
 * the archive handle and at most one open entry, which first(), next(), openEntry() and close()
 * end before they move on. The usual order is open(), first(), openEntry(), then read() until it
 * returns zero or less. Length and CRC are gathered along the way and the CRC is compared only at
 * the end, so the data counts as verified only once kEnd has come back.
 */
#include "engine/platform/ZipArchive.h"

#include <minizip/unzip.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace engine {

namespace {
constexpr int kStored = 0;
constexpr int kDeflated = Z_DEFLATED;
constexpr std::size_t kRawChunk = 16 * 1024;
} // namespace

struct ZipArchive::State {
    unzFile file = nullptr;
    // The open entry.
    bool entryOpen = false;
    int method = kStored;
    std::uint64_t declared = 0;
    std::uint64_t produced = 0;
    uLong expectedCrc = 0;
    uLong crc = 0;
    bool inflating = false;
    bool streamEnded = false;
    z_stream zs{};
    std::vector<unsigned char> raw;

    // May be called at any time, also twice. inflating is set only after inflateInit2 succeeded,
    // so inflateEnd never meets a stream that was not set up.
    void endEntry() {
        if (!entryOpen) return;
        if (inflating) inflateEnd(&zs);
        inflating = false;
        unzCloseCurrentFile(file);
        entryOpen = false;
    }
};

ZipArchive::ZipArchive() : m_state(std::make_unique<State>()) {}

ZipArchive::~ZipArchive() { close(); }

bool ZipArchive::open(const std::string& path) {
    close();
    m_state->file = unzOpen64(path.c_str());
    return m_state->file != nullptr;
}

void ZipArchive::close() {
    if (!m_state->file) return;
    m_state->endEntry();
    unzClose(m_state->file);
    m_state->file = nullptr;
}

bool ZipArchive::isOpen() const { return m_state->file != nullptr; }

bool ZipArchive::entryCount(std::uint64_t& count) const {
    if (!m_state->file) return false;
    unz_global_info64 info;
    if (unzGetGlobalInfo64(m_state->file, &info) != UNZ_OK) return false;
    count = info.number_entry;
    return true;
}

bool ZipArchive::first() {
    if (!m_state->file) return false;
    m_state->endEntry();
    return unzGoToFirstFile(m_state->file) == UNZ_OK;
}

bool ZipArchive::next() {
    if (!m_state->file) return false;
    m_state->endEntry();
    return unzGoToNextFile(m_state->file) == UNZ_OK;
}

bool ZipArchive::entryInfo(ZipEntryInfo& out) const {
    if (!m_state->file) return false;
    unz_file_info64 info;
    char name[kMaxNameBytes];
    if (unzGetCurrentFileInfo64(m_state->file, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    // The name's length is the entry's own; a buffer's worth or more would be cut.
    if (info.size_filename >= kMaxNameBytes) return false;
    out.name.assign(name, info.size_filename);
    if (out.name.find('\0') != std::string::npos) return false;
    out.compressedSize = info.compressed_size;
    out.uncompressedSize = info.uncompressed_size;
    return true;
}

bool ZipArchive::openEntry() {
    State& s = *m_state;
    if (!s.file) return false;
    s.endEntry();
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(s.file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    // Bit 0: encrypted.
    if (info.flag & 1u) return false;
    if (info.compression_method != kStored && info.compression_method != kDeflated) return false;
    int method = 0, level = 0;
    // Raw: the entry's bytes as stored; zlib below inflates and checks them.
    if (unzOpenCurrentFile2(s.file, &method, &level, 1) != UNZ_OK) return false;
    s.entryOpen = true;
    s.method = method;
    s.declared = info.uncompressed_size;
    s.produced = 0;
    s.expectedCrc = info.crc;
    s.crc = crc32(0L, Z_NULL, 0);
    s.streamEnded = false;
    if (method == kStored) {
        // A stored entry is not compressed, so its two sizes must agree.
        if (info.compressed_size != info.uncompressed_size) {
            s.endEntry();
            return false;
        }
        return true;
    }
    // Clearing the stream selects zlib's default allocator and sets avail_in to 0, which makes the
    // first read() fetch input.
    s.zs = z_stream{};
    // Negative window bits mean bare deflate data without a zlib header or trailer, the form zip
    // entries use.
    if (inflateInit2(&s.zs, -MAX_WBITS) != Z_OK) {
        s.endEntry();
        return false;
    }
    s.inflating = true;
    s.raw.resize(kRawChunk);
    return true;
}

long ZipArchive::read(void* data, std::size_t size) {
    State& s = *m_state;
    if (!s.entryOpen || size == 0) return kReadError;
    // Keeps the size within unsigned, uInt and a 32-bit long, all of which it is converted to
    // below.
    size = std::min<std::size_t>(size, 1u << 30);
    long produced = 0;
    if (s.method == kStored) {
        const int n = unzReadCurrentFile(s.file, data, static_cast<unsigned>(size));
        if (n < 0) return kReadError;
        produced = n;
        if (n == 0) s.streamEnded = true;
    } else {
        s.zs.next_out = static_cast<Bytef*>(data);
        s.zs.avail_out = static_cast<uInt>(size);
        // One round may use up input without giving output, so this goes on until some bytes come
        // out or the stream ends.
        while (s.zs.avail_out > 0 && !s.streamEnded) {
            if (s.zs.avail_in == 0) {
                const int n = unzReadCurrentFile(s.file, s.raw.data(), static_cast<unsigned>(s.raw.size()));
                if (n < 0) return kReadError;
                if (n == 0) return kDamaged;  // the stored bytes end before the stream does
                s.zs.next_in = s.raw.data();
                s.zs.avail_in = static_cast<uInt>(n);
            }
            const int rc = inflate(&s.zs, Z_NO_FLUSH);
            if (rc == Z_STREAM_END) {
                s.streamEnded = true;
            } else if (rc != Z_OK) {
                return kDamaged;
            }
            // Produced something: hand it over before reading more.
            if (s.zs.avail_out < size) break;
        }
        produced = static_cast<long>(size - s.zs.avail_out);
    }
    if (produced > 0) {
        s.produced += static_cast<std::uint64_t>(produced);
        // Checked on each piece, so an entry that declares 100 bytes is stopped at the first piece
        // that takes the total past 100.
        if (s.produced > s.declared) return kTooLong;
        s.crc = crc32(s.crc, static_cast<const Bytef*>(data), static_cast<uInt>(produced));
        return produced;
    }
    // Nothing was produced in this call. The last bytes are returned by an earlier one, so kEnd
    // takes a further call after them.
    if (!s.streamEnded) return kDamaged;
    // Complete: exactly the declared bytes, nothing stored after the stream, the right CRC.
    if (s.produced != s.declared || s.crc != s.expectedCrc) return kDamaged;
    if (s.method == kDeflated) {
        // The stream has ended, yet input is left in the buffer; the one-byte read below looks for
        // more still in the archive.
        if (s.zs.avail_in != 0) return kTooLong;
        unsigned char extra;
        const int n = unzReadCurrentFile(s.file, &extra, 1);
        if (n != 0) return n < 0 ? kReadError : kTooLong;
    }
    return kEnd;
}

void ZipArchive::closeEntry() { m_state->endEntry(); }

} // namespace engine
