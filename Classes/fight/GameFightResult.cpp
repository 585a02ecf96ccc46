/*
 * Builds the result screen of a battle from one FightResultData and leads the player on from it.
 * init lays the pieces out downwards from the title, taking most positions from the sizes of
 * pieces already placed, so the order of its steps matters. The reward counters are created there
 * but set going by startCounters. The replay and return buttons call the target given to create,
 * while the jump buttons come back to btnJump, which closes this screen, opens another layer and
 * takes the playback off the hub.
 */
#include "fight/GameFightResult.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "base/ServerImage.h"
#include "base/StrExt.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/labels/ProgressTimer.h"
#include "engine/render/Texture2D.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "general/General.h"
#include "pack/PackMainLayer.h"
#include "ui/ActionLabel.h"
#include "ui/BaseButton.h"
#include "ui/GameLabelTTF.h"
#include "ui/Quality.h"
#include "ui/ScreenParts.h"
#include "ui/SpriteRecolour.h"
#include "ui/VariableLabelTTF.h"

using engine::Point;
using engine::Sprite;

namespace {

const char* const kFont = "Thonburi";
const Point kLeftMiddle(0, 0.5f);
const Point kCentre(0.5f, 0.5f);
const engine::Color3B kYellow(255, 255, 0);
const engine::Color3B kGreen(0, 255, 0);
const engine::Color3B kRed(255, 0, 0);
constexpr float kRowStep = 22;
constexpr float kSignGap = 40;
constexpr float kExpFrameWidth = 230;
constexpr float kExpFrameHeight = 7;
constexpr float kItemStepX = 55;
constexpr float kItemStepY = 58;

// A picture by file (MainView/...) or by frame name; anchor given.
Sprite* picture(engine::Node* parent, const std::string& name, bool frame, float x, float y, const Point& anchor) {
    // With frame set, the name is looked up among the loaded sprite frames; otherwise it is a file
    // to load.
    return ScreenParts::place(parent, frame ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name),
                              Point(x, y), anchor);
}

engine::LabelTTF* label(engine::Node* parent, const std::string& text, float size, float x, float y,
                        const Point& anchor = kLeftMiddle) {
    return ScreenParts::label(parent, text, size, Point(x, y), engine::colors::white, anchor);
}

// A null node counts as size 0, so the layout sums in init still work when a picture could not be
// made.
float width(const engine::Node* n) { return n ? n->getContentSize().width : 0; }
float height(const engine::Node* n) { return n ? n->getContentSize().height : 0; }

void moveUp(engine::Node* n, float dy) {
    if (n) n->setPositionY(n->getPositionY() + dy);
}

// Caption, sign and counter of one reward row; the counter counts to `end`.
struct RewardRow {
    engine::LabelTTF* caption = nullptr;
    engine::LabelTTF* sign = nullptr;
    ActionLabel* counter = nullptr;

    // Works from left to right, each piece starting from the measured end of the one before. A
    // caption 90 wide at x 100 ends at 190, the sign follows at 230, and with a sign 10 wide the
    // counter starts at 240.
    void build(engine::Node* parent, const char* text, const char* signText, int end, float x, float y) {
        caption = label(parent, text, 18, x, y);
        const float signX = x + width(caption) + kSignGap;
        sign = label(parent, signText, 18, signX, y);
        counter = ActionLabel::create(0, end, 18, 1);
        // Without a counter the row still shows its caption and sign; the pointer stays null,
        // which moveUp and startCounters both allow for.
        if (!counter) return;
        counter->setAnchorPoint(kLeftMiddle);
        counter->setPosition(signX + width(sign), y);
        parent->addChild(counter);
    }
    // Shifts the built row as a whole. The :: prefix is needed to reach the free function, which
    // this method's own name hides.
    void moveUp(float dy) {
        ::moveUp(caption, dy);
        ::moveUp(sign, dy);
        ::moveUp(counter, dy);
    }
};

// "ZB/<pic>.jpg", with general portraits and goods pictures under their own folders.
std::string itemIconPath(const std::string& pic) {
    // The replacements look at the folder together with the start of the name: ZB/s_12.jpg becomes
    // WJ/TX/s_12.jpg, and ZB/4001.jpg becomes SC/4001.jpg. Other names stay under ZB.
    std::string path = ServerImage::path("ZB/%s.jpg", pic);
    // An empty path goes back as it is; addItems tests for it and takes another way to get a
    // picture.
    if (path.empty()) return path;
    StrExt::replace_all_distinct(path, "ZB/s_", "WJ/TX/s_");
    StrExt::replace_all_distinct(path, "ZB/40", "SC/40");
    return path;
}

// INT_MIN has no positive counterpart in an int, so std::abs is undefined for it; INT_MAX is the
// nearest value.
int absolute(int v) { return v == INT_MIN ? INT_MAX : std::abs(v); }

} // namespace

// The screen comes back autoreleased, so the caller must retain it or add it to a parent. Null
// means that init failed.
GameFightResult* GameFightResult::create(const FightResultData& data, engine::Ref* target,
                                         engine::SEL_EventHandler replay, engine::SEL_EventHandler back) {
    auto* layer = new GameFightResult();
    if (!layer->init(data, target, replay, back)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool GameFightResult::init(const FightResultData& data, engine::Ref* target, engine::SEL_EventHandler replay,
                           engine::SEL_EventHandler back) {
    if (!GameLayer::init()) return false;
    // Must come before the rest: addStars, addItems and addJumpButtons read m_data, not the
    // parameter.
    m_data = data;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width;
    const float h = win.height;

    Sprite* bg = picture(this, "MainView/0000_0111.jpg", false, w / 2, h / 2, kCentre);
    char name[64];
    // An evaluate of 0 or less takes 0016_0001.png as the title, and 1 or more takes
    // 0016_0003.png.
    std::snprintf(name, sizeof name, "MainView/0016_000%u.png", m_data.evaluate < 1 ? 1u : 3u);
    const float titleY = h / 2 + height(bg) / 3;
    Sprite* title = picture(this, name, false, w / 2, titleY, kCentre);
    const float titleH = height(title);

    // ( 回合数： 7/20 )
    if (VariableLabelTTF* rounds = VariableLabelTTF::create()) {
        char fround[16];
        std::snprintf(fround, sizeof fround, "%d", m_data.fround);
        rounds->addTTF("( 回合数： ", kFont, 12, kYellow);
        rounds->addTTF(fround, kFont, 12, kGreen);
        rounds->addTTF("/20 )", kFont, 12, kYellow);
        // The total width is known only once all three pieces are added, so the line is centred
        // last.
        rounds->setPosition(w / 2 - rounds->getTotalWidth() / 2, titleY - 80);
        addChild(rounds);
    }

    // This flag picks the kind of rewards. A campaign battle shows silver and experience; any
    // other shows prestige, exploit and a score row between them.
    const bool campaign = m_data.isNotCampaign == 0;
    engine::LabelTTF* caption = label(this, "基础奖励：", 18, w / 2 - width(bg) / 2 + 30, titleY - titleH / 2 - 60);
    const float iconX = caption ? caption->getPositionX() : w / 2 - width(bg) / 2 + 30;
    const float captionY = caption ? caption->getPositionY() : titleY - titleH / 2 - 60;
    // Placed at y 0 for now, because its real height depends on its own picture height. The
    // experience icon, the experience text and the items heading further down are handled the same
    // way.
    Sprite* row1Icon = picture(this, campaign ? "0016_0008.png" : "0008_0017.png", true, iconX, 0, kLeftMiddle);
    const float row1Y = captionY - height(caption) / 2 - height(row1Icon) / 2;
    if (row1Icon) row1Icon->setPositionY(row1Y);
    // The rows are first laid out one step apart. With row1Y at 400, the score row is at 378, the
    // spare row at 356 and the second reward row at 334; the branch on campaign below then closes
    // the gap.
    const float scoreY = row1Y - kRowStep;
    Sprite* scoreIcon = picture(this, "0016_0023.png", true, iconX, scoreY, kLeftMiddle);
    const float spareY = scoreY - kRowStep;
    Sprite* spareIcon = picture(this, "0016_0023.png", true, iconX, spareY, kLeftMiddle);
    // This icon is never shown; only its row position is used, for placing the second reward row.
    if (spareIcon) spareIcon->setVisible(false);
    Sprite* row2Icon = picture(this, campaign ? "0016_0002.png" : "0016_0007.png", true, iconX, spareY - kRowStep,
                               kLeftMiddle);

    const float captionX = iconX + width(row1Icon) + 10;
    RewardRow row1;
    row1.build(this, campaign ? "获得银币：" : "获得威望：", "+", m_data.copperOrPrestige, captionX, row1Y);
    RewardRow row2;
    row2.build(this, campaign ? "获得经验：" : "获得战功：", "+", m_data.expOrExploit, captionX, spareY - kRowStep);
    m_row1Counter = row1.counter;
    m_row2Counter = row2.counter;

    // Continuing with row1Y at 400, a campaign battle hides the score icon and lifts the second
    // row from 334 to 364. Otherwise its text goes to 354 and its icon to 356, below the score.
    // This has to happen before levelY is taken, since the level line and everything under it hang
    // from that icon.
    if (campaign) {
        if (scoreIcon) scoreIcon->setVisible(false);
        moveUp(row2Icon, 30);
        row2.moveUp(30);
    } else {
        row2.moveUp(20);
        if (row2Icon) row2Icon->setPositionY(spareY);
        RewardRow score;
        // The sign has its own label, so the counter gets only the magnitude: a score of -15 shows
        // "-" and counts to 15. A score of 0 gets "+".
        score.build(this, "获得积分：", m_data.score < 0 ? "-" : "+", absolute(m_data.score), iconX + width(scoreIcon) + 10,
                    scoreY);
        m_scoreCounter = score.counter;
        engine::log("显示积分:%d", m_data.score);
    }

    // Level and experience.
    const float levelY = (row2Icon ? row2Icon->getPositionY() : spareY - kRowStep) - 25;
    Sprite* levelIcon = picture(this, "0000_0106.png", true, iconX, levelY, kLeftMiddle);
    char level[16];
    // Level and experience come from GlobalData, not from the battle's data, so they are the
    // player's values at the moment this screen is built.
    std::snprintf(level, sizeof level, "%d", GlobalData::Instance()->getlevel());
    label(this, level, 13, iconX + width(levelIcon) + 2, levelY);
    Sprite* expIcon = picture(this, "0000_0109.png", true, iconX, 0, kLeftMiddle);
    const float expY = levelY - height(levelIcon) / 2 - height(expIcon) / 2 - 4;
    if (expIcon) expIcon->setPositionY(expY);
    const float frameX = iconX + width(expIcon) + 2;
    if (engine::Scale9Sprite* frame = engine::Scale9Sprite::createWithSpriteFrameName("0000_0101.png")) {
        frame->setContentSize(engine::Size(kExpFrameWidth, kExpFrameHeight));
        frame->setAnchorPoint(kLeftMiddle);
        frame->setPosition(frameX, expY);
        addChild(frame);
    }
    const float exp = GlobalData::Instance()->getexp();
    const float maxExp = GlobalData::Instance()->getmaxExp();
    if (Sprite* barSprite = Sprite::createWithSpriteFrameName("0000_0103.png")) {
        if (engine::ProgressTimer* bar = engine::ProgressTimer::create(barSprite)) {
            bar->setType(engine::ProgressTimerType::Bar);
            // The change rate lets the bar vary in width only, and the midpoint at x 0 fixes its
            // left end, so it fills from left to right.
            bar->setBarChangeRate(Point(1, 0));
            bar->setMidpoint(Point(0, 0.5f));
            bar->setAnchorPoint(kLeftMiddle);
            bar->setPosition(frameX, expY);
            const float percent = maxExp > 0 ? exp * 100 / maxExp * kExpFrameWidth / 150 : 0;
            bar->setPercentage(std::clamp(percent, 0.0f, 100.0f));
            addChild(bar);
        }
    }
    char expText[64];
    std::snprintf(expText, sizeof expText, "%.0f/%.0f", static_cast<double>(exp), static_cast<double>(maxExp));
    if (engine::LabelTTF* t = label(this, expText, 9.5f, frameX + kExpFrameWidth / 2, 0, kCentre))
        t->setPositionY(expY - kExpFrameHeight / 2 - height(t) / 2 - 1);

    Sprite* heading = picture(this, "0016_0006.png", true, iconX, 0, kLeftMiddle);
    if (heading) {
        heading->setPositionY(expY - height(heading) / 2 - 12);
        // Stays hidden until addItems has placed a first cell, so a battle without items shows no
        // heading.
        heading->setVisible(false);
        m_itemsHeading = heading;
        // Called only when the heading exists, because addItems uses m_itemsHeading without
        // testing it.
        addItems(iconX, heading->getPositionY());
    }

    if (m_data.gainStatus == 1) label(this, "包裹已满，获取失败", 18, w / 2, h / 2 - 35, kCentre);

    struct ButtonLayout {
        const char* text;
        engine::SEL_EventHandler callback;
        int side;
    };
    // The side mirrors the two buttons about the middle. With buttons 100 wide their centres are
    // 75 to the left and right, which leaves 50 between them whatever the picture width.
    for (const ButtonLayout& layout : {ButtonLayout{"重 播", replay, -1}, ButtonLayout{"返 回", back, 1}}) {
        BaseButton* button = BaseButton::create("0008_0060.png", "0008_0061.png", true);
        if (!button) continue;
        button->setBtnName(layout.text, kFont, 14);
        // The same number as a jump button's id, but without a clash: these two buttons report to
        // target and not to btnJump, which is where ids are told apart.
        button->setID(2);
        button->setTouchPriority(kButtonPriority);
        button->expansionTouchRect(0, -15, 0, 30);
        button->setTouchEvent(target, layout.callback);
        button->setPosition(w / 2 + static_cast<float>(layout.side) * (width(button) / 2 + 25), h / 2 - 210);
        addChild(button);
    }

    addStars(titleY, titleH);
    if (m_data.evaluate == 0) engine::log("%s", m_data.guideDesc.c_str());
    // The expected team size and level share the level line's height, to its right. The jump
    // buttons appear only in this case, whatever m_data.jumpButtons holds.
    if (m_data.isGuide != 0) {
        char text[160];
        std::snprintf(text, sizeof text, "期望上阵人数: <font color=\"#00ff00\">%d人</font>", m_data.fGenerals);
        // Placed by their left ends, as the panel's other lines.
        if (GameLabelTTF* l = GameLabelTTF::create(text, kFont, 11, 0)) {
            l->setAnchorPoint(kLeftMiddle);
            l->setPosition(w / 2 - 80, levelY);
            addChild(l);
        }
        std::snprintf(text, sizeof text, "期望武将等级: <font color=\"#00ff00\">%d</font>", m_data.generalLevel);
        if (GameLabelTTF* l = GameLabelTTF::create(text, kFont, 11, 0)) {
            l->setAnchorPoint(kLeftMiddle);
            l->setPosition(w / 2 + 40, levelY);
            addChild(l);
        }
        addJumpButtons();
    }
    // Added whether or not isGuide is set.
    if (engine::LabelTTF* hint = label(this, m_data.guideDesc, 13, w / 2, h / 2 - 160, kCentre)) hint->setColor(kRed);
    return true;
}

void GameFightResult::addStars(float titleY, float titleHeight) {
    const float w = engine::Director::getInstance()->getWinSize().width;
    // A negative rating gives no stars, and one above kMaxStars is cut to it.
    const int n = std::clamp(m_data.evaluate, 0, kMaxStars);
    for (int i = 0; i < n; ++i) {
        // Centres the row at 25 per star. Three stars stand at -25, 0 and +25 from the middle. The
        // half width is an integer division, so two stars start at -12 and stand at -12 and +13.
        const float x = w / 2 - static_cast<float>((25 * n - 25) / 2) + 25.0f * static_cast<float>(i);
        picture(this, "0003_0001.png", true, x, titleY - titleHeight / 2 - 15, kCentre);
    }
}

// Needs m_itemsHeading to be set. The index i moves on only when a cell was made, so a cell that
// fails leaves no hole in the grid.
void GameFightResult::addItems(float headingX, float headingY) {
    const float headingH = height(m_itemsHeading);
    int i = 0;
    for (const Json::Value& item : m_data.items) {
        Sprite* cell = Sprite::createWithSpriteFrameName("0016_0005.png");
        if (!cell) continue;
        // The remainder gives the column and the integer quotient the row. If kItemsPerRow were 5,
        // index 6 would be one column to the right (55) and one row down (58) from the first cell.
        const float x = headingX + width(cell) / 2 + kItemStepX * static_cast<float>(i % kItemsPerRow);
        const float y = headingY - headingH / 2 - height(cell) / 2 - 5 - kItemStepY * static_cast<float>(i / kItemsPerRow);
        cell->setPosition(x, y);
        addChild(cell);
        m_itemsHeading->setVisible(true);
        ++i;

        const std::string path = itemIconPath(jsonString(item, "pic"));
        engine::log("%s", path.c_str());
        // The picture and the name are children of the cell, so their positions count from its
        // lower left corner; the name's y of -7 puts it just below the cell.
        const float iconX = width(cell) / 2;
        Sprite* icon = path.empty() ? ServerImage::sprite("ZB/%s.jpg", "") : Sprite::create(path);
        if (icon) {
            icon->setPosition(iconX, height(cell) / 2);
            cell->addChild(icon);
        }
        if (engine::LabelTTF* name = label(cell, jsonString(item, "name"), 10, iconX, -7, kCentre))
            name->setColor(qualityColor(jsonInt(item, "quality")));
    }
}

// The text is a comma-separated list: "1,2" gives both buttons and "2" only the right one. Numbers
// other than 1 and 2 are ignored.
void GameFightResult::addJumpButtons() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    for (const std::string& piece : StrExt::split(m_data.jumpButtons, ",")) {
        const int number = StrExt::stringToNum<int>(piece);
        if (number != 1 && number != 2) continue;
        const int tag = number == 1 ? kJumpGeneralsTag : kJumpBagTag;
        // The tag shows that this button already exists, so "1,1" still gives one button.
        if (getChildByTag(tag)) continue;
        BaseButton* button = number == 1 ? BaseButton::create("0017_0029.png", "0017_0028.png", true)
                                         : BaseButton::create("0017_0027.png", "0017_0026.png", true);
        if (!button) continue;
        // btnJump reads this id to choose the layer to open.
        button->setID(number);
        button->setTouchPriority(kButtonPriority);
        button->setTouchEvent(this, event_selector(GameFightResult::btnJump));
        button->setPosition(win.width / 2 + (number == 1 ? -70.0f : 70.0f), win.height / 2 - 100);
        addChild(button, 0, tag);
    }
}

void GameFightResult::startCounters() {
    // A campaign battle makes no score counter, and any counter may have failed to build, hence
    // the null test.
    for (ActionLabel* counter : {m_row1Counter, m_row2Counter, m_scoreCounter}) {
        if (counter) counter->startAction();
    }
}

void GameFightResult::btnJump(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    // Removing the screen gives up its parent's reference, and removing the playback can give up
    // more. This reference keeps the screen, and with it the button whose id is read below, alive
    // until the end of the method.
    retain();
    removeFromParentAndCleanup(true);
    if (button->getID() == 1) {
        MainMenuLayer::addLayer(General::create(), false);
    } else if (button->getID() == 2) {
        MainMenuLayer::addLayer(PackMainLayer::create(), false);
    }
    // The playback goes last, after the new layer is on the hub. Both steps work through the hub,
    // which may not exist here, hence the test.
    if (MainMenuLayer* hub = MainMenuLayer::existing()) hub->removeChildByTag(MainMenuLayer::kFightTag, true);
    release();
}

// ---- helpers no screen calls -----------------------------------------------------------------

std::string GameFightResult::imgNameByNum(int number) {
    switch (number) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: {
        char name[40];
        std::snprintf(name, sizeof name, "MainView/0021_000%d.png", number + 2);
        return name;
    }
    case 8: return "MainView/0021_0020.png";
    case 9: return "MainView/0021_0021.png";
    case 10: return "MainView/0021_0022.png";
    default: return std::string();
    }
}

engine::Node* GameFightResult::createCHNum(int number, float& outWidth) {
    // Set first, so that a caller also reads 0 when null is returned for a number outside 1 to 99.
    outWidth = 0;
    if (number < 1 || number > 99) return nullptr;
    // 7 = 七, 10 = 十, 15 = 十五, 20 = 二十, 21 = 二十一.
    std::vector<int> digits;
    if (number < 10) {
        digits.push_back(number);
    } else {
        // The tens digit is left out from 10 to 19, where the sign for ten stands alone, and a
        // zero unit is not written: 30 becomes 3, 10 and 34 becomes 3, 10, 4.
        if (number >= 20) digits.push_back(number / 10);
        digits.push_back(10);
        if (number % 10) digits.push_back(number % 10);
    }
    engine::Node* row = engine::Node::create();
    if (!row) return nullptr;
    for (int d : digits) {
        Sprite* s = Sprite::create(imgNameByNum(d));
        // A digit without a picture is skipped and adds no width, so the row closes up around it.
        if (!s) continue;
        s->setAnchorPoint(Point(0, 0.5f));
        // outWidth is both the running pen position and the result: each picture starts where the
        // one before ended, and the last sum is the row's full width.
        s->setPosition(outWidth, 0);
        row->addChild(s);
        outWidth += width(s);
    }
    return row;
}

Sprite* GameFightResult::recolouredCopy(Sprite* source, bool lighten) {
    return SpriteRecolour::copy(source, lighten ? SpriteRecolour::kLight : SpriteRecolour::kGrey);
}
