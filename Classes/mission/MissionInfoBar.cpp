/*
 * Composes a carousel card from pictures, according to its kind and record. initWithTarget makes
 * the blank button, creates the content node and measures the centre, then hands over to one of
 * three drawing methods. Those send their pictures through put or add labels to the same node,
 * which is what lets setOpacity reach them all. Positions are offsets from the centre of the blank
 * picture, so its size governs the whole layout.
 */
#include "mission/MissionInfoBar.h"

#include <algorithm>

#include "base/RecordDict.h"
#include "base/ServerImage.h"
#include "base/StrExt.h"
#include "engine/base/Values.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "ui/SpriteRecolour.h"

namespace {

constexpr const char* kPortraitFormat = "WJ/JT/t_%s.jpg";
constexpr const char* kHighlightFrame = "MainView/0004_0032.png";

struct StageStyle {
    const char* frame;
    const char* mark;
    const char* top;
};

// The frame is used for a cleared stage only, the mark and the top picture for a highlighted one
// only. Types other than 2 and 3 share the default set.
StageStyle styleOf(int type) {
    switch (type) {
    case 2: return {"MainView/0004_0019.png", "MainView/0004_0121.png", "MainView/0004_0148.png"};
    case 3: return {"MainView/0004_0018.png", "MainView/0004_0122.png", "MainView/0004_0150.png"};
    default: return {"MainView/0004_0020.png", "MainView/0004_0123.png", "MainView/0004_0149.png"};
    }
}

// The numeral pictures by value 0..10.
const char* const kNumerals[] = {"MainView/0004_0051.png", "MainView/0004_0059.png", "MainView/0004_0060.png",
                                 "MainView/0004_0058.png", "MainView/0004_0057.png", "MainView/0004_0056.png",
                                 "MainView/0004_0055.png", "MainView/0004_0054.png", "MainView/0004_0053.png",
                                 "MainView/0004_0052.png", "MainView/0004_0051.png"};

// A name written top to bottom: a line break after every character.
std::string column(const std::string& text) { return StrExt::insertPatternInString(text.c_str(), "\n"); }

} // namespace

MissionInfoBar* MissionInfoBar::create(engine::Dictionary* record, int kind, int flag) {
    auto* card = new MissionInfoBar();
    if (!card->initWithTarget(record, kind, flag)) {
        delete card;
        return nullptr;
    }
    card->autorelease();
    return card;
}

bool MissionInfoBar::initWithTarget(engine::Dictionary* record, int kind, int flag) {
    if (!BaseButton::initWithTarget(kBaseImage, nullptr, nullptr, false)) return false;
    m_flag = flag;
    setXYTouch(kTapTolerance, kTapTolerance);
    // The node and the centre must both be ready before the switch, because the drawing methods
    // add to the one and measure from the other.
    m_content = engine::Node::create();
    addChild(m_content);
    const engine::Size size = getContentSize();
    m_centre = engine::Point(size.width / 2, size.height / 2);
    switch (kind) {
    case kChapter: drawChapter(record); break;
    case kStage: drawStage(record); break;
    case kReward: drawReward(record); break;
    default: break;
    }
    return true;
}

void MissionInfoBar::setOpacity(uint8_t opacity) {
    // Only direct children of the content node are reached, so a picture added straight to the
    // button would not fade with the card.
    for (engine::Node* child : m_content->getChildren()) child->setOpacity(opacity);
}

// Accepting null lets callers pass the result of a sprite factory directly; a picture that fails
// to load is left out and the rest of the card is still drawn.
engine::Sprite* MissionInfoBar::put(engine::Sprite* picture, float x, float y, int z) {
    if (!picture) return nullptr;
    picture->setPosition(x, y);
    m_content->addChild(picture, z);
    return picture;
}

// Anchored at its lower left corner on the card's origin, unlike the other pictures, which are
// placed by their centre.
void MissionInfoBar::addFrame(const char* file) {
    if (engine::Sprite* frame = engine::Sprite::create(file)) {
        frame->setAnchorPoint(engine::Point(0, 0));
        put(frame, 0, 0);
    }
}

// Highlighting depends on two fields: attackable 1 with evaluate 2 is plain, attackable 1 with
// evaluate 0 is highlighted, and attackable 0 is highlighted whatever its rating. A highlighted
// card gets the common frame plus the type's top picture and mark; a plain one gets the type's own
// frame.
void MissionInfoBar::drawStage(const engine::Dictionary* record) {
    const float cx = m_centre.x;
    const float cy = m_centre.y;
    const int attackable = RecordDict::number(record, "attackable");
    const int evaluate = RecordDict::number(record, "evaluate");
    // A cleared stage is drawn plain; the current and the locked ones stand out.
    const bool highlight = !(attackable == 1 && evaluate != 0);

    engine::Sprite* portrait = ServerImage::sprite(kPortraitFormat, RecordDict::text(record, "image"));
    // A locked stage shows a grey copy. The variable is replaced, so the placing and scaling below
    // act on the copy and not on the coloured portrait.
    if (portrait && attackable == 0) portrait = graylightWithSprite(portrait, false);
    if (put(portrait, highlight ? cx : cx + 2, highlight ? cy - 3 : cy + 1)) {
        portrait->setScaleX(highlight ? 1.33f : 1.28f);
        portrait->setScaleY(highlight ? 1.38f : 1.35f);
    }

    if (engine::LabelTTF* name = engine::LabelTTF::create(column(RecordDict::text(record, "armyname")), "Thonburi", 12)) {
        name->setAnchorPoint(engine::Point(0.5f, 1));
        name->setPosition(10, cy + 112);
        // On a highlighted card the name goes to z 2 so that it stays above the top picture, which
        // is added at z 1.
        m_content->addChild(name, highlight ? 2 : 1);
    }

    const StageStyle style = styleOf(RecordDict::number(record, "type"));
    const char* frame = style.frame;
    if (highlight) {
        frame = kHighlightFrame;
        put(engine::Sprite::create(style.top), cx - 28, cy + 68, 1);
    }
    // A rating above 3 still draws three stars, and 0 or less draws none.
    const int stars = std::min(evaluate, kMaxStars);
    for (int i = 0; i < stars; ++i) {
        engine::Sprite* star = engine::Sprite::createWithSpriteFrameName("0003_0001.png");
        if (!star) break;
        // Stars climb from near the bottom edge in steps of one and a half star heights: for a
        // height of 10 they sit at cy - 100, cy - 85 and cy - 70. Their z of 3 keeps them above
        // the frame and the name.
        put(star, cx + 28, cy - 100 + static_cast<float>(i) * star->getContentSize().height * 1.5f, 3);
    }
    addFrame(frame);
    if (highlight) put(engine::Sprite::create(style.mark), cx + 8, cy - 87, 2);
}

void MissionInfoBar::drawReward(const engine::Dictionary* record) {
    const float cx = m_centre.x;
    const float cy = m_centre.y;
    put(engine::Sprite::create("MainView/0004_0027.png"), cx, cy);
    auto state = [&](const char* frame) { put(engine::Sprite::createWithSpriteFrameName(frame), cx, cy); };
    auto below = [&](const char* frame) { put(engine::Sprite::createWithSpriteFrameName(frame), cx, cy - 85); };
    switch (RecordDict::number(record, "evaluate")) {
    case 0:
        state("0004_0065.png");
        below("0004_0024.png");
        break;
    case 1: state("0004_0021.png"); break;
    case 2: state("0004_0022.png"); break;
    case 3:
        state("0004_0023.png");
        below(RecordDict::number(record, "gotReward") == 1 ? "0004_0024.png" : "0004_0025.png");
        break;
    // An unexpected rating looks like rating 0 but without the lower picture.
    default: state("0004_0065.png"); break;
    }
    addFrame(kHighlightFrame);
}

void MissionInfoBar::drawChapter(const engine::Dictionary* record) {
    put(engine::Sprite::create("MainView/0004_0026.png"), m_centre.x, m_centre.y);
    addChapter(RecordDict::number(record, "chapter"));
    if (engine::LabelTTF* name = engine::LabelTTF::create(column(RecordDict::text(record, "powerName")), "Thonburi", 18)) {
        name->setColor(engine::Color3B(255, 215, 0));
        name->setPosition(m_centre.x, m_centre.y - 43);
        m_content->addChild(name);
    }
    addFrame(kHighlightFrame);
}

// A non-empty result has three pictures, one for each height in addChapter. Chapter 23 gives
// numerals 2 and 3 and the closing picture; 10 gives numeral 10 and two fixed pictures; 20 gives
// numerals 2 and 0, where entry 0 is the same picture as entry 10. Chapter 1 has a picture of its
// own in place of its numeral.
std::vector<std::string> MissionInfoBar::chapterPictures(int chapter) {
    if (chapter < 1 || chapter > 99) return {};
    if (chapter > 10) return {kNumerals[chapter / 10], kNumerals[chapter % 10], "MainView/0004_0061.png"};
    return {chapter == 1 ? "MainView/0004_0049.png" : kNumerals[chapter], "MainView/0004_0050.png",
            "MainView/0004_0061.png"};
}

void MissionInfoBar::addChapter(int chapter) {
    // One height per picture, so a longer list from chapterPictures would need more entries here.
    const float heights[] = {80, 45, 15};
    const std::vector<std::string> pictures = chapterPictures(chapter);
    for (std::size_t i = 0; i < pictures.size(); ++i)
        put(engine::Sprite::create(pictures[i]), m_centre.x, m_centre.y + heights[i]);
}

engine::Sprite* MissionInfoBar::graylightWithSprite(engine::Sprite* sprite, bool light) {
    if (!sprite) return nullptr;
    engine::Sprite* copy = SpriteRecolour::copy(sprite, light ? SpriteRecolour::kLight : SpriteRecolour::kGrey);
    if (copy) return copy;
    // Nothing to read back: the copy shows the same (empty) picture.
    return engine::Sprite::createWithTexture(sprite->getTexture(), sprite->getTextureRect(),
                                             sprite->isTextureRectRotated());
}
