#pragma once
// The lucky draw's tier carousel: a horizontal scroll view of up to three
// positions, one tier button each. A release snaps it to a position (the
// next one after a drag of 15 points or more, else the same one) in 0.5 s,
// then the page shows that tier and its arrows follow. Dragging never
// passes the first or the last position.

#include "engine/views/ScrollView.h"

class GambleLayer;

class MyScrollView : public engine::ScrollView {
public:
    static constexpr float kSnapDistance = 15;
    static constexpr float kSnapSeconds = 0.5f;
    static constexpr int kPositions = 3;

    // owner is not retained: the page owns the carousel.
    static MyScrollView* create(GambleLayer* owner, const engine::Size& viewSize, engine::Node* container);

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // Positions that hold a tier (1 to 3); the others cannot be reached.
    void setReachable(int positions);
    int getReachable() const { return m_reachable; }
    int getPosition() const { return m_position; }

    std::string typeName() const override { return "MyScrollView"; }

private:
    MyScrollView() = default;
    float cellWidth() const;
    // The position on show for an offset.
    int positionAt(float offsetX) const;
    void tellOwner();

    GambleLayer* m_owner = nullptr;
    engine::Point m_downOffset;
    int m_position = 0;
    int m_reachable = kPositions;
};
