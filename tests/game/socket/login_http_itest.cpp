// Form posts of the login phase against a local HTTP server.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Values.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "socket/LoginHttp.h"
#include "socket/SocketDataAndLoad.h"
#include "support/HttpTestServer.h"
#include "support/LinkFixture.h"

using testsupport::HttpTestServer;
using testsupport::LinkTest;

namespace {

// called is what the wait loop polls. client is kept just for comparison; the struct does not own
// it.
struct Reply {
    bool called = false;
    std::string text;
    Json::Value json;
    engine::HttpClient* client = nullptr;
};

// Frees the login lock first, also in tests that took none. Text and JSON are both read from the
// same response inside the callback, so neither translation may use it up for the other.
struct Caller : engine::Ref {
    Reply reply;
    void onReply(engine::HttpClient* client, engine::HttpResponse* response) {
        LoginHttp::unlockMsg(SocketDataAndLoad::kLoginLockId);
        reply.called = true;
        reply.client = client;
        reply.text = LoginHttp::translateDataToSrting(response);
        reply.json = LoginHttp::translateDataToJson(response);
    }
};

// Insertion order matters: the dictionary keeps it, and the posted form follows it.
engine::Dictionary* fields(const std::vector<std::pair<std::string, std::string>>& kv) {
    engine::Dictionary* d = engine::Dictionary::create();
    for (const auto& [k, v] : kv) d->setObject(engine::String::create(v), k);
    return d;
}

// The server's handler runs on another thread, so bodies is written and read under the mutex. The
// routes are set before start(), so no request can arrive ahead of them.
class LoginHttpTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        server.server().Post("/login/login", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                bodies.push_back(req.body);
            }
            res.set_content(replyBody, "text/plain");
        });
        server.server().Post("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        ASSERT_TRUE(server.start());
    }
    // The order counts: the HTTP client goes first, while the server it talks to still runs, and
    // the link scene last.
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        server.stop();
        LinkTest::TearDown();
    }
    // Runs frames (which deliver HTTP replies) until the caller has its reply.
    bool waitForReply(Caller& caller) {
        // The deadline is in real time, as the request crosses a real socket that stepping frames
        // does not speed up. The short sleep leaves the network thread time to work.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!caller.reply.called) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            harness().stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Returns a copy made under the lock, so the caller can compare it without holding the mutex.
    std::vector<std::string> received() {
        std::lock_guard<std::mutex> lock(mutex);
        return bodies;
    }

    HttpTestServer server;
    std::mutex mutex;
    std::vector<std::string> bodies;
    // Must be set before the request goes out, because the handler reads it on the server's thread
    // outside the mutex.
    std::string replyBody = "1";
};

} // namespace

TEST_F(LoginHttpTest, PostsTheFieldsFormEncodedInDictionaryOrder) {
    Caller caller;
    LoginHttp::lockMsg(SocketDataAndLoad::kLoginLockId);
    EXPECT_TRUE(spinnerShown());
    EXPECT_TRUE(touchesBlocked());
    LoginHttp::RegisterHttpMsg(&caller, httpresponse_selector(Caller::onReply), server.url("/login/login?"),
                               fields({{"b", "2"}, {"a", "1"}, {"name", "刘 备&x=y"}, {"sign", "ab+/"}}));
    EXPECT_EQ(engine::HttpClient::getInstance()->getTimeoutForRead(), LoginHttp::kTimeoutSeconds);
    EXPECT_EQ(caller.retainCount(), 2u);  // held until the reply is delivered
    ASSERT_TRUE(waitForReply(caller));
    // Fields appear as inserted, b before a, not sorted. In the values a space becomes +, &
    // becomes %26 and = becomes %3D, so they cannot be taken for separators; a real + is sent as
    // %2B.
    EXPECT_EQ(received(), std::vector<std::string>{"b=2&a=1&name=%E5%88%98+%E5%A4%87%26x%3Dy&sign=ab%2B%2F"});
    EXPECT_EQ(caller.reply.client, engine::HttpClient::getInstance());
    EXPECT_EQ(caller.reply.text, "1");
    EXPECT_TRUE(caller.reply.json.isInt());
    EXPECT_EQ(caller.reply.json.asInt(), 1);
    EXPECT_EQ(link()->getLockedId(), -1);
    EXPECT_FALSE(spinnerShown());

    // The address is logged, the body never.
    EXPECT_TRUE(harness().logContains("---***( URL:" + server.url("/login/login?") + " )***---"));
    EXPECT_TRUE(harness().logContains("---------------55555555"));
    EXPECT_FALSE(harness().logContains("name="));
    // The hold on the caller is dropped after the callback has returned, so one more frame is run
    // before the count is back at 1.
    harness().stepFrames(1);
    EXPECT_EQ(caller.retainCount(), 1u);
}

TEST_F(LoginHttpTest, NullFieldsPostAnEmptyBodyAndJsonRepliesParse) {
    // The reply opens with a // line, so the parser has to accept comments ahead of the object.
    replyBody = "// platform reply\n{\"status\": 1, \"data\": {\"playerId\": 1024}}";
    Caller caller;
    LoginHttp::RegisterHttpMsg(&caller, httpresponse_selector(Caller::onReply), server.url("/login/login"), nullptr);
    ASSERT_TRUE(waitForReply(caller));
    // Null fields still send a request, with an empty body; the empty dictionary in the next test
    // sends none.
    EXPECT_EQ(received(), std::vector<std::string>{""});
    EXPECT_EQ(caller.reply.json["data"]["playerId"].asInt(), 1024);
}

TEST_F(LoginHttpTest, EmptyDictionarySendsNothingAndReleasesTheLock) {
    Caller caller;
    LoginHttp::lockMsg(SocketDataAndLoad::kLoginLockId);
    LoginHttp::RegisterHttpMsg(&caller, httpresponse_selector(Caller::onReply), server.url("/login/login"),
                               engine::Dictionary::create());
    // Checked before any frame runs: the lock is released inside the call itself, since no reply
    // will come to do it.
    EXPECT_EQ(link()->getLockedId(), -1);
    EXPECT_FALSE(touchesBlocked());
    // Frames, a real pause, then more frames give a request sent by mistake time to reach the
    // server and call back.
    harness().step(0.5f);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    harness().step(0.1f);
    EXPECT_FALSE(caller.reply.called);
    EXPECT_TRUE(received().empty());
    EXPECT_EQ(caller.retainCount(), 1u);
}

TEST_F(LoginHttpTest, FailedRequestsReadAsEmptyTextAndNull) {
    struct Case {
        std::string url;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"/missing", ""},                                                    // HTTP error
        {"", ""},                                                            // refused (set below)
        {"/login/login", "{not json"},                                       // succeeded, does not parse
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Caller caller;
        replyBody = cases[i].body;
        // The second case has nothing listening on its port, so the connection itself fails and no
        // HTTP status comes back.
        std::string url = i == 1 ? "http://127.0.0.1:" + std::to_string(HttpTestServer::unusedPort()) + "/x"
                                 : server.url(cases[i].url);
        LoginHttp::RegisterHttpMsg(&caller, httpresponse_selector(Caller::onReply), url, fields({{"a", "1"}}));
        ASSERT_TRUE(waitForReply(caller)) << i;
        // Text and JSON part ways in the third case: the request succeeded, so the raw text is
        // passed on, while the JSON is null because it does not parse.
        EXPECT_EQ(caller.reply.text, i == 2 ? "{not json" : "") << i;
        EXPECT_TRUE(caller.reply.json.isNull()) << i;
        // caller is a local of this loop, so the client must let go of it before the round ends.
        harness().stepFrames(1);
    }
    // A null response reads the same way as a failed request.
    EXPECT_EQ(LoginHttp::translateDataToSrting(nullptr), "");
    EXPECT_TRUE(LoginHttp::translateDataToJson(nullptr).isNull());
}
