#pragma once
// Zip archives written by hand for tests, apart from the client's reader
// (which goes through minizip): local headers, data and a central
// directory, each field as the format lays it out. A test may lie in any
// field (declared size, CRC, flags, entry count) to make hostile archives.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct ZipEntry {
    std::string name;  // raw bytes, any length up to 65535
    std::string data;
    bool deflate = true;
    // What the headers claim; the real values when unset.
    std::optional<std::uint32_t> declaredSize;
    std::optional<std::uint32_t> crc;
    std::uint16_t flags = 0;

    static ZipEntry file(const std::string& name, const std::string& data, bool deflate = true) {
        ZipEntry e;
        e.name = name;
        e.data = data;
        e.deflate = deflate;
        return e;
    }
    static ZipEntry folder(const std::string& name) { return file(name, std::string(), false); }
};

// The archive's bytes. declaredCount: the entry count the end record claims.
std::string makeZip(const std::vector<ZipEntry>& entries, std::optional<std::uint16_t> declaredCount = {});
// Raw deflate (no header) of data.
std::string rawDeflate(const std::string& data);
// A deflate stream of data: windowBits -15 raw, 15 zlib, 31 gzip.
std::string deflateStream(const std::string& data, int windowBits, int level);
bool writeBytes(const std::string& path, const std::string& bytes);

} // namespace testsupport
