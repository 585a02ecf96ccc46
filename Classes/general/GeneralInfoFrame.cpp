/*
 * Builds a card for one general in the middle of the screen and closes it again at the next touch.
 * The content is laid out once, in initWithRecord, from the dictionary passed to create; nothing
 * is requested or refreshed later. Closing has two triggers, a touch and the message
 * kBackToBossListMsg, and both end in waitRemoveLayerMsg. The message route is held only between
 * onEnter and onExit.
 */
#include "general/GeneralInfoFrame.h"

#include "base/GeneralRecords.h"
#include "base/RecordDict.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "socket/MessageRoutes.h"
#include "team/TeamButtonMsgLayer.h"
#include "ui/Quality.h"

using engine::Color3B;
using engine::Point;

namespace {

const Point kLeftMiddle(0, 0.5f);

// Returns null if the label can't be created, so callers that place something relative to it need
// a fallback. The parent holds the label; the returned pointer is only borrowed.
engine::LabelTTF* addLabel(engine::Node* parent, const std::string& text, float size, const Color3B& colour,
                           const Point& anchor, const Point& position) {
    engine::LabelTTF* label = engine::LabelTTF::create(text, "Thonburi", size);
    if (!label) return nullptr;
    label->setColor(colour);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

// Holds only for labels anchored at their left edge, as kLeftMiddle does. A null label gives 0, so
// the text that follows starts at the parent's left edge.
float rightOf(const engine::LabelTTF* label) {
    return label ? label->getPositionX() + label->getContentSize().width : 0;
}

} // namespace

// A failed init is deleted directly because the frame isn't in the autorelease pool yet. On
// success the caller must add or retain the result to keep it.
GeneralInfoFrame* GeneralInfoFrame::create(const engine::Dictionary* record) {
    auto* frame = new GeneralInfoFrame();
    if (!frame->initWithRecord(record)) {
        delete frame;
        return nullptr;
    }
    frame->autorelease();
    return frame;
}

bool GeneralInfoFrame::initWithRecord(const engine::Dictionary* record) {
    if (!GameLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    // Without its picture the card still shows its texts on a bare node.
    engine::Node* background = engine::Scale9Sprite::createWithSpriteFrameName("0016_0020.png");
    if (!background) background = engine::Node::create();
    if (!background) return false;
    background->setAnchorPoint(Point(0.5f, 0.5f));
    // The size is set on the picture and the bare node alike, since the positions below count from
    // the card's bottom left corner up to kWidth and kHeight.
    background->setContentSize(engine::Size(kWidth, kHeight));
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background);
    m_background = background;

    auto text = [record](const char* key) { return RecordDict::text(record, key); };
    const int quality = RecordDict::number(record, "quality");

    engine::Size portraitSize;
    engine::Sprite* portrait = GeneralRecords::portraitSprite(text("pic"));
    if (portrait) portraitSize = portrait->getContentSize();
    // The left middle of the portrait, 15 in from the left and top edges: a height of 80 gives y =
    // kHeight - 55. Without a portrait the size is zero and p becomes (15, kHeight - 15), so the
    // texts placed from p move up.
    const Point p(15, kHeight - portraitSize.height / 2 - 15);
    if (portrait) {
        portrait->setAnchorPoint(kLeftMiddle);
        portrait->setPosition(p);
        background->addChild(portrait);
    }
    // Shares the portrait's anchor and point, and is added after it so that it draws on top.
    if (engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName(qualityFrameName(quality))) {
        frame->setAnchorPoint(kLeftMiddle);
        frame->setPosition(p);
        background->addChild(frame);
    }

    const Color3B white = engine::colors::white;
    engine::LabelTTF* name = addLabel(background, text("generalname") + "   " + text("generallevel"), 13, white,
                                      kLeftMiddle, Point(p.x + portraitSize.width + 20, p.y + 15));
    const Point nameAt = name ? name->getPosition() : Point(p.x + portraitSize.width + 20, p.y + 15);
    engine::LabelTTF* qualityCaption =
        addLabel(background, "品质: ", 13, white, kLeftMiddle, Point(nameAt.x + 100, nameAt.y));
    addLabel(background, returnColorName(quality), 13, qualityColor(quality), kLeftMiddle,
             Point(rightOf(qualityCaption), nameAt.y));

    struct Attribute {
        const char* caption;
        const char* key;
        Color3B colour;
    };
    const Attribute attributes[] = {
        {"命:", "bingli", {177, 101, 255}},
        {"统:", "tong", {113, 234, 181}},
        {"勇:", "yong", {255, 48, 48}},
        {"智:", "zhi", {127, 214, 255}},
    };
    // Columns are 60 apart, starting at x = 15, 75, 135 and 195; each value follows directly after
    // its caption.
    float x = p.x;
    for (const Attribute& a : attributes) {
        engine::LabelTTF* caption = addLabel(background, a.caption, 12, a.colour, kLeftMiddle, Point(x, p.y - 35));
        addLabel(background, text(a.key), 12, a.colour, kLeftMiddle, Point(rightOf(caption), p.y - 35));
        x += 60;
    }

    engine::LabelTTF* abilityCaption = addLabel(background, "能力: ", 12, white, kLeftMiddle, Point(p.x, p.y - 60));
    const std::string troopIntro = text("soldierType");
    // A description under two bytes is no description.
    const std::string ability = troopIntro.size() < 2 ? "无" : text("soldierName") + "(" + troopIntro + ")";
    if (engine::LabelTTF* label = engine::LabelTTF::create(ability, "Thonburi", 13, engine::Size(200, 0),
                                                           engine::TextHAlignment::Left)) {
        const float captionHeight = abilityCaption ? abilityCaption->getContentSize().height : 0;
        label->setColor(Color3B(113, 234, 181));
        label->setAnchorPoint(Point(0, 1));
        // The caption is centred on p.y - 60 while this label hangs from its top left corner, so
        // half the caption's height lines up their tops. With a height of 16 the top is at p.y -
        // 52, and wrapped lines grow downwards.
        label->setPosition(abilityCaption ? rightOf(abilityCaption) : p.x, p.y - 60 + captionHeight / 2);
        background->addChild(label);
    }

    const Point centre(0.5f, 0.5f);
    // Fixed at (90, 95) and (120, 95) on the card, independent of the portrait's size.
    addLabel(background, "类型:", 13, white, centre, Point(130 - 40, 70 + 25));
    addLabel(background, GeneralRecords::attackTypeName(RecordDict::number(record, "type")), 13,
             engine::colors::yellow, centre, Point(130 - 10, 70 + 25));
    return true;
}

const MessageRoutes& GeneralInfoFrame::routes() {
    // Built on the first call and then shared, so enter and leave work on the same table.
    static const MessageRoutes r{{},
                                 {{TeamButtonMsgLayer::kBackToBossListMsg,
                                   callfuncO_selector(GeneralInfoFrame::waitRemoveLayerMsg)}}};
    return r;
}

void GeneralInfoFrame::onEnter() {
    GameLayer::onEnter();
    routes().enter(this);
}

void GeneralInfoFrame::onExit() {
    routes().leave(this);
    GameLayer::onExit();
}

bool GeneralInfoFrame::onTouchBegan(engine::Touch*) {
    // This may destroy the frame, so no member may be used after it.
    waitRemoveLayerMsg();
    // Claimed and swallowed: nothing below sees the touch that closed it.
    return true;
}

void GeneralInfoFrame::waitRemoveLayerMsg(engine::Ref*) {
    // Removing drops the parent's reference; finish this call first.
    retain();
    removeFromParentAndCleanup(true);
    release();
}
