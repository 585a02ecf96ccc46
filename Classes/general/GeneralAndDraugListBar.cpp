/*
 * Builds one list row from a record and reports its button presses. create() makes the empty
 * frame, addGeneralAndDraugListInfo hangs the labels and buttons for the mode on it, and pressBtn
 * later turns a press into a call to the target with the row as sender. A row is meant to be
 * filled once, since filling adds children and removes none; the handler reads the button type and
 * general id back from it.
 */
#include "general/GeneralAndDraugListBar.h"

#include "base/GeneralRecords.h"
#include "base/RecordDict.h"
#include "engine/director/Director.h"
#include "engine/sprites/Sprite.h"
#include "ui/BaseButton.h"
#include "ui/GameLabelTTF.h"
#include "ui/Quality.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"

using engine::Point;

namespace {
const Point kLeftMiddle(0, 0.5f);
constexpr float kRecruitScale = 0.6f;

// The table's area on the screen: buttons scrolled out of it take no touch.
engine::Rect listArea() {
    // Width and height repeat the table's size in General, so a change there must be made here
    // too. On a 320 by 568 window the area runs from x 4.625 to 303.625 and from y 124 to 449.
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return engine::Rect(win.width / 2 - 155.375f, win.height / 2 - 160, 299, 325);
}

void asRowButton(BaseButton* button, int id) {
    if (!button) return;
    button->setID(id);
    button->setXYTouch(25, 25);
    button->setTouchRect(listArea());
}
} // namespace

GeneralAndDraugListBar::~GeneralAndDraugListBar() = default;

// A failed load deletes the row directly because it is not yet autoreleased. A returned row is, so
// the caller has to add it to a parent to keep it.
GeneralAndDraugListBar* GeneralAndDraugListBar::create() {
    auto* row = new GeneralAndDraugListBar();
    if (!row->initWithFile(kImage, engine::Rect(), engine::Rect())) {
        delete row;
        return nullptr;
    }
    row->setPreferredSize(engine::Size(kWidth, kHeight));
    row->autorelease();
    return row;
}

void GeneralAndDraugListBar::addGeneralAndDraugListInfo(int mode, engine::Dictionary* record, engine::Ref* target,
                                                        engine::SEL_EventHandler member, engine::Ref* portraitTarget,
                                                        engine::SEL_EventHandler portraitMember) {
    if (!record || record->count() == 0) return;
    // The reference held here keeps the record alive for getRecord() as long as the row holds it.
    m_record = record;
    m_target = target;
    m_member = member;
    m_generalId = RecordDict::number(record, "generalid");
    const Point c(kWidth / 2, kHeight / 2);
    const int quality = RecordDict::number(record, "quality");

    std::string name = RecordDict::text(record, "generalname");
    if (mode == kGeneralMode && RecordDict::number(record, "onformation") == 1) name += "(已上阵)";
    engine::LabelTTF* nameLabel =
        ScreenParts::label(this, name, 13, Point(c.x - 75, c.y + 12), qualityColor(quality), kLeftMiddle);

    m_portrait = ScreenParts::qualityButton(this, GeneralRecords::portraitButtonImage(RecordDict::text(record, "pic")),
                                            quality, Point(c.x - 105, c.y));
    asRowButton(m_portrait, m_generalId);
    if (m_portrait) {
        m_portrait->expansionTouchRect(0, 0, 80, 0);
        // In soul mode the portrait gets no handler, so pressing it calls nobody.
        if (mode == kGeneralMode && portraitTarget && portraitMember)
            m_portrait->setTouchEvent(portraitTarget, portraitMember);
    }

    if (mode == kGeneralMode) {
        if (m_portrait && RecordDict::number(record, "lock") == 1)
            ScreenParts::frameSprite(m_portrait, "0008_0100.png",
                                     Point(5, m_portrait->getContentSize().height - 5), 3);
        const float nameY = nameLabel ? nameLabel->getPositionY() : c.y + 12;
        engine::Sprite* icon = ScreenParts::frameSprite(this, "0000_0106.png", Point(kWidth / 2 + 30, nameY));
        if (icon) icon->setAnchorPoint(kLeftMiddle);
        // The level follows the icon's right edge: with an icon 20 wide it starts at 140 + 30 + 20
        // = 190, without one at 170.
        const float levelX = kWidth / 2 + 30 + (icon ? icon->getContentSize().width : 0);
        ScreenParts::label(this, RecordDict::text(record, "generallevel"), 13, Point(levelX, nameY),
                           engine::colors::yellow, kLeftMiddle);
        // The type text is escaped because this label parses markup; a stray angle bracket in it
        // would otherwise be read as a tag.
        const std::string type =
            "类型: <font color=\"#ffff00\">" + GameLabelTTF::escape(RecordDict::text(record, "type")) + "</font>";
        if (GameLabelTTF* typeLabel = GameLabelTTF::create(type, ScreenParts::kFont, 13, 0)) {
            const engine::Size s = typeLabel->getContentSize();
            typeLabel->setPosition(c.x - 75 + s.width / 2, c.y - 3 - s.height / 2);
            addChild(typeLabel);
        }
        m_action = ScreenParts::button(this, "0008_0095.png", "0008_0096.png", Point(c.x + 110, c.y), this,
                                       event_selector(GeneralAndDraugListBar::pressBtn), kFormationBtn);
        asRowButton(m_action, kFormationBtn);
        return;
    }

    engine::LabelTTF* caption =
        ScreenParts::label(this, "数量:", 12, Point(c.x - 75, c.y - 10), engine::colors::white, kLeftMiddle);
    // Three pieces form one line, such as 12/30 for 12 souls held of 30 needed; the held count is
    // the green one.
    if (VariableLabelTTF* count = VariableLabelTTF::create()) {
        count->addTTF(RecordDict::text(record, "chips"), ScreenParts::kFont, 12, engine::colors::green);
        count->addTTF("/", ScreenParts::kFont, 12);
        count->addTTF(std::to_string(GeneralRecords::warSoulTotal(record)), ScreenParts::kFont, 12);
        const float x = caption ? caption->getPositionX() + caption->getContentSize().width : c.x - 75;
        count->setPosition(x, c.y - 10 - 7);
        addChild(count);
    }
    m_action = ScreenParts::button(this, "0008_0060.png", "0008_0061.png", Point(c.x + 110, c.y), this,
                                   event_selector(GeneralAndDraugListBar::pressBtn), kRecruitBtn, "招募", 12);
    asRowButton(m_action, kRecruitBtn);
    ScreenParts::shrink(m_action, kRecruitScale);
    // A record that canRecruit rejects still shows the button, but it takes no touch.
    if (m_action && !GeneralRecords::canRecruit(record)) m_action->setIsTouch(false);
}

// The type is stored before the call because the screen's handler reads it through getBtnType().
// The call comes last: a handler may rebuild the list and take this row with it.
void GeneralAndDraugListBar::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    m_btnType = button->getID();
    if (m_target && m_member) (m_target->*m_member)(this, BaseButton::kButtonEvent);
}
