#pragma once
// A backdrop for a talk of the guiding maid that nothing constructs: her
// portrait and the speech box in the window's middle and an empty label.
// setLayerInfo does nothing.

#include "engine/nodes/Layer.h"

namespace engine {
class LabelTTF;
class String;
}

class GuideBackLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(GuideBackLayer)
    bool init() override;
    void setLayerInfo(engine::String* info);
    engine::LabelTTF* getLabel() const { return m_label; }
    std::string typeName() const override { return "GuideBackLayer"; }

private:
    engine::LabelTTF* m_label = nullptr;  // a child
};
