#pragma once
// The text row of every list of the service centre: a left-aligned label
// over an invisible background that lights up while a finger rests on it,
// with a separator line under the row. It carries the id of what it shows
// (a question, a type, a reason) as text. A tap calls back; it never cools.

#include <string>

#include "engine/base/RefPtr.h"
#include "ui/BaseButton.h"

namespace engine {
class String;
}

class ServiceTTFBtn : public BaseButton {
public:
    // image: a sprite-frame name with frameFlag, a picture file otherwise.
    static ServiceTTFBtn* create(const char* image, bool frameFlag);
    ~ServiceTTFBtn() override;
    using BaseButton::initWithTarget;
    bool initWithTarget(const char* image, bool frameFlag) override;

    // As the base, with the label starting at the row's left edge.
    void setBtnName(const std::string& text, const std::string& font, float size);
    void setBtnName(engine::LabelTTF* label);

    // Keeps a copy of the text; null forgets the id.
    void setStrID(engine::String* id);
    engine::String* getStrID() const { return m_strId; }

    void runTouchEvent() override;
    void beganTouchEvent() override;
    void endTouchEvent() override;

    std::string typeName() const override { return "ServiceTTFBtn"; }

private:
    ServiceTTFBtn() = default;
    void alignLabel();

    engine::RefPtr<engine::String> m_strId;
};
