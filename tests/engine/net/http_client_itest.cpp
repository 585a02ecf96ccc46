/*
 * Runs HttpClient end to end against an HTTP server inside the test process. The fixture registers
 * the routes and starts the server; a test sends requests whose target is a Receiver, then runs
 * frame steps so that the callback can copy what it saw into a list of Got records. The handlers
 * run on the server's own threads, so what they share with a test body is atomic or guarded by
 * m_postMutex. The client is a singleton destroyed after each test, so a cap or time-out set in
 * one test does not carry over into the next.
 */
#include "engine/net/HttpClient.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/HttpTestServer.h"
#include "engine/base/FrameHooks.h"
#include "engine/base/Ref.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using ::testing::HasSubstr;

namespace {

using Clock = std::chrono::steady_clock;

// Replies are handed over during frame steps, so waiting for one means running the hooks by hand.
// The condition is tested before the deadline: if it already holds, the result is true and no
// frame runs. False means that the given seconds of real time went by.
bool pumpFramesUntil(const std::function<bool()>& done, double seconds = 10.0) {
    auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (Clock::now() > deadline) return false;
        engine::FrameHooks::run(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The same loop without frame steps, for state set by the server's threads. No response callback
// can arrive while it waits, which the tests of delivery and teardown depend on.
bool waitFor(const std::function<bool()>& done, double seconds = 10.0) {
    auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// What one callback saw, copied so that it can be examined after the response is gone. client and
// request are plain pointers that hold no reference; the tests compare them and never follow them.
struct Got {
    bool ok = false;
    long code = 0;
    std::string body;
    std::string error;
    std::string tag;
    void* userData = nullptr;
    HttpClient* client = nullptr;
    HttpRequest* request = nullptr;
    unsigned targetRetainCount = 0;
    std::thread::id thread;
};

// A reference-counted callback target, so that a test can read from retainCount() how many holders
// are left. It records into its own list unless it was given an outside one, which then has to
// outlive it, as does the flag its destructor sets.
class Receiver : public engine::Ref {
public:
    Receiver() = default;
    // Reports into outside storage, for a receiver that is gone after its callback.
    Receiver(bool* destroyed, std::vector<Got>* seen) : m_destroyed(destroyed), m_seen(seen) {}
    ~Receiver() override {
        if (m_destroyed) *m_destroyed = true;
    }
    void onResponse(HttpClient* client, HttpResponse* r) {
        Got g;
        g.ok = r->isSucceed();
        g.code = r->getResponseCode();
        g.body = r->getResponseDataString();
        g.error = r->getErrorBuffer();
        g.tag = r->getHttpRequest()->getTag();
        g.userData = r->getHttpRequest()->getUserData();
        g.client = client;
        g.request = r->getHttpRequest();
        // Read inside the call, while the references held for the callback are still in place.
        g.targetRetainCount = retainCount();
        g.thread = std::this_thread::get_id();
        (m_seen ? *m_seen : got).push_back(g);
    }
    std::vector<Got> got;

private:
    bool* m_destroyed = nullptr;
    std::vector<Got>* m_seen = nullptr;
};

// Sends one request and drops the local reference, as callers do.
void send(Receiver* target, const std::string& url, HttpRequest::Type type = HttpRequest::Type::GET,
          const std::string& body = "", const std::vector<std::string>& headers = {}) {
    auto* request = new HttpRequest();
    request->setUrl(url);
    request->setRequestType(type);
    // Pointer and size are passed separately, so a body with NUL bytes keeps its full length.
    request->setRequestData(body.data(), body.size());
    request->setHeaders(headers);
    request->setTag("tag:" + url);
    request->setResponseCallback(target, httpresponse_selector(Receiver::onResponse));
    HttpClient::getInstance()->send(request);
    // The client keeps its own reference from send() on, so the request survives this release and
    // goes away once the client is done with it.
    request->release();
}

// gtest builds a new fixture object for each test, so the server, the counters and the target all
// start afresh.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = m_server.server();
        // Counts each request before it is routed, and Unhandled lets the normal route answer it.
        // This is how a test can tell a URL that was never tried from one that was sent and
        // failed.
        s.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
            ++m_hits;
            return httplib::Server::HandlerResponse::Unhandled;
        });
        s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello world", "text/plain");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        // Holds its reply until m_release is set, so the test decides when the transfer may end.
        // The ten-second limit frees the server thread if nothing sets it.
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            ++m_slowStarted;
            auto deadline = Clock::now() + std::chrono::seconds(10);
            while (!m_release && Clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            res.set_content("late", "text/plain");
        });
        // The reply announces its length, and n sets it exactly, so a case can sit on the cap or
        // one byte over it.
        s.Get("/big", [](const httplib::Request& req, httplib::Response& res) {
            std::size_t n = std::stoul(req.get_param_value("n"));
            res.set_content(std::string(n, 'x'), "application/octet-stream");
        });
        // Chunked, no length announced: only the client's own counting can stop it.
        s.Get("/stream", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [this](size_t, httplib::DataSink& sink) {
                                                 // The provider is called again and again until
                                                 // sink.done(). At 64 KiB a call, the full 64 MiB
                                                 // would take 1024 calls.
                                                 static const std::string chunk(64 * 1024, 'y');
                                                 if (m_streamed >= kStreamTotal) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 // A failed write means that the client has closed
                                                 // the connection. Returning false ends the stream,
                                                 // and m_streamed counts only the chunks that were
                                                 // written.
                                                 if (!sink.write(chunk.data(), chunk.size())) return false;
                                                 m_streamed += chunk.size();
                                                 return true;
                                             });
        });
        s.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(m_postMutex);
            m_postBody = req.body;
            m_postMethod = req.method;
            m_postContentType = req.get_header_value("Content-Type");
            m_postHeader = req.get_header_value("X-Test");
            res.set_content("got " + std::to_string(req.body.size()), "text/plain");
        });
        ASSERT_TRUE(m_server.start());
        m_target = new Receiver();
    }

    void TearDown() override {
        // The order matters. The client goes first, so that no transfer is running and no request
        // still holds the target. Setting m_release then lets a handler waiting in /slow return,
        // since stop() might otherwise have to wait for it. The target's last reference and the
        // autoreleased objects go at the end.
        HttpClient::destroyInstance();
        m_release = true;
        m_server.stop();
        m_target->release();
        engine::AutoreleasePool::getInstance()->drain();
    }

    // Far above the 256 KiB cap that the stream is tested with. The check allows up to a quarter
    // of this, 16 MiB, because the server can write ahead into socket buffers before it notices
    // that the client has closed.
    static constexpr std::size_t kStreamTotal = 64u * 1024u * 1024u;
    testsupport::HttpTestServer m_server;
    Receiver* m_target = nullptr;
    std::atomic<int> m_hits{0};
    std::atomic<int> m_slowStarted{0};
    std::atomic<bool> m_release{false};
    std::atomic<std::size_t> m_streamed{0};
    std::mutex m_postMutex;
    std::string m_postBody, m_postMethod, m_postContentType, m_postHeader;
};

TEST_F(HttpClientTest, GetDeliversStatusBodyAndTheRequest) {
    int marker = 0;
    auto* request = new HttpRequest();
    request->setUrl(m_server.url("/hello"));
    request->setTag("greeting");
    request->setUserData(&marker);
    request->setResponseCallback(m_target, httpresponse_selector(Receiver::onResponse));
    HttpClient::getInstance()->send(request);

    ASSERT_TRUE(pumpFramesUntil([&] { return !m_target->got.empty(); }));
    ASSERT_EQ(m_target->got.size(), 1u);
    const Got& g = m_target->got[0];
    EXPECT_TRUE(g.ok);
    EXPECT_EQ(g.code, 200);
    EXPECT_EQ(g.body, "hello world");
    EXPECT_EQ(g.error, "");
    EXPECT_EQ(g.tag, "greeting");
    EXPECT_EQ(g.userData, &marker);
    // The local reference is still held here, so the address cannot have been reused by another
    // object.
    EXPECT_EQ(g.request, request);
    EXPECT_EQ(g.client, HttpClient::getInstance());
    request->release();
}

// Failures come through the same callback as successes. An error status keeps its code and body,
// while a transfer that got no reply has code 0, an empty body and an error text.
TEST_F(HttpClientTest, FailuresArriveAsNotSucceeded) {
    EXPECT_EQ(HttpClient::getInstance()->getTimeoutForConnect(), 30);
    EXPECT_EQ(HttpClient::getInstance()->getTimeoutForRead(), 60);
    HttpClient::getInstance()->setTimeoutForRead(1);
    HttpClient::getInstance()->setTimeoutForRead(0);  // refused: keeps 1 s
    EXPECT_EQ(HttpClient::getInstance()->getTimeoutForRead(), 1);

    struct Case {
        const char* name;
        std::string url;
        long code;
        std::string body;
        std::string errorPart;
        int readTimeout;  // seconds; only the time-out case runs on the short one
    };
    // "onnect" leaves out the first letter so that the match works with either case of it.
    const Case cases[] = {
        {"404", m_server.url("/missing"), 404, "no such page", "HTTP status 404", 10},
        {"refused", "http://127.0.0.1:" + std::to_string(testsupport::HttpTestServer::unusedPort()) + "/x", 0, "",
         "onnect", 10},
        {"time-out", m_server.url("/slow"), 0, "", "timed out", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_target->got.clear();
        HttpClient::getInstance()->setTimeoutForRead(c.readTimeout);
        auto start = Clock::now();
        send(m_target, c.url);
        ASSERT_TRUE(pumpFramesUntil([&] { return !m_target->got.empty(); }));
        // For the time-out case this shows that the 1 s limit ended the wait: m_release is still
        // false, so /slow would have held its reply for ten seconds.
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
        const Got& g = m_target->got[0];
        EXPECT_FALSE(g.ok);
        EXPECT_EQ(g.code, c.code);
        EXPECT_EQ(g.body, c.body);
        EXPECT_THAT(g.error, HasSubstr(c.errorPart));
    }
}

// The cap itself is allowed: with a cap of 1000, a body of 1000 bytes passes and one of 1001
// fails. A refused body is dropped whole, not delivered in part.
TEST_F(HttpClientTest, BodyOverTheCapIsRefused) {
    auto* client = HttpClient::getInstance();
    EXPECT_EQ(client->getMaxResponseSize(), 4u * 1024u * 1024u);
    struct Case {
        const char* name;
        std::size_t cap;  // 0: keep the default
        std::string path;
        bool ok;
    };
    // The order matters: a cap set by one case stays on the client, so the case that relies on the
    // 4 MiB default has to come first.
    const Case cases[] = {
        {"announced length over the default cap", 0, "/big?n=" + std::to_string(5 * 1024 * 1024), false},
        {"exactly the cap", 1000, "/big?n=1000", true},
        {"one byte over the cap", 1000, "/big?n=1001", false},
        {"chunked stream without a length", 256 * 1024, "/stream", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.cap) client->setMaxResponseSize(c.cap);
        m_target->got.clear();
        send(m_target, m_server.url(c.path));
        ASSERT_TRUE(pumpFramesUntil([&] { return !m_target->got.empty(); }));
        const Got& g = m_target->got[0];
        EXPECT_EQ(g.ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(g.body.size(), c.cap);
        } else {
            EXPECT_EQ(g.body, "");
            EXPECT_THAT(g.error, HasSubstr("larger than"));
        }
    }
    // The stream was cut off near the cap, not read to its end.
    EXPECT_LT(m_streamed.load(), kStreamTotal / 4);
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsUrlsAreTried) {
    const std::string hostPort = "127.0.0.1:" + std::to_string(m_server.port());
    // The last entry needs the explicit length 9 to keep the NUL and the "/x" after it. Read as a
    // C string it would end at "/hello", a route that exists, so it would succeed if the URL were
    // cut at the NUL.
    const std::string refused[] = {
        "ftp://" + hostPort + "/hello", "file:///etc/passwd", "gopher://" + hostPort + "/", "dict://" + hostPort + "/",
        hostPort + "/hello", "", std::string("http://") + hostPort + std::string("/hello\0/x", 9),
    };
    for (const auto& url : refused) {
        SCOPED_TRACE(url);
        m_target->got.clear();
        send(m_target, url);
        EXPECT_TRUE(m_target->got.empty()) << "never answered inside send()";
        // One step is enough, because a refused URL is answered without any transfer to wait for.
        engine::FrameHooks::run(1.0f / 60.0f);
        ASSERT_EQ(m_target->got.size(), 1u);
        EXPECT_FALSE(m_target->got[0].ok);
        EXPECT_EQ(m_target->got[0].code, 0);
        EXPECT_FALSE(m_target->got[0].error.empty());
    }
    // Several of the refused URLs name this server's own port, so a count of zero shows that no
    // connection was made into a request for them.
    EXPECT_EQ(m_hits.load(), 0);

    // The scheme is not case-sensitive.
    m_target->got.clear();
    send(m_target, "HTTP://" + hostPort + "/hello");
    ASSERT_TRUE(pumpFramesUntil([&] { return !m_target->got.empty(); }));
    EXPECT_TRUE(m_target->got[0].ok);
}

TEST_F(HttpClientTest, PostSendsTheBodyAsGiven) {
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::string> headers;
        std::string header;
    };
    // The binary body is four bytes: x, NUL, y and 0xff. Without the length the string would stop
    // after the x.
    const Case cases[] = {
        {"form", "a=1&b=2", {}, ""},
        {"binary with NUL", std::string("x\0y\xff", 4), {"X-Test: yes"}, "yes"},
        {"empty", "", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_target->got.clear();
        send(m_target, m_server.url("/echo"), HttpRequest::Type::POST, c.body, c.headers);
        ASSERT_TRUE(pumpFramesUntil([&] { return !m_target->got.empty(); }));
        EXPECT_TRUE(m_target->got[0].ok);
        // The server reports the size it received, so "a=1&b=2" must come back as "got 7" and the
        // binary body as "got 4".
        EXPECT_EQ(m_target->got[0].body, "got " + std::to_string(c.body.size()));
        // The handler fills these fields on a server thread under the same lock.
        std::lock_guard<std::mutex> lock(m_postMutex);
        EXPECT_EQ(m_postMethod, "POST");
        EXPECT_EQ(m_postBody, c.body);
        EXPECT_EQ(m_postHeader, c.header);
        // No case asks for a content type, so this is the default for a POST, and adding other
        // headers does not displace it.
        EXPECT_EQ(m_postContentType, "application/x-www-form-urlencoded");
    }
}

TEST_F(HttpClientTest, ResponseWaitsForAFrameStepOnTheCallingThread) {
    send(m_target, m_server.url("/hello"));
    // waitFor runs no frames, so the request reaches the server while the delivery of its reply is
    // still held back.
    ASSERT_TRUE(waitFor([&] { return m_hits.load() == 1; }));
    // Give the worker ample time to finish; still nothing without a frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(m_target->got.empty());

    engine::FrameHooks::run(1.0f / 60.0f);
    ASSERT_EQ(m_target->got.size(), 1u);
    EXPECT_TRUE(m_target->got[0].ok);
    EXPECT_EQ(m_target->got[0].thread, std::this_thread::get_id());
}

TEST_F(HttpClientTest, TargetAndRequestLiveUntilTheCallbackHasRun) {
    // Taken before the receiver and the request exist, so the count can only come back to this
    // value once both are destroyed.
    const long liveBefore = engine::Ref::liveCount();
    bool destroyed = false;
    std::vector<Got> seen;
    auto* owner = new Receiver(&destroyed, &seen);
    auto* request = new HttpRequest();
    request->setUrl(m_server.url("/slow"));
    request->setResponseCallback(owner, httpresponse_selector(Receiver::onResponse));
    // One reference comes from new, the other from setResponseCallback.
    EXPECT_EQ(owner->retainCount(), 2u);
    HttpClient::getInstance()->send(request);
    request->release();
    // Makes sure that the transfer is under way, so the owner's release below happens in the
    // middle of it.
    ASSERT_TRUE(waitFor([&] { return m_slowStarted.load() == 1; }));

    // The screen that asked goes away before the reply.
    owner->release();
    EXPECT_FALSE(destroyed);
    // Of the two references only the request's is left, and it alone keeps the target alive until
    // the reply.
    EXPECT_EQ(owner->retainCount(), 1u);

    m_release = true;
    // Waits for the destructor, not for the callback, which is why the result is read from seen:
    // the receiver's own list would be gone.
    ASSERT_TRUE(pumpFramesUntil([&] { return destroyed; }));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].ok);
    EXPECT_GE(seen[0].targetRetainCount, 2u) << "held by the request and around the call";
    EXPECT_EQ(engine::Ref::liveCount(), liveBefore);
}

TEST_F(HttpClientTest, DestroyStopsATransferInFlightWithoutCallingBack) {
    send(m_target, m_server.url("/slow"));
    send(m_target, m_server.url("/hello"));  // still queued behind it
    ASSERT_TRUE(waitFor([&] { return m_slowStarted.load() == 1; }));
    // One reference from the fixture and one from each of the two requests.
    EXPECT_EQ(m_target->retainCount(), 3u);

    auto start = Clock::now();
    HttpClient::destroyInstance();
    // Well under the ten seconds that /slow would hold its reply, since m_release is still false:
    // the transfer is broken off, not waited for.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    // A step after the teardown would bring out any reply still queued for delivery.
    engine::FrameHooks::run(1.0f / 60.0f);
    EXPECT_TRUE(m_target->got.empty());
    EXPECT_EQ(m_target->retainCount(), 1u) << "both requests released";

    // A fresh client works as before.
    send(m_target, m_server.url("/hello"));
    ASSERT_TRUE(pumpFramesUntil([&] { return !m_target->got.empty(); }));
    EXPECT_TRUE(m_target->got[0].ok);
}

} // namespace
