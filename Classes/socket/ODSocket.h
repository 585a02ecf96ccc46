#pragma once
// A thin wrapper over one POSIX TCP socket, non-blocking once created.
// Results follow the system calls: counts, -1 and errno. The game's only
// door to the operating system's network calls, the name lookup included.

#include <string>

class ODSocket {
public:
    // The family and type the link passes to Create (AF_INET, SOCK_STREAM).
    static const int kIPv4;
    static const int kStream;

    ODSocket() = default;
    ~ODSocket();
    ODSocket(const ODSocket&) = delete;
    ODSocket& operator=(const ODSocket&) = delete;

    // Opens a socket and makes it non-blocking; an open descriptor is closed
    // first. False when the socket cannot be opened.
    bool Create(int family, int type, int protocol = 0);
    // Connects to a dotted-quad IPv4 address. 106 (EISCONN) when connected,
    // also on a repeated call once a pending connect has completed; 114 and
    // 115 while in progress; otherwise the errno value (EINVAL for an address
    // that is not a dotted quad).
    int Connect(const char* address, unsigned short port);
    // Writes until every byte is out. Returns length, or -1 as soon as one
    // write fails or would block (bytes already written stay written).
    int Send(const char* bytes, int length, int flags = 0);
    // Writes as much as the socket takes now. Returns the count written
    // (0..length; less than length when it would block), or -1 on an error
    // other than would-block; errno tells which.
    int SendSome(const char* bytes, int length, int flags = 0);
    // One receive; the system call's result.
    int Recv(char* buffer, int length, int flags = 0);
    int Close();
    int GetError();

    bool isOpen() const { return m_fd >= 0; }
    int descriptor() const { return m_fd; }

    // The first IPv4 address of host as a dotted quad (a dotted quad comes
    // back as it is); "" when it does not resolve. Blocks while it looks up.
    static std::string ResolveIPv4(const char* host);

    // Nothing to start or stop on this platform.
    static int Init() { return 0; }
    static int Clean() { return 0; }

private:
    int m_fd = -1;
};
