/*
 * Wraps one file descriptor and the system calls on it. Create must succeed before Connect, and a
 * pending connect is followed by calling Connect again until it reports the final result. Errors
 * travel through errno, so GetError has to be read before any other system call can change it.
 */
#include "socket/ODSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

const int ODSocket::kIPv4 = AF_INET;
const int ODSocket::kStream = SOCK_STREAM;

ODSocket::~ODSocket() { Close(); }

std::string ODSocket::ResolveIPv4(const char* host) {
    if (!host || !*host) return std::string();
    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &result) != 0 || !result) return std::string();
    std::string text;
    for (addrinfo* ai = result; ai; ai = ai->ai_next) {
        if (ai->ai_family != AF_INET || !ai->ai_addr) continue;
        const auto* sa = reinterpret_cast<const sockaddr_in*>(ai->ai_addr);
        const auto* b = reinterpret_cast<const unsigned char*>(&sa->sin_addr.s_addr);
        char buf[16];
        // The address is stored in network order, so its bytes print from first to last on any
        // host. The longest text, four groups of three digits with three dots, is 15 characters
        // and fits with its NUL.
        std::snprintf(buf, sizeof buf, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
        text = buf;
        break;
    }
    ::freeaddrinfo(result);
    return text;
}

bool ODSocket::Create(int family, int type, int protocol) {
    Close();
    int fd = ::socket(family, type, protocol);
    if (fd < 0) return false;
    int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
        // close may overwrite errno, so the fcntl error is put back for GetError.
        int err = errno;
        ::close(fd);
        errno = err;
        return false;
    }
    m_fd = fd;
    return true;
}

int ODSocket::Connect(const char* address, unsigned short port) {
    sockaddr_in sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    if (!address || ::inet_pton(AF_INET, address, &sa.sin_addr) != 1) {
        errno = EINVAL;
        return EINVAL;
    }
    // Immediate success is reported as EISCONN too, so callers test one value for both ways of
    // getting connected.
    if (::connect(m_fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0) return EISCONN;
    return errno;
}

int ODSocket::Send(const char* bytes, int length, int flags) {
    int sent = 0;
    while (sent < length) {
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a SIGPIPE
        // that would end the process.
        ssize_t n = ::send(m_fd, bytes + sent, static_cast<size_t>(length - sent), flags | MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return -1;
        sent += static_cast<int>(n);
    }
    return length;
}

int ODSocket::SendSome(const char* bytes, int length, int flags) {
    int sent = 0;
    while (sent < length) {
        ssize_t n = ::send(m_fd, bytes + sent, static_cast<size_t>(length - sent), flags | MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            // A full socket buffer is no error here: with 60 of 100 bytes taken, the loop ends and
            // 60 is returned.
            if (errno == EAGAIN || errno == EWOULDBLOCK) break;
            return -1;
        }
        if (n == 0) break;
        sent += static_cast<int>(n);
    }
    return sent;
}

int ODSocket::Recv(char* buffer, int length, int flags) {
    return static_cast<int>(::recv(m_fd, buffer, static_cast<size_t>(length), flags));
}

int ODSocket::Close() {
    if (m_fd < 0) return 0;
    int rc = ::close(m_fd);
    // With -1 stored, a second Close or the destructor cannot close a number the system has since
    // given to another file.
    m_fd = -1;
    return rc;
}

int ODSocket::GetError() { return errno; }
