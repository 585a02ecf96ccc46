#pragma once
// A loopback game platform for tests, written apart from the client's code:
// it parses the form posts itself, checks each route's keys and signature
// with its own MD5 (RefMd5) and answers from the devserver's platform
// fixtures (tools/devserver/fixtures/platform), unless a test sets a reply.
//
// Routes (the client's path without the trailing "/" or "?"):
//   version/checkVersion  version, source
//   login/login           appId, source, login_type, mac, timestamp, name, sign
//   falMe/checkLogin      sessionid, userId
//   login/getPlayerId     uid, serverid, name, login_type, source, mac, timestamp, sign
//   falMe/init            ip, port, playerid, amount
//   advertizer/activity   mac
// sign = MD5(name + login_type + timestamp + platform-login key).
//
// Answers: 415 for a body that is not a form, 400 with a key missing, 403
// for a bad signature, else the route's mode: 200 with the reply, 500, a
// closed connection (headers and no body), 200 with an HTML body, 200
// with the ".refused.json" fixture, no answer at all (Hang: the request is
// taken and held until the mode changes, when it gets the new mode's
// answer, or the platform stops), or 200 with the reply sent a few bytes
// at a time (Trickle: setTrickle's piece, then a pause, until it is all
// out).

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/HttpTestServer.h"

namespace testsupport {

struct PlatformRequest {
    std::string route;
    std::vector<std::pair<std::string, std::string>> fields;  // in body order
    bool contentTypeOk = false;
    bool orderOk = false;                  // the keys came in the route's order
    std::vector<std::string> missing;
    std::optional<bool> signatureOk;       // routes without a signature: unset
    int status = 0;                        // what the platform answered; 0 while hung
    // The value of a field, or "" when absent.
    std::string field(const std::string& key) const;
    bool has(const std::string& key) const;
};

class FakePlatform {
public:
    enum class Mode { Ok, ServerError, Close, NotJson, Refuse, Hang, Trickle };

    struct Options {
        // Default: "platformLoginKey" of resources/config/platform_settings.json.
        std::optional<std::string> loginKey;
        // Put in place of "$gameHost" / "$gamePort" in replies.
        std::string gameHost = "127.0.0.1";
        int gamePort = 0;
    };

    FakePlatform();
    explicit FakePlatform(Options options);
    ~FakePlatform();
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    bool start();
    void stop();
    // "http://127.0.0.1:<port>/platform/"
    std::string baseUrl() const;
    // "http://127.0.0.1:<port>/"
    std::string httpBase() const;
    const std::string& loginKey() const { return m_key; }
    void setGamePort(int port);

    void setMode(const std::string& route, Mode mode);
    // The Trickle mode's pace (default: 16 bytes every 50 ms).
    void setTrickle(std::size_t bytes, std::chrono::milliseconds pause);
    // A reply body for the Ok mode in place of the fixture (placeholders are
    // still replaced); nullopt goes back to the fixture.
    void setReply(const std::string& route, std::optional<std::string> json);
    // While held, requests of the route wait (up to 10 s) before they are
    // answered; release lets every waiting one go at once.
    void hold(const std::string& route);
    void release(const std::string& route);

    std::vector<PlatformRequest> requests(const std::string& route = std::string()) const;
    std::size_t count(const std::string& route) const;
    // Waits until the route has received at least n requests.
    bool waitForRequests(const std::string& route, std::size_t n,
                         std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) const;
    // Requests received and not yet answered (held ones included).
    int inFlight() const;

    // The fixture of a route ("" when none), placeholders replaced.
    std::string fixture(const std::string& route, bool refused = false) const;
    // The packaged settings' platform-login key, read by the fake itself.
    static std::string packagedLoginKey();
    static std::string fixturesDir();

private:
    void handle(const httplib::Request& req, httplib::Response& res);
    std::string replace(const std::string& json) const;

    Options m_options;
    std::string m_key;
    HttpTestServer m_server;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_cv;
    std::map<std::string, Mode> m_modes;
    std::map<std::string, std::string> m_replies;
    std::map<std::string, bool> m_held;
    std::size_t m_trickleBytes = 16;
    std::chrono::milliseconds m_tricklePause{50};
    std::vector<PlatformRequest> m_requests;
    int m_inFlight = 0;
    bool m_stopping = false;
};

// Percent-decoding of one form component ('+' is a space).
std::string formDecode(const std::string& s);

} // namespace testsupport
