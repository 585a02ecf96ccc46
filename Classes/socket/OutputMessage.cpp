/*
 * Builds a command's frame and its digest side by side, so that both cover the same cleaned
 * arguments, then hands the finished message to the installed link hooks. A message without a
 * signing key or with too long a frame keeps an empty frame and a refused mark, which Send checks.
 */
#include "socket/OutputMessage.h"

#include <cstdio>
#include <cstring>

#include "base/GameSettings.h"
#include "base/GlobalData.h"
#include "base/MD5.h"
#include "engine/base/Log.h"
#include "socket/LinkHooks.h"

namespace {

// The format has no escapes: separators cannot travel inside an argument.
std::string frameArgument(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        unsigned char b = static_cast<unsigned char>(c);
        if (b == 0x00 || b == 0x09 || (b >= 0x01 && b <= 0x04)) continue;
        out += c;
    }
    return out;
}

} // namespace

OutputMessage* OutputMessage::CreateOutputMessage(int id, bool lock, engine::Array* args) {
    auto* msg = new OutputMessage();
    msg->m_msgId = id;
    msg->autorelease();

    const std::string& key = GameSettings::getInstance()->getCommandSigningKey();
    if (key.empty()) {
        engine::log("OutputMessage: command %u refused, no command signing key", static_cast<unsigned>(id));
        msg->m_refused = true;
        return msg;
    }

    char idText[16];
    // Printed unsigned, so an id of -1 becomes 4294967295; its ten digits fit the buffer.
    std::snprintf(idText, sizeof idText, "%u", static_cast<unsigned>(id));
    const std::string userId = GlobalData::getUserId();

    MD5 md5;
    md5.update(idText, std::strlen(idText));
    md5.update(userId);

    std::string frame;
    frame.reserve(64);
    frame += idText;
    frame += '\x01';
    frame += userId;
    frame += "\x09s\x02";
    if (args) {
        bool first = true;
        for (engine::Ref* obj : *args) {
            auto* s = dynamic_cast<engine::String*>(obj);
            // An object that is not a string still takes its place as an empty argument, so the
            // later ones keep their positions.
            std::string arg = s ? frameArgument(s->getString()) : std::string();
            if (!first) frame += '\x09';
            first = false;
            frame += arg;
            // The digest gets no separators: id 7, user 42 and arguments "a" and "b" are digested
            // as "742ab" followed by the key, while the frame holds a TAB between a and b.
            md5.update(arg);
        }
    }
    md5.update(key);
    frame += '\x03';
    frame += md5.finishHex();
    frame += '\x04';

    if (frame.size() > static_cast<std::size_t>(kMaxFrameLength)) {
        engine::log("OutputMessage: command %u refused, frame of %zu bytes is over %d", static_cast<unsigned>(id),
                    frame.size(), kMaxFrameLength);
        msg->m_refused = true;
        return msg;
    }

    msg->m_frame = std::move(frame);
    engine::log("ScoketContent:%s", msg->m_frame.c_str());
    // The lock comes after both refusals, because a command that is never sent gets no reply to
    // release it.
    if (lock) {
        if (LinkHooks* hooks = LinkHooks::installed()) hooks->lockMsg(id, false);
    }
    return msg;
}

void OutputMessage::Send() {
    if (m_refused) return;
    if (LinkHooks* hooks = LinkHooks::installed()) hooks->send(this);
}
