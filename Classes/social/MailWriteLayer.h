#pragma once
// The writing page of the mail screen: recipient and subject boxes (at most
// 5 display characters each), the body (up to 500 characters, through the
// tap-to-edit field) and "发送". A sent mail empties the form, which stays.

#include <string>

#include "base/TouchPriority.h"
#include "engine/input/TouchDelegate.h"
#include "engine/nodes/Layer.h"

class GameEditBox;
class InputMessage;
class MessageRoutes;
class TapEditField;

class MailWriteLayer : public engine::Layer {
public:
    static constexpr int kMsgSend = 40003;
    static constexpr int kTouchPriority = TouchPriority::kScreen;
    static constexpr int kMaxDisplayLength = 5;
    static constexpr const char* kBodyPlaceholder = "请输入邮件内容(最多500字)";

    static MailWriteLayer* create();
    ~MailWriteLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    // Claims touches in the body area only; elsewhere closes the body editor.
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // Builds the form; a null recipient leaves its box empty.
    void showWriteMail(const char* recipient);
    void pressSendBtn(engine::Ref* sender = nullptr, unsigned int event = 0);
    void getSendNewMailMsg(InputMessage* msg);  // 40003
    // Closes the body editor.
    void releaseEditBox();

    GameEditBox* getRecipientBox() const { return m_recipientBox; }
    GameEditBox* getSubjectBox() const { return m_subjectBox; }
    TapEditField* getBody() const { return m_body; }

    std::string typeName() const override { return "MailWriteLayer"; }

private:
    static const MessageRoutes& routes();
    MailWriteLayer() = default;
    GameEditBox* addBox(const char* caption, float y, float gap, const char* placeholder);

    engine::Size m_win;
    GameEditBox* m_recipientBox = nullptr;  // a child
    GameEditBox* m_subjectBox = nullptr;    // a child
    TapEditField* m_body = nullptr;         // a child
};
