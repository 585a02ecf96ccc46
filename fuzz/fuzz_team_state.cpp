// Fuzzes the team room's team state (60002 / 60009) in a headless engine:
// any JSON body goes through the member list's reader, its rows and header,
// and the formation map of its "params". Whatever the body: no throw, at
// most the five slots "1" to "5" as members, at most nine marks on a map,
// at most ten stars on a row.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzScene.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/sprites/Sprite.h"
#include "socket/InputMessage.h"
#include "socket/SocketDataAndLoad.h"
#include "team/DuTeamBar.h"
#include "team/TeamListBar.h"
#include "team/TeamListLayer.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

TeamListLayer* g_list = nullptr;

bool setUp() {
    if (!startFuzzScene("fuzz_team_state")) return false;
    GlobalData::setUserId(1024);
    engine::Director::getInstance()->mainLoop(1.0f / 60);
    g_list = TeamListLayer::create();
    if (!g_list) return false;
    g_list->retain();
    SocketDataAndLoad::Instance()->addChild(g_list);
    return true;
}

std::size_t countStars(engine::Node* node) {
    std::size_t n = node->queryText() == "image:0003_0001.png";
    for (engine::Node* child : node->getChildren()) n += countStars(child);
    return n;
}

void checkRows(engine::Node* node) {
    if (dynamic_cast<TeamListBar*>(node)) check(countStars(node) <= TeamListBar::kMaxStars);
    for (engine::Node* child : node->getChildren()) checkRows(child);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = setUp();
    if (!ready) return 0;
    Json::Value body;
    if (!jsonParse(std::string_view(reinterpret_cast<const char*>(data), size), body)) return 0;

    engine::Dictionary* info = TeamListLayer::buildTeamInfo(jsonObject(body, {"m", "teamInfo"}));
    check(info != nullptr);
    auto* members = info->objectFor<engine::Dictionary>("members");
    check(members && members->count() <= TeamListLayer::kRows);
    for (const std::string& key : members->allKeys()) {
        const int slot = jsonToInt(Json::Value(key), 0);
        check(slot >= 1 && slot <= TeamListLayer::kRows);
    }
    const std::string params = RecordDict::text(info->objectFor<engine::Dictionary>("tech"), "params");
    for (const std::string& text : {params, jsonString(body, {"m", "teamInfo", "tech", "params"}),
                                    jsonToString(body)}) {
        engine::Sprite* map = DuTeamBar::getFormationByData(text);
        check(map && map->getChildrenCount() <= 9);
    }

    InputMessage* msg = InputMessage::CreateInputMessage(TeamListLayer::kMsgTeamInfo, body, 0, 0);
    g_list->getTeamInfoMsg(msg);
    msg->release();
    checkRows(g_list);
    engine::AutoreleasePool::getInstance()->drain();
    return 0;
}
