#pragma once
// A player-data-like reply body for benchmarks and long-running tests.

#include <cstddef>
#include <string>

namespace testsupport {

// JSON text of at least `size` bytes (just over it): an "m" object with a
// list of general records.
std::string linkSampleBody(std::size_t size);

// That body as reply 11102 of the server, made once per size class (up to
// 2 KiB, up to 20 KiB, larger) and compression, and kept for the process.
struct LinkSample {
    std::string text;      // the body's JSON text
    std::string message;   // header + body as the server sends it
    std::string deflated;  // the body on the wire (compressed when asked)
};
const LinkSample& linkSample(std::size_t size, bool compress);

} // namespace testsupport
