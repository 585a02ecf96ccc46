/*
 * Builds one treasure of the shop as a picture button that carries its own quality frame, price
 * text and buy button. showInfo has to follow create: it fills the box's own record, takes the
 * goods id and name from it and points both buttons at pressBtn, which tells them apart by ID. A
 * press on the picture opens the information popup from the kept record; a press on the buy button
 * puts a confirmation on the running scene, and that dialog sends the purchase.
 */
#include "team/DuTreasureBox.h"

#include "MainMenuLayer.h"
#include "base/RecordDict.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Scene.h"
#include "team/DuTreasureDialog.h"
#include "team/DuTreasureInfoFrame.h"
#include "ui/Quality.h"
#include "ui/ScreenParts.h"

using engine::Point;

DuTreasureBox* DuTreasureBox::create(const std::string& imagePath) {
    auto* box = new DuTreasureBox();
    if (box->initWithTarget(imagePath.c_str(), false)) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

void DuTreasureBox::showInfo(const engine::Dictionary* record, const engine::Rect& clip) {
    // The entries go into a dictionary of the box's own, so keys added to or removed from the
    // caller's record later don't show here. A null record leaves it empty.
    engine::Dictionary* copy = engine::Dictionary::create();
    if (record) {
        for (const std::string& key : record->allKeys()) copy->setObject(record->objectForKey(key), key);
    }
    m_record = copy;
    m_goodsId = engine::String::create(RecordDict::text(copy, "goodsId"));
    m_name = engine::String::create(RecordDict::text(copy, "name"));

    setID(kInfoId);
    setTouchEvent(this, event_selector(DuTreasureBox::pressBtn));
    setXYTouch(25, 25);
    setTouchRect(clip);
    const engine::Size size = getContentSize();
    ScreenParts::frameSprite(this, qualityFrameName(RecordDict::number(copy, "quality")),
                             Point(size.width / 2, size.height / 2), 1);
    engine::LabelTTF* price = ScreenParts::label(this, RecordDict::text(copy, "score") + ScreenParts::tr("积分可购买"), 8,
                                                 Point(size.width / 2, -2), engine::colors::white, Point(0.5f, 1));
    // The price hangs from y = -2 by its top edge, so this is its lower edge. A text 10 high gives
    // -12, and a button 20 high is then centred at -22, its top touching the text.
    const float below = -2 - (price ? price->getContentSize().height : 0);
    m_buy = ScreenParts::button(this, "0008_0060.png", "0008_0061.png", Point(size.width / 2, below), this,
                                event_selector(DuTreasureBox::pressBtn), kBuyId, ScreenParts::tr("购  买"));
    if (m_buy) {
        m_buy->setPositionY(below - m_buy->getContentSize().height / 2);
        ScreenParts::squeezeX(m_buy, 0.8f);
        m_buy->setXYTouch(25, 25);
        m_buy->setTouchRect(clip);
    }
}

void DuTreasureBox::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    if (button->getID() == kInfoId) {
        DuTreasureInfoFrame* popup = DuTreasureInfoFrame::create();
        if (!popup) return;
        popup->showData(m_record);
        MainMenuLayer::addLayer(popup, false);
    } else if (button->getID() == kBuyId) {
        DuTreasureDialog* dialog = DuTreasureDialog::create();
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!dialog || !scene) return;
        // Until showInfo has run both members are null; the dialog then gets an empty name and id
        // 0.
        dialog->showInfo(m_name ? m_name->getString() : std::string(), m_goodsId ? m_goodsId->intValue() : 0);
        scene->addChild(dialog);
    }
}
