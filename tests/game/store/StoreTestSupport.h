#pragma once
// Tests of the store's screens: the connection scene with the hub, fixed
// text metrics, placeholders for the artwork, the store's two sprite sheets
// written by the test support, and every command recorded instead of sent.
// Replies are handed to the newest handler of their id, as the link does.

#include <string>
#include <vector>

#include "engine/sprites/Sprite.h"
#include "game/general/PiecesTestSupport.h"
#include "support/NodeQuery.h"
#include "support/TestSheets.h"

namespace storetest {

class StoreTest : public piecestest::PiecesTest {
protected:
    void SetUp() override {
        PiecesTest::SetUp();
        startHubScene();
        ASSERT_TRUE(testsupport::installStoreSheets(harness().writablePath() + "sheets"));
        hooks.sent.clear();
    }

    // A reply as the link hands it to the newest handler of its id.
    static void reply(int id, const std::string& json) { screentest::deliverLocally(id, json); }

    // The arguments of every recorded command with this id, in order.
    std::vector<std::vector<std::string>> sentArgs(int id) const {
        std::vector<std::vector<std::string>> out;
        for (const auto& c : hooks.sent) {
            if (c.id == id) out.push_back(c.args);
        }
        return out;
    }
    std::vector<int> sentIds() const {
        std::vector<int> out;
        for (const auto& c : hooks.sent) out.push_back(c.id);
        return out;
    }

    template <class T>
    static std::vector<T*> all(engine::Node* root) {
        std::vector<T*> out;
        for (engine::Node* n : testsupport::findAll(root, [](const engine::Node* n) {
                 return dynamic_cast<const T*>(n) != nullptr;
             }))
            out.push_back(static_cast<T*>(n));
        return out;
    }
    // The pictures of the sprites under root (the root included), in order.
    static std::vector<std::string> images(engine::Node* root) {
        std::vector<std::string> out;
        for (engine::Sprite* s : all<engine::Sprite>(root)) {
            if (!s->getImageName().empty()) out.push_back(s->getImageName());
        }
        return out;
    }
    static bool hasImage(engine::Node* root, const std::string& name) {
        for (const std::string& i : images(root)) {
            if (i == name) return true;
        }
        return false;
    }
    static engine::Sprite* spriteWithImage(engine::Node* root, const std::string& name) {
        for (engine::Sprite* s : all<engine::Sprite>(root)) {
            if (s->getImageName() == name) return s;
        }
        return nullptr;
    }
    // The world centre of a node, for taps.
    engine::Point centreOf(const engine::Node* n) const { return testsupport::Harness::worldCentre(n); }
};

} // namespace storetest
