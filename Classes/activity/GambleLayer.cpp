/*
 * Runs a prize draw on a ring of tiles. The board reply builds the ring and the carousel of tiers;
 * a tap on a tier sends a draw, and endGame starts a loop over its results. For each result
 * playIndexWardAction prepares the lines, step moves the highlight to the tile, playAction and
 * getSpecialWard show the prize, and a timed action returns to playIndexWardAction until the
 * results run out and the carousel is unlocked. Winner announcements run beside this on their own
 * queue and flag.
 */
#include "activity/GambleLayer.h"

#include <algorithm>
#include <cstdio>

#include "MainMenuLayer.h"
#include "activity/MyScrollView.h"
#include "activity/PageScroll.h"
#include "activity/RewardIcon.h"
#include "base/BaseDialogLayer.h"
#include "base/GameLanguageString.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "base/ServerImage.h"
#include "base/StrExt.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/BaseButton.h"
#include "ui/Quality.h"

namespace {
constexpr const char* kFont = "Thonburi";
constexpr int kNextResultTag = 0x6A4C;
constexpr int kCarouselZ = 1;
const engine::Color3B kGreen(0, 255, 0);
const engine::Size kCarouselSize(144, 143);

engine::LabelTTF* headerLabel(engine::Node* parent, const std::string& text, float x, float y) {
    engine::LabelTTF* l = engine::LabelTTF::create(text, kFont, 12);
    if (!l) return nullptr;
    // Anchored at the left edge so that x is where the text starts, which lets rightOf chain a
    // value directly behind its caption.
    l->setAnchorPoint(engine::Point(0, 0.5f));
    l->setPosition(x, y);
    parent->addChild(l);
    return l;
}

float rightOf(const engine::Node* node, float fallback) { return node ? node->boundingBox().getMaxX() : fallback; }

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

std::string decimal(int n) { return std::to_string(n); }
} // namespace

GambleLayer* GambleLayer::create() {
    auto* page = new GambleLayer();
    // A page whose init failed has not been handed to the autorelease pool, so it is deleted
    // directly.
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

GambleLayer::~GambleLayer() = default;

std::string GambleLayer::qualityColorHex(int quality) {
    engine::String* text = GameLanguageString::localization(qualityTextColor(quality).c_str());
    // Without a language entry the key itself serves as the colour text, so the markup still gets
    // a value.
    return text ? text->getString() : qualityTextColor(quality);
}

std::string GambleLayer::itemLine(int quality, const std::string& name) {
    // The name is escaped because the line is markup: a "<" in it could otherwise be taken for a
    // tag.
    return "你获得了: <font color=\"#" + qualityColorHex(quality) + "\">" + GameLabelTTF::escape(name) + "</font>";
}

bool GambleLayer::init() {
    if (!GameLayer::init()) return false;
    const engine::Size win = winSize();
    m_board = engine::Sprite::create("MainView/0012_0073.jpg");
    // m_board and m_bonusLayer are required, since later methods use them without a test. Labels,
    // arrows, result panel and carousel may be null and are tested where they are used.
    if (!m_board) return false;
    m_board->setPosition(win.width / 2, win.height / 2 - 9);
    addChild(m_board);
    m_bonusLayer = engine::Layer::create();
    if (!m_bonusLayer) return false;
    addChild(m_bonusLayer, 2);

    const engine::Rect board = m_board->boundingBox();
    buildHeader(board);

    BaseButton* help = BaseButton::create("0028_0020.png", "0028_0021.png", true);
    const engine::Point helpAt(board.getMinX() + 28, board.getMidY() + 142);
    if (help) {
        help->expansionTouchRect(-10, -25, 25, 30);
        help->setPosition(helpAt);
        help->setTouchEvent(this, event_selector(GambleLayer::sendMsgHelp));
        addChild(help);
    }
    if (engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName("0012_0071.png")) {
        mark->setPosition(helpAt);
        addChild(mark);
    }

    // The strip serves as a window for the announcement, which starts beyond its right side and
    // runs out to the left. Touches are off so that the player cannot scroll it.
    engine::ScrollView* strip = engine::ScrollView::create(engine::Size(getContentSize().width - 65, 60));
    m_announcement = GameLabelTTF::create("", kFont, 12, 0);
    if (strip && m_announcement) {
        strip->setTouchEnabled(false);
        strip->setPosition(52, board.getMaxY() - 25);
        m_announcement->setAnchorPoint(engine::Point(0, 0.5f));
        m_announcement->setPosition(-5, 15);
        strip->addChild(m_announcement);
        addChild(strip, 2);
    }

    GameCommand::send(kBoardMsg);
    return true;
}

void GambleLayer::buildHeader(const engine::Rect& board) {
    const float y = board.getMidY() + 143;
    const float x = board.getMidX();
    engine::LabelTTF* free = headerLabel(this, "免费: ", x - 115, y);
    m_freeLabel = headerLabel(this, "0次", rightOf(free, x - 115), y);
    engine::LabelTTF* price = headerLabel(this, "需要元宝: ", x - 50, y);
    m_priceLabel = headerLabel(this, "0", rightOf(price, x - 50), y);
    // Measured from the price caption, not from the price, so this caption stays put when the
    // price changes. The gap of 30 is all the room the price digits have.
    engine::LabelTTF* gold = headerLabel(this, "剩余元宝: ", rightOf(price, x - 50) + 30, y);
    m_goldLabel = headerLabel(this, decimal(GlobalData::getUserGold()), rightOf(gold, x), y);
    for (engine::LabelTTF* l : {m_freeLabel.get(), m_priceLabel.get(), m_goldLabel.get()}) {
        if (l) l->setColor(kGreen);
    }
}

const MessageRoutes& GambleLayer::routes() {
    static const MessageRoutes r{{{kBoardMsg, msg_selector(GambleLayer::initGameData)},
                                  {kHelpMsg, msg_selector(GambleLayer::getHelpMsg)},
                                  {kDrawMsg, msg_selector(GambleLayer::endGame)},
                                  {kWinnerPush, msg_selector(GambleLayer::getGambleMsg)}}};
    return r;
}

void GambleLayer::onEnter() {
    GameLayer::onEnter();
    routes().enter(this);
}

void GambleLayer::onExit() {
    routes().leave(this);
    GameLayer::onExit();
}

// ---- the board ------------------------------------------------------------------------

void GambleLayer::initGameData(InputMessage* message) {
    if (!message) return;
    m_boardReply = jsonObject(message->value, "m");
    // Needs the new m_boardReply, where it reads the price. Tier 0 matches the fresh carousel,
    // which buildBoard starts at its first position.
    resetNeedGold(0);
    buildBoard();
    if (m_freeLabel) m_freeLabel->setString(decimal(jsonInt(m_boardReply, "freeCount")) + "次");
}

void GambleLayer::buildBoard() {
    // A repeated board reply replaces the board of the first.
    if (m_boardLayer) removeChild(m_boardLayer, true);
    // The old carousel went with the layer. Cleared here, the pointer reads as "no carousel" if
    // the new layer cannot be made.
    m_carousel = nullptr;
    m_boardLayer = engine::Layer::create();
    if (!m_boardLayer) return;
    addChild(m_boardLayer, 1);
    const engine::Size win = winSize();

    m_resultPanel = engine::Scale9Sprite::create("MainView/0012_0093.png");
    if (m_resultPanel) {
        m_resultPanel->setPreferredSize(engine::Size(m_resultPanel->getOriginalSize().width, 70));
        m_resultPanel->setPosition(win.width / 2, win.height / 2 - 40);
        // Invisible until playAction has a line to show; removeAwardSp hides it again.
        m_resultPanel->setOpacity(0);
        m_boardLayer->addChild(m_resultPanel, 2);
    }
    m_leftArrow = engine::Sprite::createWithSpriteFrameName("0007_0031.png");
    m_rightArrow = engine::Sprite::createWithSpriteFrameName("0007_0031.png");
    if (m_leftArrow) {
        m_leftArrow->setRotation(-90);
        m_leftArrow->setPosition(win.width / 2 - 60, win.height / 2);
        m_boardLayer->addChild(m_leftArrow, 2);
    }
    if (m_rightArrow) {
        m_rightArrow->setRotation(90);
        m_rightArrow->setPosition(win.width / 2 + 65, win.height / 2);
        m_boardLayer->addChild(m_rightArrow, 2);
    }
    // Comes before showArrows, which asks the carousel how many positions can be reached.
    buildCarousel();
    showArrows(0);
    buildTiles(jsonArray(m_boardReply, "datas"));
}

void GambleLayer::buildCarousel() {
    const engine::Rect board = m_board->boundingBox();
    engine::Node* content = engine::Node::create();
    m_carousel = MyScrollView::create(this, kCarouselSize, content);
    if (!m_carousel || !content) return;
    const engine::Point at(board.getMidX() - 68, board.getMidY() - 63);
    m_carousel->setPosition(at);
    m_carousel->setTouchEnabled(true);
    PageScroll::takeTouchesInScreen(m_carousel);
    const Json::Value& counts = jsonArray(m_boardReply, "counts");
    // Tiers beyond the carousel's positions are dropped. The picture numbers follow the index:
    // tier 0 uses 0062 and 0059, tier 2 uses 0064 and 0061.
    const int tiers = std::min(static_cast<int>(counts.size()), MyScrollView::kPositions);
    engine::Size cell = kCarouselSize;
    for (int i = 0; i < tiers; ++i) {
        char normal[40];
        char second[40];
        std::snprintf(normal, sizeof normal, "MainView/0012_00%02d.jpg", 62 + i);
        std::snprintf(second, sizeof second, "MainView/0012_00%02d.jpg", 59 + i);
        BaseButton* button = BaseButton::create(normal, second, false);
        if (!button) continue;
        cell = button->getContentSize();
        // The id is the server's "type", not the index; startGame sends it with the draw.
        button->setID(jsonInt(counts[static_cast<Json::ArrayIndex>(i)], "type"));
        button->setTouchEvent(this, event_selector(GambleLayer::startGame));
        button->setXYTouch(15, 30);
        // Buttons of the other tiers lie beside the visible one, so touches are limited to the
        // carousel's visible box.
        button->setTouchRect(engine::Rect(at.x, at.y, kCarouselSize.width, kCarouselSize.height));
        // Buttons stand side by side: with a width of 144 their centres are at 72, 216 and 360.
        button->setPosition(cell.width / 2 + static_cast<float>(i) * cell.width, cell.height / 2);
        button->expansionTouchRect(15, 30, -30, -55);
        m_carousel->addChild(button);
    }
    // The content is three cells wide even when there are fewer tiers; the real number goes to
    // setReachable, and showArrows reads it back.
    m_carousel->setContentSize(engine::Size(3 * cell.width, kCarouselSize.height));
    m_carousel->setReachable(tiers);
    m_boardLayer->addChild(m_carousel, kCarouselZ);
}

// Tiles run clockwise from the top left corner: 0 to 4 along the top, 5 to 8 down the right, 9 to
// 12 back along the bottom, the rest up the left side. The left side is counted from the end, so
// the last tile is always one step below the first: with 16 tiles, tile 13 is three steps below
// the top and tile 15 one step.
void GambleLayer::buildTiles(const Json::Value& datas) {
    m_tiles.clear();
    const engine::Rect board = m_board->boundingBox();
    const float xR = board.getMidX() + 101;
    const float yT = board.getMidY() + 103;
    const int n = std::min(static_cast<int>(datas.size()), kMaxTiles);
    for (int j = 0; j < n; ++j) {
        engine::Point at;
        if (j <= 4) {
            at = engine::Point(xR - kTileStep * static_cast<float>(4 - j), yT);
        } else if (j <= 8) {
            at = engine::Point(xR, yT - kTileStep * static_cast<float>(j - 4));
        } else if (j <= 12) {
            at = engine::Point(xR - kTileStep * static_cast<float>(j - 8), yT - 4 * kTileStep);
        } else {
            at = engine::Point(xR - 4 * kTileStep, yT + kTileStep * static_cast<float>(j - n));
        }
        // Stored before any picture is made, so the positions stay in step with the server's
        // numbering even when a picture is missing.
        m_tiles.push_back(at);
        const Json::Value& tile = datas[static_cast<Json::ArrayIndex>(j)];
        char frameName[48];
        // The frame picture follows the quality: quality 1 gives 0012_0072.png.
        std::snprintf(frameName, sizeof frameName, "0012_00%02d.png", jsonInt(tile, "itemQuailty") + 71);
        if (engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName(frameName)) {
            frame->setPosition(at);
            m_boardLayer->addChild(frame, 1);
        }
        if (engine::Sprite* picture =
                RewardIcon::sprite(RewardIcon::kLuckyDraw, jsonInt(tile, "itemType"), jsonString(tile, "itemImage"))) {
            picture->setPosition(at.x - 2, at.y + 2);
            m_boardLayer->addChild(picture, 1);
        }
    }
}

engine::Point GambleLayer::tileFrame(int n) const {
    // Tile numbers start at 1, as in the server's "index": 1 is the top left tile. A number
    // outside the ring gives the zero point, so moveHighlight checks the range itself.
    if (n < 1 || n > static_cast<int>(m_tiles.size())) return engine::Point();
    return m_tiles[static_cast<std::size_t>(n - 1)];
}

std::vector<BaseButton*> GambleLayer::getTierButtons() const {
    std::vector<BaseButton*> out;
    if (!m_carousel || !m_carousel->getContainer()) return out;
    for (engine::Node* c : m_carousel->getContainer()->getChildren()) {
        if (auto* b = dynamic_cast<BaseButton*>(c)) out.push_back(b);
    }
    return out;
}

void GambleLayer::resetNeedGold(int tier) {
    // The selection is clamped, but the lookup below uses the tier as given. A tier without an
    // entry therefore changes the selection and leaves the old price and picture standing.
    m_selectedTier = std::clamp(tier, 0, MyScrollView::kPositions - 1);
    const Json::Value& counts = jsonArray(m_boardReply, "counts");
    if (tier < 0 || static_cast<Json::ArrayIndex>(tier) >= counts.size()) return;
    const Json::Value& entry = counts[static_cast<Json::ArrayIndex>(tier)];
    if (m_priceLabel) m_priceLabel->setString(decimal(jsonInt(entry, "gold")));
    if (m_tierPicture) removeChild(m_tierPicture, true);
    m_tierPicture = ServerImage::sprite("MainView/%s.png", jsonString(entry, "image"));
    if (!m_tierPicture) return;
    const engine::Rect board = m_board->boundingBox();
    m_tierPicture->setPosition(board.getMidX() + 20, board.getMinY() + 27);
    addChild(m_tierPicture);
}

void GambleLayer::showArrows(int position) {
    // With three reachable positions, 0 shows only the right arrow, 1 both and 2 only the left.
    // Without a carousel, position 0 shows neither.
    const int last = m_carousel ? m_carousel->getReachable() - 1 : 0;
    if (m_leftArrow) m_leftArrow->setVisible(position > 0);
    if (m_rightArrow) m_rightArrow->setVisible(position < last);
}

void GambleLayer::lockCarousel(bool locked) {
    // The flag makes startGame refuse a draw, while the calls below stop scrolling and presses;
    // all three are released together.
    m_drawing = locked;
    if (m_carousel) m_carousel->setTouchEnabled(!locked);
    for (BaseButton* b : getTierButtons()) b->setIsTouch(!locked);
}

// ---- a draw --------------------------------------------------------------------------------

void GambleLayer::startGame(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button || m_drawing) return;
    const int id = button->getID();
    // A tier id outside 1 to 3 goes out as 1, so an id of 7 asks for the first tier.
    GameCommand::send(kDrawMsg, {decimal(id >= 1 && id <= 3 ? id : 1)});
    if (m_highlight) removeChild(m_highlight, true);
    m_highlight = nullptr;
    m_bonusLayer->removeAllChildrenWithCleanup(true);
    m_stepsLeft = 0;
}

void GambleLayer::endGame(InputMessage* message) {
    if (!message) return;
    m_boardReply = jsonObject(message->value, "m");
    // The draw reply also carries prices, so the header is refreshed for the tier already chosen.
    // The ring is not rebuilt.
    resetNeedGold(m_selectedTier);
    m_resultCursor = 0;
    m_resultCount = static_cast<int>(jsonArray(m_boardReply, "datas").size());
    // The lock holds over all results of this draw; playIndexWardAction lifts it after the last
    // one.
    lockCarousel(true);
    if (m_freeLabel) m_freeLabel->setString(decimal(jsonInt(m_boardReply, "freeCount")) + "次");
    // The results are kept apart from m_boardReply, because a board reply arriving during the draw
    // replaces that one.
    m_drawReply = m_boardReply;
    // A reply while results still play starts over with the new ones.
    stopActionByTag(kNextResultTag);
    // Either the running steps or the pending action can be active here. If one survived, it would
    // advance the same cursor as the new draw and skip results.
    unschedule(schedule_selector(GambleLayer::step));
    m_stepInterval = 0;
    m_currentTile = 1;
    playIndexWardAction();
}

void GambleLayer::playIndexWardAction() {
    // Each call takes one result and the call after the last unlocks: with two results, cursor 0
    // and 1 play and cursor 2 ends the draw.
    if (m_resultCursor < m_resultCount) {
        const Json::Value& r = jsonItem(jsonArray(m_drawReply, "datas"), static_cast<Json::ArrayIndex>(m_resultCursor));
        if (m_highlight) removeChild(m_highlight, true);
        m_highlight = nullptr;
        m_bonusLayer->removeAllChildrenWithCleanup(true);

        const int tiles = getTileCount();
        m_resultIndex = jsonInt(r, "index");
        // On 16 tiles, index 5 takes 2 * 16 + 5 = 37 steps: two laps ending on tile 16, then five
        // more to tile 5. An index off the board takes 32 steps, and step then removes the
        // highlight.
        const bool onBoard = m_resultIndex >= 1 && m_resultIndex <= tiles;
        // Twice round the ring, then on to the won tile.
        m_stepsLeft = 2 * tiles + (onBoard ? m_resultIndex : 0);

        m_resultLines.clear();
        const std::string text = jsonString(r, "text");
        if (text.size() > 1) m_resultLines.push_back("你获得了: <font color=\"#71eab5\">" + GameLabelTTF::escape(text) + "</font>");
        const Json::Value& item = jsonObject(r, "item");
        const std::string name = jsonString(item, "name");
        const std::string line = itemLine(jsonInt(item, "quailty"), name);
        if (!jsonAt(item, {"name"}).isNull()) m_resultLines.push_back(line);
        const Json::Value& childs = jsonAt(r, {"childs"});
        m_bonusTiles.clear();
        // Without a "childs" array only one line will be shown, so a named item replaces the text
        // line. With the array, text, item and children each keep their own line, and each child
        // adds its tile to m_bonusTiles.
        if (!childs.isArray()) {
            if (name.size() > 1) m_resultLines.assign(1, line);
        } else {
            for (const Json::Value& child : childs) {
                const Json::Value& childItem = jsonObject(child, "item");
                const std::string childName = jsonString(childItem, "name");
                if (childName.size() > 1) m_resultLines.push_back(itemLine(jsonInt(childItem, "quailty"), childName));
                m_bonusTiles.push_back(decimal(jsonInt(child, "index")));
            }
        }
        // Runs on every frame; step keeps its own clock to decide when the highlight moves.
        schedule(schedule_selector(GambleLayer::step));
    } else {
        lockCarousel(false);
    }
    ++m_resultCursor;
}

engine::Scale9Sprite* GambleLayer::makeHighlight() const {
    engine::Scale9Sprite* frame = engine::Scale9Sprite::createWithSpriteFrameName("0017_0003.png");
    if (frame) frame->setPreferredSize(engine::Size(60, 60));
    return frame;
}

bool GambleLayer::moveHighlight(engine::Scale9Sprite* frame, int n) const {
    // False means the frame was not placed, either because there is none or because n names no
    // tile; getSpecialWard skips such frames.
    if (!frame || n < 1 || n > getTileCount()) return false;
    const engine::Point at = tileFrame(n);
    frame->setPosition(at.x - 2, at.y + 2);
    return true;
}

void GambleLayer::step(float dt) {
    m_stepClock += dt;
    // The clock restarts at 0 after each move without carrying the remainder over, so the
    // highlight moves at most one tile per frame.
    if (m_stepClock < m_stepInterval) return;
    m_stepClock = 0;
    // The pause grows with each move towards a limit, so the highlight starts fast and slows down.
    // For tier 0 it goes 0.0042, 0.0077 and on towards about 0.026 seconds; for tier 2 the limit
    // is about 0.005, a much quicker run.
    m_stepInterval = ((m_stepInterval + 0.005f) - 0.002f * static_cast<float>(m_selectedTier)) * 1.05f * 0.8f;
    if (m_stepsLeft > 0) {
        // Made on the first move of each result. If it cannot be made, the steps are still counted
        // down and the result is still shown.
        if (!m_highlight && getTileCount() > 0) {
            m_highlight = makeHighlight();
            if (m_highlight) addChild(m_highlight, 3);
        }
        moveHighlight(m_highlight, m_currentTile);
        ++m_currentTile;
        --m_stepsLeft;
    }
    // A board without tiles has no steps to take, so the first call falls through to the result at
    // once.
    if (m_stepsLeft > 0) {
        if (m_currentTile > getTileCount()) m_currentTile = 1;
        return;
    }
    unschedule(schedule_selector(GambleLayer::step));
    m_stepInterval = 0;
    m_currentTile = 1;
    // An index that names no tile lights none.
    if (m_highlight && (m_resultIndex < 1 || m_resultIndex > getTileCount())) {
        removeChild(m_highlight, true);
        m_highlight = nullptr;
    }
    playAction();
}

void GambleLayer::showLine(const std::string& markup, float y) {
    GameLabelTTF* label = GameLabelTTF::create(markup, kFont, 12, 0);
    if (!label) return;
    label->setPosition(winSize().width / 2, y);
    addChild(label, 10);
    // Each line removes itself when its rise ends, so several can be on screen together without
    // being tracked.
    label->runAction(engine::Sequence::createWithTwoActions(
        engine::MoveBy::create(kLineSeconds, engine::Point(0, kLineRise)),
        engine::CallFuncN::create(this, callfuncN_selector(GambleLayer::removeAwardSp))));
}

void GambleLayer::playAction() {
    const float y = winSize().height / 2 - 40;
    if (!m_resultLines.empty()) {
        if (m_resultPanel) m_resultPanel->setOpacity(255);
        const std::string first = m_resultLines.front();
        // Only the first line is taken here; the rest stay in m_resultLines for getSpecialWard,
        // which shows them when there are bonus tiles.
        m_resultLines.erase(m_resultLines.begin());
        showLine(first, y);
    }
    // The gold figure changes only now, after the highlight has stopped.
    if (m_goldLabel) m_goldLabel->setString(decimal(GlobalData::getUserGold()));
    getSpecialWard(!m_bonusTiles.empty());
}

void GambleLayer::getSpecialWard(bool hasBonus) {
    const float wait = hasBonus ? kBonusWait : kPlainWait;
    if (m_highlight) {
        // In a bonus result this fade starts after the same wait as the bonus frames' fade-in, so
        // the light passes from the won tile to the bonus tiles.
        m_highlight->runAction(engine::Sequence::createWithTwoActions(engine::DelayTime::create(wait),
                                                                      engine::FadeOut::create(kFadeSeconds)));
    }
    if (hasBonus) {
        engine::log("获得随机个数奖励");
        m_bonusLayer->removeAllChildrenWithCleanup(true);
        for (const std::string& tile : m_bonusTiles) {
            engine::Scale9Sprite* frame = makeHighlight();
            if (!moveHighlight(frame, StrExt::stringToNum<int>(tile))) continue;
            frame->setOpacity(0);
            m_bonusLayer->addChild(frame);
            frame->runAction(engine::Sequence::createWithTwoActions(engine::DelayTime::create(kBonusWait),
                                                                    engine::FadeIn::create(kFadeSeconds)));
        }
        const float y = winSize().height / 2 - 40;
        // The remaining lines start under the first, 20 apart: two of them begin 20 and 40 below
        // it.
        for (std::size_t i = 0; i < m_resultLines.size(); ++i)
            showLine(m_resultLines[i], y - 20 * static_cast<float>(i + 1));
    } else {
        engine::log("直接单一奖励");
    }
    // The next result waits until the fades are over, since playIndexWardAction removes the
    // highlight and the bonus frames.
    nextResultAfter(wait + kFadeSeconds);
    m_bonusTiles.clear();
    m_resultLines.clear();
}

void GambleLayer::nextResultAfter(float seconds) {
    engine::Action* next = engine::Sequence::createWithTwoActions(
        engine::DelayTime::create(seconds), engine::CallFunc::create(this, callfunc_selector(GambleLayer::playIndexWardAction)));
    // The tag lets endGame cancel this action when a new draw reply arrives.
    next->setTag(kNextResultTag);
    runAction(next);
}

void GambleLayer::removeAwardSp(engine::Node* line) {
    if (line) line->removeFromParentAndCleanup(true);
    // m_resultLines is filled when a result begins and emptied once its lines are shown. A line
    // that ends while the next result's highlight is still running therefore leaves the panel
    // visible.
    if (m_resultLines.empty() && m_resultPanel) m_resultPanel->setOpacity(0);
}

// ---- announcements --------------------------------------------------------------------------

void GambleLayer::getGambleMsg(InputMessage* message) {
    if (!message) return;
    const Json::Value& m = jsonObject(message->value, "m");
    std::string items;
    for (const Json::Value& item : jsonArray(m, "items")) {
        items += "<font color=\"#" + qualityColorHex(jsonInt(item, "quailty")) + "\">" +
                 GameLabelTTF::escape(jsonString(item, "name")) + "</font>  ";
    }
    // Only the player's name is escaped here: items already holds finished markup.
    m_announcements.push_back(GameLabelTTF::escape(jsonString(m, "playerName")) + "获得了 " + items);
    while (m_announcements.size() > kAnnouncementLimit) m_announcements.pop_front();
    // Starts this announcement if the strip is idle; otherwise it waits in the queue until
    // resetAction.
    stopAction();
}

void GambleLayer::stopAction() {
    if (m_announcements.empty()) {
        m_announcementRunning = false;
        return;
    }
    if (m_announcementRunning || !m_announcement) return;
    m_announcement->setText(m_announcements.front());
    const float x = winSize().width / 2 + 226;
    // Measured after setText, because the way to the left depends on the width of the new text.
    const float width = m_announcement->getContentSize().width;
    m_announcement->setPosition(x, 15);
    // The time grows with the distance, which keeps the speed similar for short and long texts. In
    // a window 480 wide, x is 466; a text 200 wide takes (466 + 200 + 150) / 60 = 13.6 seconds.
    m_announcement->runAction(engine::Sequence::createWithTwoActions(
        engine::MoveTo::create((x + width + 150) / 60, engine::Point(-width, 15)),
        engine::CallFunc::create(this, callfunc_selector(GambleLayer::resetAction))));
    m_announcements.pop_front();
    m_announcementRunning = true;
}

void GambleLayer::resetAction() {
    // Cleared first, because stopAction does nothing while an announcement counts as running.
    m_announcementRunning = false;
    stopAction();
}

// ---- help ----------------------------------------------------------------------------------------

void GambleLayer::sendMsgHelp(engine::Ref*, unsigned int) { GameCommand::send(kHelpMsg); }

void GambleLayer::getHelpMsg(InputMessage* message) {
    if (!message) return;
    BaseDialogLayer* dialog = BaseDialogLayer::create();
    if (!dialog) return;
    dialog->setTitleName("0051_0000.png");
    engine::Scale9Sprite* frame = dialog->getFrame();
    // Without a frame the dialog's parts are placed around the window's centre.
    const engine::Point at = frame ? frame->getPosition() : engine::Point(winSize().width / 2, winSize().height / 2);
    const engine::Size fs = frame ? frame->getContentSize() : engine::Size();
    if (engine::Scale9Sprite* panel = engine::Scale9Sprite::create("MainView/0019_0010.png")) {
        const engine::Size own = panel->getOriginalSize();
        panel->setPreferredSize(engine::Size(own.width, own.height + 15));
        panel->setPosition(at);
        dialog->addChild(panel);
    }
    std::string content = jsonString(message->value, {"m", "content"});
    // Line breaks may arrive as a backslash followed by an n; they become real breaks before the
    // label is made.
    StrExt::replace_all_distinct(content, "\\n", "\n");
    engine::LabelTTF* text = engine::LabelTTF::create(content, kFont, 11, engine::Size(fs.width - 50, fs.height - 40),
                                                      engine::TextHAlignment::Left);
    if (text) {
        text->setAnchorPoint(engine::Point(0, 1));
        // The text hangs from its top edge, 25 below the close button's position, or below the
        // frame's top when there is no button.
        const float closeY = dialog->getCloseButton() ? dialog->getCloseButton()->getPositionY() : at.y + fs.height / 2;
        text->setPosition(40, closeY - 25);
        dialog->addChild(text);
    }
    MainMenuLayer::addLayer(dialog, false);
}
