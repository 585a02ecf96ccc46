#pragma once
// One connection for the link benchmarks: a plain listener on loopback, the
// connection scene connected to it, and the accepted server end, with
// socket buffers large enough for a whole message. put() writes a message
// and waits until the client can read all of it, so that what a benchmark
// times afterwards is the client's own work.

#include <string>

class LinkRig {
public:
    LinkRig();
    ~LinkRig();
    LinkRig(const LinkRig&) = delete;
    LinkRig& operator=(const LinkRig&) = delete;

    bool ok() const { return m_ok; }
    bool put(const std::string& bytes);

private:
    int m_serverFd = -1;
    int m_clientFd = -1;
    bool m_ok = false;
};
