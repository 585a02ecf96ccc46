#pragma once
// One piece of a link in a rich text: a text label underlined in its own
// colour, carrying the link's TextEvent.

#include "engine/labels/LabelTTF.h"
#include "ui/TextEvent.h"

class GameEventLabelTTF : public engine::LabelTTF {
public:
    static GameEventLabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);

    virtual const TextEvent& getEvent() const { return m_event; }
    virtual void setEvent(const TextEvent& event) { m_event = event; }

    // The label, then a one-pixel line from (1, 1) to (width - 2, 1).
    void draw(engine::RenderContext& ctx) override;

    std::string typeName() const override { return "GameEventLabelTTF"; }

private:
    GameEventLabelTTF() = default;
    TextEvent m_event;
};
