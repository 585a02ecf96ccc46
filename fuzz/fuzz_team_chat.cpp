// Any chat history through the team room's chat panel: the input's lines
// are kept as history entries as they stand, and each also as the message
// of a team line (category 6), the way the head bar keeps pushes. Whatever
// the texts: no throw, no more lines than the history keeps, and no piece
// of a message's label is a font or a link: mark-up from a message never
// survives, emoticon codes may.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <json/json.h>

#include "FuzzScreen.h"
#include "base/GlobalData.h"
#include "engine/base/Values.h"
#include "engine/views/ScrollView.h"
#include "team/TeamChatLayer.h"
#include "ui/GameLabelTTF.h"
#include "ui/RichTextParser.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

TeamChatLayer* panel() {
    static TeamChatLayer* chat = [] {
        fuzzScreenSetUp();
        TeamChatLayer* c = TeamChatLayer::create();
        check(c != nullptr);
        c->retain();
        return c;
    }();
    return chat;
}

std::string teamLine(const std::string& message) {
    Json::Value body;
    body["m"]["category"] = TeamChatLayer::kTeamCategory;
    body["m"]["sender"] = message.substr(0, 8);
    body["m"]["message"] = message;
    Json::StreamWriterBuilder w;
    w["indentation"] = "";
    return Json::writeString(w, body);
}

void checkLabels(engine::Node* node) {
    if (auto* label = dynamic_cast<GameLabelTTF*>(node)) {
        for (const sDataStr& piece : RichTextParser::parse(label->getText()))
            check(piece.kind == 0 || piece.isEmoticon());
    }
    for (engine::Node* child : node->getChildren()) checkLabels(child);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TeamChatLayer* chat = panel();
    engine::Array* history = GlobalData::Instance()->playerChat;
    history->removeAllObjects();
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string::npos) end = input.size();
        const std::string text = input.substr(start, end - start);
        GlobalData::appendBounded(history, engine::String::create(teamLine(text)));
        GlobalData::appendBounded(history, engine::String::create(text));
        start = end + 1;
    }
    chat->waitDuChatMsg();
    check(chat->getLines()->count() <= GlobalData::kHistoryLimit);
    if (chat->getScrollView()) checkLabels(chat->getScrollView());
    engine::AutoreleasePool::getInstance()->drain();
    return 0;
}
