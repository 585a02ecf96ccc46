/*
 * Moves requests from the rendering thread to one worker thread and brings the results back
 * through two queues guarded by m_mutex. send retains a request and queues a Job, workerLoop
 * performs it with libcurl and queues a Result, and the frame hook calls deliverResponses to run
 * the callback and release the request. The worker only carries the request pointer along and
 * works from the copied fields, so reference counts stay on the rendering thread.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <cstring>

#include "engine/base/FrameHooks.h"
#include "engine/base/Log.h"
#include "engine/base/RetainScope.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/UrlPolicy.h"

namespace engine {

namespace {

HttpClient* s_instance = nullptr;

struct BodySink {
    std::vector<char>* body;
    std::size_t cap;
    bool over = false;
};

std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* userp) {
    auto* sink = static_cast<BodySink*>(userp);
    std::size_t n = size * count;
    // The body never grows past the cap, so the subtraction cannot wrap. With a cap of 0 the first
    // non-empty block is already refused.
    if (n > sink->cap - sink->body->size()) {
        // Returning less than n makes libcurl stop the transfer.
        sink->over = true;
        return 0;
    }
    sink->body->insert(sink->body->end(), data, data + n);
    return n;
}

int transferProgress(void* userp, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // Non-zero aborts: lets shutdown stop a long transfer within a second.
    return static_cast<std::atomic<bool>*>(userp)->load() ? 1 : 0;
}

std::string tooLarge(std::size_t cap) {
    return "response body larger than " + std::to_string(cap) + " bytes refused";
}

} // namespace

HttpClient* HttpClient::getInstance() {
    if (!s_instance) s_instance = new HttpClient();
    return s_instance;
}

void HttpClient::destroyInstance() {
    // The pointer is cleared before the delete, so a frame hook that looks the client up finds
    // null instead of an object being destroyed.
    HttpClient* c = s_instance;
    s_instance = nullptr;
    delete c;
}

HttpClient::HttpClient() {
    // Held for the client's life; libcurl counts init/cleanup pairs, so other
    // code doing its own pair does not pull the global state from under us.
    curl_global_init(CURL_GLOBAL_ALL);
    // Looks the client up at each frame: the frame's hook list is a snapshot,
    // so a client destroyed earlier in the same frame must not be reached.
    m_hookId = FrameHooks::add([](float) {
        if (s_instance) s_instance->deliverResponses();
    });
}

// The order matters: the hook goes first so no delivery can start, then the worker is joined, and
// only then are the queues read without the lock. Each entry left in either queue holds one
// reference, released here.
HttpClient::~HttpClient() {
    FrameHooks::remove(m_hookId);
    stopWorker();
    for (auto& job : m_jobs) job.request->release();
    for (auto& r : m_results) r.request->release();
    m_jobs.clear();
    m_results.clear();
    curl_global_cleanup();
}

void HttpClient::setTimeoutForConnect(int seconds) {
    if (seconds < 1) {
        log("HttpClient: connect time-out of %d s refused", seconds);
        return;
    }
    m_connectTimeout.store(seconds);
}

void HttpClient::setTimeoutForRead(int seconds) {
    if (seconds < 1) {
        log("HttpClient: request time-out of %d s refused", seconds);
        return;
    }
    m_readTimeout.store(seconds);
}

void HttpClient::send(HttpRequest* request) {
    if (!request) {
        log("HttpClient: send() without a request ignored");
        return;
    }
    // Taken before the URL is judged, so an entry in either queue owns exactly one reference.
    request->retain();
    std::string reason = urlRefusal(request->getUrl());
    if (!reason.empty()) {
        log("HttpClient: request refused: %s", reason.c_str());
        // A refused URL skips the worker and goes straight to the results, so its callback still
        // runs from a frame hook like any other.
        Result r;
        r.request = request;
        r.error = reason;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_results.push_back(std::move(r));
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_jobs.push_back(Job{request, request->getUrl(), request->getRequestType() == HttpRequest::Type::POST,
                         request->getRequestData(), request->getHeaders()});
    // The thread starts with the first accepted request; a client that only refuses URLs never
    // creates one.
    if (!m_worker.joinable()) m_worker = std::thread(&HttpClient::workerLoop, this);
    m_wake.notify_one();
}

void HttpClient::stopWorker() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the mutex so the worker cannot miss it between testing its condition and going
        // to sleep. m_abort is a separate atomic because the progress callback reads it in the
        // middle of a transfer, without the lock.
        m_quit = true;
    }
    m_abort.store(true);
    m_wake.notify_all();
    if (m_worker.joinable()) m_worker.join();
}

void HttpClient::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
            // Quitting wins over waiting jobs; those stay in the queue for the destructor to
            // release.
            if (m_quit) return;
            // From here until its result is queued, the request is in neither queue and only this
            // thread knows of it.
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Runs without the lock, so send and deliverResponses do not wait for the network.
        Result r = perform(job);
        std::lock_guard<std::mutex> lock(m_mutex);
        // Queued even when quitting, so the owner releases the request.
        m_results.push_back(std::move(r));
        if (m_quit) return;
    }
}

HttpClient::Result HttpClient::perform(const Job& job) {
    Result r;
    r.request = job.request;
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "could not start a transfer";
        return r;
    }
    // Read once, so the sink, the libcurl limit and the error text agree even if the setting
    // changes during the transfer.
    const std::size_t cap = m_maxResponseSize.load();
    BodySink sink{&r.body, cap};
    char errbuf[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(m_connectTimeout.load()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(m_readTimeout.load()));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    // 0 would mean "no limit" to libcurl; the write callback covers that case.
    if (cap > 0) curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(cap));
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, transferProgress);
    // The pointer stays valid because the destructor joins the worker before the members go away.
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &m_abort);

    curl_slist* headers = nullptr;
    for (const auto& h : job.headers) {
        curl_slist* next = curl_slist_append(headers, h.c_str());
        // A failed append returns null and leaves the old list intact, so only that header is lost
        // and the list does not leak.
        if (next) headers = next;
    }
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    if (job.post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // The explicit size allows zero bytes in the data. libcurl does not copy the buffer, so
        // job must outlive the transfer, and an empty body is passed as "" because a null pointer
        // would make libcurl ask a read callback for the data.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.data.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, job.data.empty() ? "" : job.data.data());
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }

    CURLcode rc = curl_easy_perform(curl);
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    r.code = code;

    // A write error counts as too large only when the sink refused the block; otherwise libcurl's
    // own message is used.
    if (rc == CURLE_FILESIZE_EXCEEDED || (rc == CURLE_WRITE_ERROR && sink.over)) {
        r.body.clear();
        r.body.shrink_to_fit();
        r.error = tooLarge(cap);
    } else if (rc != CURLE_OK) {
        r.body.clear();
        r.error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
    } else if (code < 200 || code > 299) {
        // The body is kept here, so a callback can read what the server sent with a 404, for
        // example.
        r.error = "HTTP status " + std::to_string(code);
    } else {
        r.succeed = true;
    }

    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return r;
}

void HttpClient::deliverResponses() {
    std::deque<Result> ready;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_results.empty()) return;
        // Taking the whole queue at once lets the callbacks run without the lock, so they may call
        // send without a deadlock. Results added meanwhile wait for a later frame.
        ready.swap(m_results);
    }
    for (auto& r : ready) {
        HttpRequest* request = r.request;
        auto* response = new HttpResponse(request);
        response->setSucceed(r.succeed);
        response->setResponseCode(r.code);
        response->setResponseData(std::move(r.body));
        response->setErrorBuffer(r.error);
        if (!r.succeed) logDebug("HttpClient: request failed (%ld): %s", r.code, r.error.c_str());

        Ref* target = request->getTarget();
        SEL_HttpResponse selector = request->getSelector();
        if (target && selector) {
            // Holds the target through the call, in case the callback drops the last other
            // reference to it.
            RetainScope keep(target);
            (target->*selector)(this, response);
        }
        // Releases the reference from new, so a callback that wants the response for longer must
        // retain it. The request's release pairs with the retain in send.
        response->release();
        request->release();
    }
}

} // namespace engine
