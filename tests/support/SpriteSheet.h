#pragma once
// Writes a sprite sheet for a test: the property list `plist` (relative to
// `folder`) over a picture `png` beside it, holding the frames side by side,
// each w x h points (2 px per point), frame k a grey of 40 + 20 k.

#include <string>
#include <vector>

namespace testsupport {

// False when a file cannot be written.
bool writeSpriteSheet(const std::string& folder, const std::string& plist, const std::string& png,
                      const std::vector<std::string>& frames, int w, int h);

} // namespace testsupport
