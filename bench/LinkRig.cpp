/*
 * Sets up a loopback connection between the game's link singleton and a server socket held here,
 * then feeds bytes to it. The constructor sets m_ok only after every step it checks has succeeded,
 * so callers test ok() before put().
 */
#include "LinkRig.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "socket/SocketDataAndLoad.h"

LinkRig::LinkRig() {
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    // The port stays zero, which lets the system pick a free one; getsockname reads it back below.
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(listener, 1) != 0) {
        ::close(listener);
        return;
    }
    socklen_t len = sizeof sa;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&sa), &len);
    const uint16_t port = ntohs(sa.sin_port);

    SocketDataAndLoad* link = SocketDataAndLoad::Instance();
    link->connect("127.0.0.1", port);
    m_serverFd = ::accept(listener, nullptr, nullptr);
    ::close(listener);
    // The link advances only through updateMsg here, for up to 1000 rounds of at least 1 ms each.
    for (int i = 0; i < 1000 && !link->isConnected(); ++i) {
        link->updateMsg(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (m_serverFd < 0 || !link->isConnected()) return;
    int big = 4 << 20;
    ::setsockopt(m_serverFd, SOL_SOCKET, SO_SNDBUF, &big, sizeof big);
    // The client end, to see when a message has fully arrived.
    for (int fd = 0; fd < 4096; ++fd) {
        // The client socket is the descriptor whose peer has the listener's port.
        sockaddr_in peer{};
        socklen_t plen = sizeof peer;
        if (fd != m_serverFd && ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &plen) == 0 &&
            peer.sin_family == AF_INET && ntohs(peer.sin_port) == port) {
            m_clientFd = fd;
            break;
        }
    }
    if (m_clientFd < 0) return;
    ::setsockopt(m_clientFd, SOL_SOCKET, SO_RCVBUF, &big, sizeof big);
    m_ok = true;
}

LinkRig::~LinkRig() {
    // The client descriptor was opened by the link, so it is not closed here.
    if (m_serverFd >= 0) ::close(m_serverFd);
}

bool LinkRig::put(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of SIGPIPE.
        ssize_t n = ::send(m_serverFd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    for (int i = 0; i < 100000; ++i) {
        int avail = 0;
        // FIONREAD counts all unread bytes, so earlier messages must be read first: 500 left over
        // would satisfy half of a 1000-byte wait.
        if (::ioctl(m_clientFd, FIONREAD, &avail) == 0 && avail >= static_cast<int>(bytes.size())) return true;
        std::this_thread::yield();
    }
    return false;
}
