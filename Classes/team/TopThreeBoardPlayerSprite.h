#pragma once
// One podium place: a button on the place's picture with its frame and the
// player's name. An unlit place (no player for that rank) is drawn in grey.
// Pressed, the picture is tinted (166, 166, 166); released, it takes its
// stored colour again.

#include "engine/base/Types.h"
#include "ui/BaseButton.h"

namespace engine {
class LabelTTF;
}

class TopThreeBoardPlayerSprite : public BaseButton {
public:
    static constexpr float kTolerance = 25;

    // image: a picture file; frameFlag: the name is a sprite frame.
    static TopThreeBoardPlayerSprite* create(const char* image, bool frameFlag, bool lit);

    void setSpriteData(const std::string& name);
    // Sets and stores the colour.
    void setBtnColor(const engine::Color3B& colour);

    void beganTouchEvent() override;
    void endTouchEvent() override;

    bool isLit() const { return m_lit; }
    engine::LabelTTF* getNameLabel() const { return m_name; }

    std::string typeName() const override { return "TopThreeBoardPlayerSprite"; }

private:
    TopThreeBoardPlayerSprite() = default;
    bool initPlace(const char* image, bool frameFlag, bool lit);

    bool m_lit = false;
    engine::Color3B m_colour = engine::colors::white;
    engine::LabelTTF* m_name = nullptr;  // a child
};
