#pragma once
// What the team room's confirmations share (TeamLeaveDialog,
// TeamListBarDialog): the title "0019_0001.png", the plate
// "MainView/0019_0010.png" centred in the frame with the question 20 points
// above its centre, and "确定" / "取消" below it. "确定" calls confirmed();
// either button then closes the dialog. While in the scene the dialog also
// closes when the team is sent back to the boss list and when the team room
// goes (the player left or was put out).

#include <string>

#include "base/BaseDialogLayer.h"

class MessageRoutes;

class TeamConfirmDialog : public BaseDialogLayer {
public:
    enum ButtonId { kConfirmId = 0, kCancelId = 1 };

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void pressBtn(engine::Ref* sender, unsigned int event);
    void waitCloseMsg(engine::Ref* object);

    BaseButton* getConfirmButton() const { return m_confirm; }
    BaseButton* getCancelButton() const { return m_cancel; }
    const std::string& getQuestion() const { return m_question; }

protected:
    TeamConfirmDialog() = default;
    // Shows the question (replacing an earlier one).
    void setQuestion(const std::string& text);
    virtual void confirmed() = 0;
    // A dialog that waits for its reply stays open after "确定".
    virtual bool closesOnConfirm() const { return true; }

private:
    static const MessageRoutes& routes();
    std::string m_question;
    engine::Node* m_questionLabel = nullptr;  // a child, or null
    BaseButton* m_confirm = nullptr;          // children
    BaseButton* m_cancel = nullptr;
};
