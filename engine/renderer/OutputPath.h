#pragma once
// Where the renderer writes pictures: an absolute path as it is, a relative
// one inside the writable folder. A relative name holding ".." is refused
// ("" comes back, with a log line).

#include <string>

namespace engine {

std::string pictureOutputPath(const std::string& path, const char* who);

} // namespace engine
