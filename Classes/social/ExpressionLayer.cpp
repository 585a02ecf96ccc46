/*
 * Builds a grid of radio buttons with emoticon faces in a vertical scroll view and writes the
 * chosen codes into the label given to create(). Each cell carries its emoticon's number as its
 * ID; a tap leads to selectExpression(), which reads the label's text, extends it and sets it
 * back. The picker keeps no copy of the text, so what the label holds at the tap is what counts.
 */
#include "social/ExpressionLayer.h"

#include <cstdio>

#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/views/ScrollView.h"
#include "ui/ExpressionSprite.h"
#include "ui/RadioButton.h"
#include "ui/ScreenParts.h"
#include "ui/ScrollTouch.h"
#include "ui/VariableScrollLabel.h"

namespace {
constexpr float kBackgroundHeight = 180;
constexpr float kViewWidth = 320;
constexpr float kContentHeight = 255;
} // namespace

ExpressionLayer* ExpressionLayer::create(VariableScrollLabel* label) {
    auto* layer = new ExpressionLayer();
    if (layer->initWithLabel(label)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

ExpressionLayer::~ExpressionLayer() = default;

bool ExpressionLayer::initWithLabel(VariableScrollLabel* label) {
    if (!GameLayer::init()) return false;
    m_label = label;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setTouchEnabled(true);

    float viewHeight = kBackgroundHeight - 5;
    if (engine::Scale9Sprite* back = engine::Scale9Sprite::create("MainView/0007_0035.png")) {
        back->setPreferredSize(engine::Size(win.width, kBackgroundHeight));
        back->setAnchorPoint(engine::Point(0.5f, 0));
        back->setPosition(win.width / 2, 0);
        addChild(back);
        viewHeight = back->getContentSize().height - 5;
    }
    m_scrollView = engine::ScrollView::create(engine::Size(kViewWidth, viewHeight));
    if (!m_scrollView) return false;
    m_scrollView->setDirection(engine::ScrollViewDirection::Vertical);
    m_scrollView->setPosition(0, 0);
    m_scrollView->setContentSize(engine::Size(kViewWidth, kContentHeight));
    // The content is taller than the view, so a negative offset shows its upper end first: 175 -
    // 255 = -80.
    m_scrollView->setContentOffset(engine::Point(0, viewHeight - kContentHeight));
    addChild(m_scrollView);

    for (int i = 0; i < ExpressionSprite::kCount; ++i) {
        RadioButton* cell = RadioButton::create("0007_0036.png", "0007_0037.png", true, kGroup);
        if (!cell) continue;
        cell->setID(i);
        cell->setTouchPriority(kTouchPriority);
        cell->setXYTouch(30, 25);
        // 320 by 175 repeats kViewWidth and kBackgroundHeight - 5, so the three have to change
        // together.
        cell->setTouchRect(engine::Rect(0, 0, 320, 175));
        cell->setRePressEnabled(true);
        cell->setTouchEvent(this, event_selector(ExpressionLayer::selectExpression));
        // Six cells to a row, row 0 lowest: cell 8 is in column 2 of row 1, at x = 2 * 52 + 30 =
        // 134 and y = 50 + 30 = 80.
        cell->setPosition(static_cast<float>(i % 6 * 52 + 30), static_cast<float>(i / 6 * 50 + 30));
        if (ExpressionSprite* face = ExpressionSprite::create(i)) {
            face->setScale(2.2f);
            const engine::Size cs = cell->getContentSize();
            face->setPosition(cs.width / 2, cs.height / 2);
            cell->addChild(face);
        }
        m_scrollView->addChild(cell);
    }
    // Delay 0 leaves the call to the scheduler, so it comes after init has returned.
    scheduleOnce(schedule_selector(ExpressionLayer::registerScrollAgain), 0);
    return true;
}

void ExpressionLayer::registerScrollAgain(float) { ScrollTouch::registerInside(m_scrollView, kTouchPriority); }

void ExpressionLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}

bool ExpressionLayer::onTouchBegan(engine::Touch*) { return false; }

// Two digits keep the picker's codes equally long: 7 gives "/@07".
std::string ExpressionLayer::appendCode(const std::string& text, int n) {
    char code[8];
    std::snprintf(code, sizeof code, "/@%02d", n);
    return text + code;
}

void ExpressionLayer::selectExpression(engine::Ref* sender, unsigned int) {
    auto* cell = dynamic_cast<RadioButton*>(sender);
    if (!cell || !m_label) return;
    std::string text = m_label->getString();
    // Tested before the code is added, and in bytes: a text of 60 bytes still grows to 64, and the
    // next tap is refused.
    if (text.size() > kMaxTextBytes) return;
    // The hint counts as an empty text; otherwise the code would be appended to the hint.
    if (text == ScreenParts::tr(kPlaceholder)) text.clear();
    m_label->setString(appendCode(text, cell->getID()));
}
