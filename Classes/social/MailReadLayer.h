#pragma once
// The reading page of the mail screen: sender, subject, time and body of one
// mail, which it marks as read on the server; "删除", and "回复" for mail
// from a player; the close button goes back to the page of the list the
// mail came from.

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"
#include "engine/nodes/Layer.h"

class InputMessage;
class MessageRoutes;

class MailReadLayer : public engine::Layer {
public:
    static constexpr int kMsgRead = 40002;
    static constexpr int kMsgDelete = 40004;
    static constexpr const char* kTimeFormat = "%Y-%m-%d %H:%M";
    enum ButtonId { kReply = 0, kDelete = 1 };

    static MailReadLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // A mail record of the list; null or empty shows nothing.
    void showMail(engine::Dictionary* mail);
    void pressDelAndReplyBtn(engine::Ref* sender, unsigned int event);
    void pressedExitBtn(engine::Ref* sender = nullptr, unsigned int event = 0);
    void getDeleteMail(InputMessage* msg);         // 40004
    void getMarkMailReadedMsg(InputMessage* msg);  // 40002

    // "createTime" text as shown: local time, or "" when it is no number.
    static std::string timeText(const std::string& createTime);

    int getMailId() const { return m_mailId; }
    int getBoxTab() const { return m_boxTab; }
    int getListPage() const { return m_listPage; }
    std::string getSender() const;

    std::string typeName() const override { return "MailReadLayer"; }

private:
    static const MessageRoutes& routes();
    MailReadLayer() = default;
    void addLine(const char* caption, const std::string& value, float y);
    void backToList(int page);

    engine::Size m_win;
    int m_mailId = -1;
    int m_boxTab = -1;
    int m_listPage = 1;
    engine::RefPtr<engine::String> m_sender;
};
