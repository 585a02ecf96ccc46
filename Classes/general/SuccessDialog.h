#pragma once
// The level-up result: the general's name and new level, and its values
// before the feeding with what it gained, in rows chosen by its attack
// type. Built from the level-up tab's general record and the 23023 reply;
// closes with its close button or "CloseBaseDialogLayerMsg".

#include <string>
#include <vector>

#include <json/json.h>

#include "base/BaseDialogLayer.h"

namespace engine {
class Dictionary;
}
class InputMessage;

class SuccessDialog : public BaseDialogLayer {
public:
    // record: "name" and "type" are read; reply: "m"."before", "after",
    // "level". Null when the dialog cannot be built.
    static SuccessDialog* create(engine::Dictionary* record, InputMessage* reply);

    // The value rows shown, each "caption before +gain", top to bottom and
    // left to right.
    const std::vector<std::string>& getRows() const { return m_rows; }

    std::string typeName() const override { return "SuccessDialog"; }

private:
    SuccessDialog() = default;
    bool initDialog(engine::Dictionary* record, InputMessage* reply);
    void addRow(const char* caption, const char* code, const engine::Point& at);

    const Json::Value* m_before = nullptr;  // in the reply, during building
    const Json::Value* m_after = nullptr;
    std::vector<std::string> m_rows;
};
