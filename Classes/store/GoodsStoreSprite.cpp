/*
 * Builds one row of goods from a server record and carries a purchase from the tap to the reply.
 * initWithRecord lays the parts out from the frame's box, so a missing picture or label does not
 * stop the row. The buy button opens a dialog that is given this row and getBuyMsg as its reply
 * handler; the handler closes the dialog, then updates the owned count and the limit, or shows the
 * refusal. A limited row is recognised by m_limitCount being set, which both getBuyMsg and
 * updateBuyButton test.
 */
#include "store/GoodsStoreSprite.h"

#include <algorithm>

#include "MainMenuLayer.h"
#include "base/JsonRead.h"
#include "engine/director/Director.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/views/TableViewCell.h"
#include "socket/InputMessage.h"
#include "store/GoodsInfoDialog.h"
#include "store/GoodsPicture.h"
#include "store/GoodsStoreLayer.h"
#include "store/PurchaseReply.h"

namespace {

constexpr float kTapTolerance = 25;
const engine::Color3B kOrange(255, 127, 0);

engine::Sprite* addFrame(engine::Node* parent, const char* frame, const engine::Point& anchor, const engine::Point& at) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(at);
    parent->addChild(sprite);
    return sprite;
}

} // namespace

GoodsStoreSprite* GoodsStoreSprite::create(const Json::Value& record, engine::Node* owner, int kind) {
    auto* row = new GoodsStoreSprite();
    if (!row->initWithRecord(record, owner, kind)) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

// With 5 goods, idx 0 shows entry 4 and idx 4 shows entry 0. An idx of 5 gives entry -1 and an idx
// of -1 gives entry 5; both fail the range check and return a blank cell. A row that cannot be
// made also leaves its cell blank instead of returning null to the table.
engine::TableViewCell* GoodsStoreSprite::createCell(const Json::Value& goods, int idx, engine::Node* owner, int kind) {
    engine::TableViewCell* cell = engine::TableViewCell::create();
    if (!cell || !goods.isArray()) return cell;
    const int entry = static_cast<int>(goods.size()) - 1 - idx;
    if (entry < 0 || entry >= static_cast<int>(goods.size())) return cell;
    if (GoodsStoreSprite* row = create(goods[static_cast<Json::ArrayIndex>(entry)], owner, kind)) {
        row->setAnchorPoint(engine::Point(0, 0));
        row->setPosition(0, 0);
        cell->addChild(row);
    }
    return cell;
}

// In a 480 high window this runs from y 80 to 340. The item store's table runs from 60 to 340, so
// the top edges match and the lowest 20 of the table take no taps. Change this together with the
// table's place and height in GoodsStoreLayer.
engine::Rect GoodsStoreSprite::listArea() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return engine::Rect(0, win.height / 2 - 160, 320, 260);
}

bool GoodsStoreSprite::initWithRecord(const Json::Value& record, engine::Node* owner, int kind) {
    if (!initWithFile("MainView/0020_0021.png")) return false;
    // A copy, because the list may replace its goods while this row is still alive, and the
    // details dialog is built from the record later.
    m_record = record;
    m_owner = owner;
    m_kind = kind;
    m_count = jsonInt(record, "count");
    m_propId = jsonInt(record, "propId");
    m_unitPrice = jsonInt(record, "nowCost");
    // Without a limit m_maxCount stays at kUnlimited. A limit below zero is raised to 0, the value
    // that the checks for a used up limit compare with.
    if (jsonInt(record, "buyLimit") != 0) m_maxCount = std::max(0, jsonInt(record, "buyLimitCount"));
    const engine::Size size = getContentSize();

    engine::Sprite* frame = addFrame(this, "0008_0034.png", engine::Point(0, 1), engine::Point(28, size.height - 12));
    // A missing frame gives an empty box at the same corner, so the layout below still works: the
    // texts then start at x 28 + 0 + 5 = 33.
    const engine::Rect frameBox = frame ? frame->boundingBox() : engine::Rect(28, size.height - 12, 0, 0);
    if (engine::Sprite* plate = engine::Sprite::create("MainView/0020_0048.png")) {
        plate->setAnchorPoint(engine::Point(0, 1));
        plate->setPosition(frameBox.getMaxX() + 1, size.height - 8);
        addChild(plate);
    }

    const std::string picture = GoodsPicture::path(jsonString(record, "image"));
    if (!picture.empty()) m_pictureBtn = BaseButton::create(picture.c_str(), false);
    // The owned count is pinned to this box's lower right corner; the frame stands in when there
    // is no picture.
    engine::Rect pictureBox = frameBox;
    if (m_pictureBtn) {
        m_pictureBtn->setPosition(frameBox.getMidX(), frameBox.getMidY());
        m_pictureBtn->setTouchRect(listArea());
        m_pictureBtn->setXYTouch(kTapTolerance, kTapTolerance);
        m_pictureBtn->setTouchEvent(this, event_selector(GoodsStoreSprite::popUpgoodsInfo));
        addChild(m_pictureBtn);
        pictureBox = m_pictureBtn->boundingBox();
    }
    if (m_count > 0) {
        if (engine::LabelTTF* owned = engine::LabelTTF::create(std::to_string(m_count), "Helvetica-Bold", 10)) {
            owned->setAnchorPoint(engine::Point(1, 0));
            owned->setPosition(pictureBox.getMaxX(), pictureBox.getMinY());
            addChild(owned, 1);
        }
    }

    const float textX = frameBox.getMaxX() + 5;
    const float top = frameBox.getMaxY();
    if (engine::LabelTTF* name = engine::LabelTTF::create(jsonString(record, "propName"), "Thonburi", 11)) {
        name->setAnchorPoint(engine::Point(0, 1));
        name->setPosition(textX, top);
        addChild(name);
    }
    addPriceLine("原价:" + std::to_string(jsonInt(record, "cost")), kOrange, textX, top - 20);
    engine::LabelTTF* now = addPriceLine("现价:" + std::to_string(m_unitPrice), engine::colors::white, textX, top - 35);
    // The limit text shares the current price's line, so it takes that label's middle.
    const float lineY = now ? now->boundingBox().getMidY() : top - 40;

    m_buyBtn = BaseButton::create("0020_0023.png", "0020_0024.png", true);
    if (m_buyBtn) {
        const engine::Size b = m_buyBtn->getContentSize();
        m_buyBtn->setPosition(size.width / 2 + 37 + b.width / 2, size.height - 10 - b.height / 2);
        m_buyBtn->setTouchRect(listArea());
        m_buyBtn->setXYTouch(kTapTolerance, kTapTolerance);
        m_buyBtn->setTouchEvent(this, event_selector(GoodsStoreSprite::popUpBuyDialog));
        addChild(m_buyBtn);
    }
    if (jsonInt(record, "buyLimit") != 0) addLimit(lineY);
    // Must come after addLimit, which creates the m_limitCount that this tests.
    updateBuyButton();
    return true;
}

engine::LabelTTF* GoodsStoreSprite::addPriceLine(const std::string& text, const engine::Color3B& colour, float x,
                                                 float top) {
    engine::LabelTTF* label = engine::LabelTTF::create(text, "Thonburi", 11);
    if (!label) return nullptr;
    label->setColor(colour);
    label->setAnchorPoint(engine::Point(0, 1));
    label->setPosition(x, top);
    addChild(label);
    // Measured after the text, anchor and position are set, so the gold icon follows the price
    // however many digits it has.
    const engine::Rect box = label->boundingBox();
    addFrame(this, "0000_0115.png", engine::Point(0, 0.5f), engine::Point(box.getMaxX() + 3, box.getMidY()));
    return label;
}

void GoodsStoreSprite::addLimit(float lineY) {
    const engine::Size size = getContentSize();
    m_limitCaption = engine::LabelTTF::create(m_kind == kVipKind ? kVipLimitText : kStoreLimitText, "Thonburi", 11);
    m_limitCount = engine::LabelTTF::create(std::to_string(m_maxCount), "Thonburi", 11);
    // The caption and the number are kept together or not at all, since the number is placed in
    // the caption's blank.
    if (!m_limitCaption || !m_limitCount) {
        m_limitCaption = nullptr;
        m_limitCount = nullptr;
        return;
    }
    m_limitCaption->setColor(kOrange);
    m_limitCaption->setAnchorPoint(engine::Point(0, 0.5f));
    m_limitCaption->setPosition(size.width / 2 + 25, lineY);
    addChild(m_limitCaption);
    // In the caption's blank.
    m_limitCount->setPosition(m_limitCaption->boundingBox().getMaxX() - 19, lineY);
    addChild(m_limitCount);
    // A gift pack with nothing left hides its limit from the start, while a store row may still
    // show 0 if showLimit is set. Hidden labels still exist, so updateBuyButton can turn the
    // button off.
    const bool exhaustedGift = m_kind == kVipKind && m_maxCount == 0;
    if (exhaustedGift || jsonInt(m_record, "showLimit") == 0) setLimitShown(false);
}

void GoodsStoreSprite::setLimitShown(bool shown) {
    if (m_limitCaption) m_limitCaption->setVisible(shown);
    if (m_limitCount) m_limitCount->setVisible(shown);
}

void GoodsStoreSprite::updateBuyButton() {
    if (m_buyBtn && m_limitCount && m_maxCount == 0) m_buyBtn->setIsTouch(false);
}

// Compares addresses on the way up and hands m_owner out only when it is found among the
// ancestors. The owner is not retained, so the stored pointer must not be used before this check.
engine::Node* GoodsStoreSprite::liveOwner() const {
    for (const engine::Node* n = getParent(); n; n = n->getParent()) {
        if (n == m_owner) return m_owner;
    }
    return nullptr;
}

void GoodsStoreSprite::popUpgoodsInfo(engine::Ref*, unsigned int) {
    MainMenuLayer::addLayer(GoodsInfoDialog::create(m_record, m_count, m_kind), false);
}

void GoodsStoreSprite::popUpBuyDialog(engine::Ref*, unsigned int) {
    m_buyDialog = BuyDialog::create(m_propId, m_unitPrice, this, nullptr, msg_selector(GoodsStoreSprite::getBuyMsg),
                                    m_maxCount, m_kind);
    MainMenuLayer::addLayer(m_buyDialog, false);
}

void GoodsStoreSprite::getBuyMsg(InputMessage* msg) {
    if (!msg) return;
    // The dialog may hold the last reference to this row.
    retain();
    if (m_buyDialog) m_buyDialog->removeFromParentAndCleanup(true);
    m_buyDialog = nullptr;
    // Posted before the status is read, so the amounts are redrawn after a refusal too.
    engine::NotificationCenter::getInstance()->postNotification(GoodsStoreLayer::kGoldChangedMsg);

    const Json::Value& m = jsonObject(msg->value, "m");
    const int status = jsonInt(m, "status");
    if (status == PurchaseReply::kBought) {
        m_count = jsonInt(m, "count");
        if (m_kind == kStoreKind) {
            // The cast also accepts null, so a row that has left its list skips the request.
            if (auto* store = dynamic_cast<GoodsStoreLayer*>(liveOwner())) store->requestList();
        }
        if (m_limitCount) {
            m_maxCount = std::max(0, jsonInt(m, "buyLimitCount"));
            m_limitCount->setString(std::to_string(m_maxCount));
            if (m_maxCount == 0) setLimitShown(false);
        }
    } else {
        PurchaseReply::showRefusal(status, PurchaseReply::PromptPlace::Hub);
    }
    updateBuyButton();
    // Pairs with the retain above and may destroy the row, so nothing after it may touch a member.
    release();
}
