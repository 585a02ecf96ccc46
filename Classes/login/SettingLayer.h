#pragma once
// The settings page of the home screen: rows for the sound, push and account
// settings (SettingLayerPlus), customer service, the notice board and, when
// the server enables gift codes ("giftCardOpen" 1 in the player data), the
// gift-code dialog. Opening it resets the guide step kept in GlobalData.

#include "GameHeadLayer.h"
#include "base/GameBackLayer.h"

namespace engine {
class Node;
}

class SettingLayer : public GameBackLayer {
public:
    static constexpr int kNoticeBoardMsg = GameHeadLayer::kMsgNotice;
    enum Row { kRowSound = 0, kRowService = 1, kRowNotice = 2, kRowGiftCode = 3 };
    static constexpr float kRowSpacing = 120;
    static constexpr float kGiftRowSpacing = 80;

    ENGINE_CREATE_FUNC(SettingLayer)
    ~SettingLayer() override;
    bool init() override;

    // Row action by the button's id.
    void pressBtn(engine::Ref* sender, unsigned int event);
    // Replaces the title node (placed over the base's title plate).
    void addTopTitleInfo(engine::Node* node);

    // The picture that carries the rows.
    engine::Node* getRowHolder() const { return m_rowHolder; }

    std::string typeName() const override { return "SettingLayer"; }

    // Shared with SettingLayerPlus. Replaces the base's content panel by the
    // pages' frame and adds the backdrop picture, which it returns (or null).
    static engine::Node* buildFrame(engine::Node* page, engine::RefPtr<engine::Node>& panel);
    // Puts node in place of title, over the title plate.
    static void placeTitle(engine::Node* page, engine::Node*& title, engine::Node* node,
                           const engine::Node* titlePlate);

private:
    SettingLayer() = default;

    engine::Node* m_title = nullptr;  // a child
    engine::Node* m_rowHolder = nullptr;
};
