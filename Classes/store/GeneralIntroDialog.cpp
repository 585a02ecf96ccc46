/*
 * Shows one general of a page: portrait and name, the points needed and held, three stats and two
 * introduction texts. initWithPage does all the reading and building at once; the point totals
 * come from the page itself, the rest from the chosen entry of its "datas". The backdrop,
 * portrait, name and close button sit on the layer in window positions, while the text lines and
 * stats are children of the panel and use its coordinates. The layer claims every touch until
 * pressClose removes it.
 */
#include "store/GeneralIntroDialog.h"

#include <cstdio>

#include "base/JsonRead.h"
#include "base/ServerImage.h"
#include "base/TouchPriority.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/LayerColor.h"
#include "engine/sprites/Sprite.h"
#include "ui/GameLabelTTF.h"

namespace {

// The value goes into the markup unescaped, so it must not contain markup characters; the callers
// here pass only numbers.
std::string yellowValue(const char* caption, const std::string& value) {
    return std::string(caption) + "<font color=\"#ffff00\">" + value + "</font>";
}

// A caption in green and the server's text; under two bytes it is "无".
std::string introLine(const char* caption, const std::string& text) {
    // The size is in bytes: a lone "0" is replaced by "无", while one Chinese character takes three
    // bytes in UTF-8 and is shown. Escaping keeps a "<" in the text from being read as a tag.
    return std::string("<font color=\"#00ff00\">") + caption + "</font>" +
           (text.size() < 2 ? std::string("无") : GameLabelTTF::escape(text));
}

// x and top give the label's upper left corner, so a taller text grows downward.
GameLabelTTF* addMarkup(engine::Node* parent, const std::string& text, float size, float width, float x, float top) {
    GameLabelTTF* label = GameLabelTTF::create(text, "Thonburi", size, width);
    if (!label) return nullptr;
    label->setAnchorPoint(engine::Point(0, 1));
    label->setPosition(x, top);
    parent->addChild(label, 1);
    return label;
}

} // namespace

GeneralIntroDialog* GeneralIntroDialog::create(const Json::Value& pageJson, int index) {
    auto* d = new GeneralIntroDialog();
    if (!d->initWithPage(pageJson, index)) {
        delete d;
        return nullptr;
    }
    d->autorelease();
    return d;
}

bool GeneralIntroDialog::initWithPage(const Json::Value& page, int index) {
    if (!GameLayer::init()) return false;
    setTouchPriority(TouchPriority::kDialog);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Point c(win.width / 2, win.height / 2);
    // A negative index wraps past the end: no general, empty values.
    const Json::Value& general = jsonItem(jsonArray(page, "datas"), static_cast<Json::ArrayIndex>(index));

    if (engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 100))) addChild(dim);
    engine::Node* panel = engine::Sprite::create("MainView/0025_0018.png");
    // Without the picture an empty node takes its place, so the texts and stats still have a
    // parent.
    if (!panel) panel = engine::Node::create();
    if (!panel) return false;
    panel->setPosition(c.x, c.y + 20);
    addChild(panel);
    // Measured after the panel is placed: the close button belongs to the layer, so it needs the
    // panel's corner in the layer's coordinates.
    const engine::Rect box = panel->boundingBox();

    m_close = BaseButton::create("0014_0006.png", "0014_0010.png", true);
    if (m_close) {
        // The same priority as the layer, which would otherwise swallow the button's touches.
        m_close->setTouchPriority(TouchPriority::kDialog);
        m_close->expansionTouchRect(-20, -20, 40, 40);
        m_close->setPosition(box.getMaxX() - 15, box.getMaxY() - 15);
        m_close->setTouchEvent(this, event_selector(GeneralIntroDialog::pressClose));
        addChild(m_close, 2);
    }

    const engine::Point portraitAt(c.x - 80, c.y + 103);
    if (engine::Sprite* portrait = ServerImage::sprite("WJ/TX/s_%s.jpg", jsonString(general, "headImage"))) {
        portrait->setPosition(portraitAt);
        addChild(portrait, 1);
    }
    if (engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName("0002_0014.png")) {
        // Shares the portrait's position and z order; being added later, it is drawn over it.
        frame->setPosition(portraitAt);
        addChild(frame, 1);
    }
    if (engine::LabelTTF* name = engine::LabelTTF::create(jsonString(general, "name"), "Thonburi", 19)) {
        name->setColor(engine::colors::yellow);
        name->setAnchorPoint(engine::Point(0, 0.5f));
        name->setPosition(portraitAt.x + 23, portraitAt.y);
        addChild(name, 1);
    }
    if (engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName("0025_0019.png")) {
        mark->setPosition(portraitAt.x + 15, portraitAt.y - 30);
        addChild(mark, 1);
        // Placed from the first mark's right edge, so it is made only when that mark exists.
        if (engine::Sprite* second = engine::Sprite::createWithSpriteFrameName("0025_0025.png")) {
            second->setAnchorPoint(engine::Point(0, 0.5f));
            second->setPosition(mark->boundingBox().getMaxX() + 10, mark->getPositionY());
            addChild(second, 1);
        }
    }

    char blessing[64];
    // Points held, then points needed, such as "30/100". Two ints of up to 11 characters each fit
    // the buffer easily.
    std::snprintf(blessing, sizeof blessing, "%d/%d", jsonInt(page, "currentTotalGold"), jsonInt(page, "gold"));
    const std::string lines[] = {
        yellowValue("需祝福值: ", blessing),
        yellowValue("需讨伐积分: ", std::to_string(jsonInt(page, "raceScore"))),
        yellowValue("当前讨伐积分: ", std::to_string(jsonInt(page, "currentRaceScore"))),
    };
    float y = 160;
    for (const std::string& line : lines) {
        addMarkup(panel, line, 10, 0, 20, y);
        y -= 16;
    }
    // Undoes the loop's last step. The lines stand at 160, 144 and 128 and y ends at 112, so this
    // is 128, the top of the last line.
    const float lastLine = y + 16;

    struct Stat {
        const char* icon;
        const char* key;
        float x;
        float y;
    };
    // Two stats share the first row at 108 and the third goes below at 78; each value is centred
    // 60 to the right of its icon.
    const Stat stats[] = {{"0008_0008.png", "tong", 15, lastLine - 20},
                          {"0008_0009.png", "yong", 130, lastLine - 20},
                          {"0008_0010.png", "zhi", 15, lastLine - 50}};
    for (const Stat& s : stats) {
        if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(s.icon)) {
            icon->setPosition(s.x, s.y);
            panel->addChild(icon, 1);
        }
        if (engine::LabelTTF* value = engine::LabelTTF::create(std::to_string(jsonInt(general, s.key)), "Thonburi", 11)) {
            value->setPosition(s.x + 60, s.y);
            panel->addChild(value, 1);
        }
    }
    // 128 - 50 - 17 = 61 for the troop text, and 25 lower, at 36, the skill text. Moving the lines
    // above shifts the stats and both texts along.
    const float troopTop = lastLine - 50 - 17;
    addMarkup(panel, introLine("兵种: ", jsonString(general, "troopIntro")), 10, 210, 15, troopTop);
    addMarkup(panel, introLine("技能: ", jsonString(general, "skillIntro")), 10, 210, 15, troopTop - 25);
    return true;
}

void GeneralIntroDialog::onEnter() { GameLayer::onEnter(); }

void GeneralIntroDialog::onExit() { GameLayer::onExit(); }

bool GeneralIntroDialog::onTouchBegan(engine::Touch*) { return true; }

void GeneralIntroDialog::pressClose(engine::Ref*, unsigned int) {
    // The parent may hold the last reference, so the dialog keeps itself alive until the removal
    // has finished.
    retain();
    removeFromParentAndCleanup(true);
    release();
}
