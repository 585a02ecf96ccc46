/*
 * Runs an httplib server on a second thread while the test's own thread talks to it. start()
 * binds, launches the listening loop and polls until it runs; stop() ends the loop and joins the
 * thread.
 */
#include "support/HttpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace testsupport {

HttpTestServer::~HttpTestServer() { stop(); }

bool HttpTestServer::start() {
    // Binding here, before the thread exists, means m_port is already settled when url() or port()
    // is called after start().
    m_port = m_server.bind_to_any_port("127.0.0.1");
    if (m_port <= 0) return false;
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!m_server.is_running()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void HttpTestServer::stop() {
    // A second stop(), or one without a started thread, does nothing. The join matters because
    // destroying a joinable std::thread terminates the process.
    if (m_thread.joinable()) {
        m_server.stop();
        m_thread.join();
    }
}

std::string HttpTestServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

int HttpTestServer::unusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose; getsockname() below reads the choice back. Any failure gives
    // 0.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        port = ntohs(addr.sin_port);
    }
    // Bound but never listening: nothing accepts on this port.
    ::close(fd);
    return port;
}

} // namespace testsupport
