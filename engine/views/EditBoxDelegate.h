#pragma once
// What an edit box tells its owner while the player types. Order for one
// editing session: began; changed after every change of the text by the
// keyboard; on the return key, return and then ended; when the keyboard
// closes otherwise (another box opens, closeKeyboard), ended alone. Text set
// by code (EditBox::setText) sends nothing. A delegate that is also a Ref is
// retained around every call; the box does not keep it alive otherwise.

#include <string>

namespace engine {

class EditBox;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* box) {}
    virtual void editBoxEditingDidEnd(EditBox* box) {}
    virtual void editBoxTextChanged(EditBox* box, const std::string& text) {}
    virtual void editBoxReturn(EditBox* box) {}
};

} // namespace engine
