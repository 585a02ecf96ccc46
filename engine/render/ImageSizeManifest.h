#pragma once
// Sizes in points of images and sprite frames that do not ship with the
// project, so that a placeholder takes the room the real picture would.
// The file is a JSON object mapping a name, exactly as the code asks for it
// (a file path such as "MainView/0008_0041.png" or a frame name such as
// "0014_0109.png"), to [width, height].

#include <optional>
#include <string>
#include <unordered_map>

#include "engine/base/Types.h"

namespace engine {

class ImageSizeManifest {
public:
    // The process-wide manifest. Until something is loaded or set into it,
    // the first lookup reads the packaged resources/image-sizes.json.
    static ImageSizeManifest& shared();
    static std::string defaultPath();

    // Replace every entry. False and a log line when the file or text is not
    // a JSON object; entries that are not two positive numbers are skipped
    // with a log line each.
    bool loadFromFile(const std::string& path);
    bool loadFromString(const std::string& json);
    void setSize(const std::string& name, const Size& size);
    void clear();

    std::optional<Size> sizeFor(const std::string& name);
    std::size_t size() const { return m_sizes.size(); }

private:
    void ensureLoaded();

    std::unordered_map<std::string, Size> m_sizes;
    bool m_loaded = false;
};

} // namespace engine
