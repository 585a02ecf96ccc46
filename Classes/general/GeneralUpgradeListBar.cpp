/*
 * Builds one list row from child nodes placed around the row's centre. create() gives the bare
 * row, and addGeneralUpgradeListInfo then adds the texts, portrait and choice control and keeps
 * the record. setEquipmentBtnEvent has to come after that, because it binds the portrait made
 * there. A tap on the portrait opens a card from the kept record, while a tap on the control goes
 * to the target handed in.
 */
#include "general/GeneralUpgradeListBar.h"

#include "MainMenuLayer.h"
#include "base/GeneralRecords.h"
#include "base/RecordDict.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "general/GeneralInfoFrame.h"
#include "ui/BaseButton.h"
#include "ui/MultipleButton.h"
#include "ui/Quality.h"
#include "ui/RadioButton.h"
#include "ui/RadioGroup.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
const Point kLeftMiddle(0, 0.5f);
const engine::Color3B kExperience{255, 222, 0};

// The picker's list area: controls scrolled out of it take no touch.
engine::Rect listArea() {
    // The area runs from 155.375 points left to 143.625 right of the window's centre and from 160
    // below to 150 above it. These numbers must follow the list if it is moved or resized.
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return engine::Rect(win.width / 2 - 155.375f, win.height / 2 - 160, 299, 310);
}

// A caption and its value right after it, in one colour.
void addValue(engine::Node* row, const char* caption, const std::string& value, const Point& at,
              const engine::Color3B& colour) {
    // The value starts where the measured caption ends: a caption 20 points wide at x 100 puts it
    // at 120. Without a caption label it starts at 100.
    engine::LabelTTF* c = ScreenParts::label(row, caption, 12, at, colour, kLeftMiddle);
    ScreenParts::label(row, value, 12, Point(at.x + (c ? c->getContentSize().width : 0), at.y), colour, kLeftMiddle);
}
} // namespace

GeneralUpgradeListBar::~GeneralUpgradeListBar() = default;

GeneralUpgradeListBar* GeneralUpgradeListBar::create() {
    auto* row = new GeneralUpgradeListBar();
    if (!row->initWithFile(kImage)) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

void GeneralUpgradeListBar::addGeneralUpgradeListInfo(engine::Dictionary* record, int mode, int generalId,
                                                      int chosenId, const std::vector<int>& chosenIds,
                                                      engine::Ref* target, engine::SEL_EventHandler callback) {
    // Leaving here keeps m_head and m_choice null, which setEquipmentBtnEvent and setTopImg allow
    // for. Further down children are added and none replaced, so a row is filled once.
    if (!record || record->count() == 0) return;
    m_record = record;
    const engine::Size size = getContentSize();
    const Point c(size.width / 2, size.height / 2);
    const int quality = RecordDict::number(record, "quality");

    std::string name = RecordDict::text(record, "generalname");
    if (RecordDict::number(record, "onformation") == 1) name += "(在阵上)";
    // Qualities outside 2 to 7 are drawn white and never reach qualityColor: 7 is coloured, 1 and
    // 8 are not.
    ScreenParts::label(this, name, 13, Point(c.x - 85, c.y + 18),
                       quality >= 2 && quality <= 7 ? qualityColor(quality) : engine::colors::white, kLeftMiddle);
    m_head = ScreenParts::qualityButton(this, GeneralRecords::portraitButtonImage(RecordDict::text(record, "pic")),
                                        quality, Point(c.x - 115, c.y));
    if (m_head) m_head->setTouchRect(listArea());
    // The level follows the badge: a badge 20 points wide puts the number at c.x - 5, a missing
    // one at c.x - 25.
    float levelX = c.x - 30;
    if (engine::Sprite* badge = ScreenParts::frameSprite(this, "0000_0106.png", Point(levelX, c.y + 18))) {
        badge->setAnchorPoint(kLeftMiddle);
        levelX += badge->getContentSize().width;
    }
    ScreenParts::label(this, RecordDict::text(record, "generallevel"), 12, Point(levelX + 5, c.y + 18),
                       engine::colors::white, kLeftMiddle);
    addValue(this, "统:", RecordDict::text(record, "tong"), Point(c.x - 85, c.y - 20), engine::Color3B{113, 234, 181});
    addValue(this, "勇:", RecordDict::text(record, "yong"), Point(c.x - 35, c.y - 20), engine::Color3B{255, 48, 48});
    addValue(this, "智:", RecordDict::text(record, "zhi"), Point(c.x + 15, c.y - 20), engine::Color3B{127, 214, 255});
    ScreenParts::label(this, ScreenParts::tr("经验"), 12, Point(c.x + 115, c.y - 20), kExperience, kLeftMiddle);
    // Right-aligned on the very point where the caption starts, so a longer number grows to the
    // left, away from the caption.
    ScreenParts::label(this, "+" + RecordDict::text(record, "expCard"), 12, Point(c.x + 115, c.y - 20), kExperience,
                       Point(1, 0.5f));

    if (mode == 1) {
        MultipleButton* box = MultipleButton::createRowBox(generalId, chosenIds, kMaxChosen, listArea());
        m_choice = box;
        if (box) {
            box->setTouchEvent(target, callback);
            // Filling a row already announces the size of the choice it was given: three earlier
            // ids go out as "3" before any tap.
            engine::NotificationCenter::getInstance()->postNotification(
                MultipleButton::kCountMsg, engine::String::create(std::to_string(chosenIds.size())));
        }
    } else {
        RadioButton* radio =
            RadioButton::create("0008_0002.png", "0008_0001.png", true, RadioGroup::kGeneralUpgradeListBar);
        m_choice = radio;
        if (radio) {
            // The control carries the general's id, so one callback can serve many rows.
            radio->setID(generalId);
            radio->setXYTouch(25, 25);
            radio->setTouchRect(listArea());
            radio->setTouchEvent(target, callback);
            if (generalId == chosenId) radio->recoverBtnDisFrame();
        }
    }
    // Without a control the row still shows its texts and portrait but offers no choice.
    if (!m_choice) return;
    // Most of the row chooses.
    m_choice->expansionTouchRect(-150, -25, 170, 40);
    m_choice->setPosition(c.x + 120, c.y);
    addChild(m_choice);
}

void GeneralUpgradeListBar::setEquipmentBtnEvent(engine::Ref*, engine::SEL_EventHandler) {
    if (m_head) m_head->setTouchEvent(this, event_selector(GeneralUpgradeListBar::generalInfo));
}

void GeneralUpgradeListBar::generalInfo(engine::Ref*, unsigned int) {
    engine::log("武将信息");
    if (GeneralInfoFrame* frame = GeneralInfoFrame::create(m_record)) MainMenuLayer::addLayer(frame, true);
}

void GeneralUpgradeListBar::addStarByCount(int n) {
    const engine::Size size = getContentSize();
    float x = size.width / 2 - 15;
    // Left edges advance by the picture's width plus 5, so stars 10 wide stand 15 apart. A missing
    // picture ends the loop, and n of 0 or less draws nothing.
    for (int i = 0; i < n; ++i) {
        engine::Sprite* star = ScreenParts::frameSprite(this, "0003_0001.png", Point(x, size.height / 2 + 3));
        if (!star) return;
        star->setAnchorPoint(kLeftMiddle);
        x += star->getContentSize().width + 5;
    }
}

void GeneralUpgradeListBar::setTopImg(const char* frameName) {
    if (m_head && frameName) m_head->setTopImg(engine::Sprite::createWithSpriteFrameName(frameName));
}
