/*
 * Builds the dialog on top of the base frame: a background picture, a one-line question with the
 * cost and a confirm button wired straight to the caller's target and selector, so the dialog
 * never handles the tap itself.
 */
#include "legacy/BuyPackDialog.h"

#include "engine/director/Director.h"
#include "legacy/LabelRow.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"

BuyPackDialog* BuyPackDialog::create(int cost, engine::Ref* target, engine::SEL_EventHandler selector) {
    auto* d = new BuyPackDialog();
    if (!d->init(cost, target, selector)) {
        delete d;
        return nullptr;
    }
    d->autorelease();
    return d;
}

bool BuyPackDialog::init(int cost, engine::Ref* target, engine::SEL_EventHandler selector) {
    if (!BaseDialogLayer::init()) return false;
    m_cost = cost;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    ScreenParts::fileSprite(this, "MainView/0019_0010.png", engine::Point(frameX(), frameY()));
    m_row = LabelRow::add(this,
                          {{ScreenParts::tr("你确定花费:")}, {std::to_string(cost), engine::colors::green},
                           {ScreenParts::tr("元宝购买一个空间?")}},
                          13, engine::Point(0, frameY() + 20), 1);
    // The row's width is known only once its labels exist, so it is centred afterwards: in a
    // window 480 wide, a row of 200 starts at 240 - 100 = 140.
    if (m_row) m_row->setPositionX(win.width / 2 - m_row->getTotalWidth() / 2);
    m_sure = ScreenParts::button(nullptr, "0008_0060.png", "0008_0061.png", engine::Point(), target, selector, 0,
                                 ScreenParts::tr("确定"), 13);
    // Without its button the dialog could confirm nothing, so create gives null; a missing text
    // row is tolerated.
    if (!m_sure) return false;
    m_sure->setTouchPriority(kTouchPriority);
    m_sure->setPosition(win.width / 2, win.height / 2 - frameHeight() / 2 + m_sure->getContentSize().height / 2 + 15);
    addChild(m_sure, 1);
    return true;
}
