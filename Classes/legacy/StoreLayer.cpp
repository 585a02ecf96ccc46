/*
 * Shows one page at a time below a fixed row of tabs. A tab or button only sends a request; the
 * page is built when the reply arrives through routes(), and addLayer swaps it in for the old one.
 * The recruit hall is built whole by recruitGeneralLayer, after which a refresh reply changes only
 * its card and countdowns through fillCard. Using an item or a gift saves the scroll offset and
 * asks for the list again, so the rebuilt list opens where the player left it.
 */
#include "legacy/StoreLayer.h"

#include <algorithm>
#include <cstdio>

#include "GameHeadLayer.h"
#include "MainMenuLayer.h"
#include "base/BaseDialogLayer.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "base/ServerImage.h"
#include "base/StrExt.h"
#include "base/TouchPriority.h"
#include "engine/base/Log.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "legacy/GeneralStoreItem.h"
#include "legacy/RechargeAtOnce.h"
#include "legacy/VipGiftLayer.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "ui/CountDownLabel.h"
#include "ui/Quality.h"
#include "ui/RadioButton.h"
#include "ui/RadioGroup.h"
#include "ui/ScreenParts.h"
#include "ui/ScrollTouch.h"
#include "ui/WarnDialog.h"

namespace {

const engine::Color3B kCaption(127, 214, 255);
const engine::Color3B kName(255, 152, 24);
const engine::Color3B kYellow(255, 222, 0);
constexpr float kLineGap = 18;

std::string tr(const char* text) { return ScreenParts::tr(text); }


// "无" for a null value.
std::string textOr(const Json::Value& v) { return v.isNull() ? tr("无") : jsonToString(v); }

} // namespace

// Returns an autoreleased layer, or null if init fails, in which case the half-built object is
// deleted here. The caller has to add it to a parent to keep it.
StoreLayer* StoreLayer::create(int page) {
    auto* layer = new StoreLayer();
    if (!layer->init(page)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

StoreLayer::~StoreLayer() = default;

bool StoreLayer::init(int page) {
    if (!PartVisibleLayer::init()) return false;
    m_page = page;
    m_size = m_winSize;
    const float h = m_size.height;
    GameHeadLayer::getInstance()->setInfoFontSprite(engine::Sprite::createWithSpriteFrameName("0005_0001.png"));

    m_rechargeBtn = ScreenParts::button(this, "0005_0005.png", "0005_0004.png", engine::Point(264, h / 2 + 95), this,
                                        event_selector(StoreLayer::createRechargeLayer), 0, tr("立即充值"), 13);
    // Without the recharge button the same height is used that the button would have had, so the
    // tabs stand at h / 2 + 88 either way.
    const float tabY = (m_rechargeBtn ? m_rechargeBtn->getPositionY() : h / 2 + 95) - 7;
    const struct {
        const char* caption;
        engine::SEL_EventHandler handler;
    } tabs[] = {{"聚贤阁", event_selector(StoreLayer::createGeneral)},
                {"道具", event_selector(StoreLayer::sendGoodsMsg)},
                {"vip礼包", event_selector(StoreLayer::sendMsgVipGift)}};
    // The left edge of the next tab. Tabs are centred on their position, so one 60 wide is placed
    // at 42 and the next starts at 77. A tab that can't be created takes up no room.
    float left = 12;
    for (int i = 0; i < 3; ++i) {
        RadioButton* tab = RadioButton::create("0008_0057.png", "0008_0058.png", true, RadioGroup::kGameStore);
        if (!tab) continue;
        tab->setID(i);
        tab->setBtnName(tr(tabs[i].caption), ScreenParts::kFont, 13);
        tab->setTouchEvent(this, tabs[i].handler);
        const float tw = tab->getContentSize().width;
        tab->setPosition(left + tw / 2, tabY);
        addChild(tab, 1);
        // Only the first tab gets this call, in step with createGeneral below, which requests that
        // tab's page.
        if (i == 0) tab->recoverBtnDisFrame();
        left += tw + 5;
    }
    createGeneral();
    return true;
}

const MessageRoutes& StoreLayer::routes() {
    static const MessageRoutes r{{{kGoodsMsg, msg_selector(StoreLayer::getGoodsMsgCallBack)},
                                  {kHelpMsg, msg_selector(StoreLayer::getHelpMsg)},
                                  {kRecruitListMsg, msg_selector(StoreLayer::getMsgCreateGeneral)},
                                  {kRefreshMsg, msg_selector(StoreLayer::reflushCallback)},
                                  {kRecruitMsg, msg_selector(StoreLayer::getMsgZhaomu)},
                                  {kUseMsg, msg_selector(StoreLayer::getMsgData)},
                                  {kGiftsMsg, msg_selector(StoreLayer::createVipGiftLayer)},
                                  {kUseGiftMsg, msg_selector(StoreLayer::useVipGift)}}};
    return r;
}

void StoreLayer::onEnter() {
    PartVisibleLayer::onEnter();
    routes().enter(this);
}

void StoreLayer::onExit() {
    routes().leave(this);
    PartVisibleLayer::onExit();
}

// Takes down the current page and puts the new one in its place. The reply handlers call it only
// with a page that was really built, so a failed build leaves the old page showing.
void StoreLayer::addLayer(engine::Layer* layer) {
    if (m_content) m_content->removeFromParentAndCleanup(true);
    // What lived in the old content goes with it.
    m_itemScroll = nullptr;
    m_content = layer;
    if (layer) addChild(layer);
}

// ---- tabs and buttons ------------------------------------------------------------------------

void StoreLayer::createGeneral(engine::Ref*, unsigned int) {
    // Forgets the saved position, so after a visit to the recruit hall the item list opens at its
    // top again.
    m_itemOffset = kNoOffset;
    GameCommand::send(kRecruitListMsg);
}

void StoreLayer::sendGoodsMsg(engine::Ref*, unsigned int) { GameCommand::send(kGoodsMsg); }

void StoreLayer::sendMsgVipGift(engine::Ref*, unsigned int) { GameCommand::send(kGiftsMsg); }

// Shared by the four refresh buttons and told apart by id: 1 is the free one, 2 to 4 are the paid
// ones, and the id itself is the argument sent to the server. A sender that isn't a button, or
// another id, is ignored.
void StoreLayer::reflushGeneral(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    const int id = button->getID();
    if (id == 1) {
        GameCommand::send(kRefreshMsg, {"1"});
        // While the guide is running, a free refresh also reports itself to the guide; the paid
        // ones don't.
        if (GlobalData::Instance()->getguideStep() > 0)
            engine::NotificationCenter::getInstance()->postNotification("GuideMsg");
        return;
    }
    if (id < 2 || id > 4) return;
    // All three paid buttons cool down together, whichever was pressed, so another paid refresh
    // can't be tapped straight after this one.
    for (auto& paid : m_paidBtns) {
        if (paid) paid->setBtnCooling(kPaidCoolingSeconds);
    }
    GameCommand::send(kRefreshMsg, {std::to_string(id)});
}

void StoreLayer::zhaomuBtn(engine::Ref*, unsigned int) {
    // The id is -1 when the server's data named no general, and then there is nobody to recruit.
    if (m_generalId < 1) return;
    GameCommand::send(kRecruitMsg, {std::to_string(m_generalId)});
}

void StoreLayer::helpBtn(engine::Ref*, unsigned int) { GameCommand::send(kHelpMsg); }

void StoreLayer::createRechargeLayer(engine::Ref*, unsigned int) {
    if (RechargeAtOnce* page = RechargeAtOnce::create()) MainMenuLayer::addLayer(page, true);
}

void StoreLayer::countDown(engine::Ref*) {
    auto* free = m_panel ? dynamic_cast<BaseButton*>(m_panel->getChildByTag(kFreeButtonTag)) : nullptr;
    if (!free || m_freeEnabled) return;
    free->setIsTouch(true);
    m_freeEnabled = true;
}

// Qualities outside 2 to 7 are named as quality 1, so 0 and 9 give the same word. The leading ::
// selects the free function; without it the member would call itself.
std::string StoreLayer::returnColorName(int quality) { return ::returnColorName(quality >= 2 && quality <= 7 ? quality : 1); }

// Growth 2 and 3 have their own names, and any other value gets the lowest one.
std::string StoreLayer::returnPingzhiName(int growth) {
    return tr(growth == 2 ? "良品" : growth == 3 ? "极品" : "凡品");
}

// ---- the recruit hall ------------------------------------------------------------------------

void StoreLayer::getMsgCreateGeneral(InputMessage* msg) {
    if (engine::Layer* page = recruitGeneralLayer(msg)) addLayer(page);
}

BaseButton* StoreLayer::addRefreshButton(engine::Node* panel, const char* caption, int id, const engine::Point& at) {
    return ScreenParts::button(panel, "0008_0060.png", "0008_0061.png", at, this,
                               event_selector(StoreLayer::reflushGeneral), id, tr(caption), 13);
}

// Adds a yellow countdown to the panel, with this layer as the target of done. May return null, so
// users of m_countdowns check each entry.
CountDownLabel* StoreLayer::addCountdown(engine::Node* panel, int seconds, engine::SEL_CallFuncO done, int tag,
                                         const engine::Point& at) {
    CountDownLabel* label = CountDownLabel::create(seconds, this, done, 13);
    if (!label) return nullptr;
    if (label->getLabel()) label->getLabel()->setColor(kYellow);
    label->setPosition(at);
    panel->addChild(label, 0, tag);
    return label;
}

// Builds the whole recruit page, with the card on top and the panel of refresh buttons below it.
// m_card, m_panel and the two button arrays are pointed at the new page here, so they no longer
// refer to the page being replaced. Returns null without a message, or if the page can't be
// created.
engine::Layer* StoreLayer::recruitGeneralLayer(InputMessage* msg) {
    if (!msg) return nullptr;
    const Json::Value& data = jsonObject(msg->value, {"m", "data"});
    m_generalId = jsonInt(data, {"general", "id"}, -1);
    engine::Layer* page = engine::Layer::create();
    if (!page) return nullptr;
    const float w = m_size.width;
    const float under = m_rechargeBtn ? m_rechargeBtn->boundingBox().getMinY() : m_size.height / 2 + 80;
    m_card = engine::Sprite::createWithSpriteFrameName("0005_0006.png");
    // If the card picture is missing, the panel moves up and hangs directly under the recharge
    // button.
    float cardBottom = under;
    if (m_card) {
        m_card->setAnchorPoint(engine::Point(0.5f, 1));
        m_card->setPosition(w / 2, under);
        page->addChild(m_card);
        cardBottom = m_card->boundingBox().getMinY();
    }
    m_panel = engine::Sprite::createWithSpriteFrameName("0004_0001.png");
    // The old entries belong to the previous page and have to be cleared before fillCard runs,
    // since it walks through m_countdowns.
    for (auto& c : m_countdowns) c = nullptr;
    for (auto& b : m_paidBtns) b = nullptr;
    if (m_panel) {
        m_panel->setAnchorPoint(engine::Point(0.5f, 1));
        m_panel->setPosition(w / 2, cardBottom - 5);
        page->addChild(m_panel);
    }
    // The new panel has no buttons yet, so fillCard draws only the card here and skips its
    // countdown part. The countdowns made below get their seconds directly from the same data.
    fillCard(data);
    if (!m_panel) return page;

    const engine::Size p = m_panel->getContentSize();
    // Centres of a two by two grid: a panel 280 by 120 gives columns at 70 and 210 and rows at 90
    // and 30.
    const float xs[2] = {p.width / 4, p.width * 3 / 4};
    const float ys[2] = {p.height * 3 / 4, p.height / 4};
    // Upper left: the free refresh, off while its countdown runs.
    const int freeSeconds = jsonInt(data, "freeNextSecond");
    if (BaseButton* free = addRefreshButton(m_panel, "免费刷新", 1, engine::Point(xs[0], ys[0]))) {
        free->setTag(kFreeButtonTag);
        if (freeSeconds > 0) free->setIsTouch(false);
    }
    m_countdowns[0] = addCountdown(m_panel, freeSeconds, callfuncO_selector(StoreLayer::countDown), kFreeCountdownTag,
                                   engine::Point(xs[0], ys[0] - 22));
    const struct {
        const char* caption;
        const char* cost;
        const char* seconds;
        engine::SEL_CallFuncO done;
        float x, y;
    } paid[] = {{"黄金刷新", "yuanbaoGold", "yuanbaoFreeNextSecond", callfuncO_selector(StoreLayer::goldCountDown), xs[1], ys[0]},
                {"白金刷新", "baijinGold", "baijinFreeNextSecond", callfuncO_selector(StoreLayer::platinaCountDown), xs[0], ys[1]},
                {"至尊刷新", "zhizhuenGold", "zhizhuenFreeNextSecond", callfuncO_selector(StoreLayer::powerCountDown), xs[1], ys[1]}};
    // Three numberings have to stay in step: button i has id i + 2 for reflushGeneral, while its
    // countdown takes slot i + 1, because slot 0 is the free one. The first paid button therefore
    // has id 2 and slot 1.
    for (int i = 0; i < 3; ++i) {
        m_paidBtns[i] = addRefreshButton(m_panel, paid[i].caption, i + 2, engine::Point(paid[i].x, paid[i].y));
        char cost[64];
        // The translated text serves as the format, so each translation must keep exactly one %d.
        std::snprintf(cost, sizeof cost, tr("需要%d元宝").c_str(), jsonInt(data, paid[i].cost));
        ScreenParts::label(m_panel, cost, 13, engine::Point(paid[i].x, paid[i].y - 18), kYellow);
        m_countdowns[i + 1] = addCountdown(m_panel, jsonInt(data, paid[i].seconds), paid[i].done, kFreeCountdownTag + 1 + i,
                                           engine::Point(paid[i].x, paid[i].y - 32));
    }
    return page;
}

void StoreLayer::reflushCallback(InputMessage* msg) {
    if (msg) fillCard(jsonObject(msg->value, {"m", "data"}));
}

// Redraws the card from a data object, both for a new page and after a refresh. The recruit id is
// updated even when there is no card to draw on, so zhaomuBtn follows the latest reply.
void StoreLayer::fillCard(const Json::Value& data) {
    const Json::Value& general = jsonObject(data, "general");
    m_generalId = jsonInt(general, "id", -1);
    // True only once the free button and its countdown are on the panel, that is, for a refresh of
    // a finished page.
    if (m_panel && m_panel->getChildByTag(kFreeButtonTag) && m_panel->getChildByTag(kFreeCountdownTag)) {
        if (auto* free = dynamic_cast<BaseButton*>(m_panel->getChildByTag(kFreeButtonTag)))
            free->setIsTouch(jsonInt(data, "freeNextSecond") < 1);
        const char* keys[4] = {"freeNextSecond", "yuanbaoFreeNextSecond", "baijinFreeNextSecond",
                               "zhizhuenFreeNextSecond"};
        // The keys follow the slot order of m_countdowns, with the free refresh first.
        for (int i = 0; i < 4; ++i) {
            if (m_countdowns[i]) m_countdowns[i]->setCountDownLabel(jsonInt(data, keys[i]));
        }
    }
    if (!m_card) return;
    // Portrait, texts and buttons are all children of the card, so emptying it first keeps a
    // refresh from stacking them on top of the old ones.
    m_card->removeAllChildrenWithCleanup(true);
    const engine::Size card = m_card->getContentSize();

    // The stand-in picture unless the server names a bare one.
    const Json::Value& image = jsonAt(general, {"image"});
    const std::string picture = image.isNull() ? std::string() : ServerImage::path("s_%s.jpg", jsonToString(image));
    engine::Sprite* portrait = engine::Sprite::create(picture.empty() ? "error.png" : picture);
    float textX = 22;
    if (portrait) {
        portrait->setPosition(portrait->getContentSize().width / 2 + 10, card.height / 2);
        m_card->addChild(portrait);
        // Texts start 12 to the right of the portrait, or at 22 if there is none.
        textX = portrait->boundingBox().getMaxX() + 12;
    }
    const engine::Point topLeft(0, 1);
    // The top of the current row, measured from the card's bottom. The rows lie 15, 33, 51 and 69
    // below the top edge. A missing name leaves its row empty and the others don't move up.
    float y = card.height - 15;
    if (!jsonAt(general, {"name"}).isNull()) {
        char name[128];
        std::snprintf(name, sizeof name, tr("%s(%d级)").c_str(), jsonString(general, "name").c_str(),
                      jsonInt(general, "level"));
        ScreenParts::label(m_card, name, 12, engine::Point(textX, y), kName, topLeft);
    }
    // A caption in blue and its value after it; the value label.
    auto line = [&](const char* caption, const std::string& value, const engine::Color3B& colour, float x) {
        engine::LabelTTF* c = ScreenParts::label(m_card, tr(caption), 12, engine::Point(x, y), kCaption, topLeft);
        const float vx = c ? c->boundingBox().getMaxX() : x;
        return ScreenParts::label(m_card, value, 12, engine::Point(vx, y), colour, topLeft);
    };
    y -= kLineGap;
    line("兵种:", textOr(jsonAt(general, {"troopName"})), engine::colors::white, textX);
    y -= kLineGap;
    line("技能:", textOr(jsonAt(general, {"zhanFaName"})), engine::colors::white, textX);
    y -= kLineGap;
    const Json::Value& quality = jsonAt(general, {"quality"});
    const int q = jsonToInt(quality);
    // The name and the colour use the same range, 2 to 7; a quality outside it is shown in white.
    line("品质:", quality.isNull() ? tr("无") : returnColorName(q),
         q >= 2 && q <= 7 ? qualityColor(q) : engine::colors::white, textX);
    const Json::Value& growth = jsonAt(general, {"growthValueType"});
    const int g = jsonToInt(growth);
    const engine::Color3B growthColour = g == 2 ? kCaption : g == 3 ? engine::Color3B(177, 101, 255)
                                                                      : engine::Color3B(113, 234, 181);
    // y is not lowered before this call, so growth shares the row with quality and starts at half
    // the layer's width.
    line("成长:", growth.isNull() ? tr("无") : returnPingzhiName(g), growthColour, m_size.width / 2);

    BaseButton* help = ScreenParts::button(m_card, "0008_0060.png", "0008_0061.png", engine::Point(), this,
                                           event_selector(StoreLayer::helpBtn), 0, tr("帮助"), 12);
    float helpBottom = card.height;
    if (help) {
        ScreenParts::squeezeX(help, 0.7f);
        const engine::Size hs = help->getContentSize();
        // Squeezing doesn't change the content size, so the factor is applied again here. A button
        // 80 wide is drawn 56 wide, and its centre goes 33 from the card's right edge.
        help->setPosition(card.width - hs.width * 0.7f / 2 - 5, card.height - hs.height / 2 - 5);
        helpBottom = help->boundingBox().getMinY();
    }
    // Nothing on this screen shows the recruit button.
    if (BaseButton* recruit = ScreenParts::button(m_card, "0002_0004.png", nullptr, engine::Point(), this,
                                                  event_selector(StoreLayer::zhaomuBtn), 0, tr("招募"), 12)) {
        recruit->setPosition(help ? help->getPositionX() : card.width - 40,
                             helpBottom - recruit->getContentSize().height / 2 - 2);
        recruit->setVisible(false);
        if (growth.isNull()) recruit->setIsTouch(false);
    }
}

// The reply's content is not read; asking for the hall again shows whatever the server now offers.
void StoreLayer::getMsgZhaomu(InputMessage*) {
    engine::log("招募结果");
    GameCommand::send(kRecruitListMsg);
}

void StoreLayer::getHelpMsg(InputMessage* msg) {
    if (!msg) return;
    BaseDialogLayer* dialog = BaseDialogLayer::create();
    if (!dialog) return;
    dialog->setTitleName("0051_0000.png");
    std::string text = jsonString(msg->value, {"m", "content"});
    // The server sends line breaks as a backslash followed by the letter n, and these two
    // characters become one real newline.
    StrExt::replace_all_distinct(text, "\\n", "\n");
    const engine::Scale9Sprite* frame = dialog->getFrame();
    const engine::Size box = frame ? frame->getContentSize() : engine::Size(290, 160);
    const BaseButton* close = dialog->getCloseButton();
    // The text starts 30 below the close button. Without a frame or a button, the assumed box of
    // 290 by 160 puts the top at 40 above the centre.
    const float top = close ? close->boundingBox().getMinY() - 30 : m_size.height / 2 + box.height / 2 - 40;
    if (engine::LabelTTF* label = engine::LabelTTF::create(text, ScreenParts::kFont, 11,
                                                           engine::Size(box.width - 50, box.height - 40),
                                                           engine::TextHAlignment::Left)) {
        label->setAnchorPoint(engine::Point(0, 1));
        label->setPosition(60, top);
        dialog->addChild(label);
    }
    MainMenuLayer::addLayer(dialog, false);
}

// ---- the item store and the gift packs ---------------------------------------------------------

void StoreLayer::getGoodsMsgCallBack(InputMessage* msg) {
    engine::ScrollView* scroll = nullptr;
    if (engine::Layer* page = goodsLayer(msg, scroll)) {
        addLayer(page);
        // Must come after addLayer, which clears m_itemScroll while removing the old page.
        m_itemScroll = scroll;
    }
}

// Builds the item list and hands its scroll view back through the reference. The caller may use
// that only when a page is returned, as scroll can be set even though the result is null.
engine::Layer* StoreLayer::goodsLayer(InputMessage* msg, engine::ScrollView*& scroll) {
    if (!msg) return nullptr;
    engine::Layer* page = engine::Layer::create();
    engine::Node* container = engine::Node::create();
    scroll = engine::ScrollView::create(engine::Size(kListWidth, kListHeight), container);
    if (!page || !container || !scroll) return nullptr;
    const float under = m_rechargeBtn ? m_rechargeBtn->boundingBox().getMinY() : m_size.height / 2 + 80;
    scroll->setDirection(engine::ScrollViewDirection::Vertical);
    scroll->setPosition(0, under - kListHeight);
    page->addChild(scroll);
    ScrollTouch::registerInside(scroll, TouchPriority::kScreen);

    const int n = static_cast<int>(jsonArray(msg->value, {"m", "goods"}).size());
    float rowHeight = 0;
    // Rows are stacked from the bottom up, so the last item is placed first and item 1 ends at the
    // top; items are numbered from 1. k advances even when a row can't be created, which leaves
    // its place empty.
    for (int i = n, k = 0; i >= 1; --i, ++k) {
        GeneralStoreItem* row = GeneralStoreItem::create(i, msg, GeneralStoreItem::kStoreKind);
        if (!row) continue;
        rowHeight = row->getContentSize().height;
        row->setPosition(m_size.width / 2, rowHeight / 2 + static_cast<float>(k) * (rowHeight + kRowGap));
        container->addChild(row);
    }
    // No rows: an empty list, not one of negative height.
    const float height = n > 0 ? std::max(0.0f, static_cast<float>(n - 1) * (rowHeight + kRowGap) + rowHeight) : 0;
    scroll->setContentSize(engine::Size(kListWidth, height));
    // Without a saved position the list opens at its top: a list 500 high in a window 300 high
    // starts at offset -200, and one only 100 high at +200, which holds it against the upper edge.
    scroll->setContentOffset(engine::Point(0, m_itemOffset != kNoOffset ? m_itemOffset : -(height - kListHeight)));
    return page;
}

// Shows the server's message in a dialog, or nothing if it isn't a string. msg must not be null;
// both callers check it.
void StoreLayer::showUseResult(InputMessage* msg) {
    const Json::Value& message = jsonAt(msg->value, {"m", "message"});
    if (!message.isString()) return;
    if (WarnDialog* dialog = WarnDialog::create(message.asString(), 13)) {
        dialog->setTitleName("0002_0022.png");
        MainMenuLayer::addLayer(dialog, false);
    }
}

void StoreLayer::getMsgData(InputMessage* msg) {
    if (!msg) return;
    showUseResult(msg);
    // Saved before the list is requested again, because the reply replaces this scroll view. With
    // no item list showing, the earlier value is kept.
    if (m_itemScroll) m_itemOffset = m_itemScroll->getContentOffset().y;
    GameCommand::send(kGoodsMsg);
}

void StoreLayer::createVipGiftLayer(InputMessage* msg) {
    VipGiftLayer* gifts = VipGiftLayer::create(msg);
    if (!gifts) return;
    // The position saved by useVipGift is put back before the page is shown. On a first visit
    // nothing is saved and the layer keeps its own offset.
    if (m_giftOffset != kNoOffset && gifts->getScrollView())
        gifts->getScrollView()->setContentOffset(engine::Point(0, m_giftOffset));
    addLayer(gifts);
}

void StoreLayer::useVipGift(InputMessage* msg) {
    if (!msg) return;
    showUseResult(msg);
    // The reply may arrive after the player has changed tabs, so the current content is checked to
    // be the gift page before its offset is read.
    if (auto* gifts = dynamic_cast<VipGiftLayer*>(m_content.get())) {
        if (gifts->getScrollView()) m_giftOffset = gifts->getScrollView()->getContentOffset().y;
    }
    GameCommand::send(kGiftsMsg);
}
