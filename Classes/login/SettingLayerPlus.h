#pragma once
// The sound, push and account page of the settings: the account name with
// its log-out button, and switches for the music ("bgMusic"), the sound
// effects ("effectMusic") and the push notices (on the server, 19022).
// The two sound switches act at once and persist in the user defaults
// (0 = on, 1 = off); the push switch follows the server's reply.

#include "base/GameBackLayer.h"

namespace engine {
class Array;
class LabelTTF;
class Sprite;
}
class BaseButton;
class InputMessage;
class MessageRoutes;

class SettingLayerPlus : public GameBackLayer {
public:
    static constexpr int kPushMsg = 19022;
    enum ButtonId { kMusicId = 0, kEffectId = 1, kPushId = 3, kLogoutId = 4 };
    static constexpr int kPanelTag = 10;
    static constexpr float kNameWidth = 90;

    ENGINE_CREATE_FUNC(SettingLayerPlus)
    ~SettingLayerPlus() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void pressBtn(engine::Ref* sender, unsigned int event);
    void sendPushMsg(engine::Array* args);
    void getPushMsg(InputMessage* msg);
    // One row panel.
    engine::Sprite* matchingSprite();
    void addSettingInfo();
    void addTopTitleInfo(engine::Node* node);

    int getPushState() const { return m_pushState; }
    BaseButton* getButton(int id) const;
    engine::LabelTTF* getAccountLabel() const { return m_accountLabel; }

    std::string typeName() const override { return "SettingLayerPlus"; }

private:
    static const MessageRoutes& routes();
    SettingLayerPlus() = default;
    // Flips a sound switch stored under key; returns the new stored value.
    void toggleSound(BaseButton* button, const char* key, bool music);
    BaseButton* addSwitch(int id, float y, const std::string& text, int z);

    engine::Node* m_title = nullptr;
    BaseButton* m_pushButton = nullptr;
    BaseButton* m_musicButton = nullptr;
    BaseButton* m_effectButton = nullptr;
    BaseButton* m_logoutButton = nullptr;
    engine::LabelTTF* m_accountLabel = nullptr;
    int m_pushState = 0;
};
