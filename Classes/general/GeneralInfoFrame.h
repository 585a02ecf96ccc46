#pragma once
// The small card of one general (portrait, quality, level, four attributes,
// troop ability, attack type) that closes on the next touch anywhere. It is
// built from a general row of texts ("pic", "quality", "generalname",
// "generallevel", "bingli", "tong", "yong", "zhi", "soldierName",
// "soldierType", "type" as a number); a missing key shows as empty text or 0.
// Openers push it with MainMenuLayer::addLayer(frame, hideHead).
//
// The card takes every touch first (kTouchPriority, swallowing): the first
// touch that begins removes it and reaches nothing below. It also closes
// when a dungeon team is sent back to the boss list.

#include "base/GameLayer.h"

namespace engine {
class Dictionary;
class Node;
}

class MessageRoutes;

class GeneralInfoFrame : public GameLayer {
public:
    static constexpr int kTouchPriority = -129;
    static constexpr float kWidth = 260;
    static constexpr float kHeight = 140;

    // record may be null (an empty card). Null when the layer cannot be made.
    static GeneralInfoFrame* create(const engine::Dictionary* record);

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;

    // Removes the card from its parent.
    void waitRemoveLayerMsg(engine::Ref* object = nullptr);

    // Everything the card shows is a child of this node.
    engine::Node* getBackground() const { return m_background; }

    std::string typeName() const override { return "GeneralInfoFrame"; }

private:
    static const MessageRoutes& routes();
    GeneralInfoFrame() = default;
    bool initWithRecord(const engine::Dictionary* record);

    engine::Node* m_background = nullptr;  // a child
};
