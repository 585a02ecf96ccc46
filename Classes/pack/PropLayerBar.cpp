/*
 * Draws one prop row and starts the use of that prop. showInfo stores the id and gives the button
 * the prop's type as its id; pressBtn reads both back to announce the prop and choose the command.
 */
#include "pack/PropLayerBar.h"

#include <cstdio>

#include "base/EquipRecords.h"
#include "base/RecordDict.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "socket/GameCommand.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
constexpr float kUseScale = 0.7f;
}

PropLayerBar* PropLayerBar::create() { return createRow<PropLayerBar>(1.6f); }

void PropLayerBar::showInfo(const engine::Dictionary* prop) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = m_centre.x;
    const float cy = m_centre.y;
    m_propId = RecordDict::number(prop, "propId");
    m_picture = addPicture(EquipRecords::propButtonImage(RecordDict::text(prop, "image")),
                           RecordDict::number(prop, "qualityType"), Point(-115, 15));
    ScreenParts::label(this, RecordDict::text(prop, "propName"), 12, Point(cx - 90, cy + 30), engine::colors::yellow,
                       Point(0, 0.5f));
    ScreenParts::label(this, ScreenParts::tr("当前拥有: ") + RecordDict::text(prop, "count"), 12,
                       Point(cx - 90, cy + 10), engine::colors::white, Point(0, 0.5f));
    // The height of 0 lets the text wrap at 85% of the window width and grow as needed. With the
    // anchor at its top edge, longer texts extend downwards from cy - 5.
    if (engine::LabelTTF* intro = engine::LabelTTF::create(RecordDict::text(prop, "intro"), ScreenParts::kFont, 12,
                                                           engine::Size(0.85f * win.width, 0),
                                                           engine::TextHAlignment::Left)) {
        intro->setAnchorPoint(Point(0.5f, 1));
        intro->setPosition(cx, cy - 5);
        addChild(intro);
    }
    m_use = ScreenParts::button(this, "0008_0060.png", "0008_0061.png", Point(cx + 90, cy + 20), this,
                                event_selector(PropLayerBar::pressBtn), RecordDict::number(prop, "propType"),
                                ScreenParts::tr("使用"), 14);
    // The row stays without a button if none could be made, and the settings below are skipped.
    if (!m_use) return;
    m_use->setScale(kUseScale);
    // Undoes the button's shrinking for its caption: 0.7 x (1 / 0.7) = 1, so the text keeps its
    // size of 14.
    if (m_use->getBtnName()) m_use->getBtnName()->setScale(1 / kUseScale);
    // The same rectangle PropLayer::showListInfo gives its table, so the two must change together
    // for touches to match the visible list.
    m_use->setTouchRect(engine::Rect(win.width / 2 - 140, win.height / 2 - 160, 299, 320));
    if (RecordDict::number(prop, "useable") == 0) m_use->setIsTouch(false);
}

void PropLayerBar::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    // Posted before the command goes out, so PropLayer already holds this id when the reply
    // arrives and may need it for a key or a confirmation.
    engine::NotificationCenter::getInstance()->postNotification(kPropIdMsg,
                                                                engine::String::create(std::to_string(m_propId)));
    // The button's id is the prop type set in showInfo, so timed bonuses take their own command
    // and other types the general one.
    GameCommand::send(button->getID() == kBonusType ? kUseBonusMsg : kUseMsg, {GameCommand::unsignedArg(m_propId)});
}
