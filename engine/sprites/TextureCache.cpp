#include "engine/sprites/TextureCache.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/PlaceholderFactory.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
TextureCache* g_instance = nullptr;
}

TextureCache* TextureCache::getInstance() {
    if (!g_instance) g_instance = new TextureCache();
    return g_instance;
}

void TextureCache::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

TextureCache::~TextureCache() { removeAllTextures(); }

Texture2D* TextureCache::store(const std::string& key, Texture2D* texture) {
    texture->retain();
    auto it = m_textures.find(key);
    if (it != m_textures.end()) {
        it->second->release();
        it->second = texture;
    } else {
        m_textures.emplace(key, texture);
    }
    return texture;
}

Texture2D* TextureCache::addImage(const std::string& path, Missing whenMissing) {
    if (path.empty()) {
        log("TextureCache: empty image name");
        return nullptr;
    }
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(path);
    if (!full.empty()) {
        auto it = m_textures.find(full);
        if (it != m_textures.end()) return it->second;
        Image image;
        if (image.initWithImageFile(full)) {
            if (Texture2D* tex = Texture2D::createWithImage(image, path)) return store(full, tex);
        }
        // Damaged: Image has logged why.
    }
    if (whenMissing == Missing::Placeholder && PlaceholderFactory::isEnabled()) {
        if (full.empty()) logDebug("TextureCache: %s missing, using a placeholder", path.c_str());
        return PlaceholderFactory::textureFor(path);
    }
    if (full.empty()) log("TextureCache: image %s not found", path.c_str());
    return nullptr;
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    Texture2D* tex = Texture2D::createWithImage(image, key);
    if (!tex) return nullptr;
    return store(key, tex);
}

Texture2D* TextureCache::addRawData(const uint8_t* premultipliedRgba, int width, int height,
                                    const std::string& key) {
    Texture2D* tex = Texture2D::createWithData(premultipliedRgba, width, height, key);
    if (!tex) return nullptr;
    return store(key, tex);
}

Texture2D* TextureCache::textureForKey(const std::string& key) const {
    auto it = m_textures.find(key);
    if (it != m_textures.end()) return it->second;
    std::string full = FileUtils::getInstance()->fullPathForFilename(key);
    if (full.empty()) return nullptr;
    it = m_textures.find(full);
    return it != m_textures.end() ? it->second : nullptr;
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second == texture) {
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = m_textures.find(key);
    if (it == m_textures.end()) {
        std::string full = FileUtils::getInstance()->fullPathForFilename(key);
        if (!full.empty()) it = m_textures.find(full);
    }
    if (it == m_textures.end()) return;
    it->second->release();
    m_textures.erase(it);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second->retainCount() == 1) {
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    std::unordered_map<std::string, Texture2D*> old;
    old.swap(m_textures);
    for (auto& entry : old) entry.second->release();
}

} // namespace engine
