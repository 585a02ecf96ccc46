/*
 * Builds a help screen with two tabs over one scroll list and fills that list from server replies.
 * init lays out the fixed parts and then selects tab 0 from code, so the first request takes the
 * same path through selectLayer as a later tap. The answer comes back through the routes that
 * onEnter registers and onExit drops. Both reply handlers only pass a row class and its
 * measurements to fillList, which swaps the old list for a new one.
 */
#include "guide/GameHelpMainLayer.h"

#include <cstdio>
#include <string>

#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "engine/director/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/views/ScrollView.h"
#include "guide/HelpPlayGeneralSprite.h"
#include "guide/HelpStrongerSprite.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "ui/RadioButton.h"
#include "ui/RadioGroup.h"
#include "ui/ScreenParts.h"
#include "ui/ScrollTouch.h"

namespace {

// The tab titles: selected, then not.
const char* const kTab0Titles[] = {"0023_0006.png", "0023_0004.png"};
const char* const kTab1Titles[] = {"0023_0003.png", "0023_0005.png"};

// A null sprite is skipped, and a frame missing from the cache leaves the sprite's old picture in
// place.
void showFrame(engine::Sprite* sprite, const char* frame) {
    if (!sprite) return;
    if (engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->spriteFrameByName(frame))
        sprite->setDisplayFrame(f);
}

engine::Point middle() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return engine::Point(win.width / 2, win.height / 2);
}

} // namespace

GameHelpMainLayer* GameHelpMainLayer::create() {
    auto* screen = new GameHelpMainLayer();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

// Digits 1 to 9 lie in a row at pictures 27 to 35, so 7 gives 0020_0033.png. Zero comes after them
// at 36, and a value outside 0 to 9 gets the zero picture too.
std::string GameHelpMainLayer::digitFrame(int digit) {
    if (digit <= 0 || digit > 9) return "0020_0036.png";
    char name[20];
    std::snprintf(name, sizeof name, "0020_00%02d.png", digit + 26);
    return name;
}

bool GameHelpMainLayer::init() {
    if (!GameBackLayer::init()) return false;
    const engine::Point c = middle();

    engine::Scale9Sprite* frame = engine::Scale9Sprite::create("MainView/0023_0001.png");
    replacePanel(frame, engine::Point(c.x - 5, c.y + 10));
    m_frame = frame;
    // Without the frame, the x that was handed to replacePanel serves, so the tabs and the line
    // keep their places.
    const float frameX = frame ? frame->getPositionX() : c.x - 5;

    if (engine::Sprite* title = engine::Sprite::createWithSpriteFrameName("0023_0008.png")) {
        const float plateY = m_titleBar ? m_titleBar->getPositionY() : c.y + 203;
        title->setPosition(c.x, plateY + title->getContentSize().height / 2 + 2);
        addChild(title, 1);
    }
    showLevel(GlobalData::Instance()->getlevel());
    if (engine::Sprite* line = ScreenParts::fileSprite(this, "MainView/0020_0047.png", engine::Point(frameX + 5, c.y + 112)))
        line->setAnchorPoint(engine::Point(0.5f, 1));

    const float tabY = c.y + 127;
    m_tab0 = RadioButton::create("0020_0004.png", "0020_0003.png", true, RadioGroup::kGameHelp);
    m_tab1 = RadioButton::create("0020_0004.png", "0020_0003.png", true, RadioGroup::kGameHelp);
    // The code below uses both tabs without a check, so the screen is given up when either is
    // missing.
    if (!m_tab0 || !m_tab1) return false;
    const float tabWidth = m_tab0->getContentSize().width;
    // Tab 0 starts with its selected title and tab 1 with its unselected one, to match the
    // selection made at the end of init. titleSprite points at the member that keeps the sprite
    // for selectLayer to repaint.
    const struct {
        RadioButton* tab;
        float x;
        const char* title;
        engine::Sprite** titleSprite;
    } tabs[] = {
        {m_tab0, frameX - tabWidth / 2 - 5, kTab0Titles[0], &m_tab0Title},
        {m_tab1, frameX + tabWidth / 2 + 5, kTab1Titles[1], &m_tab1Title},
    };
    for (int id = 0; id < 2; ++id) {
        RadioButton* tab = tabs[id].tab;
        tab->setTouchEvent(this, event_selector(GameHelpMainLayer::selectLayer));
        tab->setPosition(tabs[id].x, tabY);
        tab->setID(id);
        tab->expansionTouchRect(0, -20, 0, 40);
        addChild(tab, 1);
        *tabs[id].titleSprite = ScreenParts::frameSprite(this, tabs[id].title, tab->getPosition(), 2);
    }
    m_tab0->recoverBtnDisFrame();
    // The request goes out before onEnter has registered the reply routes, so the screen has to be
    // entered before the reply is handed out.
    selectLayer(m_tab0, BaseButton::kButtonEvent);
    return true;
}

// A negative level is shown as 0. With digits 20 wide, level 135 stands at c.x - 62, - 42 and -
// 22. Digits are only ever added, so a second call would lay a new number over the old one.
void GameHelpMainLayer::showLevel(int level) {
    const engine::Point c = middle();
    const std::string digits = std::to_string(level < 0 ? 0 : level);
    float x = c.x - 62;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        engine::Sprite* digit = engine::Sprite::createWithSpriteFrameName(digitFrame(digits[i] - '0'));
        // The place comes from i, so a missing picture leaves a gap and the later digits do not
        // move up.
        if (!digit) continue;
        digit->setAnchorPoint(engine::Point(0, 0));
        // Each digit stands i of its own widths right of the first place.
        x = c.x - 62 + static_cast<float>(i) * digit->getContentSize().width;
        digit->setPosition(x, c.y + 163);
        addChild(digit, 1);
        m_digits.push_back(digit);
    }
}

// Built on first use and shared by all instances; it holds only selectors, and the target is
// passed to enter and leave.
const MessageRoutes& GameHelpMainLayer::routes() {
    static const MessageRoutes r{{{kStrongerMsg, msg_selector(GameHelpMainLayer::reloadHelpStrongLayer)},
                                  {kPlayMsg, msg_selector(GameHelpMainLayer::reloadGeneralPlayLayer)}}};
    return r;
}

void GameHelpMainLayer::onEnter() {
    routes().enter(this);
    GameBackLayer::onEnter();
}

void GameHelpMainLayer::onExit() {
    routes().leave(this);
    GameBackLayer::onExit();
}

// The titles change at once, but the list waits for the reply. Selecting the same tab again is not
// filtered here: each call with id 0 or 1 sends a request.
void GameHelpMainLayer::selectLayer(engine::Ref* sender, unsigned int) {
    auto* tab = dynamic_cast<BaseButton*>(sender);
    if (!tab) return;
    const int id = tab->getID();
    if (id != 0 && id != 1) return;
    showFrame(m_tab0Title, kTab0Titles[id == 0 ? 0 : 1]);
    showFrame(m_tab1Title, kTab1Titles[id == 1 ? 0 : 1]);
    GameCommand::send(id == 0 ? kStrongerMsg : kPlayMsg);
}

// The view's bottom is 163 under the window's middle and it is 275 high, so its top is 112 above
// the middle, where init hangs the line.
void GameHelpMainLayer::reloadHelpStrongLayer(InputMessage* reply) {
    fillList<HelpStrongerSprite>(reply, {engine::Size(320, 275), 16, -163, 15});
}

// Here the top comes to 255 - 150 = 105 above the middle, 7 under that line.
void GameHelpMainLayer::reloadGeneralPlayLayer(InputMessage* reply) {
    fillList<HelpPlayGeneralSprite>(reply, {engine::Size(320, 255), 25, -150, 5});
}

// Row needs a static create taking one JSON entry, which may return null, and a content size that
// is final once create returns. A null reply leaves the present list alone.
template <class Row>
void GameHelpMainLayer::fillList(InputMessage* reply, const ListLook& look) {
    if (!reply) return;
    if (m_list) {
        m_list->removeFromParentAndCleanup(true);
        // Cleared at once, because the return further down would otherwise leave a pointer to a
        // removed list.
        m_list = nullptr;
    }
    const Json::Value& datas = jsonArray(reply->value, {"m", "datas"});
    engine::Layer* container = engine::Layer::create();
    engine::ScrollView* list = container ? engine::ScrollView::create(look.view, container) : nullptr;
    if (!list) return;
    const engine::Point c = middle();
    const float frameLeft = m_frame ? m_frame->getPositionX() - m_frame->getContentSize().width / 2 : c.x - 155;
    list->setDirection(engine::ScrollViewDirection::Vertical);
    list->setPosition(frameLeft + look.left, c.y + look.bottom);
    list->setTouchEnabled(true);
    ScrollTouch::registerInside(list, kTouchPriority);
    addChild(list, 1);
    m_list = list;

    // Built from the last entry up, so the first ends at the top.
    float y = 0;
    float height = 0;
    // The index is unsigned, so it is tested before it is lowered; an empty array runs no pass.
    for (Json::ArrayIndex i = datas.size(); i-- > 0;) {
        Row* row = Row::create(jsonItem(datas, i));
        if (!row) continue;
        row->setPosition(0, y);
        container->addChild(row);
        // The last gap is left out of the height: rows 60 and 80 high with a gap of 15 stand at 0
        // and 75 and give 155. A row that failed takes no room.
        height = y + row->getContentSize().height;
        y = height + look.gap;
    }
    container->setContentSize(engine::Size(look.view.width, height));
    list->setContentSize(engine::Size(look.view.width, height));
    // Puts the content's top at the view's top. In a view of 275, content 400 high gets -125, and
    // content 155 high gets 120, so a short list does not sink to the bottom.
    list->setContentOffset(engine::Point(0, look.view.height - height));
}
