/*
 * Loads sprite sheets and hands out their frames by name. A load resolves the sheet's path, reads
 * its property list, loads the picture beside it and turns each readable entry into a SpriteFrame.
 * Frames sit in two places with a reference for each: m_frames maps a name to its frame across all
 * sheets, and each Sheet in m_sheets, keyed by full path, lists what it added. Unloading a sheet
 * uses that list to take out just its own frames. A lookup that finds nothing falls back to a
 * placeholder when one can be had.
 */
#include "engine/sprites/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PropertyList.h"
#include "engine/render/PlaceholderFactory.h"
#include "engine/render/Texture2D.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/TextureCache.h"

namespace engine {

namespace {

// Made by the first getInstance() and deleted by destroyInstance(); a getInstance() after that
// starts with an empty cache.
SpriteFrameCache* g_instance = nullptr;

// The numbers of "{a,b}" or "{{a,b},{c,d}}": exactly `count` finite numbers
// between braces and commas.
bool parseNumbers(const std::string& text, float* out, int count) {
    // Braces only have to balance; how they group the numbers is not checked. Both "{{1,2},{3,4}}"
    // and "{1,2,3,4}" give 1, 2, 3, 4.
    int found = 0;
    const char* p = text.c_str();
    const char* end = p + text.size();
    int depth = 0;
    bool any = false;
    while (p < end) {
        char ch = *p;
        if (ch == '{') {
            ++depth;
            any = true;
            ++p;
        } else if (ch == '}') {
            if (--depth < 0) return false;
            ++p;
        } else if (ch == ',' || ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') {
            ++p;
        } else {
            // Stops a surplus number before it is written past the end of `out`, and refuses
            // numbers outside braces.
            if (found == count || depth == 0) return false;
            char* stop = nullptr;
            double v = std::strtod(p, &stop);
            // strtod also accepts words such as "inf" and "nan", so the result is tested for being
            // finite.
            if (stop == p || !std::isfinite(v)) return false;
            // The number must end at a separator or closing brace, which refuses "12px". One that
            // runs to the end of the text passes here but fails below, as its brace is still open.
            if (stop < end && *stop != ',' && *stop != '}' && *stop != ' ') return false;
            out[found++] = static_cast<float>(v);
            p = stop;
        }
    }
    return any && depth == 0 && found == count;
}

// Empty text fails here, while readPoint and readSize take it as zeros: a frame must have a
// rectangle, but offset and untrimmed size may be left out. `r` is written only on success.
bool readRect(const Dictionary* d, const char* key, Rect& r) {
    float v[4];
    if (!parseNumbers(d->valueForKey(key), v, 4)) return false;
    r = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

bool readPoint(const Dictionary* d, const char* key, Point& p) {
    std::string text = d->valueForKey(key);
    if (text.empty()) {
        p = Point();
        return true;
    }
    float v[2];
    if (!parseNumbers(text, v, 2)) return false;
    p = Point(v[0], v[1]);
    return true;
}

bool readSize(const Dictionary* d, const char* key, Size& s) {
    std::string text = d->valueForKey(key);
    if (text.empty()) {
        // Zero marks the size as not given; addFrames then uses the rectangle's size.
        s = Size();
        return true;
    }
    float v[2];
    if (!parseNumbers(text, v, 2)) return false;
    s = Size(v[0], v[1]);
    return true;
}

bool readNumber(const Dictionary* d, const char* key, float& out) {
    std::string text = d->valueForKey(key);
    if (text.empty()) {
        out = 0;
        return true;
    }
    char* stop = nullptr;
    double v = std::strtod(text.c_str(), &stop);
    // The whole text must be the number, so trailing characters fail the frame instead of being
    // dropped.
    if (stop == text.c_str() || *stop != '\0' || !std::isfinite(v)) return false;
    out = static_cast<float>(v);
    return true;
}

bool readFlag(const Dictionary* d, const char* key) {
    const String* s = d->objectFor<String>(key);
    return s && s->boolValue();
}

// The common form of the three entry layouts. Its values are texture pixels, as addFrames checks
// them against the picture's pixel size and stores them unscaled.
struct FrameRecord {
    Rect rect;
    Point offset;
    Size original;
    bool rotated = false;
    std::vector<std::string> aliases;
};

// The layout is chosen by the first key found: "frame", then "textureRect", then "x". Once chosen,
// a bad value fails the entry without trying the next layout. On failure `record` may be half
// filled and must be dropped.
bool readFrameRecord(const Dictionary* d, FrameRecord& record) {
    if (d->objectForKey("frame")) {
        record.rotated = readFlag(d, "rotated");
        return readRect(d, "frame", record.rect) && readPoint(d, "offset", record.offset) &&
               readSize(d, "sourceSize", record.original);
    }
    if (d->objectForKey("textureRect")) {
        record.rotated = readFlag(d, "textureRotated");
        if (const Array* a = d->objectFor<Array>("aliases")) {
            for (Ref* o : *a)
                if (auto* s = dynamic_cast<String*>(o)) record.aliases.push_back(s->getString());
        }
        return readRect(d, "textureRect", record.rect) && readPoint(d, "spriteOffset", record.offset) &&
               readSize(d, "spriteSourceSize", record.original);
    }
    if (d->objectForKey("x")) {
        // This layout reads no rotation and no aliases. A missing number becomes 0, so an entry
        // without width passes here and is turned away by the size test in addFrames. The
        // untrimmed size may be written negative: -50 is read as 50.
        float x, y, w, h, ox, oy, ow, oh;
        if (!readNumber(d, "x", x) || !readNumber(d, "y", y) || !readNumber(d, "width", w) ||
            !readNumber(d, "height", h) || !readNumber(d, "offsetX", ox) || !readNumber(d, "offsetY", oy) ||
            !readNumber(d, "originalWidth", ow) || !readNumber(d, "originalHeight", oh))
            return false;
        record.rect = Rect(x, y, w, h);
        record.offset = Point(ox, oy);
        record.original = Size(std::fabs(ow), std::fabs(oh));
        return true;
    }
    return false;
}

// Keeps the slash, so "ui/menu.plist" gives "ui/" and a bare name gives "". Callers rely on this
// to join a name directly and to cut the folder off by its length.
std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!g_instance) g_instance = new SpriteFrameCache();
    return g_instance;
}

void SpriteFrameCache::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

// Gives up only the sheet's own references. Those held by m_frames are separate, and the callers
// release them.
void SpriteFrameCache::releaseSheet(Sheet& sheet) {
    for (auto& entry : sheet.frames) entry.second->release();
    sheet.frames.clear();
}

std::string SpriteFrameCache::sheetKey(const std::string& plist) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    if (!full.empty() && m_sheets.count(full)) return full;
    // When the resolved path is not a loaded sheet, the name the sheet was loaded under is tried.
    // A sheet can thus still be found and removed after its file is gone or the name resolves
    // elsewhere. The key returned may be empty or not in m_sheets, so callers look it up.
    for (const auto& entry : m_sheets)
        if (entry.second.asked == plist) return entry.first;
    return full;
}

bool SpriteFrameCache::isSheetLoaded(const std::string& plist) const {
    return !plist.empty() && m_sheets.count(sheetKey(plist)) > 0;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    if (plist.empty()) {
        log("SpriteFrameCache: empty sheet name");
        return false;
    }
    FileUtils* files = FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(plist);
    if (full.empty()) {
        // Without artwork every sheet is missing; the frames become placeholders.
        if (PlaceholderFactory::isEnabled())
            logDebug("SpriteFrameCache: sheet %s not found", plist.c_str());
        else
            log("SpriteFrameCache: sheet %s not found", plist.c_str());
        return false;
    }
    // A loaded sheet is not read again. A frame taken out by removeSpriteFrameByName therefore
    // comes back only after the whole sheet is removed and added anew.
    if (m_sheets.count(full)) return true;

    Dictionary* root = PropertyList::readDictionaryFromFile(full);
    if (!root) {
        log("SpriteFrameCache: sheet %s cannot be read", plist.c_str());
        return false;
    }
    const Dictionary* framesDict = root->objectFor<Dictionary>("frames");
    if (!framesDict) {
        log("SpriteFrameCache: sheet %s has no frames dictionary", plist.c_str());
        return false;
    }

    const std::string picture = pictureOf(root, full, plist);
    if (picture.empty()) return false;
    // A null texture ends the load before any frame is made. The names stay free, so
    // spriteFrameByName can still supply placeholders for them.
    Texture2D* texture = TextureCache::getInstance()->addImage(picture, TextureCache::Missing::Null);
    if (!texture) {
        log("SpriteFrameCache: picture %s of sheet %s cannot be loaded", picture.substr(folderOf(full).size()).c_str(),
            plist.c_str());
        return false;
    }

    // The sheet is recorded only once its picture is loaded, so a load that failed earlier leaves
    // no entry and can be tried again. Entries that addFrames skips do not make the load fail.
    Sheet sheet;
    sheet.asked = plist;
    addFrames(framesDict, texture, plist, sheet);
    m_sheets.emplace(full, std::move(sheet));
    return true;
}

// Without a name in the metadata the sheet's own is used: "ui/menu.plist" gives "ui/menu.png". An
// empty result means the name was refused.
std::string SpriteFrameCache::pictureOf(const Dictionary* root, const std::string& full, const std::string& plist) {
    std::string textureName;
    if (const Dictionary* meta = root->objectFor<Dictionary>("metadata"))
        textureName = meta->valueForKey("textureFileName");
    if (textureName.empty()) {
        // The folder is cut off first so that a dot in it is not taken for the extension:
        // "v1.2/menu" gives "menu.png", not a name cut at "v1".
        std::string base = full.substr(folderOf(full).size());
        std::size_t dot = base.rfind('.');
        textureName = (dot == std::string::npos ? base : base.substr(0, dot)) + ".png";
    }
    // The picture sits beside the sheet; a name that climbs out of the
    // folder or starts elsewhere is not followed.
    if (FileUtils::getInstance()->isAbsolutePath(textureName) || FileUtils::escapesFolder(textureName)) {
        log("SpriteFrameCache: sheet %s names picture %s outside its folder", plist.c_str(), textureName.c_str());
        return std::string();
    }
    return folderOf(full) + textureName;
}

// Reads the sheet's file again on each call and loads no texture or frame. The path comes from the
// same pictureOf that a load uses; whether a picture exists there is not checked.
std::string SpriteFrameCache::sheetPicture(const std::string& plist) const {
    const std::string full = plist.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(plist);
    if (full.empty()) return std::string();
    Dictionary* root = PropertyList::readDictionaryFromFile(full);
    if (!root) {
        log("SpriteFrameCache: sheet %s cannot be read", plist.c_str());
        return std::string();
    }
    return pictureOf(root, full, plist);
}

void SpriteFrameCache::addFrames(const Dictionary* framesDict, Texture2D* texture, const std::string& source,
                                 Sheet& sheet) {
    const float texW = static_cast<float>(texture->getPixelsWide());
    const float texH = static_cast<float>(texture->getPixelsHigh());
    for (const auto& [name, value] : framesDict->entries()) {
        // An entry that is not a dictionary gives null here and is logged and skipped; the rest of
        // the sheet still loads.
        const auto* d = dynamic_cast<const Dictionary*>(value);
        FrameRecord record;
        if (!d || !readFrameRecord(d, record)) {
            log("SpriteFrameCache: frame %s of %s cannot be read", name.c_str(), source.c_str());
            continue;
        }
        const Rect& r = record.rect;
        // The bounds test needs the texels really covered. A 40x20 frame stored rotated at x = 100
        // takes 20 across and ends at 120, inside a picture 128 wide; unrotated it would end at
        // 140 and be skipped. Ending exactly on the edge is allowed.
        const float regionW = record.rotated ? r.size.height : r.size.width;
        const float regionH = record.rotated ? r.size.width : r.size.height;
        if (!(r.size.width > 0) || !(r.size.height > 0) || r.origin.x < 0 || r.origin.y < 0 ||
            r.origin.x + regionW > texW || r.origin.y + regionH > texH) {
            log("SpriteFrameCache: frame %s of %s lies outside its %dx%d picture", name.c_str(), source.c_str(),
                texture->getPixelsWide(), texture->getPixelsHigh());
            continue;
        }
        Size original = record.original;
        if (!(original.width > 0) || !(original.height > 0)) original = r.size;

        std::vector<std::string> names{name};
        names.insert(names.end(), record.aliases.begin(), record.aliases.end());
        // Made at the first free name and shared by the entry's other free names; if all are
        // taken, no frame is made. It carries the main name even when only an alias was free.
        SpriteFrame* frame = nullptr;
        for (const std::string& n : names) {
            // The first frame under a name wins. The skipped name is not put in this sheet's list
            // either, so removing this sheet leaves the other frame in place.
            if (m_frames.count(n)) {
                logDebug("SpriteFrameCache: frame %s of %s already cached; kept", n.c_str(), source.c_str());
                continue;
            }
            if (!frame) {
                frame = SpriteFrame::createWithTextureInPixels(texture, r, record.rotated, record.offset, original);
                if (!frame) break;
                frame->setName(name);
            }
            // One reference for m_frames and one for the sheet's list, per name. An entry with two
            // aliases, all three names free, ends up with six besides the autoreleased one from
            // its creation.
            frame->retain();
            m_frames.emplace(n, frame);
            frame->retain();
            sheet.frames.emplace_back(n, frame);
        }
    }
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    if (plist.empty()) return;
    auto it = m_sheets.find(sheetKey(plist));
    if (it == m_sheets.end()) return;
    for (auto& [name, frame] : it->second.frames) {
        auto f = m_frames.find(name);
        // The name may have been given another frame by addSpriteFrame since the load, and that
        // one must stay. Comparing pointers is reliable because the sheet's reference keeps its
        // frame alive, so no newer frame can have the same address.
        if (f != m_frames.end() && f->second == frame) {
            f->second->release();
            m_frames.erase(f);
        }
    }
    // Has to follow the loop, which walks the list this clears and compares against the frames it
    // releases.
    releaseSheet(it->second);
    m_sheets.erase(it);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    // Retained before the old frame is released: when the same frame is added again under its
    // name, releasing first could destroy it. Unlike a sheet load, this replaces a frame already
    // cached. The name is written into the frame itself, so any other holder of the frame sees it
    // too.
    frame->retain();
    frame->setName(name);
    auto it = m_frames.find(name);
    if (it != m_frames.end()) {
        it->second->release();
        it->second = frame;
    } else {
        m_frames.emplace(name, frame);
    }
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = m_frames.find(name);
    if (it == m_frames.end()) return;
    // Drops only the reference of m_frames. A frame that came from a sheet lives on in the sheet's
    // list until the sheet goes, and the sheet still counts as loaded.
    it->second->release();
    m_frames.erase(it);
}

// Empties both maps, each with its own references. Frames retained elsewhere, and textures
// retained by sprites, live on; a sheet added afterwards is read from its file again.
void SpriteFrameCache::removeSpriteFrames() {
    for (auto& entry : m_frames) entry.second->release();
    m_frames.clear();
    for (auto& entry : m_sheets) releaseSheet(entry.second);
    m_sheets.clear();
}

// Looks in the cache only and makes no placeholder. The pointer is borrowed, so a caller that
// keeps it past a removal must retain it.
SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = m_frames.find(name);
    return it != m_frames.end() ? it->second : nullptr;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) {
    if (SpriteFrame* f = findSpriteFrame(name)) return f;
    if (name.empty()) {
        log("SpriteFrameCache: empty frame name");
        return nullptr;
    }
    if (Texture2D* tex = PlaceholderFactory::textureFor(name)) {
        logDebug("SpriteFrameCache: frame %s missing, using a placeholder", name.c_str());
        // The placeholder frame is not cached: each lookup makes a new autoreleased one, and a
        // sheet loaded later can still supply the real frame under this name.
        SpriteFrame* f = SpriteFrame::createWithTexture(tex);
        if (f) f->setName(name);
        return f;
    }
    log("SpriteFrameCache: frame %s not found", name.c_str());
    return nullptr;
}

} // namespace engine
