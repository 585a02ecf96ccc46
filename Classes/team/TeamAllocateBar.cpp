/*
 * Draws one player's row of an allocation list and turns touches on it into two different actions.
 * showInfo keeps a reduced record of the player together with the row's index and team id, and
 * both actions work from that record. The radio button posts the allocation choice, while a press
 * on the row itself opens the player's detail dialog. The line-up text is a plain label without a
 * touch handler of its own; the row's touch hooks dim it while it is held.
 */
#include "team/TeamAllocateBar.h"

#include "base/RecordDict.h"
#include "base/TouchPriority.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/NotificationCenter.h"
#include "team/TeamDetailInfoDialog.h"
#include "team/TeamNotices.h"
#include "ui/RadioButton.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
const engine::Color3B kYellow(255, 255, 0);
}

TeamAllocateBar* TeamAllocateBar::create() {
    auto* bar = new TeamAllocateBar();
    if (bar->initWithTarget("MainView/0014_0011.png", false)) {
        bar->autorelease();
        return bar;
    }
    delete bar;
    return nullptr;
}

void TeamAllocateBar::showInfo(const engine::Dictionary* record, int index, const std::string& teamId,
                               const engine::Rect& clip) {
    engine::Dictionary* copy = engine::Dictionary::create();
    for (const char* key : {"playerId", "playerLevel", "playerName", "count", "zhenrong"}) {
        // Keys the record lacks are skipped, so no null object is stored; a null record leaves
        // just the index and the team id.
        if (record && record->objectForKey(key)) copy->setObject(record->objectForKey(key), key);
    }
    // The row's place and team don't come with the player's record. They are added as text so that
    // pressBtn can read all it posts from one dictionary.
    RecordDict::put(copy, "index", std::to_string(index));
    RecordDict::put(copy, "teamId", teamId);
    m_record = copy;

    setTouchPriority(TouchPriority::kDialog);
    setXYTouch(25, 25);
    // The radio button's side is not the row's.
    expansionTouchRect(60, 0, -60, 0);
    setTouchRect(clip);

    const engine::Size size = getContentSize();
    const Point c(size.width / 2, size.height / 2);
    m_radio = RadioButton::create("0008_0078.png", "0008_0077.png", true, kRadioGroup);
    if (m_radio) {
        m_radio->setPosition(c + Point(-75, 0));
        m_radio->setTouchPriority(TouchPriority::kDialog);
        m_radio->setXYTouch(25, 25);
        m_radio->setTouchRect(clip);
        // The ID carries the player id, but pressBtn ignores its sender and takes the player from
        // m_record.
        m_radio->setID(RecordDict::number(copy, "playerId"));
        m_radio->setTouchEvent(this, event_selector(TeamAllocateBar::pressBtn));
        addChild(m_radio);
    }
    const Point left(0, 0.5f);
    ScreenParts::label(this, RecordDict::text(copy, "playerName"), 12, c + Point(-55, 0), engine::colors::green, left);
    ScreenParts::label(this, ScreenParts::tr("已分配:") + RecordDict::text(copy, "count"), 12, c + Point(10, 0),
                       engine::colors::green, left);
    m_lineUp = ScreenParts::label(this, ScreenParts::tr("阵容"), 14, c + Point(65, 0), kYellow, left);
    if (m_lineUp) {
        m_underline = ScreenParts::label(this, "_", 14, c + Point(65, -3), kYellow, left);
        const float w = m_underline ? m_underline->getContentSize().width : 0;
        // The underline is a single "_" stretched to the text's width: 28 over 7 gives a scale of
        // 4. The check on w prevents a division by zero when the underscore has no width.
        if (m_underline && w > 0) m_underline->setScaleX(m_lineUp->getContentSize().width / w);
    }
}

void TeamAllocateBar::pressBtn(engine::Ref*, unsigned int) {
    engine::Array* args = engine::Array::create();
    // The order of the keys is the message's format: team id first, then player id, then index,
    // each as a string. Whoever receives the choice has to read them by these positions.
    for (const char* key : {"teamId", "playerId", "index"})
        args->addObject(engine::String::create(RecordDict::text(m_record, key)));
    engine::NotificationCenter::getInstance()->postNotification(TeamNotices::kAllocateChoice, args);
}

// The line-up notice is posted only once the dialog is on the scene, so without a dialog or a
// running scene nobody is told of one. The base handler runs in either case.
void TeamAllocateBar::runTouchEvent() {
    TeamDetailInfoDialog* dialog = TeamDetailInfoDialog::create();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (dialog && scene) {
        dialog->showInfo(m_record);
        scene->addChild(dialog);
        TeamNotices::post(TeamNotices::kLineUp, "0");
    }
    BaseButton::runTouchEvent();
}

void TeamAllocateBar::beganTouchEvent() {
    BaseButton::beganTouchEvent();
    // Both labels are null until showInfo has run, and a touch may come before that.
    if (m_lineUp) m_lineUp->setOpacity(150);
    if (m_underline) m_underline->setOpacity(150);
}

void TeamAllocateBar::endTouchEvent() {
    BaseButton::endTouchEvent();
    if (m_lineUp) m_lineUp->setOpacity(255);
    if (m_underline) m_underline->setOpacity(225);
}
