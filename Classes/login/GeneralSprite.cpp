/*
 * Builds a general's card from a server record, treating the frame as required and the portrait as
 * optional.
 */
#include "login/GeneralSprite.h"

#include "base/JsonRead.h"
#include "base/ServerImage.h"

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
    // A picture name from the server goes into a path only when it is bare.
    const std::string path = ServerImage::path(kPictureFormat, jsonString(record, "bigPic"));
    // No usable picture name is not a failure: the card is kept with its bare frame, and
    // m_portrait stays null.
    if (path.empty()) return true;
    m_portrait = engine::Sprite::create(path);
    if (m_portrait) {
        const engine::Size size = getContentSize();
        m_portrait->setPosition(size.width / 2 - 1, size.height / 2 + 2);
        addChild(m_portrait);
    }
    return true;
}
