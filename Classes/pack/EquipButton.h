#pragma once
// The picture of one piece of equipment as a button that shows its record:
// the name in the quality colour under it, the wearer under the name, the
// quality frame over it, the fragment count and badge for a fragment, and
// the badge of an item that is not "formal". It keeps a copy of the record
// for its press handler.

#include <json/json.h>

#include "ui/BaseButton.h"

namespace engine {
class LabelTTF;
}

class EquipButton : public BaseButton {
public:
    // An image file, or a sprite frame when frameFlag is set; null when it
    // cannot be loaded.
    static EquipButton* create(const char* image, bool frameFlag);

    // Shows the record (keys of a bag equipment item) and keeps a copy.
    void setEquipInfo(const Json::Value& record);
    const Json::Value& getEquipInfo() const { return m_record; }
    engine::LabelTTF* getNameLabel() const { return m_name; }
    engine::LabelTTF* getWearerLabel() const { return m_wearer; }

    std::string typeName() const override { return "EquipButton"; }
    ~EquipButton() override;

private:
    EquipButton() = default;

    Json::Value m_record;
    engine::LabelTTF* m_name = nullptr;    // a child
    engine::LabelTTF* m_wearer = nullptr;  // a child
    engine::Node* m_marks = nullptr;       // a child: count and badges
};
