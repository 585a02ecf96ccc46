/*
 * Lays out the panel around its own origin and copies one card's values into it. init builds the
 * frames, bars and labels with empty texts; setGeneralInfo then writes the texts and scales the
 * bars. Nothing here watches the card, so each change of its values needs another setGeneralInfo
 * call to show.
 */
#include "fight/GameFightInfo.h"

#include <algorithm>
#include <cstdio>

#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "fight/FightRole.h"
#include "ui/ScreenParts.h"

namespace {

constexpr float kFontSize = 10;

engine::LabelTTF* addLabel(engine::Node* parent, const char* text, float x, float y, const engine::Point& anchor) {
    return ScreenParts::label(parent, text, kFontSize, engine::Point(x, y), engine::colors::white, anchor);
}

engine::Sprite* addSprite(engine::Node* parent, const char* image, float x, float y, const engine::Point& anchor) {
    return ScreenParts::place(parent, engine::Sprite::create(image), engine::Point(x, y), anchor);
}

// The share of a bar to draw: 150 of 200 gives 0.75 and 250 of 200 gives 1, so a bar never
// outgrows its frame. A limit of zero or less gives 0 instead of a division by it.
float clampedRatio(float value, float limit) {
    if (!(limit > 0)) return 0;
    return std::clamp(value / limit, 0.0f, 1.0f);
}

} // namespace

GameFightInfo* GameFightInfo::create() {
    auto* panel = new GameFightInfo();
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool GameFightInfo::init() {
    if (!engine::Layer::init()) return false;
    const engine::Point centre(0.5f, 0.5f);
    const engine::Point leftMiddle(0, 0.5f);
    const engine::Point rightMiddle(1, 0.5f);
    addSprite(this, "fight/0010_0000.png", 0, 0, centre);
    engine::Sprite* hpFrame = addSprite(this, "fight/0010_0003.png", 0, -4, centre);
    addSprite(this, "fight/0010_0003.png", 0, -20, centre);
    // The frame is centred on x 0, so a frame 100 wide has its left edge at -50 and the bars start
    // at -46.5. Both are anchored at their left middle, so setScaleX shortens them from the right.
    const float barX = -(hpFrame ? hpFrame->getContentSize().width : 0) / 2 + 3.5f;
    m_hpBar = addSprite(this, "fight/0010_0002.png", barX, -4, leftMiddle);
    m_rageBar = addSprite(this, "fight/0010_0001.png", barX, -20, leftMiddle);
    addLabel(this, "生命值", -45, -4, centre);
    addLabel(this, "怒气", -45, -20, centre);
    m_name = addLabel(this, "", 0, 20, centre);
    m_hpText = addLabel(this, "", 50, -4, rightMiddle);
    m_rageText = addLabel(this, "", 50, -20, rightMiddle);
    return true;
}

// A null card only clears the remembered pointer; the texts, the bars and the general id keep
// their last values.
void GameFightInfo::setGeneralInfo(FightRole* card) {
    m_card = card;
    if (!card) return;
    m_generalId = card->getId();
    char text[256];
    if (m_name) {
        std::snprintf(text, sizeof text, "%s  LV%d", card->getName().c_str(), card->getLevel());
        m_name->setString(text);
    }
    if (m_hpText) {
        std::snprintf(text, sizeof text, "%0.f/%d", static_cast<double>(card->getHp()), card->getHpMax());
        m_hpText->setString(text);
    }
    if (m_rageText) {
        std::snprintf(text, sizeof text, "%0.f/%d", static_cast<double>(card->getRage()), FightRole::kFullRage);
        m_rageText->setString(text);
    }
    if (m_hpBar) m_hpBar->setScaleX(clampedRatio(card->getHp(), static_cast<float>(card->getHpMax())));
    if (m_rageBar) m_rageBar->setScaleX(clampedRatio(static_cast<float>(card->getRage()), FightRole::kFullRage));
}
