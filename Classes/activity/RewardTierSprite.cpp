/*
 * Lays out one reward tier on a card whose height depends on its number of items. The claim button
 * is placed first, from the top right corner, then the title, then the optional divider, and the
 * item lines hang from the y that step returns. Pictures, frames and labels are stacked at z 0, 1
 * and 2. The card's Style chooses between the variants and is held by reference, so it must
 * outlive the card.
 */
#include "activity/RewardTierSprite.h"

#include <cstdio>
#include <string>

#include "activity/RewardIcon.h"
#include "base/GeneralRecords.h"
#include "base/JsonRead.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "ui/Quality.h"

namespace {
constexpr int kGeneral = 3;
constexpr int kEquipment = 5;
constexpr float kLineHeight = 50;
constexpr float kFrameLeft = 18;
constexpr float kColumnStep = 135;
constexpr float kFirstLineGap = 20;
constexpr float kLineGap = 10;
constexpr float kLabelGap = 5;
constexpr float kDetailSize = 13;

std::string format(const char* fmt, int n) {
    char text[64];
    std::snprintf(text, sizeof text, fmt, n);
    return text;
}

engine::LabelTTF* label(const std::string& text, float size, const engine::Point& anchor, const engine::Point& at) {
    engine::LabelTTF* l = engine::LabelTTF::create(text, RewardTierSprite::kFont, size);
    if (!l) return nullptr;
    l->setAnchorPoint(anchor);
    l->setPosition(at);
    return l;
}
} // namespace

// An odd item takes a line of its own: three items make (3 + 1) / 2 = 2 lines, or 100 points plus
// the style's extra height. No items leave just the extra height.
float RewardTierSprite::cardHeight(const Style& style, int itemCount) {
    const int lines = itemCount <= 0 ? 0 : (itemCount + 1) / 2;
    return kLineHeight * static_cast<float>(lines) + style.extraHeight;
}

const char* RewardTierSprite::captionOf(int state) {
    switch (state) {
    case kNotReached: return "未达到";
    case kClaimable: return "领取";
    // Matches the rule in addClaimButton: a state captioned as claimed is also disabled there.
    default: return kClaimedCaption;
    }
}

// The size repeats kListWidth and kListHeight of RewardTierLayer, so change them together. In a
// window 480 high the rectangle runs from y 77 to y 367.
engine::Rect RewardTierSprite::listRect() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return engine::Rect(0, win.height / 2 - 163, 320, 290);
}

RewardTierSprite::~RewardTierSprite() = default;

// Null is accepted because a claim reply can arrive when the page holds no button.
void RewardTierSprite::markClaimed(BaseButton* button) {
    if (!button) return;
    button->setIsTouch(false);
    button->setBtnName(kClaimedCaption, kFont, kCaptionSize);
}

// The order matters: the size needs the item count, the button is placed from the card's size, and
// the divider from the button. On false, make deletes the card.
bool RewardTierSprite::initCard(engine::Ref* target, engine::SEL_EventHandler callback, const Json::Value& tier) {
    if (!initWithFile("MainView/0008_0047.png", engine::Rect(), engine::Rect())) return false;
    // The tier is stored first because the button and title steps read it from the member.
    m_tier = tier;
    const Json::Value& items = jsonArray(tier, "items");
    setPreferredSize(engine::Size(kWidth, cardHeight(m_style, static_cast<int>(items.size()))));
    addClaimButton(target, callback);
    addTitle();
    const float base = addDivider();
    for (Json::ArrayIndex i = 0; i < items.size(); ++i) addItem(items[i], static_cast<int>(i), base);
    return true;
}

void RewardTierSprite::addClaimButton(engine::Ref* target, engine::SEL_EventHandler callback) {
    m_claimButton = BaseButton::create("0008_0060.png", "0008_0061.png", true);
    if (!m_claimButton) return;
    const engine::Size card = getContentSize();
    const engine::Size size = m_claimButton->getContentSize();
    m_claimButton->setPosition(card.width - 10 - size.width / 2, card.height - 10 - size.height / 2);
    // The page reads this id back in sendMsgGetGift and sends it as the tier to claim.
    m_claimButton->setID(jsonInt(m_tier, "value"));
    m_claimButton->setTouchEvent(target, callback);
    // Cards scrolled out of view still exist in the container, so the buttons are limited to the
    // visible part of the list.
    m_claimButton->setTouchRect(listRect());
    m_claimButton->setXYTouch(size.width, 25);
    m_claimButton->expansionTouchRect(0, -20, 0, 30);
    const int state = jsonInt(m_tier, "button");
    m_claimButton->setBtnName(captionOf(state), kFont, kCaptionSize);
    // Just state 3 enables the button; state 2, for example, is captioned as claimed and stays
    // disabled.
    m_claimButton->setIsTouch(state == kClaimable);
    addChild(m_claimButton);
}

void RewardTierSprite::addTitle() {
    const float top = getContentSize().height - m_style.titleTopGap;
    const int value = jsonInt(m_tier, "value");
    if (m_style.title == Title::kDayImages) {
        addDayImages(value);
        return;
    }
    if (engine::LabelTTF* l = label(format(m_style.titleFormat, value), 19, engine::Point(0, 1),
                                    engine::Point(m_style.titleX, top)))
        addChild(l);
}

// Builds the title from pictures: a fixed title, then one sprite for each digit. For 12 days the
// digits stand at titleX + 90 and titleX + 100.
void RewardTierSprite::addDayImages(int days) {
    const float top = getContentSize().height - m_style.titleTopGap;
    // Counts of 10 or more use a different title picture from single-digit ones.
    engine::Sprite* title = engine::Sprite::createWithSpriteFrameName(days > 9 ? "0012_0023.png" : "0012_0009.png");
    if (title) {
        title->setAnchorPoint(engine::Point(0, 1));
        title->setPosition(m_style.titleX, top);
        addChild(title);
    }
    const std::string digits = std::to_string(days);
    float x = m_style.titleX + 90;
    for (char c : digits) {
        // Skips a minus sign, which has no digit picture.
        if (c < '0' || c > '9') continue;
        // The digit completes the frame name, so 7 loads 0012_0017.png.
        if (engine::Sprite* digit = engine::Sprite::createWithSpriteFrameName(format("0012_001%d.png", c - '0'))) {
            digit->setAnchorPoint(engine::Point(0, 1));
            digit->setPosition(x, top);
            addChild(digit);
        }
        // Advances even when a digit's frame is missing, so the following digits keep their
        // places.
        x += 10;
    }
}

// Returns the y that the first line of items is measured from. With a divider this is 10 points
// below the button's bottom edge; without one it is the button's own y, so the items start beside
// the button's lower half. If there is no button, 10 points below the card's top stands in for it.
float RewardTierSprite::addDivider() {
    const float buttonY = m_claimButton ? m_claimButton->getPositionY() : getContentSize().height - 10;
    if (!m_style.divider) return buttonY;
    const float buttonBottom = m_claimButton ? m_claimButton->boundingBox().getMinY() : buttonY;
    const float y = buttonBottom - 10;
    if (engine::Sprite* divider = engine::Sprite::create("MainView/0008_0044.png")) {
        divider->setPosition(getContentSize().width / 2, y);
        addChild(divider);
    }
    // Returned even when the divider picture fails to load, so the items do not move.
    return y;
}

void RewardTierSprite::addItem(const Json::Value& item, int index, float base) {
    engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName(qualityFrameName(jsonInt(item, "quailty")));
    const engine::Size fs = frame ? frame->getContentSize() : engine::Size();
    // Even indexes go in the left column, odd ones 135 points to the right. With a 40 by 40 frame
    // and base 100, index 3 is centred at x 18 + 20 + 135 = 173 and y 100 - 20 - 20 - 50 = 10.
    const engine::Point centre(kFrameLeft + fs.width / 2 + kColumnStep * static_cast<float>(index % 2),
                               base - fs.height / 2 - kFirstLineGap -
                                   static_cast<float>(index / 2) * (fs.height + kLineGap));
    engine::Sprite* icon = RewardIcon::sprite(RewardIcon::kRewardTier, jsonInt(item, "itemType"),
                                              jsonString(item, "itemImage"));
    if (icon) {
        icon->setPosition(centre);
        addChild(icon, 0);
    }
    if (frame) {
        frame->setPosition(centre);
        addChild(frame, 1);
    }
    // Labels go by the icon, or by the frame when the picture is missing.
    engine::Node* anchor = icon ? static_cast<engine::Node*>(icon) : frame;
    // With neither icon nor frame there is nothing to place the text by, so the item shows no
    // labels.
    if (anchor) addItemLabels(item, anchor);
}

// Places the texts by the bounding box of the given picture. The two name styles add one label and
// return; the detailed style adds three rows: quality at the top edge, name in the middle, kind at
// the bottom edge.
void RewardTierSprite::addItemLabels(const Json::Value& item, engine::Node* icon) {
    const engine::Rect box = icon->boundingBox();
    const float x = box.getMaxX() + kLabelGap;
    const float cy = box.getMidY();
    char nameText[256];
    std::snprintf(nameText, sizeof nameText, "%sx%d", jsonString(item, "itemName").c_str(), jsonInt(item, "itemCount"));

    switch (m_style.labels) {
    case ItemLabels::kNameBeside:
    case ItemLabels::kNameWrapped: {
        engine::LabelTTF* name = label(nameText, m_style.nameFontSize, engine::Point(0, 0.5f),
                                       engine::Point(x, cy - kLabelGap));
        if (!name) return;
        if (m_style.labels == ItemLabels::kNameWrapped) name->setDimensions(engine::Size(80, 0));
        addChild(name, 2);
        return;
    }
    case ItemLabels::kDetails: break;
    }

    if (engine::LabelTTF* name = label(nameText, m_style.nameFontSize, engine::Point(0, 0.5f), engine::Point(x, cy)))
        addChild(name, 2);
    const int quality = jsonInt(item, "quailty");
    if (engine::LabelTTF* caption = label("品质:", kDetailSize, engine::Point(0, 1), engine::Point(x, box.getMaxY()))) {
        addChild(caption, 2);
        // Starts where the caption ends, so it can only be made once the caption exists and has a
        // width.
        engine::LabelTTF* qualityName = label(returnColorName(quality), kDetailSize, engine::Point(0, 1),
                                              engine::Point(caption->boundingBox().getMaxX(), box.getMaxY()));
        if (qualityName) {
            qualityName->setColor(qualityColor(quality));
            addChild(qualityName, 2);
        }
    }
    std::string kind;
    // Generals show their attack type and equipment its description; other types have no text for
    // this row.
    switch (jsonInt(item, "itemType")) {
    case kGeneral: kind = std::string(m_style.generalCaption) + GeneralRecords::attackTypeName(jsonInt(item, "type")); break;
    case kEquipment: kind = "属性:" + jsonString(item, "equipDesc"); break;
    default: break;
    }
    if (engine::LabelTTF* l = label(kind, kDetailSize, engine::Point(0, 0), engine::Point(x, box.getMinY())))
        addChild(l, 2);
}
