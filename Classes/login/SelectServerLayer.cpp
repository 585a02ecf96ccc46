/*
 * Shows one content node in two states: a waiting view with its buttons switched off, then a full
 * view with live ones once a reply of either kind has come. A good reply is turned into string
 * dictionaries held by the three lists, and the chosen server's status and id join the account
 * data in m_loginData, which is handed to LoginBackLayer. m_awaiting says a list is wanted,
 * m_requestPending that a request is out, and m_haveList that the lists are final. A choice made
 * in the list returns as kBarMsg, and login results return as the other two routed messages.
 */
#include "login/SelectServerLayer.h"

#include <cstdio>

#include "base/GameLanguageString.h"
#include "base/JsonRead.h"
#include "base/MD5.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/SystemEnv.h"
#include "engine/platform/UserDefault.h"
#include "engine/sprites/Sprite.h"
#include "login/BindLayer.h"
#include "login/LoginBackLayer.h"
#include "login/LoginLayer.h"
#include "login/RecoverAccountNoticeLayer.h"
#include "login/RegisterLayer.h"
#include "login/ServerListLayer.h"
#include "platform/PlatformHelper.h"
#include "platform/PlatformSettings.h"
#include "socket/LoginHttp.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/BaseButton.h"
#include "ui/VariableLabelTTF.h"

namespace {

const char* const kBold = "Helvetica-Bold";
const char* const kThonburi = "Thonburi";
const engine::Color3B kGreen(0, 255, 0);
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kNoServerColor(255, 152, 24);

// The literal is both the lookup key and the fallback: with no localized entry the key itself is
// shown, so editing a literal also changes the key it is looked up by.
std::string text(const char* s) {
    engine::String* localized = GameLanguageString::localization(s);
    return localized ? localized->getString() : std::string(s);
}

void toast(const char* s) { SocketDataAndLoad::popMessage(text(s), 10); }

std::string intText(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", v);
    return buf;
}

// Values are stored as engine::String, numbers included (through intText), because the readers
// compare and forward text, such as the status "3" in pressStartGameBtn.
void put(engine::Dictionary* d, const char* key, const std::string& value) {
    d->setObject(engine::String::create(value), key);
}

// Returns null when the label cannot be created, so a caller that goes on to style the result has
// to test it first.
engine::LabelTTF* label(engine::Node* parent, const std::string& s, const engine::Point& anchor,
                        const engine::Point& at) {
    engine::LabelTTF* l = engine::LabelTTF::create(s, kBold, 12);
    if (!l) return nullptr;
    l->setAnchorPoint(anchor);
    l->setPosition(at);
    parent->addChild(l);
    return l;
}

} // namespace

// ---- building ---------------------------------------------------------------------

bool SelectServerLayer::init() {
    if (!GameLayer::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    m_winSize = engine::Director::getInstance()->getWinSize();
    // Has to be true before the first send, since sendHTTPgetData returns at once while no list is
    // wanted.
    m_awaiting = true;
    m_fullList = engine::Array::create();
    m_recommendList = engine::Array::create();
    m_recentList = engine::Array::create();
    m_loginData = engine::Dictionary::create();
    // The members outlive this call, so each container needs its own reference; the destructor
    // gives it back. The casts give the braced list a single element type, without which the loop
    // would not compile.
    for (engine::Ref* r : {static_cast<engine::Ref*>(m_fullList), static_cast<engine::Ref*>(m_recommendList),
                           static_cast<engine::Ref*>(m_recentList), static_cast<engine::Ref*>(m_loginData)})
        r->retain();
    showWaitingView();
    scheduleOnce(schedule_selector(SelectServerLayer::sendOnNextFrame), 0);
    // This timer has no fixed end: refleshSendHTTPgetData unschedules it on the first tick that
    // finds m_awaiting false.
    schedule(schedule_selector(SelectServerLayer::refleshSendHTTPgetData), kResendSeconds);
    return true;
}

SelectServerLayer::~SelectServerLayer() {
    engine::safeRelease(m_fullList);
    engine::safeRelease(m_recommendList);
    engine::safeRelease(m_recentList);
    engine::safeRelease(m_loginData);
}

void SelectServerLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

// Claims each touch wherever it falls. Together with the swallowing registration, this keeps
// touches from delegates that come later in the dispatcher's order.
bool SelectServerLayer::onTouchBegan(engine::Touch*) { return true; }

// The table is built on the first call and shared by all instances; the instance is passed to
// enter and leave, so the table itself must hold no per-screen state.
const MessageRoutes& SelectServerLayer::routes() {
    static const MessageRoutes r{{},
                                 {{kBarMsg, callfuncO_selector(SelectServerLayer::waitBarMsg)},
                                  {LoginBackLayer::kLoginSuccessMsg,
                                   callfuncO_selector(SelectServerLayer::waitLoginSuccessMsg)},
                                  {LoginBackLayer::kLoginFailedMsg,
                                   callfuncO_selector(SelectServerLayer::waitMsgLoginFailed)}}};
    return r;
}

void SelectServerLayer::onEnter() {
    GameLayer::onEnter();
    routes().enter(this);
}

// Mirrors onEnter in reverse: the routes are left while the layer is still in the scene, and the
// base class is told last.
void SelectServerLayer::onExit() {
    routes().leave(this);
    GameLayer::onExit();
}

// The parent is preferred, and the singleton is asked for only after isExistInstance confirms
// there is one. The result can be null, so each caller tests it before saving anything.
LoginBackLayer* SelectServerLayer::loginBack() const {
    if (auto* parent = dynamic_cast<LoginBackLayer*>(getParent())) return parent;
    return LoginBackLayer::isExistInstance() ? LoginBackLayer::getInstance() : nullptr;
}

// Builds the view for the time before a reply. The server bar and the start button get no callback
// here and have touch turned off; showFullView later replaces both with working ones.
void SelectServerLayer::showWaitingView() {
    if (m_content) removeChild(m_content, true);
    m_content = engine::Node::create();
    addChild(m_content);
    const float w = m_winSize.width, h = m_winSize.height;

    m_serverBar = BaseButton::create("Login/0014_0008.png", false);
    if (m_serverBar) {
        m_serverBar->setPosition(engine::Point(w / 2, h / 2 - 100));
        m_serverBar->setIsTouch(false);
        m_content->addChild(m_serverBar);
    }
    label(m_content, text("点击选区"), engine::Point(1, 0.5f), engine::Point(w / 2 + 110, h / 2 - 100));
    if (engine::Sprite* account = engine::Sprite::create("Login/0014_0008.png")) {
        account->setPosition(engine::Point(w / 2, h / 2 - 145));
        account->setColor(engine::Color3B(166, 166, 166));
        m_content->addChild(account);
    }
    m_startButton = BaseButton::create("Login/0014_0003.png", "Login/0014_0005.png", false);
    if (m_startButton) {
        m_startButton->setPosition(engine::Point(w / 2, h / 2 - 200));
        m_startButton->setTouchPriority(kTouchPriority);
        m_startButton->setIsTouch(false);
        m_content->addChild(m_startButton);
    }
    // The old label belonged to the content just removed. The pointer must be cleared before
    // setServerName, which would otherwise try to remove that label from the new content.
    m_nameLabel = nullptr;
    setServerName(text("没有服务"), kBold, kWhite);
    if (engine::LabelTTF* account =
            label(m_content, text("当前账号:无"), engine::Point(0, 0), engine::Point(w / 2 - 110, h / 2 - 153)))
        account->setColor(kGreen);
}

// Throws the whole content away and builds it anew, so m_serverBar, m_startButton and m_nameLabel
// must all be reassigned here or they would point into the removed node. It ends by choosing the
// default server from the lists, so the lists must be filled first.
void SelectServerLayer::showFullView() {
    if (m_content) removeChild(m_content, true);
    m_content = engine::Node::create();
    addChild(m_content);
    m_fullView = true;
    const float w = m_winSize.width, h = m_winSize.height;

    m_serverBar = BaseButton::create("Login/0014_0008.png", false);
    if (m_serverBar) {
        m_serverBar->setPosition(engine::Point(w / 2, h / 2 - 100));
        m_serverBar->setTouchPriority(kTouchPriority);
        m_serverBar->setID(kServerBarId);
        m_serverBar->setTouchEvent(this, event_selector(SelectServerLayer::pressBtn));
        m_content->addChild(m_serverBar);
    }
    label(m_content, text("点击选区"), engine::Point(1, 0.5f), engine::Point(w / 2 + 110, h / 2 - 100));
    if (engine::Sprite* account = engine::Sprite::create("Login/0014_0008.png")) {
        account->setPosition(engine::Point(w / 2, h / 2 - 145));
        m_content->addChild(account);
    }
    // The button uses the same picture and position as the sprite above and is added after it, so
    // it lies on top. Its id leads pressBtn to the account recovery notice.
    if (BaseButton* recover = BaseButton::create("Login/0014_0008.png", false)) {
        recover->setPosition(engine::Point(w / 2, h / 2 - 145));
        recover->setTouchPriority(kTouchPriority);
        recover->setID(kRecoverAccountId);
        recover->setTouchEvent(this, event_selector(SelectServerLayer::pressBtn));
        m_content->addChild(recover);
    }
    label(m_content, text("恢复账号"), engine::Point(1, 0.5f), engine::Point(w / 2 + 110, h / 2 - 145));
    m_startButton = BaseButton::create("Login/0014_0003.png", "Login/0014_0005.png", false);
    if (m_startButton) {
        m_startButton->setPosition(engine::Point(w / 2, h / 2 - 200));
        m_startButton->setTouchPriority(kTouchPriority);
        // The same number as kRecoverAccountId, but the two do not clash: this button reports to
        // pressStartGameBtn, which does not read the id.
        m_startButton->setID(2);
        m_startButton->setTag(kStartButtonTag);
        m_startButton->setTouchEvent(this, event_selector(SelectServerLayer::pressStartGameBtn));
        m_content->addChild(m_startButton);
    }
    m_nameLabel = nullptr;
    if (VariableLabelTTF* account = VariableLabelTTF::create()) {
        account->addTTF(text("当前账号:"), kBold, 12, kGreen);
        const std::string uname = engine::UserDefault::getInstance()->getStringForKey("uname");
        if (!uname.empty()) account->addTTF(uname, kBold, 12);
        account->setAnchorPoint(engine::Point(0, 0));
        account->setPosition(engine::Point(w / 2 - 110, h / 2 - 153));
        m_content->addChild(account);
    }

    // The last server entered wins over the first recommended one, and the name's font shows which
    // was used: bold for the former, Thonburi for the latter. With both lists empty no status
    // reaches m_loginData, and pressStartGameBtn then refuses to start.
    if (!m_recentList->empty()) {
        chooseServer(m_recentList->objectAt<engine::Dictionary>(0), kBold);
    } else if (!m_recommendList->empty()) {
        chooseServer(m_recommendList->objectAt<engine::Dictionary>(0), kThonburi);
    } else {
        setServerName(text("         无服务器"), kBold, kNoServerColor);
    }
}

// Swaps the label rather than editing it, since the font and colour change with the text. It needs
// a live m_content. If creation fails, m_nameLabel stays null and the next call skips the removal.
void SelectServerLayer::setServerName(const std::string& name, const char* font, const engine::Color3B& color) {
    if (m_nameLabel) m_content->removeChild(m_nameLabel, true);
    m_nameLabel = VariableLabelTTF::create();
    if (!m_nameLabel) return;
    m_nameLabel->addTTF(name, font, 12, color);
    m_nameLabel->setPosition(engine::Point(m_winSize.width / 2 - 110, m_winSize.height / 2 - 108));
    m_content->addChild(m_nameLabel);
}

// Makes the record the current server in three places: m_loginData, the user defaults and the
// login background. The record's name goes only to the defaults and the label, because "name" in
// m_loginData is the account's name from the reply.
void SelectServerLayer::chooseServer(engine::Dictionary* record, const char* font) {
    if (!record) return;
    put(m_loginData, "status", record->valueForKey("status"));
    put(m_loginData, "id", record->valueForKey("id"));
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    defaults->setStringForKey("serverName", record->valueForKey("name"));
    defaults->setStringForKey("serverID", record->valueForKey("id"));
    defaults->setStringForKey("url", record->valueForKey("url"));
    defaults->flush();
    if (LoginBackLayer* back = loginBack()) {
        back->saveServerUrlAndPort(record->valueForKey("ip"), record->valueForKey("port"));
        // Saved after status and id were put in above, so the background receives them along with
        // the account fields.
        back->savaHttpLoginData(m_loginData);
    }
    setServerName(record->valueForKey("name"), font, kWhite);
}

// ---- the request --------------------------------------------------------------------------

void SelectServerLayer::sendOnNextFrame(float) { sendHTTPgetData(); }

// Runs on each tick of the resend timer. While a request is still out, sendHTTPgetData only logs,
// so a tick does not always mean a new request.
void SelectServerLayer::refleshSendHTTPgetData(float) {
    if (!m_awaiting) {
        unschedule(schedule_selector(SelectServerLayer::refleshSendHTTPgetData));
        return;
    }
    sendHTTPgetData();
}

void SelectServerLayer::clearLists() {
    m_fullList->removeAllObjects();
    m_recommendList->removeAllObjects();
    m_recentList->removeAllObjects();
    m_loginData->removeAllObjects();
}

// Sends only when a list is wanted and no request is out. The first send, the timer and the server
// bar's retry all pass through here, so these two tests hold for each of them.
void SelectServerLayer::sendHTTPgetData() {
    if (!m_awaiting) return;
    // One request at a time: a platform that does not answer must not
    // collect a queue of resends behind the one it holds.
    if (m_requestPending) {
        engine::log("SelectServerLayer: the server list is still asked for, no resend");
        return;
    }
    if (!m_haveList) clearLists();
    char timestamp[24];
    std::snprintf(timestamp, sizeof timestamp, "%d", static_cast<int>(engine::SystemEnv::unixSeconds()));
    const std::string name = engine::UserDefault::getInstance()->getStringForKey("nameid");
    const std::string loginType = intText(112);
    engine::Dictionary* form = engine::Dictionary::create();
    put(form, "appId", "10000");
    put(form, "source", "an14");
    put(form, "login_type", loginType);
    put(form, "mac", SocketDataAndLoad::getMac());
    put(form, "timestamp", timestamp);
    put(form, "name", name);
    // The digest runs over name, login type, timestamp and key, in that order and without
    // separators: name "bob" and timestamp "1000" give "bob1121000" followed by the key. The first
    // three must be the very strings put in the form, so change them in both places together.
    put(form, "sign", MD5::hexDigest(name + loginType + timestamp + PlatformSettings::getInstance()->platformLoginKey()));
    // Raised before the request is handed over. If the reply were delivered inside that call,
    // raising the flag afterwards would leave it up for good and block each later send.
    m_requestPending = true;
    LoginHttp::RegisterHttpMsg(this, httpresponse_selector(SelectServerLayer::httpPostData),
                               platformBaseUrl()->getString() + "login/login?", form);
    // Paired with the unlockMsg in httpPostData, which must use the same id.
    LoginHttp::lockMsg(SocketDataAndLoad::kLoginLockId);
}

// The flags are lowered and the lock released before any return, so a failed or late reply cannot
// leave the screen locked or a retry blocked.
void SelectServerLayer::httpPostData(engine::HttpClient*, engine::HttpResponse* response) {
    m_requestPending = false;
    m_awaiting = false;
    Json::Value root = LoginHttp::translateDataToJson(response);
    LoginHttp::unlockMsg(SocketDataAndLoad::kLoginLockId);
    // A reply to an overlapping request after the list was built: the
    // player may have chosen a server already.
    if (m_haveList) return;
    // A failure also ends the waiting, so the timer stops and the next try comes from a press on
    // the server bar. The full view is built only if it is not up yet; a second failure just shows
    // the message.
    if (root.isNull()) {
        toast("获取服务器列表数据失败，请检查你的网络！");
        if (!m_fullView) showFullView();
        return;
    }
    clearLists();
    const Json::Value& user = jsonObject(root, "user");
    put(m_loginData, "uid", intText(jsonInt(user, "uid")));
    put(m_loginData, "login_type", intText(jsonInt(user, "login_type")));
    put(m_loginData, "name", jsonString(user, "name"));
    // Hands over the account fields even if no server can be chosen; chooseServer saves the
    // dictionary again with status and id added.
    if (LoginBackLayer* back = loginBack()) back->savaHttpLoginData(m_loginData);

    const int lastServerId = jsonInt(root, "lastServerId");
    const Json::Value& servers = jsonArray(root, "servers");
    // One dictionary per server is shared by the lists, not copied. With lastServerId 7, a server
    // with id 7 and a detail that reads as 1 lands in all three, and a change made through one
    // list shows in the others.
    for (const Json::Value& server : servers) {
        engine::Dictionary* record = engine::Dictionary::create();
        const int id = jsonInt(server, "id");
        put(record, "id", intText(id));
        put(record, "detail", jsonString(server, "detail"));
        put(record, "name", jsonString(server, "name"));
        // 0 ("流畅") is the plain readers' default: a server whose status is
        // missing or mistyped shows none rather than a smooth one.
        put(record, "status", intText(jsonStrictInt(server, "status", kUnknownServerStatus)));
        put(record, "ip", jsonString(server, "ip"));
        put(record, "port", intText(jsonInt(server, "port")));
        put(record, "url", jsonString(server, "url"));
        m_fullList->addObject(record);
        if (jsonInt(server, "detail") == 1) m_recommendList->addObject(record);
        // Zero means no last server. Without that test, a reply lacking lastServerId would match a
        // server whose id is missing too, as both read as 0.
        if (lastServerId != 0 && lastServerId == id) m_recentList->addObject(record);
    }
    // Adds one extra entry that borrows the second server's id and url but uses the configured
    // test address as name and ip. The size test guards index 1. It goes into the full list only,
    // so it is never picked as the default.
    if (checkPlatformSetting() == 0 && servers.size() >= 2) {
        const Json::Value& second = jsonItem(servers, 1);
        const std::string& address = PlatformSettings::getInstance()->testGameServerAddress();
        engine::Dictionary* record = engine::Dictionary::create();
        put(record, "id", intText(jsonInt(second, "id")));
        put(record, "url", jsonString(second, "url"));
        put(record, "detail", "1");
        put(record, "status", "0");
        put(record, "port", "6006");
        put(record, "name", address);
        put(record, "ip", address);
        m_fullList->addObject(record);
    }
    // From here on httpPostData ignores replies and the server bar no longer asks again.
    m_haveList = true;
    showFullView();
}

// ---- buttons -----------------------------------------------------------------------------------

void SelectServerLayer::pressBtn(engine::Ref* sender, unsigned int) {
    auto addToLoginBack = [this](engine::Node* dialog) {
        if (LoginBackLayer* back = loginBack(); back && dialog) back->addChild(dialog);
    };
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    switch (button->getID()) {
    case kServerBarId:
        if (m_fullList->empty()) {
            toast("获取服务器列表失败，请检查你的网络！");
            // Ask again: the list may come now.
            if (!m_haveList && !m_awaiting) {
                // Must be raised before the call below, which would otherwise return without
                // sending. The request goes out at once, and the timer takes over the resends.
                m_awaiting = true;
                sendHTTPgetData();
                schedule(schedule_selector(SelectServerLayer::refleshSendHTTPgetData), kResendSeconds);
            }
            return;
        }
        // The list layer reports no result here: a tap on a row posts kBarMsg, and waitBarMsg
        // stores the choice.
        if (ServerListLayer* list = ServerListLayer::create()) {
            addChild(list, kListZ);
            list->showList(m_fullList, m_recommendList, m_recentList);
        }
        break;
    // The account dialogs open on the login background.
    case 1: addToLoginBack(LoginLayer::create()); break;
    case 2: addToLoginBack(RecoverAccountNoticeLayer::create()); break;
    case 3: addToLoginBack(BindLayer::create()); break;
    case 4: addToLoginBack(RegisterLayer::create()); break;
    default: break;
    }
}

// The button is switched off first, so a second press cannot start a second login. Each refusal
// switches it on again; after Login() it stays off until waitMsgLoginFailed restores it or
// waitLoginSuccessMsg replaces the screen.
void SelectServerLayer::pressStartGameBtn(engine::Ref*, unsigned int) {
    if (!m_startButton) return;
    m_startButton->setIsTouch(false);
    // Status is written only when a server is chosen, so null here means that none has been.
    engine::String* status = m_loginData->objectFor<engine::String>("status");
    if (!status) {
        toast("服务器正在维护中，请稍后再试！");
        m_startButton->setIsTouch(true);
        return;
    }
    // A closed row takes no touches in the list, but the default server is chosen without passing
    // through a row, so its status has to be tested here.
    if (status->getString() == "3") {
        toast("当前服务器正在维护中，请稍后再试！");
        m_startButton->setIsTouch(true);
        return;
    }
    PlatformHelper::SharedInstance()->Login();
}

// ---- observers ----------------------------------------------------------------------------------

void SelectServerLayer::waitBarMsg(engine::Ref* object) {
    auto* record = dynamic_cast<engine::Dictionary*>(object);
    if (!record) return;
    put(m_loginData, "status", record->valueForKey("status"));
    put(m_loginData, "id", record->valueForKey("id"));
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    defaults->setStringForKey("url", record->valueForKey("url"));
    if (LoginBackLayer* back = loginBack()) {
        back->saveServerUrlAndPort(record->valueForKey("ip"), record->valueForKey("port"));
        back->savaHttpLoginData(m_loginData);
    }
    setServerName(record->valueForKey("name"), kBold, kWhite);
    defaults->setStringForKey("serverName", record->valueForKey("name"));
    defaults->setStringForKey("serverID", record->valueForKey("id"));
    defaults->flush();
}

// Replaces this screen with a new instance, which starts with empty lists and sends its own
// request. The parent is read before the removal, which detaches this layer, and the retain keeps
// the object alive until the method is done, as the parent may hold the last reference.
void SelectServerLayer::waitLoginSuccessMsg(engine::Ref*) {
    engine::Node* parent = getParent();
    if (!parent) return;
    retain();
    removeFromParentAndCleanup(true);
    if (SelectServerLayer* fresh = SelectServerLayer::create()) parent->addChild(fresh);
    release();
}

// Undoes the switch-off made by pressStartGameBtn, so the player can try again with the same
// server.
void SelectServerLayer::waitMsgLoginFailed(engine::Ref*) {
    if (m_startButton) m_startButton->setIsTouch(true);
}
