/*
 * Draws a row of coloured squares, saves it as a PNG and writes the property list that cuts it
 * back into named frames. writeSheet does this for any list of names; numberedFrames builds such
 * lists, and installStoreSheets joins the two for the store. The picture is named after the
 * property list, so lists with the same stem in different folders keep separate PNGs.
 */
#include "support/TestSheets.h"

#include <filesystem>
#include <fstream>

#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"

namespace testsupport {

namespace {
// Frame side in pixels. The property list text below spells out 16, so the two must change
// together.
constexpr int kSide = 16;
}

bool writeSheet(const std::string& folder, const std::string& plist, const std::vector<std::string>& frames) {
    const std::filesystem::path file = std::filesystem::path(folder) / plist;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // A folder that already exists is no error, hence the test of ec and not of the return value.
    if (ec) return false;
    const int count = static_cast<int>(frames.size());
    engine::Image picture;
    picture.initWithSize(kSide * (count > 0 ? count : 1), kSide);
    std::string entries;
    for (int i = 0; i < count; ++i) {
        // Red climbs by 7 a frame and green falls by 5: frame 27, the last of the gold sheet, gets
        // 229 and 65, still within a byte.
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                picture.setPixel(i * kSide + x, y,
                                 engine::Color4B(static_cast<uint8_t>(40 + i * 7), static_cast<uint8_t>(200 - i * 5),
                                                 120, 255));
        const std::string rect = "{{" + std::to_string(i * kSide) + ",0},{16,16}}";
        entries += "<key>" + frames[i] + "</key><dict><key>frame</key><string>" + rect +
                   "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                   "<key>sourceSize</key><string>{16,16}</string></dict>\n";
    }
    const std::string pictureName = file.stem().string() + ".png";
    if (!picture.saveToPng((file.parent_path() / pictureName).string())) return false;
    std::ofstream out(file);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n<key>frames</key><dict>\n"
        << entries << "</dict>\n<key>metadata</key><dict><key>format</key><integer>2</integer>"
        << "<key>textureFileName</key><string>" << pictureName << "</string></dict>\n</dict></plist>\n";
    return static_cast<bool>(out);
}

std::vector<std::string> numberedFrames(const std::string& prefix, int first, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(prefix + std::to_string(first + i) + ".png");
    return names;
}

bool installStoreSheets(const std::string& folder) {
    if (!writeSheet(folder, "Base/cz-gold.plist", numberedFrames("", 60001, kGoldSheetFrames))) return false;
    if (!writeSheet(folder, "Base/lianchou.plist", numberedFrames("lianchou", 10001, kRevealSheetFrames))) return false;
    // Reached once both sheets are written, so a failure leaves the search paths as they were.
    engine::FileUtils::getInstance()->addSearchPath(folder, true);
    return true;
}

} // namespace testsupport
