// Fuzzes the archive unpacking: the input is an archive file, unpacked into
// an empty download folder under small caps. Whatever the bytes, nothing
// may appear outside that folder, the caps must hold, and an archive that
// fails must leave the folder empty.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/FileTree.h"
#include "game/legacy/LegacyTestSupport.h"
#include "legacy/ArchiveDownloader.h"

namespace {

const std::string& root() {
    static const std::string path = [] {
        char name[] = "/tmp/fuzz_archive.XXXXXX";
        const char* made = ::mkdtemp(name);
        if (!made) ::abort();
        return std::string(made);
    }();
    return path;
}

ArchiveDownloader::Limits limits() {
    ArchiveDownloader::Limits l;
    l.entries = 64;
    l.totalBytes = 256 * 1024;
    return l;
}

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz_archive: %s\n", what);
    ::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setSink([](const std::string&) {});
    // Each run makes its own folder; it goes when the run ends.
    root();
    std::atexit([] { engine::FileTree::removeTree(root()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string folder = root() + "/tmpdir";
    const std::string archive = root() + "/in.zip";
    engine::FileTree::removeTree(folder);
    check(engine::FileTree::makeFolder(folder), "no folder");
    if (std::FILE* f = std::fopen(archive.c_str(), "wb")) {
        if (size > 0) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    const bool ok = ArchiveDownloader::unpack(archive, folder + "/", limits());

    const auto everything = legacytest::listing(root());
    std::uint64_t bytes = 0;
    std::size_t entries = 0;
    for (const auto& [path, contents] : everything) {
        if (path == "in.zip" || path == "tmpdir/") continue;
        check(path.rfind("tmpdir/", 0) == 0, "something outside the folder");
        check(engine::FileTree::kindOf(root() + "/" + path) != engine::PathKind::Link, "a link was made");
        bytes += contents.size();
        ++entries;
    }
    check(bytes <= limits().totalBytes, "more bytes than the cap");
    check(entries <= limits().entries, "more entries than the cap");
    check(ok || entries == 0, "a failed archive left files");
    return 0;
}
