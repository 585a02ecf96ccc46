#pragma once
// Where outgoing commands meet the connection. The connection scene
// (SocketDataAndLoad) installs an implementation at construction; until one
// is installed, commands take no busy lock and Send() drops them, as when the
// scene does not exist yet.

class OutputMessage;

class LinkHooks {
public:
    virtual ~LinkHooks();

    // SocketDataAndLoad::lockMsg(id, show): the busy lock for a request id.
    virtual void lockMsg(int id, bool show) = 0;
    // SocketDataAndLoad::Send(msg): appends msg to the outgoing queue, which
    // retains it.
    virtual void send(OutputMessage* msg) = 0;

    // Not owned; null uninstalls.
    static void install(LinkHooks* hooks);
    static LinkHooks* installed();
};
