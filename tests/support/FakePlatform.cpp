/*
 * Answers the client's form posts on loopback and keeps a record of them for the test to inspect.
 * A POST below /platform/ runs through handle on a server thread, which decodes the body, checks
 * it against the route table, picks a status and reply, records the request and then waits if the
 * route is held. The test thread steers this through maps and flags guarded by m_mutex. m_cv wakes
 * both sides: handlers when a mode, a hold or the stop flag changes, the test when a request is
 * recorded.
 */
#include "support/FakePlatform.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include <json/json.h>

#include "support/RefMd5.h"

namespace testsupport {

namespace {

struct RouteRule {
    const char* route;
    std::vector<std::string> keys;
    bool signed_;
};

// Built once on first use and never changed, so server threads can read it without m_mutex and the
// pointers findRoute hands out stay valid. The order of a rule's keys matters, because handle
// compares it with the body's order.
const std::vector<RouteRule>& routes() {
    static const std::vector<RouteRule> r = {
        {"version/checkVersion", {"version", "source"}, false},
        {"login/login", {"appId", "source", "login_type", "mac", "timestamp", "name", "sign"}, true},
        {"falMe/checkLogin", {"sessionid", "userId"}, false},
        {"login/getPlayerId", {"uid", "serverid", "name", "login_type", "source", "mac", "timestamp", "sign"}, true},
        {"falMe/init", {"ip", "port", "playerid", "amount"}, false},
        {"advertizer/activity", {"mac"}, false},
    };
    return r;
}

const RouteRule* findRoute(const std::string& route) {
    for (const RouteRule& r : routes()) {
        if (route == r.route) return &r;
    }
    return nullptr;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string();
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool parseJson(const std::string& text, Json::Value& out) {
    Json::CharReaderBuilder b;
    std::unique_ptr<Json::CharReader> r(b.newCharReader());
    return r->parse(text.data(), text.data() + text.size(), &out, nullptr);
}

// Returns -1 for a character that is no hex digit, which lets formDecode keep a malformed escape
// as plain text.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

// A '%' without two hex digits after it stays as it is: "a%2Bb+c" gives "a+b c", while "%4" and
// "%zz" come out unchanged.
std::string formDecode(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            // With the loop's own step this passes all three characters of the escape, so a
            // decoded '%' or '+' is not decoded a second time.
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string PlatformRequest::field(const std::string& key) const {
    for (const auto& f : fields) {
        if (f.first == key) return f.second;
    }
    return std::string();
}

// Tells an absent key from an empty value, which field cannot: a body with "name=" has the key, so
// handle does not count it as missing.
bool PlatformRequest::has(const std::string& key) const {
    for (const auto& f : fields) {
        if (f.first == key) return true;
    }
    return false;
}

FakePlatform::FakePlatform() : FakePlatform(Options()) {}

FakePlatform::FakePlatform(Options options) : m_options(std::move(options)) {
    // An option that is set wins even when it holds an empty text. The key stays fixed from here
    // on, so handle reads it without the lock.
    m_key = m_options.loginKey ? *m_options.loginKey : packagedLoginKey();
    m_server.server().Post(R"(/platform/(.*))",
                           [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); });
}

// The handler captures this, and members are destroyed in reverse order, so m_mutex and m_cv would
// go before m_server. The server has to be stopped while they still exist.
FakePlatform::~FakePlatform() { stop(); }

bool FakePlatform::start() { return m_server.start(); }

// Sets the flag and wakes the waiting handlers before it stops the server, so hung, held and
// trickling requests can finish instead of keeping their threads blocked. The lock is released
// first because those handlers need it to wake.
void FakePlatform::stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_held.clear();
    }
    m_cv.notify_all();
    m_server.stop();
}

std::string FakePlatform::baseUrl() const { return m_server.url("/platform/"); }

std::string FakePlatform::httpBase() const { return m_server.url("/"); }

void FakePlatform::setGamePort(int port) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_options.gamePort = port;
}

void FakePlatform::setMode(const std::string& route, Mode mode) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_modes[route] = mode;
    }
    // A hung request answers once its route's mode changes.
    m_cv.notify_all();
}

void FakePlatform::setTrickle(std::size_t bytes, std::chrono::milliseconds pause) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A piece of 0 bytes would never move the reply forward, so the least is 1.
    m_trickleBytes = bytes > 0 ? bytes : 1;
    m_tricklePause = pause;
}

void FakePlatform::setReply(const std::string& route, std::optional<std::string> json) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (json) {
        m_replies[route] = *json;
    } else {
        m_replies.erase(route);
    }
}

void FakePlatform::hold(const std::string& route) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_held[route] = true;
}

void FakePlatform::release(const std::string& route) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held.erase(route);
    }
    m_cv.notify_all();
}

std::vector<PlatformRequest> FakePlatform::requests(const std::string& route) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (route.empty()) return m_requests;
    std::vector<PlatformRequest> out;
    for (const auto& r : m_requests) {
        if (r.route == route) out.push_back(r);
    }
    return out;
}

std::size_t FakePlatform::count(const std::string& route) const { return requests(route).size(); }

// Counts what is already recorded as well as what arrives during the wait, so a request that came
// before the call is not missed. Unlike in requests, an empty route is no wildcard here.
bool FakePlatform::waitForRequests(const std::string& route, std::size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cv.wait_for(lock, timeout, [&] {
        std::size_t c = 0;
        for (const auto& r : m_requests) {
            if (r.route == route) ++c;
        }
        return c >= n;
    });
}

int FakePlatform::inFlight() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_inFlight;
}

std::string FakePlatform::fixturesDir() { return std::string(TEST_SOURCE_DIR) + "/../tools/devserver/fixtures/platform/"; }

std::string FakePlatform::packagedLoginKey() {
    Json::Value v;
    if (!parseJson(readFile(std::string(TEST_SOURCE_DIR) + "/../resources/config/platform_settings.json"), v))
        return std::string();
    // The isObject test must come first, since looking up a key in an array or a number is an
    // error in JsonCpp.
    return v.isObject() && v["platformLoginKey"].isString() ? v["platformLoginKey"].asString() : std::string();
}

// Only a string value that equals a placeholder as a whole is replaced: "$gamePort" becomes a
// number such as 7001, but "$gameHost:80" stays. Text that does not parse is returned unchanged.
// It takes m_mutex itself, so callers must not hold it.
std::string FakePlatform::replace(const std::string& json) const {
    Json::Value v;
    if (!parseJson(json, v)) return json;
    int port;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        port = m_options.gamePort;
    }
    const std::string host = m_options.gameHost;
    const std::string http = httpBase();
    // A std::function rather than auto, because the lambda has to call itself by name for nested
    // arrays and objects.
    std::function<void(Json::Value&)> walk = [&](Json::Value& x) {
        if (x.isString()) {
            if (x.asString() == "$gameHost") x = host;
            else if (x.asString() == "$gamePort") x = port;
            else if (x.asString() == "$httpBase") x = http;
        } else if (x.isArray() || x.isObject()) {
            for (auto& child : x) walk(child);
        }
    };
    walk(v);
    Json::StreamWriterBuilder w;
    w["indentation"] = "";
    return Json::writeString(w, v);
}

std::string FakePlatform::fixture(const std::string& route, bool refused) const {
    std::string text = readFile(fixturesDir() + route + (refused ? ".refused.json" : ".json"));
    // A missing fixture stays empty, which handle turns into a 404.
    return text.empty() ? text : replace(text);
}

void FakePlatform::handle(const httplib::Request& req, httplib::Response& res) {
    // Trailing marks are cut so that "login/login/" finds the rule, mode and fixture stored under
    // "login/login".
    std::string route = req.matches.size() > 1 ? std::string(req.matches[1]) : std::string();
    while (!route.empty() && (route.back() == '/' || route.back() == '?')) route.pop_back();

    PlatformRequest r;
    r.route = route;
    // Tests only the start of the header, so a charset parameter after the type is accepted.
    r.contentTypeOk = req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0;
    if (!req.body.empty()) {
        std::size_t start = 0;
        // Splits on '&' and the first '=' before decoding, so an escaped "%26" or "%3D" stays
        // inside its value. The <= lets a body ending in '&' yield one last field with an empty
        // key: "a=1&" gives two fields, and orderOk then fails.
        while (start <= req.body.size()) {
            std::size_t end = req.body.find('&', start);
            if (end == std::string::npos) end = req.body.size();
            std::string pair = req.body.substr(start, end - start);
            std::size_t eq = pair.find('=');
            if (eq == std::string::npos) {
                r.fields.emplace_back(formDecode(pair), std::string());
            } else {
                r.fields.emplace_back(formDecode(pair.substr(0, eq)), formDecode(pair.substr(eq + 1)));
            }
            start = end + 1;
        }
    }

    const RouteRule* rule = findRoute(route);
    Mode mode = Mode::Ok;
    std::string reply;
    {
        // Mode and reply are copied here at arrival, and the lock is dropped before the checks and
        // the file reading.
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_inFlight;
        if (m_modes.count(route)) mode = m_modes[route];
        if (m_replies.count(route)) reply = m_replies[route];
    }
    if (rule) {
        std::vector<std::string> keys;
        for (const auto& f : r.fields) keys.push_back(f.first);
        // Extra or repeated keys make this false too. It is only recorded for the test and does
        // not affect the status.
        r.orderOk = keys == rule->keys;
        for (const std::string& k : rule->keys) {
            if (!r.has(k)) r.missing.push_back(k);
        }
        // The signature is checked only when no key is missing, so it stays unset on a 400. The
        // hash covers the decoded values: name "bob", login_type "1" and timestamp "100" give
        // "bob1100" followed by the key.
        if (rule->signed_ && r.missing.empty()) {
            r.signatureOk = refMd5Hex(r.field("name") + r.field("login_type") + r.field("timestamp") + m_key) ==
                            r.field("sign");
        }
    }

    // A hung request is on record at once (with no status yet) and answered
    // with the mode of the moment it is let go.
    std::optional<std::size_t> recordedAt;
    // Mirrors the first three branches of the status choice below, so a bad request gets its 4xx
    // at once even in Hang mode. An unset signatureOk counts as passed.
    const bool checked = r.contentTypeOk && r.missing.empty() && !(r.signatureOk && !*r.signatureOk);
    if (checked && mode == Mode::Hang) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The index stays valid because m_requests only grows. The entry is overwritten below once
        // the status is known, so the request is listed once and in order of arrival.
        recordedAt = m_requests.size();
        m_requests.push_back(r);
        m_cv.notify_all();
        m_cv.wait(lock, [&] { return m_stopping || !m_modes.count(route) || m_modes[route] != Mode::Hang; });
        mode = m_stopping ? Mode::Close : m_modes.count(route) ? m_modes[route] : Mode::Ok;
    }

    if (!r.contentTypeOk) {
        r.status = 415;
    } else if (!r.missing.empty()) {
        r.status = 400;
    } else if (r.signatureOk && !*r.signatureOk) {
        r.status = 403;
    } else if (mode == Mode::ServerError) {
        r.status = 500;
    } else if (mode == Mode::Close) {
        r.status = -1;
    } else {
        // An empty text from setReply counts as none and falls back to the fixture.
        if (mode == Mode::Refuse) reply = fixture(route, true);
        else if (mode == Mode::NotJson) reply = "<html><body>platform down</body></html>";
        else if (reply.empty()) reply = fixture(route);
        else reply = replace(reply);
        r.status = reply.empty() ? 404 : 200;
    }

    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (recordedAt) {
            m_requests[*recordedAt] = r;
        } else {
            m_requests.push_back(r);
        }
        // The request is recorded before the hold, so waitForRequests can see a held one. Its
        // status is already chosen, so changing the mode during the hold has no effect on it.
        m_cv.notify_all();
        m_cv.wait_for(lock, std::chrono::seconds(10), [&] { return m_stopping || !m_held.count(route); });
        // Counts down before the response is written, so an inFlight of 0 does not mean the client
        // has read its answer.
        --m_inFlight;
    }

    switch (r.status) {
    case 200:
        if (mode == Mode::Trickle) {
            std::size_t piece;
            std::chrono::milliseconds pause;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                piece = m_trickleBytes;
                pause = m_tricklePause;
            }
            // The provider runs after handle has returned, so it keeps its own copy of the reply.
            // It is called again with a higher offset until all is sent: 40 bytes in pieces of 16
            // go out as 16, 16 and 8, each after a pause.
            res.set_content_provider(reply.size(), "application/json",
                                     [this, reply, piece, pause](std::size_t offset, std::size_t length,
                                                                 httplib::DataSink& sink) {
                                         {
                                             std::unique_lock<std::mutex> lock(m_mutex);
                                             // Waiting on m_cv instead of sleeping lets stop cut
                                             // the pause short, and returning false then breaks
                                             // off the reply.
                                             if (m_cv.wait_for(lock, pause, [this] { return m_stopping; }))
                                                 return false;
                                         }
                                         return sink.write(reply.data() + offset, std::min(piece, length));
                                     });
        } else {
            res.set_content(reply, mode == Mode::NotJson ? "text/html" : "application/json");
        }
        break;
    case -1:
        // Headers promise a body that never comes: the client sees the
        // connection close mid-reply.
        res.set_content_provider(
            64, "application/json", [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        break;
    default:
        res.status = r.status;
        res.set_content(R"({"status": 0, "message": "refused"})", "application/json");
        break;
    }
}

} // namespace testsupport
