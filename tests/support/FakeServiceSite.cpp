/*
 * Answers form posts and picture downloads on the loopback and keeps a log of what was asked. A
 * post first has its content type moved to another header, then goes to handleForm(), which parses
 * the raw body, logs the request and replies as the route's mode says; handlePicture() looks its
 * answer up by name. The server's handlers and the test's calls share the replies, modes, pictures
 * and logs, so m_mutex guards them, and m_cv wakes a test waiting in waitForRequests().
 */
#include "support/FakeServiceSite.h"

#include <algorithm>
#include <cctype>

#include "support/FakePlatform.h"

namespace testsupport {

namespace {

const char* const kOriginalType = "X-Original-Content-Type";

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return std::string();
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// key=value; parameters of a header ("form-data; name=\"x\""), unquoted.
std::map<std::string, std::string> headerParams(const std::string& value) {
    std::map<std::string, std::string> out;
    // Starts at the first semicolon, so the leading value is left out: form-data; name="a";
    // filename="b.png" gives name a and filename b.png. An item without = is skipped, and a
    // repeated key keeps its last value.
    std::size_t start = value.find(';');
    while (start != std::string::npos) {
        std::size_t end = value.find(';', start + 1);
        std::string item = trim(value.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1));
        std::size_t eq = item.find('=');
        if (eq != std::string::npos) {
            std::string v = trim(item.substr(eq + 1));
            // A lone quote mark is both front and back, so the length is checked before both ends
            // are cut.
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
            out[lower(trim(item.substr(0, eq)))] = v;
        }
        start = end;
    }
    return out;
}

} // namespace

std::string ServiceRequest::field(const std::string& key) const {
    // The first of several equal keys wins. An absent key and an empty value look the same here;
    // has() tells them apart.
    for (const auto& f : fields) {
        if (f.first == key) return f.second;
    }
    return std::string();
}

bool ServiceRequest::has(const std::string& key) const {
    return std::any_of(fields.begin(), fields.end(), [&](const auto& f) { return f.first == key; });
}

std::vector<std::string> ServiceRequest::keys() const {
    std::vector<std::string> out;
    for (const auto& f : fields) out.push_back(f.first);
    return out;
}

FakeServiceSite::FakeServiceSite() {
    // The raw body of every request: the content type is put aside before
    // the server reads the body, so no multipart reader of its own runs.
    m_server.server().set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
        auto& request = const_cast<httplib::Request&>(req);
        auto it = request.headers.find("Content-Type");
        if (it != request.headers.end()) {
            // Copied first, since erasing the entry destroys the string it refers to.
            const std::string type = it->second;
            request.headers.erase(it);
            request.headers.emplace(kOriginalType, type);
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    m_server.server().Post(R"(/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
        handleForm(req, res);
    });
    m_server.server().Get(R"(/pictures/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
        handlePicture(req, res);
    });
}

// Stopped here because members are destroyed in reverse order: m_server is declared first and
// would go last, after the mutex, maps and logs that its handlers use.
FakeServiceSite::~FakeServiceSite() { stop(); }

bool FakeServiceSite::start() { return m_server.start(); }

void FakeServiceSite::stop() { m_server.stop(); }

std::string FakeServiceSite::baseUrl() const { return m_server.url("/"); }

std::string FakeServiceSite::pictureBase() const { return m_server.url("/pictures/"); }

void FakeServiceSite::setReply(const std::string& route, const std::string& json) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_replies[route] = json;
}

void FakeServiceSite::setMode(const std::string& route, Mode mode) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_modes[route] = mode;
}

void FakeServiceSite::setPicture(const std::string& name, Picture picture) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pictures[name] = std::move(picture);
}

std::vector<std::pair<std::string, std::string>> FakeServiceSite::parseForm(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> out;
    // Without this an empty body would give one pair of empty strings, as the loop below also runs
    // for start 0 and size 0.
    if (body.empty()) return out;
    std::size_t start = 0;
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        // Split before decoding, so an encoded & or = inside a value stays part of it. a=1&b&c=2=3
        // gives (a, 1), (b, empty) and (c, 2=3), as only the first = divides a pair.
        const std::string pair = body.substr(start, end - start);
        const std::size_t eq = pair.find('=');
        if (eq == std::string::npos) {
            out.emplace_back(formDecode(pair), std::string());
        } else {
            out.emplace_back(formDecode(pair.substr(0, eq)), formDecode(pair.substr(eq + 1)));
        }
        start = end + 1;
    }
    return out;
}

// Walks the body from delimiter to delimiter, with at standing on one at the start of each round.
// False means a wrong type, no boundary or a broken part; parts read before the break stay in out.
bool FakeServiceSite::parseMultipart(const std::string& contentType, const std::string& body, ServiceRequest& out) {
    if (lower(trim(contentType.substr(0, contentType.find(';')))) != "multipart/form-data") return false;
    const auto params = headerParams(contentType);
    auto b = params.find("boundary");
    if (b == params.end() || b->second.empty()) return false;
    const std::string delimiter = "--" + b->second;
    std::size_t at = body.find(delimiter);
    if (at != 0) return false;
    for (;;) {
        // With the boundary b the delimiter is --b, so at becomes 3 in the first round. Two dashes
        // there end the body; a line break starts a part, whose headers then begin at 5.
        at += delimiter.size();
        if (body.compare(at, 2, "--") == 0) return true;  // the closing delimiter
        if (body.compare(at, 2, "\r\n") != 0) return false;
        at += 2;
        const std::size_t headEnd = body.find("\r\n\r\n", at);
        if (headEnd == std::string::npos) return false;
        std::string name, fileName, type;
        bool named = false;
        std::size_t line = at;
        while (line < headEnd) {
            std::size_t eol = body.find("\r\n", line);
            if (eol == std::string::npos || eol > headEnd) eol = headEnd;
            const std::string header = body.substr(line, eol - line);
            const std::size_t colon = header.find(':');
            if (colon != std::string::npos) {
                const std::string key = lower(trim(header.substr(0, colon)));
                const std::string value = trim(header.substr(colon + 1));
                if (key == "content-disposition") {
                    if (lower(value.substr(0, 9)) != "form-data") return false;
                    const auto p = headerParams(value);
                    if (p.count("name")) {
                        name = p.at("name");
                        named = true;
                    }
                    if (p.count("filename")) fileName = p.at("filename");
                } else if (key == "content-type") {
                    type = value;
                }
            }
            line = eol + 2;
        }
        if (!named) return false;
        const std::size_t dataStart = headEnd + 4;
        // The line break before a delimiter belongs to the delimiter and is not data. A file that
        // ends in a line break of its own keeps it.
        const std::size_t next = body.find("\r\n" + delimiter, dataStart);
        if (next == std::string::npos) return false;
        const std::string data = body.substr(dataStart, next - dataStart);
        if (name == "file") {
            out.file = data;
            out.fileName = fileName;
            out.fileType = type;
        } else {
            out.fields.emplace_back(name, data);
        }
        at = next + 2;
    }
}

void FakeServiceSite::handleForm(const httplib::Request& req, httplib::Response& res) {
    ServiceRequest r;
    r.route = req.matches.size() > 1 ? std::string(req.matches[1]) : std::string();
    while (!r.route.empty() && (r.route.back() == '/' || r.route.back() == '?')) r.route.pop_back();
    r.contentType = req.get_header_value(kOriginalType);
    r.body = req.body;
    r.multipart = lower(r.contentType).rfind("multipart/form-data", 0) == 0;
    if (r.multipart) {
        // r is read and written in the same call. This works because the parser changes only the
        // file members and fields, not the content type or body it holds by reference.
        r.parsed = parseMultipart(r.contentType, r.body, r);
    } else {
        r.parsed = lower(r.contentType).rfind("application/x-www-form-urlencoded", 0) == 0;
        // Fields are read whatever the content type says; parsed tells whether it announced a
        // form.
        r.fields = parseForm(r.body);
    }
    Mode mode = Mode::Ok;
    std::string reply = R"({"r": 1})";
    {
        // Mode and reply are copied and the request is logged under one lock; the answer is built
        // after it. As logging comes first, a client that has its reply can rely on the request
        // being in the log.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_modes.count(r.route)) mode = m_modes[r.route];
        if (m_replies.count(r.route)) reply = m_replies[r.route];
        m_requests.push_back(r);
        m_cv.notify_all();
    }
    switch (mode) {
    case Mode::Ok: res.set_content(reply, "application/json"); break;
    case Mode::ServerError:
        res.status = 500;
        // Only the status tells this failure: the body reads as a success with an empty list.
        res.set_content(R"({"r": 1, "m": {"list": []}})", "application/json");
        break;
    case Mode::Close:
        // Headers promise a body that never comes.
        res.set_content_provider(64, "application/json",
                                 [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        break;
    case Mode::NotJson: res.set_content("<html><body>site down</body></html>", "text/html"); break;
    case Mode::Refuse: res.set_content(R"({"r": 0, "info": "refused"})", "application/json"); break;
    }
}

void FakeServiceSite::handlePicture(const httplib::Request& req, httplib::Response& res) {
    const std::string name = req.matches.size() > 1 ? std::string(req.matches[1]) : std::string();
    Picture picture;
    bool known = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Unknown names are logged as well, before the 404.
        m_pictureRequests.push_back(name);
        auto it = m_pictures.find(name);
        if (it != m_pictures.end()) {
            picture = it->second;
            known = true;
        }
        m_cv.notify_all();
    }
    if (!known) {
        res.status = 404;
        res.set_content("no such picture", "text/plain");
        return;
    }
    res.status = picture.status;
    if (!picture.redirect.empty()) res.set_header("Location", picture.redirect);
    res.set_content(picture.body, picture.contentType.c_str());
}

std::vector<ServiceRequest> FakeServiceSite::requests(const std::string& route) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<ServiceRequest> out;
    for (const auto& r : m_requests) {
        if (route.empty() || r.route == route) out.push_back(r);
    }
    return out;
}

std::size_t FakeServiceSite::count(const std::string& route) const { return requests(route).size(); }

bool FakeServiceSite::waitForRequests(const std::string& route, std::size_t n,
                                      std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(m_mutex);
    // The condition is tested before any waiting, so requests that came earlier count. n is the
    // total since the last clearRequests(), not the number of new ones: after two requests,
    // waiting for 2 returns at once, and waiting for one more needs 3.
    return m_cv.wait_for(lock, timeout, [&] {
        return std::count_if(m_requests.begin(), m_requests.end(), [&](const ServiceRequest& r) {
                   return route.empty() || r.route == route;
               }) >= static_cast<long>(n);
    });
}

std::vector<std::string> FakeServiceSite::pictureRequests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pictureRequests;
}

void FakeServiceSite::clearRequests() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only the logs start anew; replies, modes and pictures stay set.
    m_requests.clear();
    m_pictureRequests.clear();
}

} // namespace testsupport
