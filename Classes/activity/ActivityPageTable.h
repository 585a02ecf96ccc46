#pragma once
// Which page a tab of the activity centre opens: one factory per tab id.
// The ranking tabs (200 + i) are not in the table; the centre makes their
// page from its own list of ranking activities.
//
// A known id without a factory opens no page, as a page whose create()
// failed would: add a page by adding its line to the table in the source.

class GameLayer;

class ActivityPageTable {
public:
    using Factory = GameLayer* (*)();
    struct Entry {
        int tabId;
        Factory factory;
    };

    // The tab ids of both kinds: 0 to 10 and 100 to 104.
    static bool isKnownId(int tabId);
    // The factory of a tab id, or null.
    static Factory factoryFor(int tabId);
    // A new auto-released page, or null (no factory, or its create() failed).
    static GameLayer* createPage(int tabId);
};
