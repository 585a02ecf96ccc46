#pragma once
// Sizes in points of images and sprite frames that do not ship with the
// project, so that a placeholder takes the room the real picture would.
// The file is a JSON object mapping a name, exactly as the code asks for it
// (a file path such as "MainView/0008_0041.png" or a frame name such as
// "0014_0109.png"), to [width, height, source]: source "stated" when the
// screen's own description gives the size, "fitted" when the size is chosen
// so that the screen's layout around the picture comes out as meant. The
// older form [width, height] is still read (its source is unknown).
//
// A name with one "*" is a pattern for pictures named by the server, such as
// "WJ/TX/s_*.jpg" for every small portrait: the star stands for one or more
// characters other than "/". An exact name wins over a pattern, a longer
// pattern over a shorter one.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

class ImageSizeManifest {
public:
    enum class Source { Unknown, Stated, Fitted };
    struct Entry {
        Size size;
        Source source = Source::Unknown;
    };

    // The process-wide manifest. Until something is loaded or set into it,
    // the first lookup reads the packaged resources/image-sizes.json.
    static ImageSizeManifest& shared();
    static std::string defaultPath();

    // Replace every entry. False and a log line when the file or text is not
    // a JSON object; entries that are not two positive numbers, optionally
    // followed by "stated" or "fitted", and names with more than one "*" are
    // skipped with a log line each.
    bool loadFromFile(const std::string& path);
    bool loadFromString(const std::string& json);
    void setSize(const std::string& name, const Size& size);
    void clear();

    std::optional<Size> sizeFor(const std::string& name);
    // Every entry by the name it was given under, patterns included.
    std::size_t size() const { return m_entries.size(); }
    const std::unordered_map<std::string, Entry>& entries();

private:
    void ensureLoaded();
    bool add(const std::string& name, const Entry& entry);
    void reset();

    std::unordered_map<std::string, Entry> m_entries;
    std::vector<std::string> m_patterns;  // names with a "*", longest first
    bool m_loaded = false;
};

} // namespace engine
