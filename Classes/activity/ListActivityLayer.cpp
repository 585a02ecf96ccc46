/*
 * Shows three server-fed views in one set of nodes that init makes once: two backgrounds, a header
 * layer and a scroll view. A view button only sends a request; the handler of the reply calls
 * startView, which empties header and list and sets the list's height, and then fills both again.
 * m_view tells which view is up and so which claim message a row's button sends. m_claimed carries
 * the pressed button from the claim to its reply.
 */
#include "activity/ListActivityLayer.h"

#include <algorithm>
#include <cstdio>

#include "activity/AwardListSprite.h"
#include "activity/PageScroll.h"
#include "activity/playerListSprite.h"
#include "base/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/CountDownLabel.h"
#include "ui/GameLabelTTF.h"

namespace {
constexpr const char* kFont = "Thonburi";
const engine::Color3B kRed(255, 0, 0);
const engine::Size kBackSize(299, 305);

// Returns null, with nothing added, when the label cannot be made; callers test the result before
// they place anything beside it.
engine::LabelTTF* addLabel(engine::Node* parent, const std::string& text, const char* font, float size,
                           const engine::Point& anchor, const engine::Point& at) {
    engine::LabelTTF* l = engine::LabelTTF::create(text, font, size);
    if (!l) return nullptr;
    l->setAnchorPoint(anchor);
    l->setPosition(at);
    parent->addChild(l);
    return l;
}

GameLabelTTF* addRichLabel(engine::Node* parent, const std::string& markup, float width, const engine::Point& at) {
    GameLabelTTF* l = GameLabelTTF::create(markup, kFont, 10, width);
    if (!l) return nullptr;
    // Left-middle anchor: at.x is the left edge and at.y the middle line, which callers take from
    // the button in the same row.
    l->setAnchorPoint(engine::Point(0, 0.5f));
    l->setPosition(at);
    parent->addChild(l);
    return l;
}

std::string seatMarkup(int seat) {
    // The fixed text is 43 bytes in UTF-8 and an int needs at most 11, so 96 holds every seat with
    // its terminator.
    char text[96];
    std::snprintf(text, sizeof text, "当前排名: <font color=\"#00ff00\">%d</font>", seat);
    return text;
}

// A description wrapping at the background's width, its top `gap` points
// below the line before it.
engine::LabelTTF* addDescription(engine::Node* parent, const std::string& text, float x, float width,
                                 const engine::Node* above) {
    const float top = above ? above->boundingBox().getMinY() - 10 : 0;
    engine::LabelTTF* l = engine::LabelTTF::create(text, kFont, 12, engine::Size(width, 0), engine::TextHAlignment::Left);
    if (!l) return nullptr;
    // Anchored at the top left, the text grows downwards however many lines it wraps to and stays
    // clear of the line above.
    l->setAnchorPoint(engine::Point(0, 1));
    l->setPosition(x, top);
    parent->addChild(l);
    return l;
}
} // namespace

ListActivityLayer* ListActivityLayer::create(int activityId) {
    auto* page = new ListActivityLayer();
    if (!page->init(activityId)) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

ListActivityLayer::~ListActivityLayer() = default;

// The box from which all three views measure, the leaderboard too, since hiding the award
// background does not change its bounds. The fallback repeats the size and centre used in init, so
// change both together. In a 320 x 480 window the box runs from (9.5, 72.5) to (308.5, 377.5).
engine::Rect ListActivityLayer::backRect() const {
    if (m_awardBack) return m_awardBack->boundingBox();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return engine::Rect(win.width / 2 - 1 - kBackSize.width / 2, win.height / 2 - 15 - kBackSize.height / 2,
                        kBackSize.width, kBackSize.height);
}

bool ListActivityLayer::init(int activityId) {
    if (!GameLayer::init()) return false;
    m_activityId = activityId;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Point centre(win.width / 2 - 1, win.height / 2 - 15);
    m_awardBack = engine::Scale9Sprite::create("MainView/0012_0090.jpg");
    m_rankFrame = engine::Scale9Sprite::create("MainView/0008_0041.png");
    m_header = engine::Layer::create();
    // None of the other methods checks these three for null, so the page must not exist without
    // them; create deletes it on false.
    if (!m_awardBack || !m_rankFrame || !m_header) return false;
    // Both backgrounds share one place and size, and startView shows one of them at a time. They
    // are added before the header and the list, and so are drawn beneath them.
    for (engine::Scale9Sprite* back : {m_awardBack.get(), m_rankFrame.get()}) {
        back->setPreferredSize(kBackSize);
        back->setPosition(centre);
        addChild(back);
    }
    addChild(m_header);

    const engine::Rect back = backRect();
    m_list = engine::ScrollView::create(engine::Size(back.size.width, kAwardListHeight), engine::Layer::create());
    if (!m_list) return false;
    m_list->setDirection(engine::ScrollViewDirection::Vertical);
    // The 35 points below the list are for the row of view buttons. Of the 305 in height, a 215
    // list leaves 55 at the top for the time and description, and the leaderboard's 233 leaves 37
    // for the column heads.
    m_list->setPosition(back.getMinX(), back.getMinY() + 35);
    m_list->setTouchEnabled(true);
    PageScroll::takeTouchesInScreen(m_list);
    addChild(m_list);

    GameCommand::send(kDailyMsg, {std::to_string(m_activityId)});
    return true;
}

const MessageRoutes& ListActivityLayer::routes() {
    // Each view reply has its own handler. The two claim replies share one, because m_claimed
    // already says which button to mark, whichever view it came from.
    static const MessageRoutes r{{{kDailyMsg, msg_selector(ListActivityLayer::everyDayAwardLayer)},
                                  {kRankAwardMsg, msg_selector(ListActivityLayer::awardListLayer)},
                                  {kLeaderboardMsg, msg_selector(ListActivityLayer::playerListLayer)},
                                  {kDailyClaimMsg, msg_selector(ListActivityLayer::isGetAwardSucces)},
                                  {kRankClaimMsg, msg_selector(ListActivityLayer::isGetAwardSucces)}}};
    return r;
}

void ListActivityLayer::onEnter() {
    GameLayer::onEnter();
    routes().enter(this);
}

void ListActivityLayer::onExit() {
    routes().leave(this);
    GameLayer::onExit();
}

// Has to run before a view is filled: it destroys the old header and rows, and the fill methods
// read the view size it sets. The header and list nodes themselves stay, so pointers to them
// remain valid while pointers to their children do not.
void ListActivityLayer::startView(View view) {
    const bool ranking = view == kLeaderboardView;
    m_awardBack->setVisible(!ranking);
    m_rankFrame->setVisible(ranking);
    m_view = view;
    m_header->removeAllChildrenWithCleanup(true);
    m_list->removeAllChildrenWithCleanup(true);
    // The rows it was taken from are gone.
    m_claimed = nullptr;
    // Only the height differs between the views; the width keeps its value from init.
    m_list->setViewSize(engine::Size(m_list->getViewSize().width, ranking ? kLeaderboardHeight : kAwardListHeight));
}

BaseButton* ListActivityLayer::addViewButton(const char* caption, int id, float squeeze, const engine::Point& at) {
    BaseButton* button = BaseButton::create("0000_02310.png", "0000_0231.png", true);
    if (!button) return nullptr;
    button->setID(id);
    button->setBtnName(caption, kFont, 14);
    button->setScaleX(squeeze);
    // A child inherits its parent's scale, so the caption is stretched by the inverse: 0.7 on the
    // button times 1 / 0.7 on the caption gives 1. The squeeze must therefore never be 0.
    if (engine::LabelTTF* name = button->getBtnName()) name->setScaleX(1 / squeeze);
    button->setPosition(at);
    button->setTouchEvent(this, event_selector(ListActivityLayer::jumpLayer));
    m_header->addChild(button);
    return button;
}

void ListActivityLayer::everyDayAwardLayer(InputMessage* message) {
    if (!message) return;
    const Json::Value& m = jsonObject(message->value, "m");
    startView(kDailyView);
    const engine::Rect back = backRect();
    const float x = back.getMinX() + 10;
    engine::LabelTTF* time = addLabel(m_header, "活动时间:" + jsonString(m, "timeDesc"), kFont, 12,
                                      engine::Point(0, 0.5f), engine::Point(x, back.getMaxY() - 15));
    // The mark starts at the right edge of the time label, so it needs that label as well as an
    // ended activity.
    if (time && jsonInt(m, "isEnd") != 0) {
        if (engine::LabelTTF* ended = addLabel(m_header, "(已结束)", kFont, 12, engine::Point(0, 0.5f),
                                               engine::Point(time->boundingBox().getMaxX(), time->getPositionY())))
            ended->setColor(kRed);
    }
    addDescription(m_header, "活动描述：" + jsonString(m, "desc"), x, back.size.width - 15, time);
    fillRewards(jsonArray(m, "datas"));
    BaseButton* button = addViewButton("排行奖励", kToRankAward, 0.85f,
                                       engine::Point(back.getMaxX() - 45, back.getMinY() + 20));
    // Stands level with the button; if the button could not be made, the same height is worked out
    // again from the background.
    addRichLabel(m_header, jsonString(m, "alter"), 200,
                 engine::Point(back.getMinX() + 7, button ? button->getPositionY() : back.getMinY() + 20));
}

void ListActivityLayer::awardListLayer(InputMessage* message) {
    if (!message) return;
    const Json::Value& m = jsonObject(message->value, "m");
    startView(kRankAwardView);
    const engine::Rect back = backRect();
    const float x = back.getMinX() + 10;
    engine::LabelTTF* caption = addLabel(m_header, "领奖剩余时间: ", kFont, 12, engine::Point(0, 0.5f),
                                         engine::Point(x, back.getMaxY() - 15));
    CountDownLabel* countdown = CountDownLabel::create(jsonInt(m, "getSurplusTime"), nullptr, nullptr, 12);
    if (caption && countdown) {
        engine::LabelTTF* text = countdown->getLabel();
        // With its left middle as anchor the label begins at the countdown's position, so that
        // position plus the text width is where the ended mark goes.
        text->setAnchorPoint(engine::Point(0, 0.5f));
        text->setColor(kRed);
        countdown->setPosition(caption->boundingBox().getMaxX(), caption->getPositionY());
        m_header->addChild(countdown);
        // The time left to claim shows only once the activity has ended.
        const bool ended = jsonInt(m, "isEnd") != 0;
        // Made transparent rather than left out, because the description below is placed from the
        // caption's box in either case.
        caption->setOpacity(ended ? 255 : 0);
        text->setOpacity(ended ? 255 : 0);
        if (ended) {
            if (engine::LabelTTF* mark = addLabel(m_header, "(已结束)", kFont, 12, engine::Point(0, 0.5f),
                                                  engine::Point(countdown->getPositionX() + text->getContentSize().width,
                                                                caption->getPositionY())))
                mark->setColor(kRed);
        }
    }
    // A reply without "desc" gets no label at all, not an empty one.
    if (m.isMember("desc")) addDescription(m_header, jsonString(m, "desc"), x, back.size.width - 15, caption);
    fillRewards(jsonArray(m, "datas"));
    BaseButton* ranking = addViewButton("排行榜", kToLeaderboard, 0.7f,
                                        engine::Point(back.getMaxX() - 45, back.getMinY() + 20));
    // The second button is placed 80 points to the left of the first, so it is made only if the
    // first exists.
    if (ranking) addViewButton("每日奖励", kToDaily, 0.9f, engine::Point(ranking->getPositionX() - 80, ranking->getPositionY()));
    addRichLabel(m_header, jsonString(m, "alter"), 0, engine::Point(back.getMinX() + 15, back.getMinY() + 26));
    // The two lines sit 26 and 12 points above the bottom edge, to the left of the buttons.
    addRichLabel(m_header, seatMarkup(jsonInt(m, "seat")), 0, engine::Point(back.getMinX() + 15, back.getMinY() + 12));
}

void ListActivityLayer::playerListLayer(InputMessage* message) {
    if (!message) return;
    const Json::Value& m = jsonObject(message->value, "m");
    startView(kLeaderboardView);
    const engine::Rect frame = m_rankFrame->boundingBox();
    const engine::Color3B headColour(113, 234, 181);
    // The null entry marks the column whose heading comes from the reply's "title".
    const char* heads[] = {"排名", "角色名", "等级", nullptr};
    // Distances from one heading to the next, not positions: the centres fall 30, 105, 188 and 263
    // points from the frame's left edge.
    const float steps[] = {0, 75, 83, 75};
    float x = frame.getMinX() + 30;
    for (int i = 0; i < 4; ++i) {
        x += steps[i];
        const std::string text = heads[i] ? heads[i] : jsonString(m, "title");
        if (engine::LabelTTF* head = addLabel(m_header, text, "Arial", 13, engine::Point(0.5f, 0.5f),
                                              engine::Point(x, frame.getMaxY() - 20)))
            head->setColor(headColour);
    }
    fillLeaderboard(jsonArray(m, "datas"));
    const engine::Rect back = backRect();
    BaseButton* button = addViewButton("返  回", kBack, 0.9f, engine::Point(back.getMaxX() - 55, back.getMinY() + 15));
    const float y = button ? button->getPositionY() : back.getMinY() + 15;
    addRichLabel(m_header, jsonString(m, "alter"), 200, engine::Point(back.getMinX() + 7, y));
    addRichLabel(m_header, seatMarkup(jsonInt(m, "seat")), 0, engine::Point(back.getMidX() - 25, y));
}

void ListActivityLayer::fillRewards(const Json::Value& datas) {
    const float width = m_list->getViewSize().width;
    float height = 0;
    // Runs from the last entry to the first, because y grows upwards from the bottom of the
    // content: the last award is put at 0 and the first ends up on top. The index is unsigned, so
    // it is tested before it is lowered; an empty list never enters the loop.
    for (Json::ArrayIndex i = datas.size(); i-- > 0;) {
        AwardListSprite* row =
            AwardListSprite::create(this, event_selector(ListActivityLayer::clickGetAward), datas[i]);
        if (!row) continue;
        // The gap is added only above a row that was really made, so a skipped entry leaves no
        // hole. Three rows of 60 stand at 0, 63 and 126 and give a height of 186.
        if (height > 0) height += kRowGap;
        row->setAnchorPoint(engine::Point(0.5f, 0));
        row->setPosition(width / 2, height);
        m_list->addChild(row);
        height += row->getContentSize().height;
    }
    m_list->setContentSize(engine::Size(width, height));
    // Puts the top of the content at the top of the view for long and short lists alike: 186 in a
    // view of 215 gives 29, and 400 gives -185.
    m_list->setContentOffset(engine::Point(0, m_list->getViewSize().height - height));
}

void ListActivityLayer::fillLeaderboard(const Json::Value& datas) {
    const float width = m_list->getViewSize().width;
    const float visible = m_list->getViewSize().height;
    float height = 0;
    // Remembered so that a short list can be moved once its full height is known.
    std::vector<engine::Node*> rows;
    // Bottom to top as in fillRewards, but with no gap between the rows.
    for (Json::ArrayIndex i = datas.size(); i-- > 0;) {
        playerListSprite* row = playerListSprite::create();
        if (!row) continue;
        row->showInfo(datas[i]);
        row->setAnchorPoint(engine::Point(0.5f, 0));
        row->setPosition(width / 2, height);
        m_list->addChild(row);
        rows.push_back(row);
        height += row->getContentSize().height;
    }
    // A short list starts at the top of the view.
    if (height < visible) {
        // Rows totalling 100 in a view of 233 are each raised by 133, so the first ends at the
        // upper edge.
        for (engine::Node* row : rows) row->setPositionY(row->getPositionY() + visible - height);
    }
    // The content is never lower than the view, so the offset is 0 for a short list and negative
    // for a long one: 400 in 233 gives -167.
    const float content = std::max(height, visible);
    m_list->setContentSize(engine::Size(width, content));
    m_list->setContentOffset(engine::Point(0, visible - content));
}

// Only sends the request. m_view and the nodes stay as they are until the reply arrives, so
// without a reply the present view remains usable.
void ListActivityLayer::jumpLayer(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    const std::string id = std::to_string(m_activityId);
    switch (button->getID()) {
    case kToLeaderboard:
        engine::log("点击排行榜按钮");
        GameCommand::send(kLeaderboardMsg, {id});
        break;
    case kToDaily:
        engine::log("点击每日奖励按钮");
        GameCommand::send(kDailyMsg, {id});
        break;
    case kToRankAward:
        engine::log("点击排行奖励按钮");
        GameCommand::send(kRankAwardMsg, {id});
        break;
    // The leaderboard button exists only in the rank award view, so going back means asking for
    // that view again.
    case kBack:
        engine::log("点击返回按钮");
        GameCommand::send(kRankAwardMsg, {id});
        break;
    default:
        GameCommand::send(kDailyMsg, {id});
        break;
    }
}

void ListActivityLayer::clickGetAward(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    m_claimed = button;
    engine::log("领取奖励id:%d", button->getID());
    const std::string id = std::to_string(m_activityId);
    // The view decides the request: a daily claim names its row, a rank claim only the activity.
    // In the leaderboard view neither branch applies and nothing is sent.
    if (m_view == kDailyView) {
        GameCommand::send(kDailyClaimMsg, {id, std::to_string(button->getID())});
    } else if (m_view == kRankAwardView) {
        GameCommand::send(kRankClaimMsg, {id});
    }
}

void ListActivityLayer::isGetAwardSucces(InputMessage* message) {
    if (!message) return;
    const Json::Value& m = jsonObject(message->value, "m");
    // Any other status ends here: the button keeps its caption, m_claimed stays set and no message
    // appears.
    if (jsonInt(m, "status") != 1) return;
    // Moved into a local holder, which keeps the button alive to the end of the method and leaves
    // m_claimed empty, so a further reply does not mark it again.
    engine::RefPtr<BaseButton> button = std::move(m_claimed);
    // A button without a parent has been taken off the page and is not touched.
    if (button && button->getParent()) {
        button->setIsTouch(false);
        button->setBtnName("已领取", kFont, 14);
    }
    // Shown even when there is no button left to mark.
    SocketDataAndLoad::popMessage(jsonString(m, "message"), 10);
}
