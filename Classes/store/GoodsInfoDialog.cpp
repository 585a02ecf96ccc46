/*
 * Shows one item the player owns, with its picture, count and description, and lets the player use
 * it. sendMsgUseGoods sends the request and the replies meet in reflushData, which reads them in
 * one of two ways depending on m_bonusPending. A bonus may first need a confirmed replacement, and
 * a chest may first need its key; the two sure methods carry on from those dialogs. The count
 * label is also the store of the current count, read back by shownCount.
 */
#include "store/GoodsInfoDialog.h"

#include <cstdio>
#include <cstdlib>

#include "MainMenuLayer.h"
#include "base/JsonRead.h"
#include "engine/director/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Scale9Sprite.h"
#include "general/useAddGoodsDialog.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "store/BuyDialog.h"
#include "store/GoodsPicture.h"
#include "store/GoodsStoreLayer.h"
#include "store/GoodsStoreSprite.h"
#include "socket/GameCommand.h"
#include "store/PurchaseReply.h"
#include "ui/WarnDialog.h"

namespace {

constexpr float kUseButtonScale = 0.7f;

// Takes a node off its parent if there is one; null is allowed, as when a confirm dialog was never
// made.
void removeNode(engine::Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

engine::LabelTTF* addLabel(engine::Node* parent, const std::string& text, const engine::Point& anchor,
                           const engine::Point& at) {
    engine::LabelTTF* label = engine::LabelTTF::create(text, "Thonburi", 11);
    if (!label) return nullptr;
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label, 1);
    return label;
}

} // namespace

// Gives null if a required part can't be made; otherwise the dialog is autoreleased and needs a
// parent or a retain.
GoodsInfoDialog* GoodsInfoDialog::create(const Json::Value& record, int count, int kind) {
    auto* d = new GoodsInfoDialog();
    if (!d->initWithRecord(record, count, kind)) {
        delete d;
        return nullptr;
    }
    d->autorelease();
    return d;
}

bool GoodsInfoDialog::initWithRecord(const Json::Value& record, int count, int kind) {
    if (!BaseDialogLayer::init()) return false;
    // Kept because each use request names the item by this id, long after the record is gone.
    m_propId = jsonInt(record, "propId");
    m_kind = kind;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (m_frame) {
        const engine::Size s = m_frame->getContentSize();
        m_frame->setPreferredSize(engine::Size(s.width, s.height + 5));
    }
    setTitleName("0002_0022.png");

    engine::Node* panel = engine::Scale9Sprite::create("MainView/0019_0010.png");
    // A plain node stands in if the image can't be loaded, so the labels and button still have a
    // parent.
    if (!panel) panel = engine::Node::create();
    if (!panel) return false;
    const engine::Size image = panel->getContentSize();
    panel->setContentSize(engine::Size(image.width, image.height + 10));
    panel->setAnchorPoint(engine::Point(0.5f, 0.5f));
    panel->setPosition(frameX(), frameY() + 5);
    addChild(panel, 1);
    // The panel reaches under the frame's corner: the close button stays on top of it.
    if (m_closeBtn) reorderChild(m_closeBtn, 2);
    const engine::Size p = panel->getContentSize();

    // An empty box at the frame's top left corner, so the layout below still has a reference if
    // the frame sprite is missing.
    engine::Rect itemBox(10, p.height - 10, 0, 0);
    if (engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName("0008_0034.png")) {
        frame->setAnchorPoint(engine::Point(0, 1));
        frame->setPosition(10, p.height - 10);
        panel->addChild(frame);
        itemBox = frame->boundingBox();
    }
    const std::string picture = GoodsPicture::path(jsonString(record, "image"));
    if (engine::Sprite* sprite = picture.empty() ? nullptr : engine::Sprite::create(picture)) {
        sprite->setPosition(itemBox.getMidX(), itemBox.getMidY());
        panel->addChild(sprite);
    }
    // Wraps at a width of 50, with height 0 leaving the number of lines open; the top anchor makes
    // long names grow downwards.
    if (engine::LabelTTF* name = engine::LabelTTF::create(jsonString(record, "propName"), "Thonburi", 11,
                                                          engine::Size(50, 0), engine::TextHAlignment::Center)) {
        name->setAnchorPoint(engine::Point(0.5f, 1));
        name->setPosition(itemBox.getMidX(), itemBox.getMinY() - 5);
        panel->addChild(name, 1);
    }

    const float textX = itemBox.getMaxX() + 10;
    engine::LabelTTF* caption = addLabel(panel, "当前拥有:", engine::Point(0, 1), engine::Point(textX, itemBox.getMaxY()));
    if (caption) caption->setColor(engine::Color3B(51, 153, 253));
    // Without the caption the count takes its place at textX.
    const engine::Rect captionBox = caption ? caption->boundingBox() : engine::Rect(textX, itemBox.getMaxY(), 0, 0);
    m_countLabel = addLabel(panel, std::to_string(count), engine::Point(0, 1),
                            engine::Point(captionBox.getMaxX(), captionBox.getMaxY()));
    // Required, since shownCount and showCount use the label without a check.
    if (!m_countLabel) return false;

    engine::Point dividerStart(textX, captionBox.getMinY() - 5);
    float dividerBottom = dividerStart.y;
    if (engine::Sprite* divider = engine::Sprite::create("MainView/0008_0051.png")) {
        divider->setScaleX(0.79f);
        divider->setAnchorPoint(engine::Point(0, 1));
        divider->setPosition(dividerStart);
        panel->addChild(divider, 1);
        dividerBottom = divider->boundingBox().getMinY();
    }
    if (engine::LayerColor* box = engine::LayerColor::create(engine::Color4B(10, 10, 20, 255), 190, 50)) {
        // The box is placed by its bottom left corner, so its height of 50 is taken off to hang it
        // from the divider. Its z-order of 0 keeps it behind the description.
        box->setPosition(dividerStart.x, dividerBottom - 50);
        panel->addChild(box, 0);
    }
    if (engine::LabelTTF* intro = engine::LabelTTF::create(jsonString(record, "intro"), "Thonburi", 11,
                                                           engine::Size(180, 0), engine::TextHAlignment::Left)) {
        intro->setAnchorPoint(engine::Point(0, 1));
        intro->setPosition(dividerStart.x + 3, dividerBottom - 5);
        panel->addChild(intro, 1);
    }

    m_useBtn = BaseButton::create("0008_0060.png", "0008_0061.png", true);
    if (!m_useBtn) return false;
    m_useBtn->setBtnName("使用", "Helvetica-Bold", 13);
    m_useBtn->setScale(kUseButtonScale);
    // Cancels the button's scale for its text: 0.7 times 1 / 0.7 is 1, so the letters keep their
    // set size.
    if (engine::LabelTTF* label = m_useBtn->getBtnName()) label->setScale(1 / kUseButtonScale);
    m_useBtn->expansionTouchRect(-10, -15, 20, 30);
    m_useBtn->setTouchPriority(kTouchPriority);
    // The id carries the item's type, which sendMsgUseGoods compares with kBonusType.
    m_useBtn->setID(jsonInt(record, "propType"));
    m_useBtn->setTouchEvent(this, event_selector(GoodsInfoDialog::sendMsgUseGoods));
    // The content size ignores scale, so it is applied here. A height of 40 would give 28 on
    // screen and a half of 14, putting the centre 28 above the frame's bottom and the lower edge
    // 14 above it.
    const float half = m_useBtn->getContentSize().height * kUseButtonScale / 2;
    m_useBtn->setPosition(win.width / 2, frameBottom() + 14 + half);
    addChild(m_useBtn, 2);
    if (count == 0) m_useBtn->setIsTouch(false);
    return true;
}

const MessageRoutes& GoodsInfoDialog::routes() {
    // The four use replies share one handler, which is not told by id which request it answers.
    static const MessageRoutes r{{{kUseMsg, msg_selector(GoodsInfoDialog::reflushData)},
                                  {kUseVipMsg, msg_selector(GoodsInfoDialog::reflushData)},
                                  {kBonusMsg, msg_selector(GoodsInfoDialog::reflushData)},
                                  {kReplaceBonusMsg, msg_selector(GoodsInfoDialog::reflushData)},
                                  {kBuyMsg, msg_selector(GoodsInfoDialog::buyKeyResult)}}};
    return r;
}

void GoodsInfoDialog::onEnter() {
    BaseDialogLayer::onEnter();
    routes().enter(this);
}

void GoodsInfoDialog::onExit() {
    routes().leave(this);
    BaseDialogLayer::onExit();
}

int GoodsInfoDialog::shownCount() const { return std::atoi(m_countLabel->getString().c_str()); }

// Each new count must go through here, so that the use button is switched off when the last item
// is gone.
void GoodsInfoDialog::showCount(int count) {
    m_countLabel->setString(std::to_string(count));
    if (count == 0) m_useBtn->setIsTouch(false);
}

void GoodsInfoDialog::sendMsgUseGoods(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    // Checks the count again, so nothing is sent for an item that has run out.
    if (!button || shownCount() == 0) return;
    int id = m_kind == GoodsStoreSprite::kVipKind ? kUseVipMsg : kUseMsg;
    // The bonus type overrides the choice by kind, so a bonus sends kBonusMsg even from the VIP
    // list. The flag is set before sending so that the reply is read as a bonus answer.
    if (button->getID() == kBonusType) {
        id = kBonusMsg;
        m_bonusPending = true;
    }
    GameCommand::send(id, {GameCommand::unsignedArg(m_propId)});
}

void GoodsInfoDialog::reflushData(InputMessage* msg) {
    if (!msg) return;
    // Posted for each reply, before its result is looked at.
    engine::NotificationCenter::getInstance()->postNotification(GoodsStoreLayer::kGoldChangedMsg);
    const Json::Value& m = jsonObject(msg->value, "m");
    if (m_bonusPending) {
        // Cleared at once so that the next reply is read as an ordinary use, unless a new bonus
        // request sets it again.
        m_bonusPending = false;
        // A missing status is neither answer.
        switch (jsonStrictInt(m, "status", -1)) {
        // Nothing is used yet: the server's message is put to the player, and only the confirm
        // button goes on to sureUseAddGoods.
        case 0:
            m_coverDialog = CoverPropertyDialog::create(jsonString(m, "message").c_str(), this,
                                                        event_selector(GoodsInfoDialog::sureUseAddGoods));
            MainMenuLayer::addLayer(m_coverDialog, false);
            break;
        case 1: {
            char text[1024];
            // snprintf stops at the buffer's size, so a very long text is cut short and still ends
            // in a null.
            std::snprintf(text, sizeof text, kUsedBonusFormat, jsonString(m, "name").c_str(), jsonInt(m, "value"),
                          jsonString(m, "text").c_str(), jsonInt(m, "minute"));
            MainMenuLayer::addLayer(useAddGoodsDialog::create(text), false);
            // The reply to this is not among this dialog's routes, so the count shown here is
            // taken from the present message.
            GameCommand::send(kRelistMsg);
            showCount(jsonInt(m, "count"));
            break;
        }
        default:
            break;
        }
        return;
    }
    // In an ordinary reply, a missing message is the sign that a key is needed. The reply's propId
    // is then the key's, kept apart from m_propId, which stays the chest's.
    if (jsonAt(m, {"message"}).isNull()) {
        // The chest needs its key: offer it.
        m_keyPropId = jsonInt(m, "propId");
        m_keyDialog = BuyKeyDialog::create(jsonInt(m, "cost"), jsonString(m, "name").c_str(), this,
                                           event_selector(GoodsInfoDialog::sureBuyKey));
        MainMenuLayer::addLayer(m_keyDialog, false);
        return;
    }
    // The reply carries the count left after use, so nothing is subtracted here.
    showCount(jsonInt(m, "count"));
    if (WarnDialog* warn = WarnDialog::create(jsonString(m, "message"), 13)) {
        MainMenuLayer::addLayer(warn, false);
        warn->setTitleName("0002_0022.png");
    }
    GameCommand::send(kRelistMsg);
}

void GoodsInfoDialog::sureBuyKey(engine::Ref*, unsigned int) {
    // The dialog is closed and its pointer dropped before the purchase is sent, so the pointer
    // isn't left on a removed node.
    removeNode(m_keyDialog);
    m_keyDialog = nullptr;
    GameCommand::send(kBuyMsg, {GameCommand::unsignedArg(m_keyPropId), "1"});
}

void GoodsInfoDialog::buyKeyResult(InputMessage* msg) {
    if (!msg) return;
    const int status = jsonInt(msg->value, {"m", "status"});
    // The key is owned now: open the chest (39303 for either kind).
    if (status == PurchaseReply::kBought) {
        // Its reply goes to reflushData like any other use, which updates the count and shows the
        // message. The player doesn't have to press use again.
        GameCommand::send(kUseMsg, {GameCommand::unsignedArg(m_propId)});
    } else {
        // A refused purchase sends no use request, and the chest count stays as it was.
        PurchaseReply::showRefusal(status, PurchaseReply::PromptPlace::Hub);
    }
}

void GoodsInfoDialog::sureUseAddGoods(engine::Ref*, unsigned int) {
    // reflushData cleared the flag when it offered the replacement, so it is set again; otherwise
    // the reply would be read as an ordinary use, and one without a message would bring up the key
    // offer.
    m_bonusPending = true;
    GameCommand::send(kReplaceBonusMsg, {GameCommand::unsignedArg(m_propId)});
    removeNode(m_coverDialog);
    m_coverDialog = nullptr;
}
