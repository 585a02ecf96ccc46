/*
 * Asks whether to pay for goods that are short, with offerText composing the question from the
 * item, the number and the price. The confirm button goes straight to the caller's selector, while
 * cancel closes the dialog here. Text, title and buttons are placed from the frame's top and
 * bottom edges, so they follow its size.
 */
#include "social/BuyGoodsDialog.h"

#include <cstdio>

#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"

BuyGoodsDialog* BuyGoodsDialog::create(engine::Ref* target, engine::SEL_EventHandler ok, engine::SEL_EventHandler,
                                       const std::string& itemWord, int num, int price) {
    auto* dialog = new BuyGoodsDialog();
    if (dialog->initWithTarget(target, ok, itemWord, num, price)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

std::string BuyGoodsDialog::offerText(const std::string& itemWord, int num, int price) {
    // Server numbers: the product is taken wide so that it cannot overflow.
    const long long cost = static_cast<long long>(num) * price;
    // A translation must keep the %s before the %lld, since the item word and the cost are passed
    // by position.
    const std::string format = ScreenParts::tr("%s数量不足，是否花费 %lld 元宝购足数量以昭告天下？");
    // This first call writes nothing and only measures the text; a negative result means a
    // formatting error and gives an empty string.
    const int n = std::snprintf(nullptr, 0, format.c_str(), itemWord.c_str(), cost);
    if (n < 0) return std::string();
    // One extra character leaves room for the terminating zero, and the resize drops it again: a
    // text of 40 bytes is written into 41 and cut back to 40.
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), format.c_str(), itemWord.c_str(), cost);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

bool BuyGoodsDialog::initWithTarget(engine::Ref* target, engine::SEL_EventHandler ok, const std::string& itemWord,
                                    int num, int price) {
    if (!initDialog()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    engine::Node* frame = addFrame();
    if (!frame) return false;
    const engine::Size fs = frame->getContentSize();
    const float top = frame->getPositionY() + fs.height / 2;
    const float bottom = frame->getPositionY() - fs.height / 2;

    if (engine::LabelTTF* text = engine::LabelTTF::create(offerText(itemWord, num, price), "Thonburi", 12,
                                                          engine::Size(200, 0), engine::TextHAlignment::Center)) {
        // Anchored at its top edge, the text grows downwards from 50 below the frame's top,
        // however many lines the wrapping at width 200 produces.
        text->setAnchorPoint(engine::Point(0.5f, 1));
        text->setPosition(cx, top - 50);
        addChild(text, 1);
    }
    m_okButton = addButton("确  定", 13, engine::Point(cx + 60, bottom + 20), target, ok);
    BaseButton* cancel =
        addButton("取  消", 13, engine::Point(cx - 60, bottom + 20), this, event_selector(BuyGoodsDialog::closeDialogBtn));
    // The height is known only once a button exists, so both are raised afterwards by half of it.
    // Their lower edges then sit 20 above the frame's bottom: a button 30 high has its middle at
    // bottom + 35.
    for (BaseButton* b : {m_okButton, cancel}) {
        if (b) b->setPositionY(bottom + 20 + b->getContentSize().height / 2);
    }
    if (engine::Sprite* title = engine::Sprite::createWithSpriteFrameName("0019_0001.png")) {
        title->setPosition(cx, top);
        addChild(title, 1);
    }
    return true;
}

void BuyGoodsDialog::closeDialogBtn(engine::Ref*, unsigned int) { closeDialog(); }
