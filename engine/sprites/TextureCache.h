#pragma once
// Textures by name, loaded once. Image files are resolved through FileUtils
// and cached by their full path, so two names of one file share a texture;
// textures made from pixels are cached under a key the caller chooses.
//
// A missing or damaged image gives the placeholder for the name as asked
// (sized by the image-size manifest) while placeholders are on, else null
// and a log line. Placeholders are not cached here: a file that turns up
// later (a download) is loaded by the next call.
//
// The cache keeps to a budget of bytes: when its textures hold more, the
// start of the next frame step drops the ones nobody else holds, least
// recently asked for first. Textures in use stay, so the cache may hold
// more than its budget while they are shown; a texture handed out stays
// valid at least until the frame step after.
//
// Rendering thread only (the loading thread of addImageAsync is the
// cache's own).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"

namespace engine {

class Image;
class Texture2D;

class TextureCache {
public:
    enum class Missing {
        Placeholder,  // the placeholder when placeholders are on, else null
        Null,         // always null (a sheet without its picture loads no frames)
    };
    // What a phone's texture memory gives the cache.
    static constexpr std::size_t kDefaultByteBudget = 48u << 20;

    static TextureCache* getInstance();
    // Drops every cached texture and the instance (a decode under way is
    // waited for; its texture is dropped).
    static void destroyInstance();

    // The texture of an image file. A name holding a ".." component is
    // never found (FileUtils refuses it). The texture is named after the
    // name first asked for. The cache keeps a reference; retain to keep it
    // past removeUnusedTextures and the budget.
    Texture2D* addImage(const std::string& path, Missing whenMissing = Missing::Placeholder);
    // A texture of straight-alpha pixels under `key`; an existing entry for
    // the key is replaced. Null for an empty image.
    Texture2D* addImage(const Image& image, const std::string& key);
    // The same from premultiplied RGBA rows (from the top).
    Texture2D* addRawData(const uint8_t* premultipliedRgba, int width, int height, const std::string& key);

    // Decodes an image file on the cache's loading thread, so that a frame
    // that needs it does not: the texture joins the cache at the start of a
    // later frame step, and `loaded` then runs with it (null when the file
    // is missing or damaged; nothing is logged for a missing one). An
    // addImage of the file before that waits for the decode instead of
    // decoding again. A file already cached or on its way is not decoded
    // again; `loaded` still runs (at once for a cached one).
    using Loaded = std::function<void(Texture2D* texture)>;
    void addImageAsync(const std::string& path, Loaded loaded = nullptr);

    // By the key of addImage(image/raw) or an image's name or full path; no loading.
    Texture2D* textureForKey(const std::string& key) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops the textures nobody else holds.
    void removeUnusedTextures();
    // At the start of the next frame step (when what just left the scene
    // has let its textures go), drops the textures and the placeholders
    // nobody else holds.
    void removeUnusedTexturesNextFrame();
    void removeAllTextures();
    std::size_t count() const { return m_textures.size(); }

    void setByteBudget(std::size_t bytes) { m_budget = bytes; }
    std::size_t getByteBudget() const { return m_budget; }
    // What the cached textures hold (Texture2D::memoryBytes).
    std::size_t byteSize() const { return m_bytes; }

private:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    struct Entry {
        Texture2D* texture = nullptr;  // retained
        std::size_t bytes = 0;
        uint64_t lastUse = 0;
    };
    class Loader;

    Texture2D* store(const std::string& key, Texture2D* texture);
    Texture2D* use(Entry& entry);
    void erase(std::unordered_map<std::string, Entry>::iterator it);
    // Textures decoded on the loading thread into the cache, their callbacks.
    void takeLoaded();
    // Unused textures dropped, oldest first, down to the budget.
    void keepToBudget();
    void frameStart();

    std::unordered_map<std::string, Entry> m_textures;
    std::size_t m_bytes = 0;
    std::size_t m_budget = kDefaultByteBudget;
    uint64_t m_clock = 0;
    bool m_purgeNextFrame = false;
    std::unique_ptr<Loader> m_loader;
    int m_frameHook = 0;
};

} // namespace engine
