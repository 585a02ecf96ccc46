#pragma once
// A second, independent MD5 for the fake peers: the tests check the client's
// signatures against this one, so one mistake cannot hide in both.

#include <string>

namespace testsupport {

// 32 lowercase hex digits of the MD5 of the bytes.
std::string refMd5Hex(const std::string& bytes);

} // namespace testsupport
