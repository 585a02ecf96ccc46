/*
 * Builds a page around one card, with its cost line and its preview, confirm and help buttons,
 * from constants in the code. The backdrop, the frame and the help button are laid out once; the
 * rest goes into a content layer that getMsgInitLayer clears and fills, so it can be run again.
 * Button presses meet in one callback, which tells them apart by id and opens the matching dialog
 * over the main menu.
 */
#include "legacy/TransmigrationLayer.h"

#include "MainMenuLayer.h"
#include "base/GeneralRecords.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Layer.h"
#include "engine/sprites/Sprite.h"
#include "legacy/PreviewDialog.h"
#include "legacy/ResultLayer.h"
#include "ui/BaseButton.h"
#include "ui/GameLabelTTF.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
constexpr const char* kPanelFrame = "0026_0009.png";
constexpr const char* kPanelPressed = "0026_0010.png";
constexpr int kPillsNeeded = 99;
constexpr int kPillsOwned = 22;

// Captions are cream and numbers red, each in its own font tag, with twelve plain spaces keeping
// the halves apart. It reads "1级转生丹: 99", the gap, then "已有: 22".
std::string costMarkup() {
    const std::string needed = std::to_string(kPillsNeeded);
    const std::string owned = std::to_string(kPillsOwned);
    return "<font color=\"#fae6c0\">" + ScreenParts::tr("1级转生丹: ") + "</font><font color=\"#ff0000\">" + needed +
           "</font>" + std::string(12, ' ') + "<font color=\"#fae6c0\">" + ScreenParts::tr("已有: ") +
           "</font><font color=\"#ff0000\">" + owned + "</font>";
}
} // namespace

bool TransmigrationLayer::init() {
    if (!GameLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    const float cy = win.height / 2;
    if (engine::Sprite* back = ScreenParts::fileSprite(this, "MainView/0020_0009.jpg", Point(cx, cy - 10)))
        back->setScaleX(1.09f);
    engine::Sprite* frame = ScreenParts::fileSprite(this, "MainView/0008_0027.png", Point(cx, cy + 38));
    // The sprite is placed by its centre, so half the width leads to its right edge: at x 240 and
    // 300 wide that is 390, and the help button goes to 420. Without the frame the button is
    // placed from the screen's centre.
    const float frameRight = frame ? frame->getPositionX() + frame->getContentSize().width / 2 : cx;
    // Added to the page itself and not to m_content, so it survives each clearing of the content.
    m_buttons[kHelpId] = ScreenParts::button(this, "0028_0020.png", "0028_0021.png", Point(frameRight + 30, cy + 120),
                                             this, event_selector(TransmigrationLayer::mainViewBtnCallback), kHelpId);
    if (m_buttons[kHelpId]) {
        m_buttons[kHelpId]->expansionTouchRect(-10, -10, 20, 20);
        m_buttons[kHelpId]->addTopImg(engine::Sprite::createWithSpriteFrameName("0008_0074.png"));
    }
    // Must exist before getMsgInitLayer, which uses it without a check; if it cannot be made, init
    // fails.
    m_content = engine::Layer::create();
    if (!m_content) return false;
    addChild(m_content, 1);
    getMsgInitLayer();
    return true;
}

void TransmigrationLayer::sendMsgGetInfo(int) {}

// Gives null for an id outside 0 to 2, and also for a button that could not be made.
BaseButton* TransmigrationLayer::getButton(int id) const { return id >= 0 && id < 3 ? m_buttons[id] : nullptr; }

BaseButton* TransmigrationLayer::addCaptionedButton(int id, const char* normal, const char* pressed, const Point& at) {
    BaseButton* b = ScreenParts::button(m_content, kPanelFrame, kPanelPressed, at, this,
                                        event_selector(TransmigrationLayer::mainViewBtnCallback), id);
    if (!b) return nullptr;
    // The caption is a second button with its own normal and pressed pictures, laid on the panel.
    // Id and callback belong to the panel, which is still returned if the caption cannot be made.
    if (BaseButton* caption = BaseButton::create(normal, pressed, true)) {
        caption->expansionTouchRect(-15, -10, 30, 20);
        b->addTopImg(caption);
    }
    return b;
}

void TransmigrationLayer::getMsgInitLayer() {
    // The preview and confirm buttons are children of this layer and go with the rest, so their
    // pointers are cleared before anything is built again. The help button's pointer stays valid.
    m_content->removeAllChildren();
    m_buttons[kPreviewId] = m_buttons[kConfirmId] = nullptr;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    const float cy = win.height / 2;
    // A line break after each character sets the text upright. Both columns are anchored at their
    // top, so three lines here and two on the right begin at the same height.
    ScreenParts::label(m_content, ScreenParts::tr("未\n转\n生"), 14, Point(cx - 123, cy + 72), engine::colors::green,
                       Point(0.5f, 1));
    ScreenParts::label(m_content, ScreenParts::tr("1\n转"), 14, Point(cx + 123, cy + 72), engine::colors::green,
                       Point(0.5f, 1));
    // The decorations are children of the card, placed in its own coordinates from its lower left
    // corner; without a card they are skipped.
    if (engine::Sprite* card = GeneralRecords::cardSprite(kCardName)) {
        card->setPosition(cx, cy + 40);
        m_content->addChild(card);
        const engine::Size s = card->getContentSize();
        if (engine::Sprite* base = ScreenParts::fileSprite(card, "MainView/0008_0004.png", Point(-10, -12), 1))
            base->setAnchorPoint(Point(0, 0));
        ScreenParts::fileSprite(card, "MainView/0008_0016.png", Point(s.width / 2, 11));
        ScreenParts::fileSprite(card, "MainView/0020_0003.png", Point(s.width - 20, s.height - 25));
    }
    // Shared by the picture and the cost line, which starts 15 points to the right of this centre.
    const Point itemAt(cx - 105, cy - 113);
    if (engine::Sprite* item = ScreenParts::fileSprite(m_content, "SC/4000001.jpg", itemAt)) {
        // The scale also applies to the frame added below as a child, while getContentSize stays
        // unscaled. A picture of 100 by 100 shows at 50, yet the frame belongs at (50, 50) in its
        // space to be centred.
        item->setScale(0.5f);
        const engine::Size s = item->getContentSize();
        ScreenParts::frameSprite(item, "0002_0012.png", Point(s.width / 2, s.height / 2));
    }
    if (GameLabelTTF* cost = GameLabelTTF::create(costMarkup(), ScreenParts::kFont, 15, 0)) {
        cost->setAnchorPoint(Point(0, 0.5f));
        cost->setPosition(itemAt.x + 15, itemAt.y);
        m_content->addChild(cost);
    }
    m_buttons[kPreviewId] = addCaptionedButton(kPreviewId, "0020_0002.png", "0020_0000.png", Point(cx - 60, cy - 145));
    m_buttons[kConfirmId] = addCaptionedButton(kConfirmId, "0033_0004.png", "0033_0003.png", Point(cx + 60, cy - 145));
}

void TransmigrationLayer::mainViewBtnCallback(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    switch (button->getID()) {
    case kPreviewId:
        engine::log("弹出预览");
        if (PreviewDialog* dialog = PreviewDialog::create()) MainMenuLayer::addLayer(dialog, false);
        break;
    case kConfirmId:
        engine::log("确定转生");
        if (ResultLayer* overlay = ResultLayer::create()) {
            MainMenuLayer::addLayer(overlay, false);
            // Called only after the overlay has been added to the main menu; if it cannot be made,
            // the press opens nothing.
            overlay->setProperty();
        }
        break;
    case kHelpId:
        engine::log("疑问");
        break;
    default:
        break;
    }
}
