/*
 * Serves canned archives and form replies over loopback HTTP and records what was asked of it. A
 * test puts files and replies in, before or after start(), and hands the site's URLs to the code
 * under test. The server's handlers look those entries up under m_mutex and note the file requests
 * and forms, which the test reads back as copies. Two atomic flags reach the handlers without the
 * lock: one lets stalled bodies end, the other ends both stalled and endless ones when the site
 * stops.
 */
#pragma once
// One loopback HTTP server standing in for the peers of the dormant
// screens, written apart from the client's code:
//   GET  /files/<name>                       archives, each served in its mode
//   POST /platform/version/getFiles          the archive list (a form with
//                                            "version" and "loginType"), or a
//                                            report when the form has "type"
//   POST /platform/login/getPlayerId         the game login (recorded only)
//   POST /account/mobile/iphone/user/login.php  the publisher account's log-in
// Form posts are recorded, decoded, in order.

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/FakePlatform.h"
#include "support/HttpTestServer.h"

namespace legacytest {

struct SiteForm {
    std::string path;
    std::vector<std::pair<std::string, std::string>> fields;
    // Gives the first value sent under the key. A missing key and an empty value both come back as
    // an empty string; has() tells them apart.
    std::string field(const std::string& key) const {
        for (const auto& f : fields)
            if (f.first == key) return f.second;
        return std::string();
    }
    bool has(const std::string& key) const {
        for (const auto& f : fields)
            if (f.first == key) return true;
        return false;
    }
};

class LegacySite {
public:
    // Length: with Content-Length. Chunked: no length. Stall: a length,
    // the first bytes, then nothing until released. Endless: chunks without
    // end. Missing: 404.
    enum class Mode { Length, Chunked, Stall, Endless, Missing };

    // The handlers capture this, and m_http, declared first, is destroyed last, after the mutex
    // and the maps they use. Stopping here ends the serving while those members still exist.
    ~LegacySite() { stop(); }

    bool start() {
        httplib::Server& s = m_http.server();
        // The capture takes the whole rest of the path, slashes included, as the key into m_files.
        s.Get(R"(/files/(.+))", [this](const httplib::Request& req, httplib::Response& res) { serveFile(req, res); });
        for (const char* path : {"/platform/version/getFiles", "/platform/login/getPlayerId",
                                 "/account/mobile/iphone/user/login.php"}) {
            s.Post(path, [this](const httplib::Request& req, httplib::Response& res) { takeForm(req, res); });
        }
        return m_http.start();
    }
    void stop() {
        // Set before the server is stopped: a stalled or endless body keeps its handler busy until
        // it sees this flag.
        m_stopping = true;
        m_http.stop();
    }

    void putFile(const std::string& name, const std::string& bytes, Mode mode = Mode::Length) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_files[name] = {bytes, mode};
    }
    // The body the form path answers with.
    void setReply(const std::string& path, const std::string& body) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_replies[path] = body;
    }
    // A stalled file goes on and ends (the transfer sees a short body).
    void releaseStalls() { m_released = true; }

    std::string fileUrl(const std::string& name) const { return m_http.url("/files/" + name); }
    std::string platformBase() const { return m_http.url("/platform/"); }
    std::string accountBase() const { return m_http.url("/account/"); }

    std::vector<SiteForm> forms(const std::string& path = std::string()) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<SiteForm> out;
        for (const SiteForm& f : m_forms)
            if (path.empty() || f.path == path) out.push_back(f);
        return out;
    }
    // Counts requests and not successes: serveFile() adds one before it looks the name up, so a
    // 404 counts too. Tests also poll this to learn that a transfer has reached the site.
    int fileRequests(const std::string& name) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_gets.find(name);
        return it == m_gets.end() ? 0 : it->second;
    }

private:
    struct File {
        std::string bytes;
        Mode mode = Mode::Length;
    };

    void serveFile(const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        File file;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_gets[name];
            auto it = m_files.find(name);
            if (it == m_files.end()) {
                res.status = 404;
                return;
            }
            // Copied under the lock so that a slow body never holds m_mutex while it is sent, and
            // a later putFile() cannot change it midway.
            file = it->second;
        }
        // The content providers run after serveFile() has returned, so they share ownership of the
        // bytes instead of pointing at the local file.
        auto bytes = std::make_shared<std::string>(file.bytes);
        switch (file.mode) {
        case Mode::Missing: res.status = 404; return;
        case Mode::Length: res.set_content(*bytes, "application/zip"); return;
        case Mode::Chunked:
            res.set_chunked_content_provider("application/zip", [bytes](std::size_t offset, httplib::DataSink& sink) {
                if (offset >= bytes->size()) {
                    sink.done();
                    return true;
                }
                // A 10000-byte file goes out as 4096, 4096 and 1808 bytes; the next call finds
                // offset 10000 and ends the body.
                const std::size_t n = std::min<std::size_t>(4096, bytes->size() - offset);
                return sink.write(bytes->data() + offset, n);
            });
            return;
        case Mode::Stall:
            // The full size is announced but at most 100 bytes are sent. Returning false after the
            // wait breaks the transfer off, which is how the client comes to see fewer bytes than
            // the length promised.
            res.set_content_provider(bytes->size(), "application/zip",
                                     [this, bytes](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         if (offset == 0) return sink.write(bytes->data(), std::min<std::size_t>(100, bytes->size()));
                                         while (!m_stopping && !m_released)
                                             std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                         return false;
                                     });
            return;
        case Mode::Endless:
            res.set_chunked_content_provider("application/zip", [this](std::size_t, httplib::DataSink& sink) {
                static const std::string chunk(64 * 1024, 'z');
                return !m_stopping && sink.write(chunk.data(), chunk.size());
            });
            return;
        }
    }

    void takeForm(const httplib::Request& req, httplib::Response& res) {
        SiteForm form{req.path, {}};
        std::size_t start = 0;
        // Walks the pairs between '&' signs. The last pair sets end to the body's size, so start
        // becomes size + 1 and the loop ends; an empty body gives no fields at all.
        while (!req.body.empty() && start <= req.body.size()) {
            std::size_t end = req.body.find('&', start);
            if (end == std::string::npos) end = req.body.size();
            const std::string pair = req.body.substr(start, end - start);
            // Only the first '=' splits, so "a=b=c" is key "a" with value "b=c"; a pair without
            // one is a key with an empty value. Decoding comes after splitting, so an encoded '&'
            // or '=' stays part of its value.
            const std::size_t eq = pair.find('=');
            form.fields.emplace_back(testsupport::formDecode(pair.substr(0, eq)),
                                     eq == std::string::npos ? std::string() : testsupport::formDecode(pair.substr(eq + 1)));
            start = end + 1;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_forms.push_back(form);
        // A form with "type" is answered "ok" even when setReply() gave the path a body. Without a
        // reply set, other forms get an empty body.
        const bool report = form.has("type");
        auto it = m_replies.find(req.path);
        res.set_content(report ? "ok" : it == m_replies.end() ? "" : it->second, "text/plain");
    }

    testsupport::HttpTestServer m_http;
    mutable std::mutex m_mutex;
    std::map<std::string, File> m_files;
    std::map<std::string, std::string> m_replies;
    std::map<std::string, int> m_gets;
    std::vector<SiteForm> m_forms;
    std::atomic<bool> m_stopping{false};
    // Stays set once released, so a Stall file requested later sends its first bytes and ends
    // without waiting.
    std::atomic<bool> m_released{false};
};

} // namespace legacytest
