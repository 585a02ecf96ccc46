#pragma once
// One command for the game server: its id and the finished, signed frame.
//
// Frame: id ("%u") 0x01 user-id 0x09 's' 0x02 args (joined by 0x09) 0x03
// md5-hex 0x04, then a NUL that is sent too. The digest covers id, user id,
// the framed arguments and the command signing value, run together.

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Values.h"

class OutputMessage : public engine::Ref {
public:
    static constexpr int kCapacity = 10000;
    // Longest frame, without its NUL.
    static constexpr int kMaxFrameLength = kCapacity - 1;

    // Builds the frame from args (string objects; null or empty for none).
    // TAB, bytes 0x01..0x04 and NUL are removed from each argument. With lock
    // true the busy lock for id is taken (LinkHooks::lockMsg(id, false)),
    // which the link skips while it is neither up nor connecting.
    // Returns an auto-released message. A frame that would be longer than
    // kMaxFrameLength, or one that cannot be signed, is refused: the message
    // is marked refused, takes no lock and Send() drops it.
    static OutputMessage* CreateOutputMessage(int id, bool lock, engine::Array* args);

    // Hands the message to the outgoing queue (LinkHooks::send); nothing
    // when no link exists or the message was refused.
    void Send();

    int getMsgId() const { return m_msgId; }
    // Frame length without the NUL; 0 for a refused message.
    int getMegLenght() const { return static_cast<int>(m_frame.size()); }
    // The NUL-terminated frame; "" for a refused message.
    const char* getMsgCont() const { return m_frame.c_str(); }
    bool isRefused() const { return m_refused; }

    ~OutputMessage() override = default;

private:
    OutputMessage() = default;
    int m_msgId = 0;
    bool m_refused = false;
    std::string m_frame;
};
