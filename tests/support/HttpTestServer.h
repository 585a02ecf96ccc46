#pragma once
// A real HTTP server on a loopback port for tests (cpp-httplib). Register
// handlers on server() before start(); the server runs on its own thread
// until stop() or destruction.

#include <httplib.h>

#include <string>
#include <thread>

namespace testsupport {

class HttpTestServer {
public:
    HttpTestServer() = default;
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    httplib::Server& server() { return m_server; }
    // Binds 127.0.0.1 on a free port and waits until it accepts connections.
    bool start();
    void stop();
    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" + path
    std::string url(const std::string& path) const;

    // A loopback port with nothing listening on it (connections are refused).
    static int unusedPort();

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
};

} // namespace testsupport
