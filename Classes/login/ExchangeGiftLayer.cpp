/*
 * Sends a typed gift code to the game server and shows the message that comes back. Request and
 * answer share the number kExchangeMsg: pressBtn sends it through sendExchangeGiftMsg, and
 * routes() hands the answer to getExchangeGiftMsg. The route exists only between onEnter and
 * onExit, so an answer that comes after the dialog has closed is not shown by it.
 */
#include "login/ExchangeGiftLayer.h"

#include "base/GameLanguageString.h"
#include "base/JsonRead.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/views/EditBox.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/BaseButton.h"

namespace {
std::string tr(const char* text) { return GameLanguageString::localization(text)->getString(); }
} // namespace

ExchangeGiftLayer::~ExchangeGiftLayer() = default;

bool ExchangeGiftLayer::init() {
    if (!BaseDialogLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width;
    const float h = win.height;
    setTitleName("0050_0008.png");

    if (engine::LabelTTF* prompt = engine::LabelTTF::create(tr("请输入礼品兑换码:"), "Thonburi", 12)) {
        prompt->setPosition(w / 2, h / 2 + 50);
        addChild(prompt);
    }
    engine::Scale9Sprite* field = engine::Scale9Sprite::createWithSpriteFrameName("0050_0003.png");
    // Without the frame picture the box still gets a size, 200 by 30.
    const engine::Size fieldSize = field ? field->getOriginalSize() : engine::Size(200, 30);
    m_codeBox = engine::EditBox::create(fieldSize, field);
    if (m_codeBox) {
        m_codeBox->setPosition(w / 2, h / 2 + 30);
        // The dialog claims every touch at its priority; the box must be asked first.
        m_codeBox->setTouchPriority(kTouchPriority);
        addChild(m_codeBox);
    }
    m_button = BaseButton::create("0008_0060.png", "0008_0061.png", true);
    if (m_button) {
        m_button->setID(kExchangeButtonId);
        m_button->setTouchPriority(kTouchPriority);
        m_button->expansionTouchRect(0, -15, 0, 30);
        m_button->setBtnName(tr("兑   换"), "Helvetica-Bold", 14);
        m_button->setTouchEvent(this, event_selector(ExchangeGiftLayer::pressBtn));
        m_button->setPosition(w / 2, h / 2 - 50);
        addChild(m_button);
    }
    return true;
}

const MessageRoutes& ExchangeGiftLayer::routes() {
    // Built on the first call and shared by all instances, which is why enter and leave are told
    // the target.
    static const MessageRoutes r{{{kExchangeMsg, msg_selector(ExchangeGiftLayer::getExchangeGiftMsg)}}};
    return r;
}

void ExchangeGiftLayer::onEnter() {
    BaseDialogLayer::onEnter();
    routes().enter(this);
}

void ExchangeGiftLayer::onExit() {
    // The reverse of onEnter: the routes go first, then the base class leaves.
    routes().leave(this);
    BaseDialogLayer::onExit();
}

void ExchangeGiftLayer::pressBtn(engine::Ref*, unsigned int) {
    // A missing box counts as an empty code and ends in the same toast, so m_codeBox cannot be
    // null further down.
    const std::string code = m_codeBox ? m_codeBox->getText() : std::string();
    if (code.empty()) {
        SocketDataAndLoad::popMessage(tr("请输入礼品兑换码"), 10);
        return;
    }
    engine::Array* args = engine::Array::create();
    args->addObject(engine::String::create(code));
    sendExchangeGiftMsg(args);
    // Emptied without waiting for the answer, so a second press asks for a code instead of sending
    // the same one again.
    m_codeBox->setText("");
}

void ExchangeGiftLayer::sendExchangeGiftMsg(engine::Array* args) {
    GameCommand::send(kExchangeMsg, args);
}

void ExchangeGiftLayer::getExchangeGiftMsg(InputMessage* msg) {
    if (!msg) return;
    // The server's text is shown for success and refusal alike; no status is read here.
    SocketDataAndLoad::popMessage(jsonString(msg->value, {"m", "message"}), 10);
}
