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
// Rendering thread only.

#include <cstddef>
#include <cstdint>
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

    static TextureCache* getInstance();
    // Drops every cached texture and the instance.
    static void destroyInstance();

    // The texture of an image file. A name holding a ".." component is
    // never found (FileUtils refuses it). The texture is named after the
    // name first asked for. The cache keeps a reference; retain to keep it
    // past removeUnusedTextures.
    Texture2D* addImage(const std::string& path, Missing whenMissing = Missing::Placeholder);
    // A texture of straight-alpha pixels under `key`; an existing entry for
    // the key is replaced. Null for an empty image.
    Texture2D* addImage(const Image& image, const std::string& key);
    // The same from premultiplied RGBA rows (from the top).
    Texture2D* addRawData(const uint8_t* premultipliedRgba, int width, int height, const std::string& key);

    // By the key of addImage(image/raw) or an image's name or full path; no loading.
    Texture2D* textureForKey(const std::string& key) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops the textures nobody else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t count() const { return m_textures.size(); }

private:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    Texture2D* store(const std::string& key, Texture2D* texture);

    std::unordered_map<std::string, Texture2D*> m_textures;  // retained
};

} // namespace engine
