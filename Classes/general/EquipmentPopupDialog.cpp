/*
 * Lays out a popup for one worn item and routes its three buttons. create builds everything from
 * the display row and also looks up the item's raw record in the reply array, because the upgrade
 * screen needs that record. Upgrading is handled here and closes the dialog, while the other two
 * buttons store their id and call the opener, which reads it back through getCategoryID. The
 * opener must therefore call setTouchEvent before those buttons can have an effect.
 */
#include "general/EquipmentPopupDialog.h"

#include "MainMenuLayer.h"
#include "base/EquipRecords.h"
#include "base/GuideNotices.h"
#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "pack/EquipmentInfo.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/Quality.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
// Anchors the texts at their left edge, so lines of different length start at the same x.
const Point kLeftMiddle(0, 0.5f);
} // namespace

EquipmentPopupDialog::~EquipmentPopupDialog() = default;

EquipmentPopupDialog* EquipmentPopupDialog::create(const engine::Dictionary* entry, const Json::Value& record) {
    auto* d = new EquipmentPopupDialog();
    // A dialog that failed to build has not been handed to the autorelease pool yet, so it is
    // deleted directly.
    if (!d->initWithEntry(entry, record)) {
        delete d;
        return nullptr;
    }
    d->autorelease();
    return d;
}

bool EquipmentPopupDialog::initWithEntry(const engine::Dictionary* entry, const Json::Value& record) {
    if (!BaseDialogLayer::init()) return false;
    setTitleName("0019_0001.png");
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    const float cy = win.height / 2;

    Point panelAt(cx, cy + 7);
    // Stays zero when the panel picture cannot be loaded; the layout below then starts from the
    // window's centre.
    engine::Size panelSize;
    if (engine::Scale9Sprite* panel = engine::Scale9Sprite::create("MainView/0019_0010.png")) {
        panel->setPosition(panelAt);
        addChild(panel);
        panelSize = panel->getContentSize();
    }
    const int quality = RecordDict::number(entry, "quality");
    engine::Sprite* picture = EquipRecords::equipSprite(RecordDict::text(entry, "pic"));
    const engine::Size pictureSize = picture ? picture->getContentSize() : engine::Size();
    // Sets the picture's left edge on the panel's left edge. With the panel centred at x 160 and
    // 280 wide, and a picture 60 wide, x is 160 - 140 + 30 = 50.
    const Point p(panelAt.x - panelSize.width / 2 + pictureSize.width / 2, panelAt.y);
    if (picture) {
        picture->setPosition(p);
        addChild(picture);
    }
    ScreenParts::frameSprite(this, qualityFrameName(quality), p);

    const float textX = p.x + pictureSize.width / 2 + 15;
    engine::LabelTTF* limit = ScreenParts::label(this, ScreenParts::fill("限制:武将%d级可穿戴", {RecordDict::text(entry, "limitLv")}),
                                                 15, Point(textX, p.y), engine::colors::white, kLeftMiddle);
    // Line spacing is the label's height plus 3, or 18 if the label could not be made. The level
    // goes one step above the limit and the bonus one step below.
    const float step = (limit ? limit->getContentSize().height : 15) + 3;
    ScreenParts::label(this, ScreenParts::fill("级别:%d级", {RecordDict::text(entry, "equiplevel")}), 15, Point(textX, p.y + step),
                       engine::colors::white, kLeftMiddle);
    ScreenParts::label(this, ScreenParts::fill("属性:%s", {RecordDict::text(entry, "equipAttribute")}), 15,
                       Point(textX, p.y - step), engine::colors::white, kLeftMiddle);

    setEquipmentID(RecordDict::number(entry, "equipId"), record);

    // Listed from left to right on screen, which differs from the id order. The ids also index
    // m_buttons, so they must stay within 0-2.
    const struct {
        int id;
        const char* caption;
        float x;
    } buttons[] = {{kUpgradeId, "强化", cx - 90}, {kChangeId, "更换", cx}, {kUndressId, "卸下", cx + 90}};
    const float y = frameY() - frameHeight() / 2 + 25;
    for (const auto& b : buttons) {
        BaseButton* button = ScreenParts::button(this, "0008_0060.png", "0008_0061.png", Point(b.x, y), this,
                                                 event_selector(EquipmentPopupDialog::pressBtn), b.id,
                                                 ScreenParts::tr(b.caption), 13);
        ScreenParts::shrink(button, kButtonScale);
        if (button) button->setTouchPriority(kTouchPriority);
        m_buttons[b.id] = button;
    }
    return true;
}

// Takes no reference to the target, so the target must stay alive for as long as the buttons can
// be pressed.
void EquipmentPopupDialog::setTouchEvent(engine::Ref* target, engine::SEL_EventHandler member) {
    m_target = target;
    m_member = member;
}

void EquipmentPopupDialog::setEquipmentID(int id, const Json::Value& record) {
    m_equipId = id;
    // Cleared first, so an id that is not found leaves a null value and not the previous item's
    // record.
    m_entry = Json::Value();
    if (!record.isArray()) return;
    for (const Json::Value& element : record) {
        if (jsonInt(element, "equipId") == id) {
            // The first match wins. The element is copied, so the reply it came from may be freed
            // while the dialog is open.
            m_entry = element;
            return;
        }
    }
}

// Null for an id outside 0-2, and also for a button that could not be created.
BaseButton* EquipmentPopupDialog::getButton(int id) const {
    return id >= 0 && id < 3 ? m_buttons[id] : nullptr;
}

void EquipmentPopupDialog::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    // Upgrading leaves m_category untouched, so the opener sees only the other two ids there.
    if (button->getID() == kUpgradeId) {
        openUpgrade();
        return;
    }
    // Must be set before the call, since the opener finds out which button was pressed by asking
    // this dialog. The dialog does not close itself on this path.
    m_category = button->getID();
    if (m_target && m_member) (m_target->*m_member)(this, BaseButton::kButtonEvent);
}

void EquipmentPopupDialog::openUpgrade() {
    GuideNotices::postWhileGuiding();
    // A null record means setEquipmentID found no matching element, so there is nothing to hand to
    // the upgrade screen.
    if (m_entry.isNull()) {
        SocketDataAndLoad::popMessage(ScreenParts::tr("强化数据异常"), 10);
    } else if (EquipmentInfo* info = EquipmentInfo::create(1)) {
        info->setViewValue(m_entry);
        MainMenuLayer::addLayer(info, true);
    }
    // Runs in every case, so the dialog also closes after the error message.
    ScreenParts::removeHeld(this);
}
