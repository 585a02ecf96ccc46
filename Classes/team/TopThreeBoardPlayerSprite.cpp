/*
 * Builds a touchable picture that is greyed when unlit, lays a sprite and a name label over it,
 * and tints it for as long as it is pressed. The tint relies on m_colour: setBtnColor stores the
 * colour that endTouchEvent puts back, so a colour given straight to setColor is lost at the next
 * release.
 */
#include "team/TopThreeBoardPlayerSprite.h"

#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "ui/ScreenParts.h"

namespace {

const engine::Color3B kPressedTint(166, 166, 166);

} // namespace

TopThreeBoardPlayerSprite* TopThreeBoardPlayerSprite::create(const char* image, bool frameFlag, bool lit) {
    auto* place = new TopThreeBoardPlayerSprite();
    if (!place->initPlace(image, frameFlag, lit)) {
        // The object is deleted by hand because it has not yet been given to the autorelease pool.
        delete place;
        return nullptr;
    }
    place->autorelease();
    return place;
}

bool TopThreeBoardPlayerSprite::initPlace(const char* image, bool frameFlag, bool lit) {
    if (!initWithTarget(image, frameFlag)) return false;
    m_lit = lit;
    setXYTouch(kTolerance, kTolerance);
    // The engine's grey keeps the picture's alpha, so the corners stay clear.
    setGrey(!lit);
    ScreenParts::place(this, engine::Sprite::create("MainView/0026_0014.png"), engine::Point(-3, -2),
                       engine::Point(0, 0));
    m_name = ScreenParts::label(this, "", 12, engine::Point(getContentSize().width / 2, 3), engine::colors::white,
                                engine::Point(0.5f, 0));
    return true;
}

void TopThreeBoardPlayerSprite::setSpriteData(const std::string& name) {
    // Without a label the name is dropped, not kept for later.
    if (m_name) m_name->setString(name);
}

void TopThreeBoardPlayerSprite::setBtnColor(const engine::Color3B& colour) {
    m_colour = colour;
    setColor(colour);
}

void TopThreeBoardPlayerSprite::beganTouchEvent() {
    m_pressed = true;
    setColor(kPressedTint);
}

void TopThreeBoardPlayerSprite::endTouchEvent() {
    m_pressed = false;
    setColor(m_colour);
}
