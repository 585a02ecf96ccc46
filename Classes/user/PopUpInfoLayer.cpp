/*
 * Builds a general's card in one pass from a JSON object, each part placed from the measured box
 * of the one before: the panel fixes the card frame, the frame fixes the text panel and the
 * attribute row, and the first icon's height fixes the troop line. Pictures that fail to load are
 * replaced by empty nodes or left out, so the layout carries on without them. Nothing is updated
 * later; another general needs another popup.
 */
#include "user/PopUpInfoLayer.h"

#include <json/json.h>

#include "base/GeneralRecords.h"
#include "base/JsonRead.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "socket/InputMessage.h"
#include "ui/BaseButton.h"

using engine::Point;

namespace {

const Point kTopLeft(0, 1);

// A picture at its top-left corner; a node of no size where it is missing,
// so that what is laid out from it still finds its place.
engine::Node* addPicture(engine::Node* parent, engine::Node* picture, const Point& topLeft) {
    if (!picture) picture = engine::Node::create();
    picture->setAnchorPoint(kTopLeft);
    picture->setPosition(topLeft);
    parent->addChild(picture);
    return picture;
}

engine::LabelTTF* addLabel(engine::Node* parent, const std::string& text, float size, float width,
                           const Point& anchor, const Point& position) {
    engine::LabelTTF* label =
        engine::LabelTTF::create(text, "Thonburi", size, engine::Size(width, 0), engine::TextHAlignment::Left);
    // Callers that go on to use the label must check for null; nothing has been added in that
    // case.
    if (!label) return nullptr;
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

} // namespace

PopUpInfoLayer* PopUpInfoLayer::create(InputMessage* message) {
    auto* popup = new PopUpInfoLayer();
    const Json::Value& general = message ? jsonObject(message->value, {"m", "general"}) : Json::Value::nullSingleton();
    if (!popup->initWithGeneral(general)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool PopUpInfoLayer::initWithGeneral(const Json::Value& general) {
    if (!GameBackLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setTouchPriority(kTouchPriority);
    // Raised together with the layer, so the button is not left at another priority than the popup
    // that covers the screen.
    if (m_closeButton) m_closeButton->setTouchPriority(kTouchPriority);

    // Without a title bar the band is assumed to start 203 above the centre: at 443 in a window
    // 480 high.
    const float bandBottom = m_titleBar ? m_titleBar->boundingBox().getMinY() : win.height / 2 + 203;
    if (engine::Sprite* title = engine::Sprite::createWithSpriteFrameName("0022_0013.png")) {
        title->setAnchorPoint(Point(0.5f, 0));
        title->setPosition(win.width / 2, bandBottom + 3);
        addChild(title);
    }

    // With no panel, the layout works from an empty box at the window's centre.
    engine::Rect f(win.width / 2, win.height / 2, 0, 0);
    if (m_panel) {
        const engine::Size s = m_panel->getContentSize();
        // The panel grows by 70 and moves up 17. Anchored at its centre, its top rises by 52 and
        // its bottom drops by 18. The box is read after both changes, since the rest is placed
        // from it.
        m_panel->setContentSize(engine::Size(s.width + 10, s.height + 70));
        m_panel->setPositionY(m_panel->getPositionY() + 17);
        f = m_panel->boundingBox();
    }

    m_cardFrame = addPicture(this, engine::Sprite::create("MainView/0008_0027.png"),
                             Point(f.getMinX() - 3, f.getMaxY() - 3));
    const engine::Rect c = m_cardFrame->boundingBox();
    if (engine::Sprite* card = GeneralRecords::cardSprite(jsonString(general, "bigPic"))) {
        card->setPosition(c.size.width / 2, c.size.height / 2);
        m_cardFrame->addChild(card);
    }

    m_textPanel = addPicture(this, engine::Sprite::create("MainView/0008_0049.png"), Point(c.getMaxX(), f.getMaxY() - 3));
    const engine::Size p = m_textPanel->getContentSize();
    // Measured from the text panel's lower left corner. In a panel 200 high the heading is centred
    // on 158; if it is 30 high, the introduction starts at 143. Without the heading picture the
    // text moves up to 158.
    Point heading(3, p.height - 42);
    float headingHeight = 0;
    if (engine::Sprite* h = engine::Sprite::createWithSpriteFrameName("0022_0016.png")) {
        h->setAnchorPoint(Point(0, 0.5f));
        h->setPosition(heading);
        m_textPanel->addChild(h);
        headingHeight = h->getContentSize().height;
    }
    addLabel(m_textPanel, jsonString(general, "intro"), 12, p.width - 10, kTopLeft,
             Point(heading.x + 2, heading.y - headingHeight / 2));

    // The second and third x are a third of the frame's width, not from its edge.
    const float iconY = c.getMinY();
    // With a panel 300 wide, the second and third icons stand at 100 and 200 wherever the panel
    // itself begins.
    const struct {
        const char* frame;
        float x;
        const char* key;
    } attributes[] = {
        {"0008_0008.png", f.getMinX(), "tong"},
        {"0008_0009.png", f.size.width / 3, "yong"},
        {"0008_0010.png", 2 * f.size.width / 3, "zhi"},
    };
    float firstIconHeight = -1;
    for (const auto& a : attributes) {
        engine::Node* icon = addPicture(this, engine::Sprite::createWithSpriteFrameName(a.frame), Point(a.x, iconY));
        if (firstIconHeight < 0) firstIconHeight = icon->getContentSize().height;
        addLabel(this, std::to_string(jsonInt(general, a.key)), 13, 0, Point(0, 0.5f), Point(a.x + 42, iconY - 15));
    }

    // Starts 7 points under the first icon: with iconY at 200 and an icon 30 high, at 163.
    engine::LabelTTF* caption =
        addLabel(this, "能力:", 12, 0, kTopLeft, Point(attributes[0].x, iconY - firstIconHeight - 7));
    const std::string troopIntro = jsonString(general, "troopintro");
    // An introduction under two bytes is none.
    const std::string troop =
        troopIntro.size() < 2 ? "无" : jsonString(general, "troopname") + "(" + troopIntro + ")";
    // The troop text is placed from the end of this caption, so without the caption it is not
    // shown either.
    if (caption) {
        caption->setColor(engine::colors::yellow);
        addLabel(this, troop, 12, 270, kTopLeft,
                 Point(caption->getPositionX() + caption->getContentSize().width, caption->getPositionY()));
    }
    return true;
}

bool PopUpInfoLayer::onTouchBegan(engine::Touch* touch) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float bottom = GameBackLayer::touchBand(win).getMinY();
    // The box is as tall as the window but starts at the band's lower edge, so it runs past the
    // top: from 60 it reaches 540 in a window 480 high. Touches below it are refused.
    return engine::Rect(0, bottom, win.width, win.height).containsPoint(convertTouchToNodeSpace(touch));
}
