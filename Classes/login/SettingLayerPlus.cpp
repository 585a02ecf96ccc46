/*
 * Lays out four setting rows and handles their buttons. init reads the push state before
 * addSettingInfo builds the rows, since the captions are chosen while the buttons are made. The
 * music and effect switches are settled locally by toggleSound, while the push switch goes through
 * a request and changes only when getPushMsg gets an accepting reply. Message routes are connected
 * in onEnter and dropped in onExit, so replies are handled only while the page is on stage.
 */
#include "login/SettingLayerPlus.h"

#include "base/GameLanguageString.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/UserDefault.h"
#include "engine/sprites/Sprite.h"
#include "login/SettingLayer.h"
#include "platform/PlatformHelper.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "ui/BaseButton.h"
#include "ui/TTFFromat_beta.h"

namespace {

std::string tr(const char* text) { return GameLanguageString::localization(text)->getString(); }

std::string switchText(bool on) { return tr(on ? "已开启" : "已关闭"); }

// A switch whose pictures could not be loaded is null and is passed over.
void setSwitchText(BaseButton* button, bool on) {
    if (button) button->setBtnName(switchText(on), "Thonburi", 12);
}

} // namespace

SettingLayerPlus::~SettingLayerPlus() = default;

bool SettingLayerPlus::init() {
    if (!GameBackLayer::init()) return false;
    // The returned backdrop is not needed: the rows here are children of the page itself, placed
    // in window coordinates.
    SettingLayer::buildFrame(this, m_panel);
    addTopTitleInfo(engine::Sprite::createWithSpriteFrameName("0018_0005.png"));
    m_pushState = jsonInt(GlobalData::Instance()->playerData, "openPush");
    addSettingInfo();
    return true;
}

// Built at the first call and shared by all instances, so that enter and leave work from the same
// table.
const MessageRoutes& SettingLayerPlus::routes() {
    static const MessageRoutes r{{{kPushMsg, msg_selector(SettingLayerPlus::getPushMsg)}}};
    return r;
}

void SettingLayerPlus::onEnter() {
    GameBackLayer::onEnter();
    routes().enter(this);
}

// Undoes onEnter in reverse: routes go first, while the base layer is still in its entered state.
void SettingLayerPlus::onExit() {
    routes().leave(this);
    GameBackLayer::onExit();
}

void SettingLayerPlus::addTopTitleInfo(engine::Node* node) { SettingLayer::placeTitle(this, m_title, node, m_titleBar); }

// The edge is a child, so the 0.6 vertical scale applies to it too. Its top is set at y 2 in the
// panel's own units, overlapping the panel's bottom by 2 * 0.6 = 1.2 on the page and hanging below
// it.
engine::Sprite* SettingLayerPlus::matchingSprite() {
    engine::Sprite* panel = engine::Sprite::create("MainView/0008_0047.png");
    if (!panel) return nullptr;
    panel->setScaleY(0.6f);
    if (engine::Sprite* edge = engine::Sprite::create("MainView/0008_0044.png")) {
        edge->setAnchorPoint(engine::Point(0.5f, 1));
        edge->setPosition(panel->getContentSize().width / 2, 2);
        panel->addChild(edge);
    }
    return panel;
}

// The page owns the button through addChild; the returned pointer is only borrowed, and is null
// when the button could not be made.
BaseButton* SettingLayerPlus::addSwitch(int id, float y, const std::string& text, int z) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    BaseButton* button = BaseButton::create("0008_0060.png", "0008_0061.png", true);
    if (!button) return nullptr;
    button->setID(id);
    button->setPosition(win.width / 2 + 90, y);
    button->expansionTouchRect(0, -15, 0, 30);
    button->setBtnName(text, "Thonburi", 12);
    button->setTouchEvent(this, event_selector(SettingLayerPlus::pressBtn));
    addChild(button, z);
    return button;
}

// Meant to run once per page, from init: a second call would add another set of panels, labels and
// buttons over the first.
void SettingLayerPlus::addSettingInfo() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width;
    const float h = win.height;
    for (int i = 0; i < 4; ++i) {
        if (engine::Sprite* panel = matchingSprite()) {
            // Steps of 85 put the panels at +150, +65, -20 and -105 from the middle. The labels
            // and switches below repeat these heights by hand, so a change of spacing must be made
            // in all three places.
            panel->setPosition(w / 2, h / 2 + 150 - 85 * static_cast<float>(i));
            addChild(panel, 1, kPanelTag + i);
        }
    }
    struct RowLabel {
        const char* frame;
        float y;
    };
    const RowLabel labels[] = {
        {"0018_0004.png", h / 2 + 150}, {"0018_0003.png", h / 2 + 65}, {"0018_0002.png", h / 2 - 20}, {"0018_0001.png", h / 2 - 105}};
    float accountLabelWidth = 0;
    for (const RowLabel& row : labels) {
        engine::Sprite* label = engine::Sprite::createWithSpriteFrameName(row.frame);
        if (!label) continue;
        label->setAnchorPoint(engine::Point(0, 0.5f));
        label->setPosition(w / 2 - 130, row.y);
        addChild(label, 1);
        // Compares pointers, not text: row is an element of labels, so only the first entry
        // matches. If that picture is missing the width stays 0 and the account name starts near
        // the label's place.
        if (row.frame == labels[0].frame) accountLabelWidth = label->getContentSize().width;
    }

    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    m_logoutButton = addSwitch(kLogoutId, h / 2 + 150, tr("注销登录"), 2);
    // The stored number means "off", so a key never written reads as 0 and shows the sound as on.
    m_musicButton = addSwitch(kMusicId, h / 2 + 65, switchText(defaults->getIntegerForKey("bgMusic", 0) == 0), 1);
    m_effectButton = addSwitch(kEffectId, h / 2 - 20, switchText(defaults->getIntegerForKey("effectMusic", 0) == 0), 1);
    m_pushButton = addSwitch(kPushId, h / 2 - 105, switchText(m_pushState != 0), 1);

    const std::string account = defaults->getStringForKey("uname", "");
    // An empty name shows the guest text; only a real one goes through formateString with the
    // width limit.
    const std::string shown =
        account.empty() ? tr("游客") : TTFFromat_beta::formateString(account, "Helvetica-Bold", 12, kNameWidth);
    m_accountLabel = engine::LabelTTF::create(shown, "Helvetica-Bold", 12);
    if (m_accountLabel) {
        m_accountLabel->setAnchorPoint(engine::Point(0, 0.5f));
        // Starts 5 right of the account label: for a label 60 wide, at w / 2 - 130 + 60 + 5 = w /
        // 2 - 65.
        m_accountLabel->setPosition(w / 2 - 130 + accountLabelWidth + 5, h / 2 + 150);
        addChild(m_accountLabel, 1);
    }
}

// Null means either an id without a button, such as 2, or a button that could not be made.
BaseButton* SettingLayerPlus::getButton(int id) const {
    switch (id) {
    case kMusicId: return m_musicButton;
    case kEffectId: return m_effectButton;
    case kPushId: return m_pushButton;
    case kLogoutId: return m_logoutButton;
    default: return nullptr;
    }
}

void SettingLayerPlus::toggleSound(BaseButton* button, const char* key, bool music) {
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    const int old = defaults->getIntegerForKey(key, 0);
    const bool nowOn = old != 0;
    setSwitchText(button, nowOn);
    engine::SimpleAudioEngine* audio = engine::SimpleAudioEngine::getInstance();
    if (music) {
        audio->setBackgroundMusicVolume(nowOn ? 1.0f : 0.0f);
    } else {
        audio->setEffectsVolume(nowOn ? 1.0f : 0.0f);
    }
    defaults->setIntegerForKey(key, old == 0 ? 1 : 0);
    // Written out at once, so the choice does not depend on a later save.
    defaults->flush();
}

void SettingLayerPlus::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    switch (button->getID()) {
    case kMusicId:
        toggleSound(button, "bgMusic", true);
        break;
    case kEffectId:
        toggleSound(button, "effectMusic", false);
        break;
    case kPushId: {
        engine::Array* args = engine::Array::create();
        // Asks for the opposite of the last confirmed state. m_pushState is not touched here, so
        // two quick presses from 0 both ask for 1 instead of cancelling each other.
        args->addObject(engine::String::createWithFormat("%d", m_pushState == 0 ? 1 : 0));
        sendPushMsg(args);
        break;
    }
    case kLogoutId:
        PlatformHelper::SharedInstance()->Logout();
        break;
    default:
        break;
    }
}

void SettingLayerPlus::sendPushMsg(engine::Array* args) {
    GameCommand::send(kPushMsg, args);
}

void SettingLayerPlus::getPushMsg(InputMessage* msg) {
    // A missing or refused reply leaves state and caption as they were, so the switch keeps
    // showing what the server last confirmed.
    if (!msg || jsonInt(msg->value, {"m", "status"}) != 1) return;
    // Taken from the reply, not from what was asked for.
    m_pushState = jsonInt(msg->value, {"m", "openPush"});
    setSwitchText(m_pushButton, m_pushState != 0);
}
