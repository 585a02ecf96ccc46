/*
 * Lays out one opponent's card from the dictionary it is given and turns its buttons into a fight
 * request or a close. Positions are offsets from the window centre, so the card stays centred on
 * any window size. The dictionary and stage id are kept after init because goButton needs both
 * when the player decides to fight. Leaving by the close button first notifies the challenge
 * screen and then runs the same closeCallback that the back button uses directly.
 */
#include "mission/MagicalInfoLayer.h"

#include "base/RecordDict.h"
#include "base/ServerImage.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelAtlas.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "mission/MagicalLayer.h"
#include "socket/GameCommand.h"
#include "ui/ScreenParts.h"

namespace {

// The badge frame for the card's type: 2 and 3 have their own, and any other value, 1 or 7 alike,
// takes 0004_0108.png.
const char* kindBadge(int type) {
    switch (type) {
    case 2: return "0004_0110.png";
    case 3: return "0004_0109.png";
    default: return "0004_0108.png";
    }
}

} // namespace

MagicalInfoLayer* MagicalInfoLayer::create(engine::Dictionary* card, int stageId) {
    auto* layer = new MagicalInfoLayer();
    if (!layer->init(card, stageId)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Gives null when the button cannot be made, so callers test the result before adjusting it. dx
// and dy count from the window centre.
BaseButton* MagicalInfoLayer::addButton(const char* normal, const char* pressed, float dx, float dy,
                                        engine::SEL_EventHandler action) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    BaseButton* button = BaseButton::create(normal, pressed, true);
    if (!button) return nullptr;
    button->setTouchPriority(kTouchPriority);
    button->setTouchEvent(this, action);
    return ScreenParts::place(this, button, engine::Point(win.width / 2 + dx, win.height / 2 + dy));
}

bool MagicalInfoLayer::init(engine::Dictionary* card, int stageId) {
    if (!BaseDialogLayer::init()) return false;
    // An empty dictionary stands in for a null card, so the reads below and in goButton have an
    // object to work on.
    m_card = card ? card : engine::Dictionary::create();
    m_stageId = stageId;
    // The card does without the base dialog's dim layer and close button. Both pointers are
    // cleared after removal so that none is left pointing at a removed child; m_closeBtn is filled
    // again below with the card's own button.
    if (m_dimLayer) removeChild(m_dimLayer, true);
    m_dimLayer = nullptr;
    if (m_closeBtn) removeChild(m_closeBtn, true);
    m_closeBtn = nullptr;

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    const float cy = win.height / 2;
    auto at = [&](engine::Node* node, float dx, float dy) {
        return ScreenParts::place(this, node, engine::Point(cx + dx, cy + dy));
    };
    auto frame = [](const char* name) { return engine::Sprite::createWithSpriteFrameName(name); };

    at(engine::Sprite::create("MainView/0004_0092.png"), 0, 0);
    at(engine::Sprite::create("MainView/0004_0067.jpg"), 25, 5);
    m_backBtn = addButton("0014_0016.png", "0014_0015.png", 115, 150, event_selector(BaseDialogLayer::closeCallback));
    if (m_backBtn) m_backBtn->expansionTouchRect(-20, -20, 40, 40);
    m_closeBtn = ScreenParts::closeButton(this, event_selector(MagicalInfoLayer::closeCallback1));
    if (m_closeBtn) {
        m_closeBtn->setTouchPriority(kTouchPriority);
        m_closeBtn->expansionTouchRect(-20, -20, 40, 40);
        at(m_closeBtn, 137, 216);
    }

    at(frame("0004_0068.png"), 62, 7);
    for (float y : {120.0f, 82.0f, 45.0f}) at(frame("0004_0072.png"), 70, y);
    at(frame("0004_0069.png"), 40, 120);
    at(frame("0004_0070.png"), 40, 82);
    at(frame("0004_0071.png"), 40, 45);

    m_fightBtn = addButton("0004_0076.png", "0004_0075.png", 62, -130, event_selector(MagicalInfoLayer::goButton));
    if (m_fightBtn) m_fightBtn->setTopImg(frame("0004_0073.png"));

    const std::string name = RecordDict::text(m_card, "nameImage");
    at(ServerImage::sprite("WJ/TJ/tj_wj_%s.png", name), -60, 10);
    at(ServerImage::sprite("WJ/TJ/tj_mc2_%s.png", name), -16, 150);
    // Keys and heights pair up by index, and the heights repeat those of the caption sprites
    // above: "yong" is drawn at 82, on the row of 0004_0070.png. Reordering one array alone would
    // put a rating beside the wrong caption.
    const char* ratings[] = {"tong", "yong", "zhi"};
    const float heights[] = {120, 82, 45};
    for (int i = 0; i < 3; ++i)
        at(engine::LabelAtlas::create(RecordDict::text(m_card, ratings[i]), "MainView/0004_0093.png", 9, 11, '0'), 67,
           heights[i]);
    at(frame(kindBadge(RecordDict::number(m_card, "type"))), 24, 150);
    // Width 100 with height 0 wraps the text and lets the label grow as tall as it needs. The
    // anchor (0, 1) below pins its top left corner, so a longer trait extends downwards.
    engine::LabelTTF* trait = engine::LabelTTF::create(RecordDict::text(m_card, "trait"), "Thonburi", 10,
                                                       engine::Size(100, 0), engine::TextHAlignment::Center);
    if (trait) {
        trait->setColor(engine::Color3B(76, 62, 36));
        ScreenParts::place(this, trait, engine::Point(cx + 10, cy - 5), engine::Point(0, 1));
    }
    return true;
}

void MagicalInfoLayer::goButton(engine::Ref*, unsigned int) {
    // gmId goes out as the text stored in the card. The card is not closed here.
    GameCommand::send(kFightMsg, {std::to_string(m_stageId), RecordDict::text(m_card, "gmId")});
    engine::NotificationCenter::getInstance()->postNotification("ShowDuGuideMsg");
}

void MagicalInfoLayer::closeCallback1(engine::Ref* sender, unsigned int event) {
    // The post comes before closeCallback, while this card is still open; MagicalLayer has a route
    // for this name that leads to its close.
    engine::NotificationCenter::getInstance()->postNotification(MagicalLayer::kCloseMsg);
    closeCallback(sender, event);
}
