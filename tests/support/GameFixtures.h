#pragma once
// The devserver's game-server fixtures, read by the tests' own code, so that
// a reply body is written once for the desktop run and for the tests.
//
// Layout (tools/devserver/README.md): fixtures/game/<message id>.json holds
// {"reply": {...} or null, "isCode": n, "pushes": [{"id", "body", "isCode"}]};
// a variant fixtures/variants/<name>/game/ lays its files over the default
// set, file by file, later variants winning. String values that are exactly
// "$gameHost", "$gamePort" or "$httpBase" are replaced when a message is made
// (a text one also at the start of a longer string), and "$arg0", "$arg1", ...
// by the command's arguments; "byArg" picks the reply (and, where it names
// them, the pushes) by one argument.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <json/json.h>

#include "support/FakeGameServer.h"

namespace testsupport {

struct GameFixture {
    struct Push {
        int32_t id = 0;
        Json::Value body;
        int32_t isCode = 0;
    };
    std::optional<Json::Value> reply;  // no reply when unset
    int32_t isCode = 0;
    std::vector<Push> pushes;
    // "byArg": the argument that picks the reply (-1: none), the replies by its
    // text, and the pushes that replace the fixture's for some of its texts.
    int byArgIndex = -1;
    std::map<std::string, Json::Value> byArg;
    std::map<std::string, std::vector<Push>> byArgPushes;
};

class GameFixtures {
public:
    // Bodies longer than this go out compressed, as the devserver sends them.
    static constexpr std::size_t kCompressThreshold = 1024;

    // The default set with the named variants over it (in order). A fixture
    // that does not parse fails the calling test.
    explicit GameFixtures(const std::vector<std::string>& variants = {});

    // The fixture of a command id, or nothing.
    const GameFixture* find(int32_t id) const;
    // The reply the devserver sends to the command id with these arguments
    // ("byArg" picks it by them), placeholders replaced; null when it sends
    // none.
    Json::Value reply(int32_t id, const std::vector<std::string>& args = {}) const;
    // What the devserver sends for a command: the reply (if any) then the
    // pushes, placeholders replaced; empty without a fixture.
    std::vector<ServerReply> messages(int32_t id, int64_t uid, const std::vector<std::string>& args = {}) const;

    // "$gameHost" and "$gamePort" (default 127.0.0.1 and 0), "$httpBase".
    void setGameAddress(const std::string& host, uint16_t port);
    void setHttpBase(const std::string& base);

    // tools/devserver/fixtures/, with a trailing '/'.
    static std::string fixturesDir();

private:
    void loadFolder(const std::string& folder);
    std::map<std::string, Json::Value> namesFor(const std::vector<std::string>& args) const;
    ServerReply message(int32_t id, int64_t uid, const Json::Value& body, int32_t isCode,
                        const std::map<std::string, Json::Value>& names) const;

    std::map<int32_t, GameFixture> m_fixtures;
    std::map<std::string, Json::Value> m_placeholders;
};

// The devserver's reply to the command id with these arguments, from the
// default set with the variants over it (GameFixtures::reply); a missing
// fixture fails the calling test.
Json::Value fixtureReply(int32_t id, const std::vector<std::string>& args = {},
                         const std::vector<std::string>& variants = {});

// A JSON value as one line of text (UTF-8 kept as it is), for reply bodies.
std::string jsonText(const Json::Value& value);
// A chat line as the server pushes it (10104, 10998): {"m": {category, sender, message, vipLevel, uid}}.
Json::Value chatPush(int category, const std::string& sender, const std::string& message, int uid = 2048);
// Replaces, anywhere in value, every string that is exactly a key of names,
// and a text key at the start of a longer string.
void substitutePlaceholders(Json::Value& value, const std::map<std::string, Json::Value>& names);

} // namespace testsupport
