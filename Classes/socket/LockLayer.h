#pragma once
// The busy layer: while its touch is enabled it takes every touch before
// anything else and swallows it; a spinner at the window centre turns once
// every 2 s. The connection adds one to the scene (tag 888, top z) and then
// only shows, hides, enables and disables it.

#include "engine/nodes/Layer.h"

class LockLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(LockLayer)
    bool init() override;

    bool onTouchBegan(engine::Touch* touch) override;

    static constexpr const char* kSpinnerImage = "Login/0050_0007.png";
    static constexpr float kTurnSeconds = 2.0f;

    engine::Node* getSpinner() const { return m_spinner; }
    std::string typeName() const override { return "LockLayer"; }
    // "lock:on" while it takes touches, else "lock:off": a scene dump (and a
    // run's script, with wait-for) can tell when the screens answer again.
    std::string queryText() const override { return isTouchEnabled() ? "lock:on" : "lock:off"; }

private:
    // The turning image; a sprite without a picture when it cannot load.
    engine::Node* createSpinner();
    engine::Node* m_spinner = nullptr;
};
