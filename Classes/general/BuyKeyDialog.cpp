/*
 * Lays the price as a green label of its own over a gap left in the sentence, and counts the
 * dialog as failed if its confirm button cannot be made.
 */
#include "general/BuyKeyDialog.h"

#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "ui/BaseButton.h"

BuyKeyDialog* BuyKeyDialog::create(int cost, const char* keyName, engine::Ref* target,
                                   engine::SEL_EventHandler callback) {
    auto* d = new BuyKeyDialog();
    // Not yet autoreleased at this point, so a failed dialog is deleted directly.
    if (!d->initDialog(cost, keyName, target, callback)) {
        delete d;
        return nullptr;
    }
    d->autorelease();
    return d;
}

bool BuyKeyDialog::initDialog(int cost, const char* keyName, engine::Ref* target, engine::SEL_EventHandler callback) {
    m_cost = cost;
    const std::string key = keyName ? keyName : "";
    // The cost label below fills the run of seven spaces.
    const std::string text = tr("你当前没有") + key + tr("，确定花费") + "       " + tr("元宝购买一把") + key +
                             tr("并开启宝箱?");
    // Must succeed before m_text is used to place the price.
    if (!initWithText("0005_0007.png", text)) return false;

    m_costLabel = engine::LabelTTF::create(std::to_string(cost), "Thonburi", 13);
    if (m_costLabel) {
        m_costLabel->setColor(engine::colors::green);
        const float textWidth = m_text->getContentSize().width;
        // Measured back from the text's right end: a text 240 wide puts the price 90 right of its
        // centre.
        m_costLabel->setPosition(m_text->getPositionX() + textWidth / 2 - 30,
                                 m_text->getPositionY() - m_costLabel->getContentSize().height / 2);
        addChild(m_costLabel);
    }
    m_sureBtn = addButton("确定", engine::Director::getInstance()->getWinSize().width / 2, target, callback);
    return m_sureBtn != nullptr;
}
