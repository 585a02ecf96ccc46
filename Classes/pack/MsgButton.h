#pragma once
// A button that carries a copy of a JSON value (the record of its row),
// read back from the pressed button.

#include <json/json.h>

#include "ui/BaseButton.h"

class MsgButton : public BaseButton {
public:
    // Two images (sprite frames when frameFlag is set); null when they
    // cannot be loaded.
    static MsgButton* create(const char* normal, const char* pressed, bool frameFlag, const Json::Value& value);

    const Json::Value& getValue() const { return m_value; }

    std::string typeName() const override { return "MsgButton"; }

private:
    MsgButton() = default;
    Json::Value m_value;
};
