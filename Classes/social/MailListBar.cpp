/*
 * Draws one mail as a table row and handles its own touches instead of relying on the table's cell
 * callback. addBarInfo fills the row from a record and keeps a copy for later. A touch that goes
 * down in the open area marks the row as pressed, and its end decides whether it was a tap. A tap
 * hands the copy to a new reading page, which goes to the open MailLayer through changePage. The
 * row listens for touches only between onEnter and onExit.
 */
#include "social/MailListBar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/labels/LabelTTF.h"
#include "social/MailLayer.h"
#include "social/MailReadLayer.h"
#include "ui/MultipleButton.h"
#include "ui/TTFFromat_beta.h"


MailListBar* MailListBar::create() {
    auto* bar = new MailListBar();
    if (bar->init()) {
        bar->autorelease();
        return bar;
    }
    delete bar;
    return nullptr;
}

bool MailListBar::init() {
    if (!initWithFile("MainView/0011_0002.png")) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // In window coordinates, and equal to the position and size MailListLayer gives its table.
    // Change both together, or visible rows would miss taps and rows scrolled out of view would
    // take them.
    m_listArea = engine::Rect(win.width / 2 - 155.375f, win.height / 2 - 125, 299, 255);
    m_record = engine::Dictionary::create();
    return true;
}

void MailListBar::onEnter() {
    engine::Sprite::onEnter();
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}

void MailListBar::onExit() {
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    engine::Sprite::onExit();
}

// Meant to be called once per row, since each call adds another check box and another set of
// labels.
void MailListBar::addBarInfo(engine::Dictionary* record, const std::vector<int>& selection, engine::Ref* target,
                             engine::SEL_EventHandler callback) {
    if (!record) return;
    for (const std::string& key : record->allKeys()) {
        if (key != "read") m_record->setObject(record->objectForKey(key), key);
    }
    const engine::Size s = getContentSize();
    const float cx = s.width / 2;
    const float cy = s.height / 2;
    const int id = std::atoi(record->valueForKey("id").c_str());
    m_checkBox = MultipleButton::create("0008_0002.png", true);
    if (m_checkBox) {
        m_checkBox->setTopImgName("0008_0037.png", true);
        m_checkBox->setID(id);
        // The tick comes from the caller's selection, so a row built again while the list scrolls
        // shows the same state as before.
        m_checkBox->setBtnStatus(std::find(selection.begin(), selection.end(), id) != selection.end());
        m_checkBox->setTouchRect(m_listArea);
        m_checkBox->setXYTouch(25, 25);
        m_checkBox->setTouchEvent(target, callback);
        m_checkBox->setPosition(cx - 125, cy);
        addChild(m_checkBox, 1);
    }
    const bool read = record->valueForKey("read") == "1";
    const engine::Color3B colour = read ? engine::Color3B(166, 166, 166) : engine::Color3B(127, 214, 255);
    struct Field {
        std::string text;
        float dx;
    };
    // Each dx is measured from the row's centre, and the labels are anchored at their left edge.
    // On a row 300 wide the three texts start at x 50, 155 and 230.
    for (const Field& f : {Field{TTFFromat_beta::formateString(record->valueForKey("title"), "Thonburi", 14, 100), -100},
                           Field{record->valueForKey("fromname"), 5}, Field{record->valueForKey("time"), 80}}) {
        engine::LabelTTF* label = engine::LabelTTF::create(f.text, "Thonburi", 14);
        if (!label) continue;
        label->setColor(colour);
        label->setAnchorPoint(engine::Point(0, 0.5f));
        label->setPosition(cx + f.dx, cy);
        addChild(label, 1);
    }
}

// Two coordinate spaces are tested: the row's own for the check box strip, the window's for the
// list area. A touch at local x 40 belongs to the check box and one at 60 can open the mail, but
// only where the row lies within the list.
bool MailListBar::inOpenArea(engine::Touch* touch) const {
    const engine::Point local = convertTouchToNodeSpace(touch);
    const engine::Size s = getContentSize();
    return engine::Rect(kCheckArea, 0, s.width - kCheckArea, s.height).containsPoint(local) &&
           m_listArea.containsPoint(touch->getLocation());
}

bool MailListBar::onTouchBegan(engine::Touch* touch) {
    m_downPoint = touch->getLocation();
    if (inOpenArea(touch)) {
        m_pressed = true;
        setColor(engine::Color3B(200, 200, 200));
    }
    // Each touch is claimed, even outside the row, so that its end or cancel arrives; m_pressed
    // tells whether it began in the open area.
    return true;
}

void MailListBar::onTouchEnded(engine::Touch* touch) {
    setColor(engine::Color3B(255, 255, 255));
    const engine::Point p = touch->getLocation();
    // Both axes must stay under the slop of 15. From (100, 100) to (110, 108) is a tap; to (100,
    // 115) is a drag, because 15 is not less than 15.
    const bool tap = std::fabs(p.x - m_downPoint.x) < kTapSlop && std::fabs(p.y - m_downPoint.y) < kTapSlop;
    const bool open = m_pressed && tap && inOpenArea(touch);
    m_pressed = false;
    if (open) pressBarBtn();
}

void MailListBar::onTouchCancelled(engine::Touch*) {
    setColor(engine::Color3B(255, 255, 255));
    m_pressed = false;
}

void MailListBar::pressBarBtn() {
    MailLayer* screen = MailLayer::getInstance();
    MailReadLayer* page = MailReadLayer::create();
    if (!screen || !page) return;
    // The page gets the row's copy, which has no "read" entry.
    page->showMail(m_record);
    screen->changePage(page, true);
}
