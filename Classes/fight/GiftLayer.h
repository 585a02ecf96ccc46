#pragma once
// The level-up reward window that follows a battle in which the player
// levelled up: the new level, the new formation size, the next milestone
// and this level's rewards, each showing its name when touched.

#include <json/json.h>

#include "base/GameLayer.h"
#include "base/TouchPriority.h"

namespace engine {
class LabelAtlas;
class LabelTTF;
class Scale9Sprite;
}
class InputMessage;

class GiftLayer : public GameLayer {
public:
    static constexpr int kTouchPriority = TouchPriority::kScreen;
    static constexpr const char* kSheet = "Base/sj-yh.plist";
    static constexpr const char* kDigits = "MainView/0001_0018.png";

    // From the battle reply's "m"."upgrade"; null for no message.
    static GiftLayer* create(InputMessage* message);
    bool init(const Json::Value& upgrade);

    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;

    // A reward's button: its name in a bubble (the previous one goes).
    void showGiftInfo(engine::Ref* sender, unsigned int event);
    void closeAction(engine::Ref* sender, unsigned int event);
    // The platform's share action; no button offers it.
    void shareOrYes();

    // The scale a number is drawn at: 0.9 for 10..99, 0.6 for 100..999,
    // 0.4 above, 1 otherwise.
    static float numberScale(int number);

    engine::LabelAtlas* getLevelLabel() const { return m_level; }
    engine::LabelTTF* getNameLabel() const { return m_nameLabel; }
    const std::string& getShownName() const { return m_shownName; }

    std::string typeName() const override { return "GiftLayer"; }

private:
    GiftLayer();
    engine::LabelAtlas* addNumber(int number, float x, float y);

    engine::Scale9Sprite* m_bubble = nullptr;  // children
    engine::LabelTTF* m_nameLabel = nullptr;
    engine::LabelAtlas* m_level = nullptr;
    Json::Value m_rewards = Json::Value(Json::arrayValue);
    std::string m_shownName;
};
