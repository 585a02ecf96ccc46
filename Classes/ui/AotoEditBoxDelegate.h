#pragma once
// An edit-box delegate for screens that only need to hear that a text
// changed: it posts "AotoEditBoxDelegateChanged_Msg",
// "AotoEditBoxDelegateDidBegin_Msg" and "AotoEditBoxDelegateDidEnd_Msg"
// with the edit box as the object. Return does nothing.

#include "engine/base/Ref.h"
#include "engine/views/EditBoxDelegate.h"

class AotoEditBoxDelegate : public engine::Ref, public engine::EditBoxDelegate {
public:
    static constexpr const char* kChangedMsg = "AotoEditBoxDelegateChanged_Msg";
    static constexpr const char* kDidBeginMsg = "AotoEditBoxDelegateDidBegin_Msg";
    static constexpr const char* kDidEndMsg = "AotoEditBoxDelegateDidEnd_Msg";

    static AotoEditBoxDelegate* create();

    void editBoxEditingDidBegin(engine::EditBox* box) override;
    void editBoxEditingDidEnd(engine::EditBox* box) override;
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override {}
};
