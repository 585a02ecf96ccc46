/*
 * Paints a strip of flat grey frames, saves it as a PNG and writes the format 2 property list that
 * maps each frame name to its rectangle. One loop over the names fills both the picture and the
 * list entries, so rectangle k matches strip position k. The picture goes to disk before the list,
 * and a failed write of either returns false.
 */
#include "support/SpriteSheet.h"

#include <cstdint>

#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"

namespace testsupport {

namespace {
// Creates the folder part of name first; a name without a slash needs folder to exist already.
bool put(const std::string& folder, const std::string& name, const std::string& content) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::size_t slash = name.rfind('/');
    if (slash != std::string::npos) files->createDirectory(folder + "/" + name.substr(0, slash));
    return files->writeToFile(folder + "/" + name, content);
}
} // namespace

bool writeSpriteSheet(const std::string& folder, const std::string& plist, const std::string& png,
                      const std::vector<std::string>& frames, int w, int h) {
    const int pw = 2 * w, ph = 2 * h;
    engine::Image img;
    // With no names the strip is still one frame wide.
    img.initWithSize(pw * static_cast<int>(frames.empty() ? 1 : frames.size()), ph);
    std::string dict;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        // Frame 10 gets 240; frame 11 would be 260, which the cast wraps to 4.
        const auto grey = static_cast<uint8_t>(40 + 20 * k);
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x)
                img.setPixel(static_cast<int>(k) * pw + x, y, engine::Color4B(grey, grey, grey, 255));
        dict += "<key>" + frames[k] + "</key><dict><key>frame</key><string>{{" + std::to_string(k * pw) + ",0},{" +
                std::to_string(pw) + "," + std::to_string(ph) +
                "}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                "<key>sourceSize</key><string>{" +
                std::to_string(pw) + "," + std::to_string(ph) + "}</string></dict>\n";
    }
    std::string sub;
    const std::size_t slash = plist.rfind('/');
    if (slash != std::string::npos) sub = plist.substr(0, slash + 1);
    // The empty write makes put create the subfolder before the PNG is saved over it.
    if (!put(folder, sub + png, "") || !img.saveToPng(folder + "/" + sub + png)) return false;
    return put(folder, plist,
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n<key>frames</key><dict>\n" +
                   dict +
                   "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                   "<key>textureFileName</key><string>" +
                   png + "</string></dict></dict></plist>\n");
}

} // namespace testsupport
