/*
 * Builds a table of canned server messages from JSON files and turns its entries into replies for
 * tests. The constructor sets the default address placeholders, then reads the base folder and
 * each variant folder in order. A request looks up the entry by command id, lets one argument
 * choose the reply and pushes, and fills in placeholders on a copy, so the table can be used
 * again. Placeholders are resolved when a message is made, so the address setters must be called
 * before the request that needs them.
 */
#include "support/GameFixtures.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

namespace testsupport {

namespace {

bool readJson(const std::string& path, Json::Value& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    Json::CharReaderBuilder b;
    std::unique_ptr<Json::CharReader> r(b.newCharReader());
    return r->parse(s.data(), s.data() + s.size(), &out, nullptr);
}

// isInt also checks the 32-bit range, so asInt cannot throw after this test.
bool isInt32(const Json::Value& v) { return v.isInt() && !v.isBool(); }

// "<digits>.json" -> the id; -1 for any other name.
long long idOfName(const std::string& name) {
    // For "11102.json" dot is 5 and the first five characters must be digits. A bare ".json" gives
    // dot 0 and is refused.
    const std::size_t dot = name.size() > 5 ? name.size() - 5 : 0;
    if (dot == 0 || name.compare(dot, 5, ".json") != 0 || dot > 10) return -1;
    for (std::size_t i = 0; i < dot; ++i)
        if (name[i] < '0' || name[i] > '9') return -1;
    // At most ten digits get here, so stoll cannot overflow; the value may still exceed 32 bits,
    // which loadFolder checks.
    return std::stoll(name.substr(0, dot));
}

// The reply (unset for none) and the pushes a fixture gives for these arguments.
std::pair<std::optional<Json::Value>, const std::vector<GameFixture::Push>*> pick(
    const GameFixture& f, const std::vector<std::string>& args) {
    std::optional<Json::Value> reply = f.reply;
    // Points into the fixture rather than copying, so the result must not outlive f.
    const std::vector<GameFixture::Push>* pushes = &f.pushes;
    if (f.byArgIndex >= 0 && static_cast<std::size_t>(f.byArgIndex) < args.size()) {
        const std::string& arg = args[static_cast<std::size_t>(f.byArgIndex)];
        // Reply and pushes are looked up separately: an argument listed only among the replies
        // keeps the fixture's own pushes.
        if (auto it = f.byArg.find(arg); it != f.byArg.end()) reply = it->second;
        if (auto it = f.byArgPushes.find(arg); it != f.byArgPushes.end()) pushes = &it->second;
    }
    return {reply, pushes};
}

} // namespace

std::string jsonText(const Json::Value& value) {
    Json::StreamWriterBuilder b;
    b["indentation"] = "";
    b["emitUTF8"] = true;
    return Json::writeString(b, value);
}

Json::Value chatPush(int category, const std::string& sender, const std::string& message, int uid) {
    Json::Value body;
    body["m"]["category"] = category;
    body["m"]["sender"] = sender;
    body["m"]["message"] = message;
    body["m"]["vipLevel"] = 0;
    body["m"]["uid"] = uid;
    return body;
}

void substitutePlaceholders(Json::Value& value, const std::map<std::string, Json::Value>& names) {
    if (value.isString()) {
        const std::string text = value.asString();
        // The whole string is tried first, so "$arg10" finds its own key when there is one and is
        // not read as "$arg1" followed by 0. An exact match may also change the type: "$gamePort"
        // becomes a number.
        auto it = names.find(text);
        if (it != names.end()) {
            value = it->second;
            return;
        }
        // Only text replacements can be joined to a remainder: with "$arg0" as "7", "$arg0/x"
        // becomes "7/x". Placeholders further inside a string are left alone.
        for (const auto& [name, replacement] : names) {
            if (replacement.isString() && text.compare(0, name.size(), name) == 0) {
                value = replacement.asString() + text.substr(name.size());
                return;
            }
        }
    } else if (value.isArray() || value.isObject()) {
        // Member names are not touched, and a value just put in is not searched again.
        for (Json::Value& child : value) substitutePlaceholders(child, names);
    }
}

std::string GameFixtures::fixturesDir() { return std::string(TEST_SOURCE_DIR) + "/../tools/devserver/fixtures/"; }

GameFixtures::GameFixtures(const std::vector<std::string>& variants) {
    // "$httpBase" gets no default, so it stays in the bodies as written until setHttpBase is
    // called.
    setGameAddress("127.0.0.1", 0);
    loadFolder(fixturesDir() + "game/");
    for (const std::string& v : variants) loadFolder(fixturesDir() + "variants/" + v + "/game/");
}

void GameFixtures::loadFolder(const std::string& folder) {
    std::error_code error;
    // The error_code form makes a missing folder a recorded test failure instead of an exception.
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        ADD_FAILURE() << "no fixture folder " << folder;
        return;
    }
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        const long long id = idOfName(name);
        // Files with other names are skipped silently. The upper bound keeps the cast to int32_t
        // below exact.
        if (id < 0 || id > INT32_MAX) continue;
        Json::Value v;
        const std::string path = folder + name;
        // The member lookups below need an object, so an array or a plain value is refused here.
        if (!readJson(path, v) || !v.isObject()) {
            ADD_FAILURE() << path << ": not a JSON object";
            continue;
        }
        GameFixture f;
        // A null reply is left unset, which makes messages() send the pushes alone.
        if (v.isMember("reply") && !v["reply"].isNull()) f.reply = v["reply"];
        if (v.isMember("isCode") && isInt32(v["isCode"])) f.isCode = v["isCode"].asInt();
        // A missing list is a null value and loops zero times, giving no pushes. A malformed push
        // fails the test but the rest of the list is still read.
        auto pushes = [&path](const Json::Value& list) {
            std::vector<GameFixture::Push> out;
            for (const Json::Value& p : list) {
                if (!p.isObject() || !isInt32(p["id"]) || !p["body"].isObject()) {
                    ADD_FAILURE() << path << ": a push needs an integer \"id\" and an object \"body\"";
                    continue;
                }
                out.push_back({p["id"].asInt(), p["body"], isInt32(p["isCode"]) ? p["isCode"].asInt() : 0});
            }
            return out;
        };
        f.pushes = pushes(v["pushes"]);
        const Json::Value& byArg = v["byArg"];
        if (byArg.isObject()) {
            // The type is tested before asInt is called. When this check fails the fixture is
            // still stored, without any choice by argument.
            if (!isInt32(byArg["index"]) || byArg["index"].asInt() < 0 || !byArg["replies"].isObject()) {
                ADD_FAILURE() << path << ": \"byArg\" needs an index from 0 and an object of replies";
            } else {
                f.byArgIndex = byArg["index"].asInt();
                for (const std::string& key : byArg["replies"].getMemberNames()) f.byArg[key] = byArg["replies"][key];
                const Json::Value& byPushes = byArg["pushes"];
                if (byPushes.isObject()) {
                    // An empty list under a key is stored too, and pick then sends no pushes for
                    // that argument instead of the fixture's own.
                    for (const std::string& key : byPushes.getMemberNames()) f.byArgPushes[key] = pushes(byPushes[key]);
                }
            }
        }
        // Replaces the whole entry, with no merging: a variant file that holds only pushes also
        // removes the default reply for that id.
        m_fixtures[static_cast<int32_t>(id)] = std::move(f);
    }
}

// The table is filled only during construction, so the pointer stays valid as long as this object
// lives.
const GameFixture* GameFixtures::find(int32_t id) const {
    auto it = m_fixtures.find(id);
    return it == m_fixtures.end() ? nullptr : &it->second;
}

ServerReply GameFixtures::message(int32_t id, int64_t uid, const Json::Value& body, int32_t isCode,
                                  const std::map<std::string, Json::Value>& names) const {
    Json::Value b = body;
    substitutePlaceholders(b, names);
    ServerReply r;
    r.msgId = id;
    r.uid = uid;
    r.isCode = isCode;
    r.body = jsonText(b);
    // Measured in bytes after substitution: a body of 1024 goes out plain, one of 1025 compressed.
    r.compress = r.body.size() > kCompressThreshold;
    return r;
}

std::map<std::string, Json::Value> GameFixtures::namesFor(const std::vector<std::string>& args) const {
    std::map<std::string, Json::Value> names = m_placeholders;
    // Arguments go in as strings, so a value of exactly "$arg0" becomes "7" and not the number 7.
    for (std::size_t i = 0; i < args.size(); ++i) names["$arg" + std::to_string(i)] = args[i];
    return names;
}

Json::Value GameFixtures::reply(int32_t id, const std::vector<std::string>& args) const {
    const GameFixture* f = find(id);
    if (!f) return Json::Value();
    std::optional<Json::Value> body = pick(*f, args).first;
    if (!body) return Json::Value();
    substitutePlaceholders(*body, namesFor(args));
    return *body;
}

std::vector<ServerReply> GameFixtures::messages(int32_t id, int64_t uid, const std::vector<std::string>& args) const {
    std::vector<ServerReply> out;
    const GameFixture* f = find(id);
    if (!f) return out;
    const std::map<std::string, Json::Value> names = namesFor(args);
    const auto [reply, pushes] = pick(*f, args);
    // The reply carries the command's id and the fixture's isCode, while each push below brings
    // its own id and isCode.
    if (reply) out.push_back(message(id, uid, *reply, f->isCode, names));
    for (const GameFixture::Push& p : *pushes) out.push_back(message(p.id, uid, p.body, p.isCode, names));
    return out;
}

void GameFixtures::setGameAddress(const std::string& host, uint16_t port) {
    m_placeholders["$gameHost"] = host;
    // Stored as a number, so it replaces only a value that is exactly "$gamePort", never the start
    // of a longer string.
    m_placeholders["$gamePort"] = static_cast<int>(port);
}

void GameFixtures::setHttpBase(const std::string& base) { m_placeholders["$httpBase"] = base; }

Json::Value fixtureReply(int32_t id, const std::vector<std::string>& args, const std::vector<std::string>& variants) {
    const GameFixtures fixtures(variants);
    // A fixture without a reply also yields null below; this check tells a missing fixture apart
    // from that. It does not stop the test, and the caller then gets null.
    EXPECT_NE(fixtures.find(id), nullptr) << "no fixture " << id;
    return fixtures.reply(id, args);
}

} // namespace testsupport
