#include "login/GeneralSprite.h"

#include <cstdio>

#include "base/JsonRead.h"

namespace {

// A picture name from the server goes into a resource path only when it is
// a bare name.
bool isBareName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

} // namespace

GeneralSprite* GeneralSprite::create(const Json::Value& record) {
    auto* card = new GeneralSprite();
    if (!card->init(record)) {
        delete card;
        return nullptr;
    }
    card->autorelease();
    return card;
}

bool GeneralSprite::init(const Json::Value& record) {
    if (!initWithFile(kFrameImage)) return false;
    const std::string pic = jsonString(record, "bigPic");
    if (!isBareName(pic)) return true;
    char path[256];
    std::snprintf(path, sizeof path, kPictureFormat, pic.c_str());
    m_portrait = engine::Sprite::create(path);
    if (m_portrait) {
        const engine::Size size = getContentSize();
        m_portrait->setPosition(size.width / 2 - 1, size.height / 2 + 2);
        addChild(m_portrait);
    }
    return true;
}
