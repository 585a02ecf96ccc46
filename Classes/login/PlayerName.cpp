/*
 * Builds the naming screen and carries its two exchanges with the server. A random name is
 * requested as the last step of init and again on each press of the random button, and the reply
 * is written into the name box. The start button checks the box and sends the role request, whose
 * successful reply swaps this screen for the next one. Replies are routed here only between
 * onEnter and onExit.
 */
#include "login/PlayerName.h"

#include "base/GameLanguageString.h"
#include "base/JsonRead.h"
#include "base/StrExt.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "login/LoginBackLayer.h"
#include "login/SelectFirstGeneralLayer.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/BaseButton.h"
#include "ui/GameEditBox.h"

namespace {

std::string tr(const char* text) { return GameLanguageString::localization(text)->getString(); }

// The flag picks between a named sprite frame and an image file. When the sprite cannot be created
// nothing is added and null comes back, so callers test the result before touching it.
engine::Sprite* addSprite(engine::Node* parent, const char* file, const engine::Point& at, bool frame = false) {
    engine::Sprite* s = frame ? engine::Sprite::createWithSpriteFrameName(file) : engine::Sprite::create(file);
    if (!s) return nullptr;
    s->setPosition(at);
    parent->addChild(s);
    return s;
}

// A missing node counts as size 0, so the layout sums below still work when an image failed to
// load.
float heightOf(const engine::Node* node) { return node ? node->getContentSize().height : 0; }
float widthOf(const engine::Node* node) { return node ? node->getContentSize().width : 0; }

} // namespace

PlayerName::~PlayerName() = default;

bool PlayerName::init() {
    if (!GameLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width;
    const float h = win.height;

    const engine::Point topAt(w / 2, h / 2 + 123);
    if (engine::Sprite* top = addSprite(this, "MainView/0014_0112.jpg", topAt)) top->setAnchorPoint(engine::Point(0.5f, 0));
    // The panel hangs from the seam at topAt: with a height of 200 its centre moves from h/2 + 123
    // to h/2 + 23, which leaves its top edge on the seam.
    if (engine::Sprite* panel = addSprite(this, "MainView/0014_0106.jpg", topAt))
        panel->setPositionY(topAt.y - heightOf(panel) / 2);
    addSprite(this, "MainView/0014_0114.png", engine::Point(w / 2, topAt.y - 8));
    if (engine::Sprite* bottom = addSprite(this, "MainView/0000_0113.png", engine::Point(w / 2, h / 2 - 165)))
        bottom->setAnchorPoint(engine::Point(0.5f, 1));

    const engine::Point plateAt(w / 2, h / 2 + 70);
    addSprite(this, "MainView/0014_0110.png", plateAt);
    engine::Sprite* plateFrame = addSprite(this, "0014_0111.png", plateAt, true);

    BaseButton* random = BaseButton::create("0008_0060.png", "0008_0061.png", true);
    engine::Point randomAt(w / 2 + 50, h / 2 - 35);
    if (random) {
        random->setID(kRandomButtonId);
        random->setTouchPriority(kButtonPriority);
        random->setTouchEvent(this, event_selector(PlayerName::randomSelect));
        random->setBtnName(tr("随机"), "Thonburi", 15);
        random->setScaleX(0.7f);
        // The label keeps its width on the squeezed button.
        if (engine::LabelTTF* label = random->getBtnName()) label->setScaleX(1 / 0.7f);
        // Until here randomAt.x is the left edge of the unscaled button; adding half the width
        // turns it into the centre, which the name box below also relies on.
        randomAt.x += widthOf(random) / 2;
        random->setPosition(randomAt);
        addChild(random);
    }

    engine::LabelTTF* prompt =
        engine::LabelTTF::create(tr("请给自己设定一个响亮的名号，马上开始我们的红颜之旅吧!"), "Thonburi", 12,
                                 engine::Size(170, 0), engine::TextHAlignment::Left);
    if (prompt) {
        prompt->setColor(engine::Color3B(255, 222, 0));
        // Anchored at the top, so the wrapped text grows downwards from 20 below the plate however
        // many lines it takes.
        prompt->setAnchorPoint(engine::Point(0.5f, 1));
        prompt->setPosition(w / 2, plateAt.y - heightOf(plateFrame) / 2 - 20);
        addChild(prompt);
    }

    m_nameBox = GameEditBox::create(engine::Size(170, 30), engine::Scale9Sprite::createWithSpriteFrameName("0014_0109.png"));
    if (m_nameBox) {
        m_nameBox->setMaxLength(kMaxBoxLength);
        m_nameBox->setInputMode(engine::EditBoxInputMode::EmailAddress);
        // The half width added to randomAt.x cancels out here, so the box sits at w/2 - 35
        // whatever the button measures.
        m_nameBox->setPosition(randomAt.x - 85 - widthOf(random) / 2, randomAt.y);
        addChild(m_nameBox);
    }

    if (BaseButton* start = BaseButton::create("0014_0107.png", "0014_0108.png", true)) {
        start->setID(kStartButtonId);
        start->setTouchPriority(kButtonPriority);
        start->setTouchEvent(this, event_selector(PlayerName::startCallback));
        start->setPosition(w / 2, randomAt.y - heightOf(start) / 2 - 60);
        addChild(start);
    }

    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    // Sent before onEnter has registered the routes, so the name reaches the box only if its reply
    // is dispatched once the screen is in the scene.
    randomSelect();
    return true;
}

const MessageRoutes& PlayerName::routes() {
    // One table built on first use; onEnter and onExit must go through the same one so that what
    // is registered is also withdrawn.
    static const MessageRoutes r{{{kRandomNameMsg, msg_selector(PlayerName::getRandomGetNameMsg)},
                                  {kCreateRoleMsg, msg_selector(PlayerName::getCreateUserMsg)}}};
    return r;
}

void PlayerName::onEnter() {
    GameLayer::onEnter();
    routes().enter(this);
}

void PlayerName::onExit() {
    routes().leave(this);
    GameLayer::onExit();
}

bool PlayerName::onTouchBegan(engine::Touch*) { return true; }

void PlayerName::randomSelect(engine::Ref*, unsigned int) { sendRandomGetNameMsg(nullptr); }

void PlayerName::startCallback(engine::Ref*, unsigned int) {
    const std::string name = m_nameBox ? m_nameBox->getText() : std::string();
    if (name.empty()) {
        SocketDataAndLoad::popMessage(tr("主公，名称不能为空"), 10);
        return;
    }
    // The box admits 15 characters, so this is the check that enforces the shorter limit: a count
    // of 5 passes, 6 is refused and nothing is sent.
    if (StrExt::getAbcAndHanjaCount(name.c_str()) > kMaxNameLength) {
        SocketDataAndLoad::popMessage(tr("主公，名称最多为5个字"), 10);
        return;
    }
    // The arguments carry no names, so their order is part of the message: role name first, MAC
    // address last.
    engine::Array* args = engine::Array::create();
    args->addObject(engine::String::create(name));
    args->addObject(engine::String::create("an14"));
    args->addObject(engine::String::create("android"));
    args->addObject(engine::String::create(SocketDataAndLoad::MACAddress()));
    sendCreateUserMsg(args);
}

void PlayerName::sendRandomGetNameMsg(engine::Array* args) {
    GameCommand::send(kRandomNameMsg, args);
}

void PlayerName::sendCreateUserMsg(engine::Array* args) {
    GameCommand::send(kCreateRoleMsg, args);
}

void PlayerName::getRandomGetNameMsg(InputMessage* msg) {
    if (!msg || !m_nameBox) return;
    // Replaces whatever the box holds, including a name typed while the request was under way.
    m_nameBox->setText(jsonString(msg->value, {"m", "name"}));
}

void PlayerName::getCreateUserMsg(InputMessage* msg) {
    // On a status other than 1 the screen stays up with the typed name, so the player can press
    // start again.
    if (!msg || jsonInt(msg->value, {"m", "status"}) != 1) return;
    // The login background; never a new one made here.
    engine::Node* back = LoginBackLayer::liveInstance();
    // The parent has to be read before the removal below, which detaches this screen from it.
    if (!back) back = getParent();
    if (back) {
        if (SelectFirstGeneralLayer* next = SelectFirstGeneralLayer::create()) back->addChild(next);
    }
    // Kept last, because the parent may hold the final reference to this screen; no member may be
    // used after it.
    removeFromParentAndCleanup(true);
}
