#pragma once
// Sprite frames by name, mostly from sprite sheets: a property list whose
// "frames" dictionary maps a frame name to its rectangle in the sheet's
// picture. Understood frame entries:
//   "frame" "{{x,y},{w,h}}", "offset" "{x,y}", "rotated", "sourceSize" "{w,h}"
//   "textureRect", "spriteOffset", "textureRotated", "spriteSourceSize", "aliases"
//   "x", "y", "width", "height", "offsetX", "offsetY", "originalWidth", "originalHeight"
// all in the picture's pixels. The picture is "metadata"/"textureFileName",
// else the sheet's own name with ".png", taken relative to the sheet's folder.
// A frame whose texels fall outside the picture, or whose numbers do not
// parse, is refused with a log line.
//
// A name already in the cache keeps its frame when another sheet brings the
// same name; removing a sheet removes only the frames it added.
//
// Rendering thread only.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Dictionary;
class SpriteFrame;
class Texture2D;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Loads a sheet found along the search paths. A sheet already loaded
    // costs nothing. False (and a log line) when the sheet or its picture
    // cannot be read; nothing is added then. A missing sheet is only a debug
    // line while placeholders are on (hosts without artwork).
    bool addSpriteFramesWithFile(const std::string& plist);
    // Forgets the frames the sheet added; nothing for a sheet not loaded.
    void removeSpriteFramesFromFile(const std::string& plist);
    bool isSheetLoaded(const std::string& plist) const;
    // The full path of the picture a sheet draws from, read from the sheet
    // without loading anything (to decode it ahead: TextureCache::
    // addImageAsync); empty when the sheet cannot be read or names a
    // picture outside its folder (logged as addSpriteFramesWithFile does).
    std::string sheetPicture(const std::string& plist) const;

    // Adds or replaces the frame under the name (the frame takes the name).
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void removeSpriteFrameByName(const std::string& name);
    // Every frame and sheet.
    void removeSpriteFrames();

    // The frame of the name. A missing name gives a placeholder frame (the
    // manifest's size for the name) while placeholders are on, else null and
    // a log line. The cache keeps its own frames; placeholder frames are
    // autoreleased and not kept.
    SpriteFrame* spriteFrameByName(const std::string& name);
    // Only a frame that is in the cache: null otherwise, no placeholder, no log.
    SpriteFrame* findSpriteFrame(const std::string& name) const;
    std::size_t count() const { return m_frames.size(); }

private:
    SpriteFrameCache() = default;
    ~SpriteFrameCache();
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    struct Sheet {
        std::string asked;  // the name it was loaded by
        std::vector<std::pair<std::string, SpriteFrame*>> frames;  // added by it, retained
    };
    // Adds the frames of a sheet dictionary; the sheet keeps what it added.
    void addFrames(const Dictionary* framesDict, Texture2D* texture, const std::string& source, Sheet& sheet);
    std::string sheetKey(const std::string& plist) const;
    // The sheet's picture: metadata/textureFileName or the sheet's name with
    // ".png", beside the sheet; empty (logged) for one outside its folder.
    static std::string pictureOf(const Dictionary* root, const std::string& full, const std::string& plist);
    static void releaseSheet(Sheet& sheet);

    std::unordered_map<std::string, SpriteFrame*> m_frames;  // retained
    std::unordered_map<std::string, Sheet> m_sheets;         // by full path
};

} // namespace engine
