/*
 * Builds the type filter by letting BaseDialogLayer set up its frame, close button and title, then
 * swapping in a differently sized frame and close button placed relative to the old ones. showInfo
 * walks a fixed table and creates one button per type. The type number is the thread through the
 * class: it picks the caption, becomes the button's id and tag, and is sent as text when the
 * button is pressed.
 */
#include "pack/AllEquipmentDialg.h"

#include "base/EquipRecords.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
// One filter button's place in the grid; column is a sign that showInfo multiplies by the
// horizontal distance.
struct Entry {
    int type;
    const char* picture;
    int column;  // -1 left, 1 right
    int row;     // from the top, 0-4
};
// Type 0 and the even types fill the left column, the odd types the right one, which leaves the
// right column's fifth row empty.
constexpr Entry kEntries[] = {
    {0, "MainView/0014_0026.jpg", -1, 0}, {2, "MainView/0014_0025.jpg", -1, 1}, {4, "MainView/0014_0024.jpg", -1, 2},
    {6, "MainView/0014_0022.jpg", -1, 3}, {8, "MainView/0014_0023.jpg", -1, 4}, {1, "MainView/0014_0018.jpg", 1, 0},
    {3, "MainView/0014_0019.jpg", 1, 1},  {5, "MainView/0014_0020.jpg", 1, 2},  {7, "MainView/0014_0021.jpg", 1, 3},
};
// Heights relative to the window's centre, 45 apart; an entry's row indexes this array, so it must
// stay within 0 to 4.
constexpr float kRowYs[] = {130, 85, 40, -5, -50};
constexpr int kTagBase = 2000;
} // namespace

bool AllEquipmentDialg::init() {
    if (!BaseDialogLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    const float cy = win.height / 2;
    // Positions are read before anything is replaced, because the new frame and close button are
    // offset from the base dialog's ones.
    const Point oldFrame(frameX(), frameY());
    const Point oldClose = m_closeBtn ? m_closeBtn->getPosition() : Point(cx, cy);
    setTitleName("0014_0052.png");
    const float oldTitleY = m_title ? m_title->getPositionY() : cy;

    // The new frame is created before the old one is removed, so if its picture fails to load the
    // base frame stays in place. The close button below is replaced in the same way.
    if (engine::Scale9Sprite* frame = engine::Scale9Sprite::create("MainView/0017_0020.png")) {
        const engine::Size o = frame->getOriginalSize();
        frame->setPreferredSize(engine::Size(o.width, 0.9f * o.height));
        frame->setPosition(oldFrame.x, oldFrame.y + 50);
        if (m_frame) removeChild(m_frame, true);
        addChild(frame, 0);
        m_frame = frame;
    }
    if (BaseButton* close = BaseButton::create("0017_0014.png", "0017_0013.png", true)) {
        close->setBtnTouchWay(kButtonTouchRelease);
        close->setScale(1.33f);
        close->setTouchPriority(kTouchPriority);
        // The replacement starts without a handler and has to be tied to the base class's close
        // callback again.
        close->setTouchEvent(this, event_selector(BaseDialogLayer::closeCallback));
        close->setPosition(oldClose.x - 10, oldClose.y + 108);
        if (m_closeBtn) removeChild(m_closeBtn, true);
        addChild(close, 1);
        m_closeBtn = close;
    }
    if (m_title) {
        m_title->setPositionY(oldTitleY - 5);
        // The new frame was added later than the title, so the title is raised to order 1 to stay
        // above it.
        reorderChild(m_title, 1);
    }

    if (engine::Sprite* back = ScreenParts::fileSprite(this, "MainView/0017_0019.jpg", Point(cx + 3, cy + 33)))
        back->setScaleY(1.05f);
    if (engine::Scale9Sprite* inner = engine::Scale9Sprite::create("MainView/0017_0012.png")) {
        const engine::Size o = inner->getOriginalSize();
        inner->setPreferredSize(engine::Size(o.width, 2.6f * o.height));
        inner->setPosition(cx + 3, cy + 36);
        addChild(inner);
        const engine::Size s = inner->getContentSize();
        // One corner picture serves all four corners by mirroring. Bit 0 of the counter means
        // right and values from 2 up mean top: corner 3 is anchored at (1, 1), flipped both ways
        // and placed at (width, height).
        for (int corner = 0; corner < 4; ++corner) {
            const bool right = corner % 2 == 1;
            const bool top = corner >= 2;
            engine::Sprite* piece = engine::Sprite::create("MainView/0014_0051.png");
            if (!piece) break;
            piece->setAnchorPoint(Point(right ? 1 : 0, top ? 1 : 0));
            piece->setFlipX(right);
            piece->setFlipY(top);
            piece->setPosition(right ? s.width : 0, top ? s.height : 0);
            inner->addChild(piece);
        }
    }
    ScreenParts::fileSprite(this, "MainView/0014_0027.png", Point(cx, cy + 30));
    showInfo();
    return true;
}

void AllEquipmentDialg::showInfo() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    for (const Entry& e : kEntries) {
        BaseButton* b = createBtn(e.picture, EquipRecords::filterName(e.type), e.type);
        if (!b) continue;
        // Type 5 has column 1 and row 2, so it lands 65 right of and 40 above the window's centre,
        // with tag 2005.
        b->setPosition(win.width / 2 + 65 * e.column, win.height / 2 + kRowYs[e.row]);
        addChild(b, 1, kTagBase + e.type);
    }
}

// The button is made without a parent; showInfo positions it and adds it. The caption moves 15
// right of the middle and the picture 25 left, so that both fit side by side.
BaseButton* AllEquipmentDialg::createBtn(const char* icon, const std::string& caption, int type) {
    BaseButton* b = ScreenParts::button(nullptr, "0014_0028.png", "0014_0029.png", Point(), this,
                                        event_selector(AllEquipmentDialg::pressBtn), type, caption, 16);
    if (!b) return nullptr;
    b->setTouchPriority(kTouchPriority);
    const engine::Size s = b->getContentSize();
    if (b->getBtnName()) b->getBtnName()->setPosition(s.width / 2 + 15, s.height / 2);
    if (engine::Sprite* picture = engine::Sprite::create(icon)) {
        b->setTopImg(picture);
        picture->setPosition(s.width / 2 - 25, s.height / 2);
    }
    return b;
}

// Finds the button by the tag showInfo gave it; the cast turns a missing child into null.
BaseButton* AllEquipmentDialg::getTypeButton(int type) const {
    return dynamic_cast<BaseButton*>(getChildByTag(kTagBase + type));
}

// Reads the type back from the button's id and posts it before closing. A sender that is not a
// BaseButton neither posts nor closes.
void AllEquipmentDialg::pressBtn(engine::Ref* sender, unsigned int event) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    engine::NotificationCenter::getInstance()->postNotification(
        kChosenMsg, engine::String::create(std::to_string(button->getID())));
    closeCallback(sender, event);
}
