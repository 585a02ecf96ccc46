/*
 * Supplies the general screens with a stretched base panel, small rules that turn server values
 * into texts, frames and counts, and builders for the nodes they show. The value rules are static
 * and touch no state; of the builders, showTitleName, makePortrait and addContentView work on the
 * screen itself, the others on the nodes passed in. A portrait has to be added to its parent
 * before addBadgeInCorner is called. The blocking layer hangs on the root scene, not on this
 * screen, so it must be taken down with removeBlockingLayer.
 */
#include "legacy/OlderGeneralLayer.h"

#include <algorithm>

#include "base/AnimatePacker.h"
#include "base/ServerImage.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/labels/ProgressTimer.h"
#include "engine/nodes/Layer.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/ScrollView.h"
#include "legacy/ClickPicButton.h"
#include "socket/SocketDataAndLoad.h"
#include "socket/TopLayer.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
constexpr const char* kLastBurst = "wjfg";
constexpr float kBurstWait = 5;
} // namespace

std::string OlderGeneralLayer::formationTitle(const std::string& name, int onformation) {
    // Any value but 0 counts as being in the formation, negative ones too.
    return ScreenParts::fill(onformation != 0 ? "%s(已上阵)" : "%s(不在阵上)", {name});
}

const char* OlderGeneralLayer::nationBadge(int cnation) {
    switch (cnation) {
    case 1: return "0008_0012.png";
    case 2: return "0008_0011.png";
    case 3: return "0008_0013.png";
    default: return "0008_0010.png";
    }
}

std::string OlderGeneralLayer::bigPicturePath(const std::string& bigPic) {
    return ServerImage::pathOrMissing(kBigPictureFormat, bigPic);
}

// The clamp bounds the loop in addStarColumn: -3 gives 0 stars, 25 gives 10.
int OlderGeneralLayer::starCount(int starLv) { return std::clamp(starLv, 0, kMaxStars); }

bool OlderGeneralLayer::init() {
    if (!GameBackLayer::init()) return false;
    // The height is a divisor below, so a panel without one is left as it is.
    if (m_panel && m_panel->getContentSize().height > 0) {
        // The factor adds 50 points to the unscaled height: for a panel 350 high it is 50 / 350 +
        // 1, about 1.143, which makes 400.
        m_panel->setScaleY(50 / m_panel->getContentSize().height + 1);
        m_panel->setPositionY(m_panel->getPositionY() + 20);
    }
    return true;
}

engine::LabelTTF* OlderGeneralLayer::showTitleName(const std::string& text) {
    // The pointer does not own the label, which lives as a child of this screen. It is cleared
    // right after the removal, so that it never points at a removed label if the new one cannot be
    // made.
    if (m_titleName) m_titleName->removeFromParentAndCleanup(true);
    m_titleName = nullptr;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The bar gives the position when there is one; otherwise a fixed point above the window's
    // centre is used.
    const Point at = m_titleBar ? Point(m_titleBar->getPositionX(), m_titleBar->getPositionY() + 5)
                                : Point(win.width / 2, win.height / 2 + 208);
    m_titleName = ScreenParts::label(this, text, 15, at, engine::Color3B{255, 222, 0}, Point(0.5f, 0), 2);
    return m_titleName;
}

ClickPicButton* OlderGeneralLayer::makePortrait(const std::string& bigPic, engine::SEL_EventHandler callback) {
    // The button is made from the placeholder first, so it exists before the general's own picture
    // is asked for by name.
    ClickPicButton* portrait = ClickPicButton::create(kPlaceholderPicture, false, this, callback);
    if (!portrait) {
        engine::log("OlderGeneralLayer: no picture %s", kPlaceholderPicture);
        return nullptr;
    }
    portrait->showPicture(bigPicturePath(bigPic));
    return portrait;
}

void OlderGeneralLayer::addBadgeInCorner(engine::Node* portrait, int cnation) {
    // The badge becomes a sibling of the portrait, so a portrait that has not been added yet gets
    // none.
    if (!portrait || !portrait->getParent()) return;
    // The box is in the parent's coordinates and includes the portrait's scale, so the badge fits
    // the corner as it is drawn.
    const engine::Rect box = portrait->boundingBox();
    engine::Sprite* badge = ScreenParts::frameSprite(portrait->getParent(), nationBadge(cnation), Point(), 1);
    if (!badge) return;
    badge->setAnchorPoint(Point(1, 1));
    badge->setPosition(box.getMaxX() - 5, box.getMaxY() - 5);
}

void OlderGeneralLayer::addStarColumn(engine::Node* parent, int count, float x, float firstY, float step) {
    // The column runs downwards: with firstY 200 and step 20 the third star is at 160. A count of
    // 0 or less draws nothing.
    for (int i = 0; i < starCount(count); ++i) ScreenParts::frameSprite(parent, kStarFrame, Point(x, firstY - step * i), 1);
}

float OlderGeneralLayer::fillPercent(int exp, int nextExp) {
    if (nextExp <= 0) return 100;
    // The product is formed in double because exp * 100 overflows an int from about 21.5 million
    // on. 50 of 200 gives 25; an exp beyond nextExp gives more than 100.
    return static_cast<float>(static_cast<double>(exp) * 100 / nextExp);
}

engine::ProgressTimer* OlderGeneralLayer::addExpBar(engine::Node* parent, engine::Sprite* background, const Point& at,
                                                    float percent) {
    // The background is added here, so it must not have a parent yet; null just leaves it out. It
    // stays even when the bar over it cannot be made.
    if (background) {
        background->setAnchorPoint(Point(0, 0.5f));
        background->setPosition(at);
        parent->addChild(background);
    }
    engine::Sprite* fill = engine::Sprite::createWithSpriteFrameName("0008_0005.png");
    engine::ProgressTimer* bar = fill ? engine::ProgressTimer::create(fill) : nullptr;
    if (!bar) {
        engine::log("OlderGeneralLayer: no bar 0008_0005.png");
        return nullptr;
    }
    bar->setType(engine::ProgressTimerType::Bar);
    // The midpoint at the left edge and a change rate in x only make the bar grow to the right at
    // full height.
    bar->setMidpoint(Point(0, 0.5f));
    bar->setBarChangeRate(Point(1, 0));
    bar->setAnchorPoint(Point(0, 0.5f));
    bar->setPosition(at.x + 2, at.y + 0.5f);
    bar->setPercentage(percent);
    parent->addChild(bar, 1);
    return bar;
}

engine::Layer* OlderGeneralLayer::addContentView() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Size size(kContentWidth, kContentHeight);
    engine::Layer* content = engine::Layer::create();
    engine::ScrollView* view = engine::ScrollView::create(size, content);
    if (!content || !view) return nullptr;
    content->setContentSize(size);
    view->setContentSize(size);
    view->setDirection(engine::ScrollViewDirection::Vertical);
    view->setClippingToBounds(true);
    view->setPosition(0, win.height / 2 - 150);
    // Content and view have the same height, so this offset comes to 0; a taller content would
    // need a negative one to show its top.
    view->setContentOffset(Point(0, kContentHeight - size.height));
    addChild(view, 1);
    return content;
}

engine::Layer* OlderGeneralLayer::addBlockingLayer() {
    SocketDataAndLoad* scene = SocketDataAndLoad::Instance();
    // The layer is made only when there is a scene to hold it. The tag given below is how
    // removeBlockingLayer finds it again, so no caller has to keep the pointer.
    TopLayer* layer = scene ? TopLayer::create() : nullptr;
    if (!layer) return nullptr;
    scene->addChild(layer, 0, kBlockingTag);
    return layer;
}

void OlderGeneralLayer::removeBlockingLayer() {
    if (SocketDataAndLoad* scene = SocketDataAndLoad::Instance()) scene->removeChildByTag(kBlockingTag, true);
}

void OlderGeneralLayer::addResultBurst(engine::Node* picture, engine::Node* firstParent, const char* first,
                                       const Point& at, float firstScale) {
    AnimatePacker* packer = AnimatePacker::getInstance();
    float firstLength = 0;
    // The pack has to be loaded before its sprite and its animation are asked for by name.
    packer->loadAnimations(std::string(first) + ".xml");
    if (engine::Sprite* burst = firstParent ? packer->getAnimateSpriteLoop(first, false) : nullptr) {
        burst->setScale(firstScale);
        burst->setPosition(at);
        firstParent->addChild(burst, 2);
        if (engine::FiniteTimeAction* once = packer->getAnimate(first)) {
            firstLength = once->getDuration();
            // The fade takes no time: it makes the burst invisible the moment the single run ends.
            burst->runAction(engine::Sequence::createWithTwoActions(once, engine::FadeOut::create(0)));
        }
    }
    packer->loadAnimations(std::string(kLastBurst) + ".xml");
    engine::Sprite* last = picture ? packer->getAnimateSpriteLoop(kLastBurst, false) : nullptr;
    if (!last) return;
    last->setPosition(picture->getContentSize().width / 2, picture->getContentSize().height / 2);
    picture->addChild(last, 2);
    // Both sequences start together, so the wait has to include the first animation's length: with
    // 1.2 s the closing run begins after 6.2 s. If the first part is missing, its length stays 0
    // and the wait is 5 s.
    std::vector<engine::FiniteTimeAction*> steps{engine::DelayTime::create(firstLength + kBurstWait)};
    // Without the closing animation the sprite is simply hidden when the wait is over.
    if (engine::FiniteTimeAction* once = packer->getAnimate(kLastBurst)) steps.push_back(once);
    steps.push_back(engine::Hide::create());
    last->runAction(engine::Sequence::create(steps));
}
