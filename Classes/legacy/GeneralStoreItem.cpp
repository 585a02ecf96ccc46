/*
 * Builds one row of a store list from a single record of the list reply, then lets its two buttons
 * use or buy the item. The record is read once, at setup, from the row's own copy of the JSON.
 * Buying goes through a quantity dialog held by the row: the dialog reports both its confirm and
 * the purchase reply to the row, which hands the first back to the dialog and answers the second
 * by updating the counts and closing it. The allowance of a limited item caps the dialog's
 * quantity and decides whether the buy button takes touches.
 */
#include "legacy/GeneralStoreItem.h"

#include "MainMenuLayer.h"
#include "base/JsonRead.h"
#include "base/ServerImage.h"
#include "engine/director/Director.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "store/PurchaseReply.h"
#include "ui/ScreenParts.h"

namespace {

const engine::Color3B kGrey(149, 149, 149);
const engine::Color3B kYellow(255, 255, 0);
constexpr float kTextX = 64;
constexpr float kCountX = 165;
constexpr float kUpperLine = 40;
constexpr float kLowerLine = 22;

// A caption and its value side by side from x, vertically centred on y;
// the value label.
engine::LabelTTF* captioned(engine::Node* row, const char* caption, const std::string& value, float x, float y,
                            const engine::Color3B& colour = engine::colors::white) {
    engine::LabelTTF* c = ScreenParts::label(row, ScreenParts::tr(caption), 11, engine::Point(x, y), colour,
                                             engine::Point(0, 0.5f));
    // The value starts at the caption's right edge, so captions of different lengths need no
    // widths of their own; if the caption could not be made, the value takes its place at x.
    const float valueX = c ? c->boundingBox().getMaxX() : x;
    return ScreenParts::label(row, value, 11, engine::Point(valueX, y), colour, engine::Point(0, 0.5f));
}

} // namespace

GeneralStoreItem* GeneralStoreItem::create(int index, InputMessage* reply, int kind) {
    auto* row = new GeneralStoreItem(index, reply);
    if (!row->initWithKind(kind)) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

GeneralStoreItem::GeneralStoreItem(int index, InputMessage* reply) : m_index(index) {
    // The JSON is copied, so the row does not need the message to stay alive; without a reply
    // m_reply stays a JSON null.
    if (reply) m_reply = reply->value;
}

engine::Rect GeneralStoreItem::visibleArea() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The strip is 220 high: y runs from 137.5 to 357.5 in a 568 high window and from 93.5 to
    // 313.5 in the others.
    return engine::Rect(0, win.height == 568 ? 137.5f : 93.5f, 320, 220);
}

bool GeneralStoreItem::initWithKind(int kind) {
    if (!initWithFile(kBackground)) return false;
    m_kind = kind;
    // Rows count from 1 and the JSON array from 0, so row 1 reads goods[0].
    const Json::Value& record = jsonItem(jsonArray(m_reply, {"m", "goods"}), static_cast<Json::ArrayIndex>(m_index - 1));
    const engine::Size size = getContentSize();
    if (engine::Sprite* picture = ServerImage::sprite("%s.jpg", jsonString(record, "image"))) {
        picture->setAnchorPoint(engine::Point(0, 1));
        picture->setPosition(5, size.height - 5);
        addChild(picture);
    }
    ScreenParts::label(this, jsonString(record, "propName"), 13, engine::Point(kTextX, 82), engine::colors::white,
                       engine::Point(0, 0));
    if (engine::LabelTTF* intro = engine::LabelTTF::create(jsonString(record, "intro"), ScreenParts::kFont, 11,
                                                           engine::Size(150, 33), engine::TextHAlignment::Left)) {
        intro->setAnchorPoint(engine::Point(0, 1));
        intro->setPosition(kTextX, 80);
        addChild(intro);
    }

    m_useBtn = addButton("使用", 65, event_selector(GeneralStoreItem::useBtnCallback));
    m_buyBtn = addButton("购买", 10, event_selector(GeneralStoreItem::buyCallback));

    if (engine::Sprite* gold = ScreenParts::frameSprite(this, "0000_0115.png", engine::Point(5, 5)))
        gold->setAnchorPoint(engine::Point(0, 0));
    m_propId = static_cast<unsigned int>(jsonInt64(record, "propId"));
    m_unitPrice = jsonInt(record, "nowCost");
    captioned(this, "原价:", std::to_string(jsonInt(record, "cost")), kTextX, kUpperLine, kGrey);
    captioned(this, "现价:", std::to_string(m_unitPrice), kTextX, kLowerLine, kYellow);
    m_ownedLabel = captioned(this, "当前拥有:", std::to_string(jsonInt(record, "count")), kCountX, kUpperLine);

    // The allowance replaces the default cap of 999: with buyLimitCount 3 the dialog gets 3 as its
    // maximum, and with 0 the buy button stops taking touches as well.
    if (jsonInt(record, "buyLimit") != 0) {
        m_limited = true;
        const int allowance = jsonInt(record, "buyLimitCount");
        m_allowanceLabel = captioned(this, "今日可购:", std::to_string(allowance), kCountX, kLowerLine);
        if (m_allowanceLabel) m_allowanceLabel->setTag(kAllowanceTag);
        m_maxCount = allowance;
        if (m_buyBtn && allowance < 1) m_buyBtn->setIsTouch(false);
    }
    return true;
}

BaseButton* GeneralStoreItem::addButton(const char* caption, float bottom, engine::SEL_EventHandler handler) {
    BaseButton* b = ScreenParts::button(this, "0008_0060.png", "0008_0061.png", engine::Point(), this, handler, 2,
                                        ScreenParts::tr(caption), 15);
    if (!b) return nullptr;
    ScreenParts::squeezeX(b, 0.6f);
    const engine::Size s = b->getContentSize();
    // The x adds half the squeezed width to 220: a picture 100 wide is placed at 220 + 30 = 250.
    // The height is not squeezed, so half of it is added in full.
    b->setPosition(220 + s.width * 0.6f / 2, bottom + s.height / 2);
    b->setTouchRect(visibleArea());
    b->setXYTouch(kTapTolerance, kTapTolerance);
    return b;
}

void GeneralStoreItem::useBtnCallback(engine::Ref*, unsigned int) {
    GameCommand::send(m_kind == kGiftKind ? kUseGiftMsg : kUseMsg, {std::to_string(m_propId)});
}

void GeneralStoreItem::buyCallback(engine::Ref*, unsigned int) {
    // The dialog gets the cap as it stands now; a purchase that changes m_maxCount counts from the
    // next dialog on.
    m_dialog = BuyDialog::create(static_cast<int>(m_propId), m_unitPrice, this,
                                 event_selector(GeneralStoreItem::okCallback), msg_selector(GeneralStoreItem::getBuyMsg),
                                 m_maxCount, m_kind == kGiftKind ? BuyDialog::kVipKind : 0);
    if (m_dialog) MainMenuLayer::addLayer(m_dialog, false);
}

void GeneralStoreItem::okCallback(engine::Ref* sender, unsigned int event) {
    if (m_dialog) m_dialog->ok(sender, event);
}

void GeneralStoreItem::getBuyMsg(InputMessage* msg) {
    if (!msg) return;
    const Json::Value& m = jsonObject(msg->value, "m");
    const int status = jsonInt(m, "status");
    // A refusal leaves the counts, the button and m_dialog as they were.
    if (status != PurchaseReply::kBought) {
        PurchaseReply::showRefusal(status, PurchaseReply::PromptPlace::Hub);
        return;
    }
    // The dialog may hold the last reference to this row.
    retain();
    if (m_ownedLabel) m_ownedLabel->setString(std::to_string(jsonInt(m, "count")));
    const int allowance = jsonInt(m, "buyLimitCount");
    // Looked up by tag, so a row without a limit, which never made this label, skips the step.
    if (auto* label = dynamic_cast<engine::LabelTTF*>(getChildByTag(kAllowanceTag)))
        label->setString(std::to_string(allowance));
    if (m_limited) m_maxCount = allowance;
    // A row without a limit keeps its button on even when allowance reads 0; a limited one turns
    // it off at 0 and on again at 1 or more.
    if (m_buyBtn) m_buyBtn->setIsTouch(allowance > 0 || !m_limited);
    if (m_dialog) ScreenParts::removeHeld(m_dialog);
    m_dialog = nullptr;
    // This has to stay the last step: it may destroy the row, after which no member can be
    // touched.
    release();
}

void GeneralStoreItem::reflushData(InputMessage*) {
    if (m_ownedLabel) m_ownedLabel->setString(std::to_string(jsonInt(m_reply, {"m", "count"})));
}
