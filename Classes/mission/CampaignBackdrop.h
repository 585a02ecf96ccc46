#pragma once
// What the campaign screen and the extra challenge share: two copies of the
// landscape that scroll in turn, half a point to the left every frame (per
// frame, not per second), each going back to the right of the other when it
// has left the window; and the screen's title sprite near the top.

#include "engine/nodes/Node.h"

namespace engine {
class Sprite;
}

class CampaignBackdrop : public engine::Node {
public:
    static constexpr const char* kLandscape = "MainView/0004_0047.jpg";
    static constexpr float kStep = 0.5f;
    static constexpr float kScaleY = 1.3f;
    static constexpr float kBelowCentre = 180;

    // Null when neither copy can be made.
    static CampaignBackdrop* create();
    bool init() override;

    void scrollBG(float dt);
    engine::Sprite* getCopy(int i) const { return i == 0 ? m_first : i == 1 ? m_second : nullptr; }

    // The title sprite frame at (W/2, H - 22), or H - 67 on a 568 high
    // window, z 1 in the screen; null when the frame cannot be made.
    static engine::Sprite* addTitle(engine::Node* screen, const char* frameName);

    std::string typeName() const override { return "CampaignBackdrop"; }

private:
    CampaignBackdrop() = default;
    void scrollCopy(engine::Sprite* copy);

    engine::Sprite* m_first = nullptr;   // a child
    engine::Sprite* m_second = nullptr;  // a child
    float m_y = 0;
};
