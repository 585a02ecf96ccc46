// One chat push body (10104) into both panels of an open chat screen: a
// line that reads is shown, its message's mark-up always reads, every
// emoticon code from 00 to 29 becomes an emoticon, and no character of the
// message is lost on the way.
//
// Input: the body's text, as the head bar stores it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <json/json.h>

#include "FuzzScreen.h"
#include "base/GlobalData.h"
#include "engine/base/Ref.h"
#include "engine/base/Values.h"
#include "engine/labels/LabelTTF.h"
#include "social/ChatLine.h"
#include "social/ChatNewLayer.h"
#include "ui/ExpressionSprite.h"
#include "ui/GameLabelTTF.h"
#include "ui/RichTextParser.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

// Codes "/@NN" with NN at most 29, read left to right as the label reads them.
std::size_t emoticonCodes(const std::string& text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i + 4 <= text.size();) {
        const char a = text[i + 2], b = text[i + 3];
        if (text[i] == '/' && text[i + 1] == '@' && a >= '0' && a <= '9' && b >= '0' && b <= '9' &&
            (a - '0') * 10 + (b - '0') <= 29) {
            ++n;
            i += 4;
        } else {
            ++i;
        }
    }
    return n;
}

template <class T>
std::vector<T*> childrenOf(engine::Node* node) {
    std::vector<T*> out;
    for (engine::Node* c : node->getChildren())
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

ChatNewLayer* screen() {
    static ChatNewLayer* chat = [] {
        fuzzScreenSetUp();
        ChatNewLayer* c = ChatNewLayer::create();
        check(c != nullptr);
        c->retain();
        return c;
    }();
    return chat;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ChatNewLayer* chat = screen();
    const std::string body(reinterpret_cast<const char*>(data), size);
    GlobalData* gd = GlobalData::Instance();
    GlobalData::appendBounded(gd->playerChat, engine::String::create(body));
    GlobalData::appendBounded(gd->systemChat, engine::String::create(body));
    const std::size_t playerBefore = chat->playerLineCount();
    const std::size_t systemBefore = chat->systemLineCount();
    chat->getPlayerChatMsg(nullptr);
    chat->getSysChatMsg(nullptr);

    Json::Value line;
    if (!ChatLine::parse(body, line)) {
        check(chat->playerLineCount() == playerBefore && chat->systemLineCount() == systemBefore);
        engine::AutoreleasePool::getInstance()->drain();
        return 0;
    }
    check(chat->playerLineCount() == std::min(playerBefore + 1, ChatNewLayer::kPanelLineLimit));
    check(chat->systemLineCount() == std::min(systemBefore + 1, ChatNewLayer::kPanelLineLimit));
    const std::string message = ChatLine::message(line);

    // The system panel shows the message as plain text, whole.
    engine::Node* system = chat->systemLineAt(chat->systemLineCount() - 1);
    bool shown = false;
    for (engine::LabelTTF* label : childrenOf<engine::LabelTTF>(system)) shown = shown || label->getString() == message;
    check(shown);

    // The player panel reads it as escaped mark-up.
    const std::string markup = GameLabelTTF::escape(message);
    bool ok = false;
    const std::vector<sDataStr> segments = RichTextParser::parse(markup, &ok);
    check(ok);
    std::size_t faces = 0, chars = 0;
    for (const sDataStr& s : segments) {
        if (s.isEmoticon()) {
            ++faces;
            continue;
        }
        for (char ch : s.text) chars += ch != '\n';
    }
    check(faces == emoticonCodes(markup));
    engine::Node* newest = chat->playerLineAt(chat->playerLineCount() - 1);
    GameLabelTTF* rich = nullptr;
    std::vector<engine::Node*> stack{newest};
    while (!stack.empty() && !rich) {
        engine::Node* n = stack.back();
        stack.pop_back();
        rich = dynamic_cast<GameLabelTTF*>(n);
        for (engine::Node* c : n->getChildren()) stack.push_back(c);
    }
    check(rich != nullptr);
    check(rich->getText() == markup);
    std::size_t shownFaces = 0, shownChars = 0;
    for (engine::Node* piece : rich->getChildren()) {
        if (dynamic_cast<ExpressionSprite*>(piece)) ++shownFaces;
        else if (auto* label = dynamic_cast<engine::LabelTTF*>(piece)) shownChars += label->getString().size();
    }
    check(shownFaces == faces);
    check(shownChars == chars);
    engine::AutoreleasePool::getInstance()->drain();
    return 0;
}
