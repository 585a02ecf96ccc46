#pragma once
// A loopback customer-service site for tests, written apart from the
// client's code: it reads the form posts and the multipart uploads with
// parsers of its own (the raw body is kept; cpp-httplib's own multipart
// reader is bypassed) and answers each route from a reply the test sets.
//
// Routes are the client's paths without the trailing "?"
// ("faq/faqDetail"). Modes per route: a 200 with the reply (default
// {"r": 1}), 500, a connection closed mid-reply, a 200 HTML page, or a
// {"r": 0, "info": "refused"} reply. Pictures live under /pictures/: each
// name answers what the test set (status, body, type, or a redirect),
// anything else 404.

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

struct ServiceRequest {
    std::string route;
    std::string contentType;
    std::string body;  // as it arrived
    bool multipart = false;
    bool parsed = false;  // the body read as its content type says
    // Text fields in body order (a multipart upload's parts other than "file").
    std::vector<std::pair<std::string, std::string>> fields;
    std::optional<std::string> file;  // the "file" part's bytes
    std::string fileName;
    std::string fileType;

    std::string field(const std::string& key) const;
    bool has(const std::string& key) const;
    std::vector<std::string> keys() const;
};

class FakeServiceSite {
public:
    enum class Mode { Ok, ServerError, Close, NotJson, Refuse };
    struct Picture {
        int status = 200;
        std::string body;
        std::string contentType = "image/png";
        std::string redirect;  // a Location: the status should be 3xx
    };

    FakeServiceSite();
    ~FakeServiceSite();
    FakeServiceSite(const FakeServiceSite&) = delete;
    FakeServiceSite& operator=(const FakeServiceSite&) = delete;

    bool start();
    void stop();
    // "http://127.0.0.1:<port>/": the user default "url".
    std::string baseUrl() const;
    // "http://127.0.0.1:<port>/pictures/": the setting "serviceImageBase".
    std::string pictureBase() const;

    void setReply(const std::string& route, const std::string& json);
    void setMode(const std::string& route, Mode mode);
    void setPicture(const std::string& name, Picture picture);

    std::vector<ServiceRequest> requests(const std::string& route = std::string()) const;
    std::size_t count(const std::string& route) const;
    bool waitForRequests(const std::string& route, std::size_t n,
                         std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) const;
    // Picture names asked for, in order.
    std::vector<std::string> pictureRequests() const;
    void clearRequests();

    // The parsers, usable on their own.
    static std::vector<std::pair<std::string, std::string>> parseForm(const std::string& body);
    static bool parseMultipart(const std::string& contentType, const std::string& body, ServiceRequest& out);

private:
    void handleForm(const httplib::Request& req, httplib::Response& res);
    void handlePicture(const httplib::Request& req, httplib::Response& res);

    HttpTestServer m_server;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_cv;
    std::map<std::string, std::string> m_replies;
    std::map<std::string, Mode> m_modes;
    std::map<std::string, Picture> m_pictures;
    std::vector<ServiceRequest> m_requests;
    std::vector<std::string> m_pictureRequests;
};

} // namespace testsupport
