/*
 * Shows one picture over the whole window and takes it away on a tap. The file, stream and byte
 * entry points all end in createSprite, which checks and decodes the bytes, starts the slide and
 * posts kEnterMsg; a later tap starts the slide back, whose last step is removeSelf. m_moving
 * makes taps wait for a slide to end, and m_closed lets the closing run once. A refused picture
 * closes the layer inside the call, so the layer needs its parent before it is given a picture.
 */
#include "service/FullScreenImageLayer.h"

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/RetainScope.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/sprites/Sprite.h"
#include "service/Service.h"

FullScreenImageLayer* FullScreenImageLayer::create() {
    auto* layer = new FullScreenImageLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

FullScreenImageLayer::~FullScreenImageLayer() = default;

bool FullScreenImageLayer::init() {
    if (!engine::Layer::init()) return false;
    m_winSize = engine::Director::getInstance()->getWinSize();
    setTouchEnabled(true);
    return true;
}

void FullScreenImageLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void FullScreenImageLayer::createSpriteByFilePath(const std::string& path) {
    const std::vector<unsigned char> data = engine::FileUtils::getInstance()->getDataFromFile(path);
    createSprite(data.data(), data.size());
}

void FullScreenImageLayer::createSpriteByFILE(std::FILE* file) {
    std::vector<unsigned char> data;
    if (file) {
        std::rewind(file);
        unsigned char chunk[16384];
        // 256 full chunks make exactly 4194304 bytes, which still passes the test; one more read
        // then finds either the end of the file or the excess that createSprite refuses.
        std::size_t n;
        // One byte past the cap is enough to refuse the file.
        while (data.size() <= Service::kMaxPictureBytes && (n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            data.insert(data.end(), chunk, chunk + n);
        std::fclose(file);
    }
    // A null file leaves data empty, which createSprite answers by closing the viewer.
    createSprite(data.data(), data.size());
}

void FullScreenImageLayer::createSpriteByData(const unsigned char* data, std::size_t length) {
    createSprite(data, length);
}

void FullScreenImageLayer::createSprite(const unsigned char* data, std::size_t length) {
    engine::Image image;
    // The size is checked before the decoder runs, so oversized data is never decoded.
    if (!data || length == 0 || length > Service::kMaxPictureBytes || !image.initWithImageData(data, length)) {
        removeSelf();
        return;
    }
    engine::Texture2D* texture = engine::Texture2D::createWithImage(image);
    engine::Sprite* picture = texture ? engine::Sprite::createWithTexture(texture) : nullptr;
    const engine::Size size = picture ? picture->getContentSize() : engine::Size();
    if (!picture || size.width <= 0 || size.height <= 0) {
        removeSelf();
        return;
    }
    if (m_picture) removeChild(m_picture, true);
    // With the anchor on the top edge, y 0 hides the picture below the window and y at the
    // window's height fills it. In a 480 by 320 window a 960 by 1280 picture gets the scales 0.5
    // and 0.25, and its top travels from 0 to 320.
    picture->setAnchorPoint(engine::Point(0.5f, 1));
    picture->setPosition(m_winSize.width / 2, 0);
    picture->setScaleX(m_winSize.width / size.width);
    picture->setScaleY(m_winSize.height / size.height);
    addChild(picture);
    m_picture = picture;
    m_moving = true;
    picture->runAction(engine::Sequence::createWithTwoActions(
        engine::MoveTo::create(kSlideSeconds, engine::Point(m_winSize.width / 2, m_winSize.height)),
        engine::CallFunc::create(this, callfunc_selector(FullScreenImageLayer::moveEnd))));
    engine::NotificationCenter::getInstance()->postNotification(kEnterMsg);
}

void FullScreenImageLayer::removeSelf() {
    if (m_closed) return;
    // Set before the post, so an observer that calls removeSelf again cannot make kExitMsg go out
    // twice.
    m_closed = true;
    // Leaving the parent can drop the last reference; the scope keeps the layer alive to the end
    // of the method.
    engine::RetainScope keep(this);
    engine::NotificationCenter::getInstance()->postNotification(kExitMsg);
    removeFromParentAndCleanup(true);
}

void FullScreenImageLayer::moveEnd() { m_moving = false; }

bool FullScreenImageLayer::onTouchBegan(engine::Touch*) { return true; }

void FullScreenImageLayer::onTouchEnded(engine::Touch*) {
    if (m_moving) return;
    // Not reset on this path: the slide out ends in removal, and a second tap must not start
    // another one.
    m_moving = true;
    if (!m_picture) {
        removeSelf();
        return;
    }
    m_picture->runAction(engine::Sequence::createWithTwoActions(
        engine::MoveTo::create(kSlideSeconds, engine::Point(m_winSize.width / 2, 0)),
        engine::CallFunc::create(this, callfunc_selector(FullScreenImageLayer::removeSelf))));
}
