#pragma once
// Asynchronous HTTP client. Requests are performed one after another by a
// single worker thread on libcurl; responses are handed to their callbacks
// on the rendering thread, from a frame hook, never inside send().
//
// Only http and https URLs are performed; anything else is answered with a
// failed response without touching the network. A response body larger than
// the cap is refused (failed response, empty body) and never buffered past
// the cap.
//
// getInstance(), send() and destroyInstance() belong to the rendering thread
// (reference counts are not atomic); the settings may be changed anywhere.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class HttpRequest;

class HttpClient {
public:
    static constexpr int kDefaultConnectTimeout = 30;       // seconds
    static constexpr int kDefaultReadTimeout = 60;          // seconds, whole request
    static constexpr std::size_t kDefaultMaxResponseSize = 4u * 1024u * 1024u;

    static HttpClient* getInstance();
    // Stops the worker (aborting a transfer in progress), drops every request
    // not yet delivered without calling its callback, and deletes the client;
    // the next getInstance() starts afresh with the default settings. Call it
    // on the rendering thread, never from inside a response callback.
    static void destroyInstance();

    // Retains the request until its callback has run. A null request is ignored.
    void send(HttpRequest* request);

    // Settings apply to every request the worker starts from then on.
    // Values below one second are refused (the old value stays).
    void setTimeoutForConnect(int seconds);
    int getTimeoutForConnect() const { return m_connectTimeout.load(); }
    void setTimeoutForRead(int seconds);
    int getTimeoutForRead() const { return m_readTimeout.load(); }
    void setMaxResponseSize(std::size_t bytes) { m_maxResponseSize.store(bytes); }
    std::size_t getMaxResponseSize() const { return m_maxResponseSize.load(); }

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    // What the worker needs, copied on the rendering thread: the worker never
    // touches reference counts.
    struct Job {
        HttpRequest* request = nullptr;
        std::string url;
        bool post = false;
        std::vector<char> data;
        std::vector<std::string> headers;
    };
    struct Result {
        HttpRequest* request = nullptr;
        bool succeed = false;
        long code = 0;
        std::vector<char> body;
        std::string error;
    };

    HttpClient();
    ~HttpClient();

    void workerLoop();
    Result perform(const Job& job);
    void deliverResponses();
    void stopWorker();

    std::atomic<int> m_connectTimeout{kDefaultConnectTimeout};
    std::atomic<int> m_readTimeout{kDefaultReadTimeout};
    std::atomic<std::size_t> m_maxResponseSize{kDefaultMaxResponseSize};

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::deque<Result> m_results;
    bool m_quit = false;
    std::atomic<bool> m_abort{false};
    std::thread m_worker;
    int m_hookId = 0;
};

} // namespace engine
