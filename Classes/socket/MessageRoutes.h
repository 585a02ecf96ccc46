#pragma once
// A screen's message and notification routes, declared once. Entering
// registers them in the order they are listed; leaving removes exactly
// them, so the two can never disagree:
//
//   const MessageRoutes& FriendLayer::routes() {
//       static const MessageRoutes r{
//           {{kMsgSearch, msg_selector(FriendLayer::getSearchFriendList)},
//            {kMsgFriends, msg_selector(FriendLayer::getAllFriendInfoList)}},
//           {{FriendPopUpBox::kAddFriendMsg, callfuncO_selector(FriendLayer::addFriendNotice)}}};
//       return r;
//   }
//   void FriendLayer::onEnter() { GameBackLayer::onEnter(); routes().enter(this); }
//   void FriendLayer::onExit() { routes().leave(this); GameBackLayer::onExit(); }
//
// Messages go to SocketDataAndLoad's registry (the newest holder of an id
// answers; leaving gives the id back to the holder below), notifications
// to the engine's notification centre. A screen whose routes depend on its
// own state keeps a MessageRoutes member instead of a static one.

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/Selectors.h"
#include "socket/Delegate_OnMessage.h"

namespace engine {
class Ref;
}

class MessageRoutes {
public:
    struct Message {
        int id;
        SEL_OnMessage handler;
    };
    struct Notice {
        std::string name;
        engine::SEL_CallFuncO handler;
        // Only the posts of this object; null: every post of the name.
        engine::Ref* object = nullptr;
    };

    MessageRoutes() = default;
    MessageRoutes(std::initializer_list<Message> messages, std::initializer_list<Notice> notices = {});

    void enter(engine::Ref* target) const;
    void leave(engine::Ref* target) const;

    const std::vector<Message>& messages() const { return m_messages; }
    const std::vector<Notice>& notices() const { return m_notices; }

private:
    std::vector<Message> m_messages;
    std::vector<Notice> m_notices;
};
