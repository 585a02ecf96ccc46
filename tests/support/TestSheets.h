#pragma once
// Sprite sheets that screens load by name, written for a test: a small PNG
// and a property list of frames cut from it, into a folder put in front of
// the search paths. The store's two sheets have the frames the screens play:
// "Base/cz-gold.plist" (28 frames "60001.png" to "60028.png") and
// "Base/lianchou.plist" (15 frames "lianchou10001.png" to "lianchou10015.png").

#include <string>
#include <vector>

namespace testsupport {

// Writes folder/<plist> and its picture beside it; every frame is a 16 x 16
// pixel square of its own colour. False when a file cannot be written.
bool writeSheet(const std::string& folder, const std::string& plist, const std::vector<std::string>& frames);

// Names from prefix + first to prefix + (first + count - 1) + ".png".
std::vector<std::string> numberedFrames(const std::string& prefix, int first, int count);

// Writes both store sheets under folder and puts the folder first on the
// search paths. False when a file cannot be written.
bool installStoreSheets(const std::string& folder);

constexpr int kGoldSheetFrames = 28;
constexpr int kRevealSheetFrames = 15;

} // namespace testsupport
