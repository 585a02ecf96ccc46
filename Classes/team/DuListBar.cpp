/*
 * One row of the dungeon's boss list: a sprite that takes on the picture named in its record and
 * carries a plate of captions, two counts and a challenge button. The caller creates the bar and
 * then calls shouInfo once, as each call adds new children, with the list's visible rectangle and
 * the record. A null or empty record gives a bare bar with just the plate. A press leads either to
 * the dungeon layer's team list or to a message about the level, depending on the stored
 * m_isChallenge.
 */
#include "team/DuListBar.h"

#include "base/RecordDict.h"
#include "base/ServerImage.h"
#include "engine/base/Values.h"
#include "engine/labels/LabelAtlas.h"
#include "engine/render/Texture2D.h"
#include "engine/sprites/TextureCache.h"
#include "socket/SocketDataAndLoad.h"
#include "team/DuMainLayer.h"
#include "team/DuTeamLayer.h"
#include "team/TeamNotices.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"

using engine::Point;

namespace {

constexpr float kTextSize = 12;
constexpr float kLineHeight = 15;

// A caption followed by its value, laid from the point's left.
void captionedValue(engine::Node* parent, const std::string& caption, const std::string& value, const Point& at) {
    VariableLabelTTF* row = VariableLabelTTF::create();
    if (!row) return;
    row->addTTF(caption, ScreenParts::kFont, kTextSize, engine::colors::green);
    row->addTTF(value, ScreenParts::kFont, kTextSize, engine::colors::red);
    row->setPosition(at);
    parent->addChild(row);
}

// A count in the bitmap digits beside its icon.
void iconCount(engine::Node* parent, const char* icon, const std::string& count, const Point& at) {
    engine::Sprite* picture = ScreenParts::fileSprite(parent, icon, at);
    float x = at.x + 12;
    // The digits start 2 past the icon's right edge: an icon 20 wide at x 16 puts them at 28.
    // Without the icon they start 12 to the right of the point.
    if (picture) x = at.x + picture->getContentSize().width / 2 + 2;
    if (engine::LabelAtlas* digits = engine::LabelAtlas::create(count, "MainView/0007_0028.png", 9, 12, '0')) {
        digits->setScale(0.8f);
        // Anchored at the left middle, so longer counts grow to the right and stay level with the
        // icon.
        digits->setAnchorPoint(Point(0, 0.5f));
        digits->setPosition(x, at.y);
        parent->addChild(digits);
    }
}

} // namespace

DuListBar* DuListBar::create() {
    auto* bar = new DuListBar();
    if (bar->initWithFile(kImage)) {
        bar->autorelease();
        return bar;
    }
    delete bar;
    return nullptr;
}

void DuListBar::shouInfo(const engine::Rect& clip, const engine::Dictionary* record) {
    m_clipRect = clip;
    const bool filled = record && record->count() > 0;
    if (filled) {
        const std::string picture = ServerImage::path("MainView/%s", RecordDict::text(record, "pic"));
        engine::Texture2D* texture = picture.empty() ? nullptr : engine::TextureCache::getInstance()->addImage(picture);
        // When the picture has no path or can't be loaded, the bar keeps the image that create
        // gave it.
        if (texture) {
            setTexture(texture);
            const engine::Size size = texture->getContentSize();
            // The rectangle is set along with the texture so that the whole new picture shows and
            // the content size follows it. The layout below is measured from that size, so the
            // swap has to come first.
            setTextureRect(engine::Rect(0, 0, size.width, size.height));
        }
    }
    const engine::Size size = getContentSize();
    const Point c(size.width / 2, size.height / 2);
    if (filled) {
        ScreenParts::fileSprite(this, "MainView/0008_0044.png", Point(c.x, size.height));
        ScreenParts::fileSprite(this, "MainView/0008_0044.png", Point(c.x, 0));
    }
    engine::Sprite* plate = ScreenParts::fileSprite(this, "MainView/0029_0008.png", c + Point(70, 25));
    if (!filled) return;

    m_isChallenge = RecordDict::number(record, "isChallenge");
    // If the plate is missing, the texts go straight onto the bar; left and y are chosen in the
    // coordinates of whichever node is the parent.
    engine::Node* on = plate ? static_cast<engine::Node*>(plate) : this;
    const engine::Size plateSize = plate ? plate->getContentSize() : size;
    const float left = plate ? 6 : c.x + 10;
    // On a plate 100 high, y starts at 88: the three text rows land at 82, 67 and 52, and the icon
    // counts at 39.
    float y = plate ? plateSize.height - 12 : c.y + 50;
    captionedValue(on, ScreenParts::tr("挑战可获得积分:"), RecordDict::text(record, "score"), Point(left, y - 6));
    y -= kLineHeight;
    captionedValue(on, ScreenParts::tr("建议挑战等级:"),
                   RecordDict::text(record, "suggestLevel") + ScreenParts::tr("级"), Point(left, y - 6));
    y -= kLineHeight;
    captionedValue(on, RecordDict::text(record, "name") + "        LV:", RecordDict::text(record, "level"),
                   Point(left, y - 6));
    y -= kLineHeight + 4;
    iconCount(on, "MainView/0029_0016.png", RecordDict::text(record, "freeCount"), Point(left + 10, y));
    iconCount(on, "MainView/0029_0015.png", RecordDict::text(record, "propCount"), Point(left + 70, y));

    const Point buttonAt = c + Point(70, -32);
    // The frame is only a backdrop with no callback; presses are handled by the challenge button
    // on the same point.
    BaseButton* frame = ScreenParts::button(this, "0026_0009.png", "0026_0010.png", buttonAt, nullptr, nullptr);
    if (frame) frame->setTouchRect(clip);
    // The boss id serves as the button's id, which is how pressBtn knows which boss to open.
    m_challenge = ScreenParts::button(this, "0029_0010.png", "0029_0009.png", buttonAt, this,
                                      event_selector(DuListBar::pressBtn), RecordDict::number(record, "bossId"),
                                      std::string(), 12, 1);
    if (m_challenge) {
        if (frame) {
            const engine::Size f = frame->getContentSize();
            const engine::Size b = m_challenge->getContentSize();
            // Both buttons share a centre, so half the difference goes to each side: a 60 by 20
            // button in a 100 by 40 frame is expanded by -20, -10, 40 and 20, which covers the
            // frame exactly.
            m_challenge->expansionTouchRect(-(f.width - b.width) / 2, -(f.height - b.height) / 2, f.width - b.width,
                                            f.height - b.height);
        }
        m_challenge->setXYTouch(25, 25);
        m_challenge->setTouchRect(clip);
    }
    ScreenParts::label(this, ScreenParts::tr("(优先使用免费次数)"), 10, c + Point(70, -53), engine::colors::green);
}

void DuListBar::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    // The button stays pressable when the level is too low, so the player is told why nothing
    // opens. Only the value 1 lets the challenge through.
    if (m_isChallenge != 1) {
        SocketDataAndLoad::popMessage(ScreenParts::tr("你当前的等级不足，无法挑战"), 10);
        return;
    }
    // Opens the list in free mode; BuyTokenDialog opens the same list in token mode.
    if (DuMainLayer* dungeon = DuMainLayer::getInstance()) dungeon->openTeamList(button->getID(), DuTeamLayer::kModeFree);
}
