/*
 * Builds an icon by loading its picture and then setting the grey flag, falling back to an empty
 * sprite when there is nothing to load.
 */
#include "activity/ExchangeSprite.h"

ExchangeSprite* ExchangeSprite::create(const std::string& imagePath, int colourMode) {
    auto* sprite = new ExchangeSprite();
    const bool loaded = !imagePath.empty() && sprite->initWithFile(imagePath);
    if (!loaded && !sprite->init()) {
        delete sprite;
        return nullptr;
    }
    // Loading resets the flag: the mode goes on after it.
    sprite->m_colourMode = colourMode;
    sprite->setGrey(colourMode == kGrey);
    sprite->autorelease();
    return sprite;
}

void ExchangeSprite::setTopImg(engine::Node* node) {
    if (!node) return;
    // This size is unscaled, so node stays centred when the icon is scaled later.
    const engine::Size s = getContentSize();
    node->setPosition(s.width / 2, s.height / 2);
    addChild(node);
}
