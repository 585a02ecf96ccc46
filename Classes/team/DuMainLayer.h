#pragma once
// The team dungeon: a screen of the hub with one content node that always
// holds the boss list (tag kListTag) and, over it while the list is hidden,
// a boss's team list (tag kTeamTag) or the treasure shop. The team room is a
// screen of its own pushed on the hub above this one, which stays alive
// underneath.
//
// From construction to destruction GlobalData isBossListOrTeam is true (a
// team room going away sets it again, through kRoomDestroyed), so the
// back-to-the-boss-list push (60029) is acted upon.

#include <string>

#include "base/PartVisibleLayer.h"

namespace engine {
class Node;
}
class DuListLayer;
class MessageRoutes;

class DuMainLayer : public PartVisibleLayer {
public:
    static constexpr int kListTag = 1;
    static constexpr int kTeamTag = 2;

    static DuMainLayer* create();
    // The live screen, or null.
    static DuMainLayer* getInstance() { return s_instance; }

    bool init() override;
    void onEnter() override;
    void onExit() override;
    ~DuMainLayer() override;

    // Adds the node to the content node, above the boss list.
    void addLayer(engine::Node* node);
    // Hides the boss list and opens the boss's team list over it (tag
    // kTeamTag) in the mode (DuTeamLayer), then lets a guide go on.
    void openTeamList(int bossId, int mode);
    // Empties the content node and puts a fresh boss list into it (which
    // asks for the bosses at once).
    void waitBossPastDueMsg(engine::Ref* object = nullptr);
    // DuMainLayer_MSG: "1" shows the boss list and asks again, other hides it.
    void waitDuMainLayerMsg(engine::Ref* value);
    // A team room went away.
    void waitRoomDestroyedMsg(engine::Ref* object);

    engine::Node* getContent() const { return m_content; }
    DuListLayer* getBossList() const;

    std::string typeName() const override { return "DuMainLayer"; }

private:
    static const MessageRoutes& routes();
    DuMainLayer();
    void addBossList();

    static DuMainLayer* s_instance;
    engine::Node* m_content = nullptr;  // a child
};
