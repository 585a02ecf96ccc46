#pragma once
// One animated chat emoticon, number 0 to 29. Its frames come from the
// sheet "Expression/bq_%02d.plist": "bq_NN_00.png", "bq_NN_01.png", ... as
// many as the sheet's "frames" dictionary has entries, 0.2 s each, for ever.
// The chat writes an emoticon as "/@" and two digits (see GameLabelTTF).

#include "engine/sprites/Sprite.h"

class ExpressionSprite : public engine::Sprite {
public:
    static constexpr int kCount = 30;
    static constexpr float kFrameDelay = 0.2f;

    // Null for a number outside 0..29, or when the sheet lacks its first
    // frame and no placeholder stands in (then a still placeholder shows).
    static ExpressionSprite* create(int n);

    int getNumber() const { return m_number; }
    std::string typeName() const override { return "ExpressionSprite"; }

private:
    ExpressionSprite() = default;
    bool initWithNumber(int n);

    int m_number = -1;
};
