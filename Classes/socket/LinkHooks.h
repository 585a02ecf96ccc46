#pragma once
// Where outgoing commands meet the connection: OutputMessage takes its busy
// lock and queues itself through the installed hooks, so that a command can
// be built and sent without the connection scene.
//
// Two users install them. The connection scene (SocketDataAndLoad) installs
// its own at construction and removes them when it goes; it is not a
// start-up seam, since there is nothing to reach before the scene exists.
// Tests install recording hooks to read the commands a screen sends without
// a link, and put the previous ones back. Until hooks are installed,
// commands take no busy lock and Send() drops them.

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
