/*
 * Lays out a modal panel once and lets a message fill its text area later. init builds from back
 * to front: the dimming layer, then the panel picture, whose box places the title, the close
 * button and the scroll view. reflushData puts the text into the scroll view's container and sizes
 * the scroll range to it, so it depends on init having made both. Closing goes through
 * MainMenuLayer, which is asked to remove the layer.
 */
#include "legacy/NoticeLayer.h"

#include <algorithm>

#include "MainMenuLayer.h"
#include "base/JsonRead.h"
#include "base/StrExt.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/LayerColor.h"
#include "socket/InputMessage.h"
#include "ui/ScreenParts.h"
#include "ui/ScrollTouch.h"
#include "ui/VariableLabelTTF.h"

NoticeLayer* NoticeLayer::create() {
    auto* layer = new NoticeLayer();
    // A layer whose init fails is not yet in the autorelease pool, so it is deleted directly.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

NoticeLayer::~NoticeLayer() = default;

bool NoticeLayer::init() {
    if (!GameLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    if (engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 100))) addChild(dim);

    m_background = ScreenParts::fileSprite(this, "MainView/0014_0301.png", engine::Point(win.width / 2, win.height / 2 + 15));
    // Without the picture the layout falls back to a 300 x 400 box with the same centre, 15 points
    // above the middle of the window: its bottom at -185 plus half of 400 gives +15.
    const engine::Rect back = m_background ? m_background->boundingBox()
                                           : engine::Rect(win.width / 2 - 150, win.height / 2 - 185, 300, 400);
    // The anchor set below hangs the title by the middle of its top edge, 5 points under the
    // panel's top.
    if (engine::Sprite* title = ScreenParts::frameSprite(this, "0015_0000.png", engine::Point(back.getMidX(), back.getMaxY() - 5))) {
        title->setAnchorPoint(engine::Point(0.5f, 1));
    }
    m_closeBtn = ScreenParts::closeButton(this, event_selector(NoticeLayer::closeBtnPressed));
    if (m_closeBtn) {
        const engine::Size b = m_closeBtn->getContentSize();
        m_closeBtn->setID(0);
        m_closeBtn->setTouchPriority(TouchPriority::kDialog);
        m_closeBtn->setBtnTouchWay(kButtonTouchPress);
        m_closeBtn->expansionTouchRect(-b.width / 2, -b.height / 2, 1.5f * b.width, 1.5f * b.height);
        m_closeBtn->setPosition(back.getMaxX() - 2 - b.width / 2, back.getMaxY() - b.height / 2);
        addChild(m_closeBtn, 2);
    }
    m_container = engine::Layer::create();
    m_scrollView = engine::ScrollView::create(engine::Size(kTextWidth, kTextHeight), m_container);
    // The text area is the one part that init insists on; a missing picture, title or close button
    // only leaves a gap.
    if (!m_container || !m_scrollView) return false;
    m_scrollView->setContentSize(engine::Size(kTextWidth, kTextHeight));
    m_scrollView->setPosition(back.getMinX() + 5, back.getMinY() + 50);
    m_scrollView->setContentOffset(engine::Point(0, 0));
    m_scrollView->setDirection(engine::ScrollViewDirection::Vertical);
    m_scrollView->setClippingToBounds(true);
    addChild(m_scrollView, 1);
    // The view gets its touch priority relative to this layer's, which swallows every touch it is
    // offered because onTouchBegan returns true.
    ScrollTouch::registerInside(m_scrollView, kTouchPriority);
    return true;
}

void NoticeLayer::onEnter() { GameLayer::onEnter(); }

void NoticeLayer::onExit() { engine::Layer::onExit(); }

void NoticeLayer::closeBtnPressed(engine::Ref*, unsigned int) { MainMenuLayer::removeLayer(this); }

void NoticeLayer::reflushData(InputMessage* msg) {
    if (!m_container || !m_scrollView) return;
    const Json::Value empty;
    const Json::Value& m = msg ? jsonObject(msg->value, "m") : empty;
    std::string content = jsonString(m, "content");
    // The text carries line breaks as a backslash followed by an n; they become real newlines
    // before the label is made, so that its measured height counts every line.
    StrExt::replace_all_distinct(content, "\\n", "\n");
    engine::LabelTTF* text = ScreenParts::label(m_container, content, 11, engine::Point(20, 0), engine::colors::white,
                                                engine::Point(0, 0));
    const float a = (text ? text->getContentSize().height : 0) + 5;
    // A text shorter than the view would sit at the bottom, since the label is anchored at its
    // lower left corner. With a = 200 it is moved up by 310 - 200 = 110 and so starts at the top.
    if (a < kTextHeight) {
        for (engine::Node* child : m_container->getChildren()) child->setPositionY(child->getPositionY() + kTextHeight - a);
    }
    m_scrollView->setContentSize(engine::Size(kTextWidth, std::max(a, kTextHeight)));
    // A longer text is scrolled down by its excess so that its first lines show: a = 400 gives an
    // offset of -90. A text that fits keeps offset 0.
    m_scrollView->setContentOffset(engine::Point(0, a > kTextHeight ? -(a - kTextHeight) : 0));

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    VariableLabelTTF* version = VariableLabelTTF::create();
    if (!version) return;
    version->addTTF(ScreenParts::tr("当前版本:"), ScreenParts::kFont, 11, engine::colors::white);
    version->addTTF(jsonString(m, "version"), ScreenParts::kFont, 11, engine::Color3B(255, 222, 0));
    const engine::Size back = m_background ? m_background->getContentSize() : engine::Size(300, 400);
    // The total width is known only after both labels are in; the row then ends 15 points inside
    // the panel's right edge, however long the version is.
    version->setPosition(win.width / 2 + back.width / 2 - version->getTotalWidth() - 15, win.height / 2 - back.height / 2 + 40);
    addChild(version, 2);
}
