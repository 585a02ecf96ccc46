#pragma once
// A player-data-like reply body for benchmarks and long-running tests.

#include <cstddef>
#include <string>

namespace testsupport {

// JSON text of at least `size` bytes (just over it): an "m" object with a
// list of general records.
std::string linkSampleBody(std::size_t size);

} // namespace testsupport
