#include "engine/render/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/render/PixelOps.h"
#include "engine/render/RenderConfig.h"

namespace engine {

Texture2D* Texture2D::createWithImage(const Image& image, const std::string& name) {
    if (image.isEmpty()) {
        log("Texture2D: empty image %s", name.c_str());
        return nullptr;
    }
    std::vector<uint8_t> px(image.getDataLength());
    pixelops::premultiply(image.getData(), px.data(), px.size() / 4);
    return createWithData(std::move(px), image.getWidth(), image.getHeight(), name);
}

Texture2D* Texture2D::createWithData(const uint8_t* premultipliedRgba, int width, int height,
                                     const std::string& name) {
    if (width < 0 || height < 0 || width > Image::kMaxDimension || height > Image::kMaxDimension ||
        (!premultipliedRgba && width > 0 && height > 0)) {
        log("Texture2D: refused %dx%d data for %s", width, height, name.c_str());
        return nullptr;
    }
    std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    std::vector<uint8_t> px(premultipliedRgba, premultipliedRgba + bytes);
    return createWithData(std::move(px), width, height, name);
}

Texture2D* Texture2D::createWithData(std::vector<uint8_t>&& premultipliedRgba, int width, int height,
                                     const std::string& name) {
    auto* t = new Texture2D();
    if (!t->init(std::move(premultipliedRgba), width, height, name)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool Texture2D::init(std::vector<uint8_t>&& pixels, int width, int height, const std::string& name) {
    if (width < 0 || height < 0 || width > Image::kMaxDimension || height > Image::kMaxDimension ||
        pixels.size() != static_cast<std::size_t>(width) * height * 4) {
        log("Texture2D: refused %dx%d data for %s", width, height, name.c_str());
        return false;
    }
    m_pixels = std::move(pixels);
    m_width = width;
    m_height = height;
    m_name = name;
    m_opaque = true;
    for (std::size_t i = 3; i < m_pixels.size(); i += 4) {
        if (m_pixels[i] != 255) {
            m_opaque = false;
            break;
        }
    }
    return true;
}

Size Texture2D::getContentSize() const {
    float s = RenderConfig::contentScale();
    return {static_cast<float>(m_width) / s, static_cast<float>(m_height) / s};
}

Color4B Texture2D::getPixel(int x, int row) const {
    if (x < 0 || row < 0 || x >= m_width || row >= m_height) return {0, 0, 0, 0};
    const uint8_t* p = m_pixels.data() + (static_cast<std::size_t>(row) * m_width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

Image Texture2D::toImage() const {
    Image img;
    if (m_width == 0 || m_height == 0) return img;
    std::unique_ptr<uint8_t[]> px(new uint8_t[m_pixels.size()]);
    pixelops::unpremultiply(m_pixels.data(), px.get(), m_pixels.size() / 4);
    img.adopt(std::move(px), m_width, m_height);
    return img;
}

} // namespace engine
