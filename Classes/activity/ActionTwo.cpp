/*
 * Shows the campaign offer and rebuilds it from each reply. 50100 and 50101 both end in
 * addMsgInLayer, which copies the relevant part of the reply into m_data, empties m_content and
 * builds either the start view or the offer view. Later touches work on m_data through list():
 * choosing a picture redraws the selection without asking the server, and joining sends the id
 * that showSelection stored. A join reply shows its text and requests the campaigns again, so the
 * page returns to addMsgInLayer. m_fromM has to match the request whose reply is being read.
 */
#include "activity/ActionTwo.h"

#include <cstdio>

#include "GameHeadLayer.h"
#include "MainMenuLayer.h"
#include "activity/ActionTwoDialog.h"
#include "activity/ActionTwoDialogLayer.h"
#include "base/EquipRecords.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "base/ServerImage.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/Quality.h"
#include "ui/ScreenParts.h"
#include "ui/WarnDialog.h"

using engine::Point;

namespace {
const engine::Color3B kName(255, 245, 132);
const engine::Color3B kGreen(113, 234, 181);
const engine::Color3B kPrice(255, 222, 0);
const engine::Color3B kOrange(255, 152, 24);
constexpr const char* kButtonNormal = "0008_0060.png";
constexpr const char* kButtonPressed = "0008_0061.png";
constexpr float kFrameScale = 2.1f;
constexpr int kDialogZ = 10;

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

// The format must hold exactly one int conversion. Output beyond 159 bytes is cut, which could
// split a multibyte character, so formats should stay well below that.
std::string formatted(const char* format, int value) {
    char text[160];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string freeVisitsText(int visits) { return formatted("今日还能免费访问%d次", visits); }

std::string rewardText(const Json::Value& campaign) {
    return jsonString(campaign, "itemName") + "x" + std::to_string(jsonInt(campaign, "itemCount"));
}

// A label at the cursor (left-middle anchor); the cursor moves past it.
engine::LabelTTF* chain(engine::Node* parent, const std::string& text, float size, const engine::Color3B& colour,
                        float& x, float y) {
    engine::LabelTTF* l = ScreenParts::label(parent, text, size, Point(x, y), colour, Point(0, 0.5f));
    // A label that could not be made leaves the cursor where it was, so the next one takes its
    // place.
    if (l) x += l->getContentSize().width;
    return l;
}

engine::Sprite* qualityFrame(engine::Node* parent, int quality, const Point& at, int z) {
    return ScreenParts::frameSprite(parent, qualityFrameName(quality), at, z);
}
} // namespace

ActionTwo* ActionTwo::create() {
    auto* page = new ActionTwo();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

ActionTwo::~ActionTwo() = default;

bool ActionTwo::init() {
    if (!GameLayer::init()) return false;
    const engine::Size win = winSize();
    m_background = engine::Sprite::create("MainView/0012_0100.jpg");
    if (m_background) {
        m_background->setPosition(win.width / 2, win.height / 2);
        addChild(m_background);
    }
    m_content = engine::Node::create();
    addChild(m_content, 1);
    // Sent while the page is still being made; the routes for the reply are entered in onEnter.
    GameCommand::send(kCampaignMsg, {"0"});
    return true;
}

const MessageRoutes& ActionTwo::routes() {
    // The refresh and the campaign reply share one handler, since both bring a whole list to show.
    static const MessageRoutes r{{{kRefreshMsg, msg_selector(ActionTwo::addMsgInLayer)},
                                  {kCampaignMsg, msg_selector(ActionTwo::addMsgInLayer)},
                                  {kJoinMsg, msg_selector(ActionTwo::getMsgJoinBattle)}}};
    return r;
}

void ActionTwo::onEnter() {
    GameLayer::onEnter();
    routes().enter(this);
}

void ActionTwo::onExit() {
    routes().leave(this);
    GameLayer::onExit();
}

// Null for an index outside 0 to 2, and also for a slot without a campaign or while the start view
// is shown.
BaseButton* ActionTwo::getPictureButton(int i) const { return i >= 0 && i < kCampaigns ? m_pictures[i].get() : nullptr; }

// m_data is already "m" or "m"."data", so "list" lies directly below it in both layouts.
const Json::Value& ActionTwo::list() const { return jsonArray(m_data, "list"); }

engine::Rect ActionTwo::backgroundBox() const {
    if (m_background) return m_background->boundingBox();
    const engine::Size win = winSize();
    return engine::Rect(win.width / 2 - 147.5f, win.height / 2 - 152.5f, 295, 305);
}

// Removing the children is not enough: the RefPtrs would keep the old nodes alive, the getters
// would return them, and showSelection would try to remove them again. The background is a child
// of the page, not of m_content, and stays. A new view member needs its reset here.
void ActionTwo::clearViews() {
    m_content->removeAllChildrenWithCleanup(true);
    for (int i = 0; i < kCampaigns; ++i) {
        m_names[i] = nullptr;
        m_pictures[i] = nullptr;
    }
    m_refreshPriceLabel = nullptr;
    m_selectedFrame = nullptr;
    m_selectedPicture = nullptr;
    m_rewardFrame = nullptr;
    m_rewardButton = nullptr;
    m_rewardText = nullptr;
    m_priceLabel = nullptr;
    m_freeText = nullptr;
    m_refreshButton = nullptr;
    m_joinButton = nullptr;
    m_startButton = nullptr;
}

BaseButton* ActionTwo::addActionButton(const char* caption, const Point& at, engine::SEL_EventHandler handler,
                                       float growDown, float growHeight) {
    BaseButton* b = ScreenParts::button(m_content, kButtonNormal, kButtonPressed, at, this, handler, 0, caption, 13);
    // growDown is negated because it shifts the hit box's origin, while growHeight is the whole
    // increase in height; to grow upwards as well, growHeight must exceed growDown.
    if (b) b->expansionTouchRect(0, -growDown, 0, growHeight);
    return b;
}

// ---- replies ------------------------------------------------------------------------------------

void ActionTwo::addMsgInLayer(InputMessage* message) {
    // Without a message the present view stays as it is.
    if (!message) return;
    clearViews();
    const Json::Value& m = jsonObject(message->value, "m");
    const Json::Value& data = jsonObject(m, "data");
    // Copied, because touches read the campaigns long after this message has been handled. The
    // counters are passed on separately from "data", whichever part is kept here.
    m_data = m_fromM ? m : data;
    // A list with no campaign in it offers nothing to pick.
    const Json::Value& campaigns = list();
    // Only the first entry decides, as it is also the one selected at the start.
    if (campaigns.empty() || !jsonItem(campaigns, 0).isObject()) {
        showStartView();
        return;
    }
    showOfferView(data);
}

void ActionTwo::showStartView() {
    const engine::Rect b = backgroundBox();
    const engine::Size win = winSize();
    float y = b.getMaxY() - 30;
    ScreenParts::label(m_content, "三国战役", 19, Point(win.width / 2, y));
    y -= 35;
    for (const char* line : {"1 点击开始会自动刷新3个战役供玩家选择。", "2 完成战役可获得装备或道具奖励。",
                             "3 可花费元宝刷新战役列表。"}) {
        ScreenParts::label(m_content, line, 12, Point(b.getMinX() + 5, y), engine::colors::white, Point(0, 0.5f));
        y -= 25;
    }
    m_startButton = addActionButton("开始", Point(b.getMaxX() - 50, b.getMinY() + 30),
                                    event_selector(ActionTwo::startGame), 20, 40);
    // Forgets the id chosen from an earlier offer.
    m_selectedId = 0;
}

// The order matters: addHeader prints m_refreshPrice, applyCounters writes to the labels made by
// addSelection and below the join button, and showSelection needs the two positions that
// addSelection stores.
void ActionTwo::showOfferView(const Json::Value& counters) {
    const engine::Rect b = backgroundBox();
    const engine::Size win = winSize();
    const Json::Value& campaigns = list();
    // Worked out anew for each offer: qualities 1, 3 and 2 leave it false, a single 4 sets it.
    m_highQuality = false;
    for (int i = 0; i < kCampaigns; ++i) {
        const Json::Value& campaign = jsonItem(campaigns, static_cast<Json::ArrayIndex>(i));
        // A missing entry leaves its slot empty; the others keep their own columns.
        if (!campaign.isObject()) continue;
        addCampaign(i, campaign);
        if (jsonInt(campaign, "quality") > kHighQuality) m_highQuality = true;
    }

    m_minLevel = jsonInt(m_data, "minLevel");
    const int reload = jsonInt(m_data, "vipReloadGold");
    // A reply without a positive price keeps the last one known.
    if (reload > 0) m_refreshPrice = reload;
    addHeader(win.height / 2 + 95);
    addSelection();

    const Point joinAt(b.getMaxX() - 50, b.getMinY() + 30);
    m_joinButton = addActionButton("参与战役", joinAt, event_selector(ActionTwo::joinBattle), 20, 40);
    const float joinLeft = m_joinButton ? m_joinButton->boundingBox().getMinX() : joinAt.x;
    const float joinBottom = m_joinButton ? m_joinButton->boundingBox().getMinY() : joinAt.y;
    // Hangs 2 points below the join button, flush with its left edge. The text has no amount until
    // applyCounters adds it.
    m_priceLabel = ScreenParts::label(m_content, "消耗元宝:", 12, Point(joinLeft, joinBottom - 2),
                                      engine::colors::white, Point(0, 1));

    applyCounters(counters);
    showSelection(jsonItem(campaigns, 0));
}

void ActionTwo::addCampaign(int i, const Json::Value& campaign) {
    const engine::Size win = winSize();
    const engine::Rect b = backgroundBox();
    const float y = win.height / 2;
    // Made in the middle first, because the outer columns depend on the label's width.
    m_names[i] = ScreenParts::label(m_content, jsonString(campaign, "name"), 15, Point(win.width / 2, y), kName);
    // The outer names stand 23 points inside the background's edges.
    const float half = m_names[i] ? m_names[i]->getContentSize().width / 2 : 0;
    // With edges at 0 and 295 and a name 60 wide, half is 30: the left name is centred at 53, the
    // right one at 242.
    const float x = i == 0 ? b.getMinX() + 23 + half : i == 1 ? win.width / 2 : b.getMaxX() - 23 - half;
    if (m_names[i]) m_names[i]->setPositionX(x);
    if (engine::Sprite* frame = qualityFrame(m_content, jsonInt(campaign, "quality"), Point(x, y + 45), 0))
        frame->setScale(kFrameScale);
    const std::string image = ServerImage::pathOrMissing("HD/%s.jpg", jsonString(campaign, "image"));
    m_pictures[i] = BaseButton::create(image.c_str(), false);
    if (!m_pictures[i]) return;
    // The id is the slot in the list, not the campaign's own id; selectBattle uses it as an index.
    m_pictures[i]->setID(i);
    m_pictures[i]->setTouchEvent(this, event_selector(ActionTwo::selectBattle));
    m_pictures[i]->setPosition(x, y + 45);
    m_content->addChild(m_pictures[i], 1);
}

void ActionTwo::addHeader(float y) {
    float x = backgroundBox().getMinX() + 5;
    chain(m_content, "以下可参与战役:", 15, kGreen, x, y);
    if (engine::Sprite* gold = ScreenParts::frameSprite(m_content, "0000_0115.png", Point(x, y))) {
        // Anchored at its left edge like the chained labels, so that adding its width moves the
        // cursor exactly past it.
        gold->setAnchorPoint(Point(0, 0.5f));
        x += gold->getContentSize().width;
    }
    chain(m_content, "需", 11, engine::colors::white, x, y);
    m_refreshPriceLabel = chain(m_content, std::to_string(m_refreshPrice), 11, kPrice, x, y);
    chain(m_content, "元宝", 11, engine::colors::white, x, y);
    m_refreshButton = addActionButton("刷新战役", Point(x, y), event_selector(ActionTwo::reflushBattle), 10, 35);
    // The position is the button's centre, so half its width is added to leave a gap of 5. With
    // the cursor at 200 and a width of 60 it lands at 235, its left edge at 205.
    if (m_refreshButton) m_refreshButton->setPositionX(x + 5 + m_refreshButton->getContentSize().width / 2);
}

void ActionTwo::addSelection() {
    const float y = winSize().height / 2 - 50;
    float x = backgroundBox().getMinX() + 10;
    engine::LabelTTF* chosen = chain(m_content, "当前选择战役", 12, kGreen, x, y);
    // The labels are anchored on the left, so half the width gives their centre; the picture goes
    // 40 points below it. A label at 10 with width 72 gives 46.
    m_selectedAt = Point(chosen ? chosen->getPositionX() + chosen->getContentSize().width / 2 : x, y - 40);
    x += 20;
    engine::LabelTTF* gain = chain(m_content, "可获得", 12, kGreen, x, y);
    m_rewardAt = Point(gain ? gain->getPositionX() + gain->getContentSize().width / 2 : x, y - 40);
    x += 20;
    // The 0 only holds the place; applyCounters sets the text that is shown.
    m_freeText = chain(m_content, freeVisitsText(0), 12, kOrange, x, y);
}

void ActionTwo::applyCounters(const Json::Value& counters) {
    const int free = jsonInt(counters, "freeCount");
    const int vip = jsonInt(counters, "vipCount");
    if (free > 0) m_freeVisits = free;
    if (m_freeText) m_freeText->setString(freeVisitsText(m_freeVisits));
    // Joining costs gold only when both free and VIP visits are used up. The price label and the
    // free text take turns: with 0, 0 and a charge of 20, "消耗元宝:20" is visible and the free text
    // hidden.
    const bool paid = free <= 0 && vip <= 0;
    if (paid) {
        const int charge = jsonInt(counters, "chargeGold");
        if (charge > 0) m_joinPrice = charge;
        if (m_priceLabel) m_priceLabel->setString(formatted("消耗元宝:%d", m_joinPrice));
    }
    if (m_priceLabel) m_priceLabel->setVisible(paid);
    if (m_freeText) m_freeText->setVisible(!paid);
}

void ActionTwo::showSelection(const Json::Value& campaign) {
    // The old nodes must leave m_content before the members are overwritten, or they would remain
    // on screen with nothing referring to them. Right after clearViews all five are null and are
    // skipped. The campaign pictures are not among them, so a touched one survives its own
    // callback.
    for (engine::Node* old : {static_cast<engine::Node*>(m_selectedFrame.get()), static_cast<engine::Node*>(m_selectedPicture.get()),
                              static_cast<engine::Node*>(m_rewardFrame.get()), static_cast<engine::Node*>(m_rewardButton.get()),
                              static_cast<engine::Node*>(m_rewardText.get())}) {
        if (old) old->removeFromParentAndCleanup(true);
    }
    m_selectedId = jsonInt(campaign, "id");

    const std::string item = EquipRecords::equipButtonImage(jsonString(campaign, "itemImage"));
    m_rewardButton = BaseButton::create(item.c_str(), false);
    float rewardWidth = 0;
    float rewardBottom = m_rewardAt.y;
    if (m_rewardButton) {
        // Here the id is the campaign's own, unlike that of the pictures; pressBtn searches the
        // list for it.
        m_rewardButton->setID(m_selectedId);
        m_rewardButton->setTouchEvent(this, event_selector(ActionTwo::pressBtn));
        m_rewardButton->setPosition(m_rewardAt);
        m_content->addChild(m_rewardButton);
        rewardWidth = m_rewardButton->getContentSize().width;
        rewardBottom = m_rewardButton->boundingBox().getMinY();
    }
    // Drawn at z 1, over the item button; for the selected campaign below it is the other way
    // round, with the frame at 0 and the picture at 1.
    m_rewardFrame = qualityFrame(m_content, jsonInt(campaign, "itemQuailty"), m_rewardAt, 1);
    m_rewardText = ScreenParts::label(m_content, rewardText(campaign), 10, Point(m_rewardAt.x, rewardBottom - 2),
                                      engine::colors::white, Point(0.5f, 1));

    m_selectedFrame = qualityFrame(m_content, jsonInt(campaign, "quality"), m_selectedAt, 0);
    m_selectedPicture = ServerImage::sprite("HD/%s.jpg", jsonString(campaign, "image"));
    if (!m_selectedPicture) return;
    const float w = m_selectedPicture->getContentSize().width;
    // Brings the picture to the reward's width: 50 over a picture 100 wide gives a scale of 0.5.
    // Without a reward button, or with a zero width, the scale is left alone.
    if (w > 0 && rewardWidth > 0) m_selectedPicture->setScale(rewardWidth / w);
    m_selectedPicture->setPosition(m_selectedAt);
    m_content->addChild(m_selectedPicture, 1);
}

void ActionTwo::getMsgJoinBattle(InputMessage* message) {
    if (!message) return;
    if (WarnDialog* dialog = WarnDialog::create(jsonString(message->value, {"m", "desc"}), 13)) {
        dialog->setTitleName("0010_0010.png");
        // The bar comes back with the dialog's end, over the centre as everywhere.
        dialog->setCloseHook([] {
            if (GameHeadLayer* head = GameHeadLayer::m_instance) head->setVisible(true);
        });
        MainMenuLayer::addLayer(dialog, true);
    }
    engine::log("-----------战斗开始-------------");
    // Sent even if no dialog could be made: joining may have changed the offer and the counters,
    // and the reply rebuilds the view.
    GameCommand::send(kCampaignMsg, {"0"});
}

// ---- buttons ------------------------------------------------------------------------------------

void ActionTwo::startGame(engine::Ref*, unsigned int) {
    // The reply to this request has its list in "m"."data", so the flag must be clear before it is
    // handled.
    m_fromM = false;
    GameCommand::send(kCampaignMsg, {"1"});
}

void ActionTwo::selectBattle(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    const Json::Value& campaign = jsonItem(list(), static_cast<Json::ArrayIndex>(button->getID()));
    // An id with no campaign behind it leaves the selection unchanged.
    if (!campaign.isObject()) return;
    showSelection(campaign);
}

void ActionTwo::reflushBattle(engine::Ref*, unsigned int) {
    engine::log("－－－－－－－－－刷新战役－－－－－－－－－");
    if (m_highQuality) {
        // Cleared as the question is shown, so the next press goes on to the refresh; a new offer
        // sets it again if needed.
        m_highQuality = false;
        if (ActionTwoDialogLayer* dialog = ActionTwoDialogLayer::create()) addChild(dialog, kDialogZ);
        return;
    }
    m_fromM = true;
    if (GlobalData::Instance()->getlevel() < m_minLevel) {
        SocketDataAndLoad::popMessage(formatted("主公，等级%d以上方可手动刷新战役列表噢", m_minLevel), 10);
        return;
    }
    GameCommand::send(kRefreshMsg, {"1"});
}

void ActionTwo::joinBattle(engine::Ref*, unsigned int) {
    engine::log("－－－－－－－－－参与战役－－－－－－－－－");
    // The id comes from the last showSelection. Neither price nor visits are checked here.
    GameCommand::send(kJoinMsg, {std::to_string(m_selectedId)});
}

void ActionTwo::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    static const Json::Value kEmpty(Json::objectValue);
    // Starts at a static empty object, so showData gets a valid pointer even if no campaign has
    // the button's id. Otherwise it points into m_data, which the next campaign reply replaces.
    const Json::Value* record = &kEmpty;
    for (const Json::Value& campaign : list()) {
        if (campaign.isObject() && jsonInt(campaign, "id") == button->getID()) {
            record = &campaign;
            break;
        }
    }
    ActionTwoDialog* dialog = ActionTwoDialog::create();
    if (!dialog) return;
    const engine::Size win = winSize();
    dialog->setPosition(win.width / 2, win.height / 2);
    dialog->showData(record);
    addChild(dialog, kDialogZ);
}
