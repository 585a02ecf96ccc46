#pragma once
// Tests of the feature screens pushed on the hub, without a game server:
// SetUp starts the connection scene with the hub (OfflineHubTest's
// startHubScene, designHeight() points tall), every command recorded instead
// of queued, and replies handed to the newest handler of their id: the
// devserver's fixture reply with reply(), a body of the test's own with
// replyWith().
//
//   class BagTest : public testsupport::FeatureScreenTest {};
//   TEST_F(BagTest, ...) {
//       MainMenuLayer::addLayer(PackMainLayer::create(), true);
//       ASSERT_EQ(commands(39100).size(), 1u);         // what the screen sent
//       reply(39100);                                   // fixtures/game/39100.json
//       reply(39100, {}, {"bag-empty"});                // the same id from variants/bag-empty
//       replyWith(39101, R"({"m": {"status": 0}})");   // a body of the test's own
//   }

#include <string>
#include <vector>

#include <json/json.h>

#include "engine/nodes/Scene.h"
#include "engine/sprites/Sprite.h"
#include "support/GameFixtures.h"
#include "support/NodeQuery.h"
#include "support/OfflineHubTest.h"

namespace engine {
class TableView;
} // namespace engine

namespace testsupport {

class FeatureScreenTest : public OfflineHubTest {
protected:
    // 480, or 568 for the tall screens.
    virtual float designHeight() const { return 480; }
    void SetUp() override;

    // The devserver's reply to the command id with these arguments (a
    // variant's where named), to the newest handler of id.
    static void reply(int id, const std::vector<std::string>& args = {},
                      const std::vector<std::string>& variants = {});
    static void replyWith(int id, const std::string& body) { deliverLocally(id, body); }

    // The recorded commands of one id, in order.
    std::vector<ReceivedCommand> commands(int id) const;
    // The arguments of every recorded command of one id, in order.
    std::vector<std::vector<std::string>> sentArgs(int id) const;
    // The newest command's arguments of one id, {"(none)"} without one.
    std::vector<std::string> lastArgs(int id) const;
    std::vector<int> sentIds() const;
    void clearSent() { hooks.sent.clear(); }

    // A tap on a node after a frame (its touch registration applies).
    bool tapAfterFrame(const engine::Node* node);
    // The newest toast's text ("(none)" without one); every toast is taken
    // away, since a toast takes the next touch.
    std::string takeToast();
    // Scrolls the table so that cell idx is in the middle of its view (as
    // far as the limits allow), then lets a frame pass.
    void scrollToCell(engine::TableView* table, int idx, float cellHeight);

    static engine::Scene* scene();
    template <class T>
    static T* onScene() {
        return findFirstOf<T>(scene());
    }
    template <class T>
    static std::vector<T*> all(engine::Node* root) {
        std::vector<T*> out;
        for (engine::Node* n :
             findAll(root, [](const engine::Node* n) { return dynamic_cast<const T*>(n) != nullptr; }))
            out.push_back(static_cast<T*>(n));
        return out;
    }
    // The pictures of the sprites under root (the root included), in order.
    static std::vector<std::string> images(engine::Node* root);
    static bool hasImage(engine::Node* root, const std::string& name);
    static engine::Sprite* spriteWithImage(engine::Node* root, const std::string& name);
    // The world centre of a node, for taps.
    static engine::Point centreOf(const engine::Node* n) { return Harness::worldCentre(n); }
};

} // namespace testsupport
