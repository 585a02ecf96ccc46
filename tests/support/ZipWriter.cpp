/*
 * Builds a zip archive in memory and can write it to disk. For each entry makeZip appends a local
 * header, the name and the stored bytes to the archive, while the matching central record gathers
 * in a second string. That string follows the last entry, and the end record closes the archive.
 * Values a test overrides go into the headers unchecked, while the bytes and offsets stay real.
 */
#include "support/ZipWriter.h"

#include <zlib.h>

#include <fstream>

namespace testsupport {

namespace {

// Low byte first whatever the host's byte order: 0x0314 becomes 14 03.
void put16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

} // namespace

// Negative window bits tell zlib to leave out its header and trailing checksum, the form zip
// entries hold.
std::string rawDeflate(const std::string& data) { return deflateStream(data, -MAX_WBITS, Z_BEST_COMPRESSION); }

std::string deflateStream(const std::string& data, int windowBits, int level) {
    z_stream zs{};
    deflateInit2(&zs, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound leaves room for the whole stream, so a single Z_FINISH call can complete it;
    // the resize then cuts the string to the bytes written.
    std::string out(deflateBound(&zs, static_cast<uLong>(data.size())) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

std::string makeZip(const std::vector<ZipEntry>& entries, std::optional<std::uint16_t> declaredCount) {
    std::string out, directory;
    for (const ZipEntry& e : entries) {
        const std::string stored = e.deflate ? rawDeflate(e.data) : e.data;
        // The checksum covers the uncompressed data, even when the entry is stored deflated.
        const std::uint32_t crc = e.crc.value_or(static_cast<std::uint32_t>(
            crc32(0L, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size()))));
        const std::uint32_t size = e.declaredSize.value_or(static_cast<std::uint32_t>(e.data.size()));
        const std::uint16_t method = e.deflate ? 8 : 0;
        // Taken before the header is appended, so it points at this entry's local header; 0 for
        // the first entry.
        const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        // Local file header.
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, e.flags);
        put16(out, method);
        // Time and date are constants, so the clock never changes the archive's bytes.
        put16(out, 0);
        put16(out, 0x21);
        put32(out, crc);
        // The compressed size is the real one even when declaredSize is set, so the next header
        // can still be found.
        put32(out, static_cast<std::uint32_t>(stored.size()));
        put32(out, size);
        put16(out, static_cast<std::uint32_t>(e.name.size()));
        put16(out, 0);
        out += e.name;
        out += stored;
        // Central directory record.
        put32(directory, 0x02014b50);
        put16(directory, 0x0314);
        put16(directory, 20);
        put16(directory, e.flags);
        put16(directory, method);
        put16(directory, 0);
        put16(directory, 0x21);
        put32(directory, crc);
        put32(directory, static_cast<std::uint32_t>(stored.size()));
        put32(directory, size);
        put16(directory, static_cast<std::uint32_t>(e.name.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory += e.name;
    }
    // Must be read before the directory is appended, as the end record needs its start.
    const std::uint32_t directoryAt = static_cast<std::uint32_t>(out.size());
    out += directory;
    // Without an override the count keeps its low 16 bits: 65536 entries would give 0.
    const std::uint16_t count = declaredCount.value_or(static_cast<std::uint16_t>(entries.size()));
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, count);
    put16(out, count);
    put32(out, static_cast<std::uint32_t>(directory.size()));
    put32(out, directoryAt);
    put16(out, 0);
    return out;
}

bool writeBytes(const std::string& path, const std::string& bytes) {
    // Binary mode keeps newline bytes in the archive from being translated.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

} // namespace testsupport
