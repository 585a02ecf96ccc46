/*
 * Lets a test play the game server for one screen: it reads the commands the screen left in
 * hooks.sent, hands back replies, taps and scrolls, and looks at the sprites shown. The command
 * helpers search hooks.sent anew at each call and return copies, so a result taken before
 * clearSent() stays as it was.
 */
#include "support/FeatureScreenTest.h"

#include <algorithm>

#include "engine/views/TableView.h"

namespace testsupport {

void FeatureScreenTest::SetUp() {
    OfflineHubTest::SetUp();
    startHubScene(designHeight());
    // Drops whatever was recorded while the hub started, so that a test sees only what comes
    // after.
    hooks.sent.clear();
}

void FeatureScreenTest::reply(int id, const std::vector<std::string>& args, const std::vector<std::string>& variants) {
    deliverLocally(id, jsonText(fixtureReply(id, args, variants)));
}

std::vector<ReceivedCommand> FeatureScreenTest::commands(int id) const {
    std::vector<ReceivedCommand> out;
    for (const auto& c : hooks.sent)
        if (c.id == id) out.push_back(c);
    return out;
}

std::vector<std::vector<std::string>> FeatureScreenTest::sentArgs(int id) const {
    std::vector<std::vector<std::string>> out;
    for (const auto& c : commands(id)) out.push_back(c.args);
    return out;
}

std::vector<std::string> FeatureScreenTest::lastArgs(int id) const {
    auto all = commands(id);
    // "(none)" marks that no command was sent; a command sent without arguments gives an empty
    // list.
    return all.empty() ? std::vector<std::string>{"(none)"} : all.back().args;
}

std::vector<int> FeatureScreenTest::sentIds() const {
    std::vector<int> out;
    for (const auto& c : hooks.sent) out.push_back(static_cast<int>(c.id));
    return out;
}

bool FeatureScreenTest::tapAfterFrame(const engine::Node* node) {
    harness().step(0.05f);
    const bool ok = harness().tapNode(node);
    harness().step(0.05f);
    return ok;
}

std::string FeatureScreenTest::takeToast() {
    const std::vector<std::string> shown = toasts();
    // Collected first, since removing a box changes the child list being walked.
    std::vector<engine::Node*> boxes;
    for (engine::Node* c : SocketDataAndLoad::Instance()->getChildren())
        if (dynamic_cast<GameMessBox*>(c)) boxes.push_back(c);
    for (engine::Node* box : boxes) box->removeFromParentAndCleanup(true);
    return shown.empty() ? "(none)" : shown.back();
}

void FeatureScreenTest::scrollToCell(engine::TableView* table, int idx, float cellHeight) {
    // With offsetForIndex(idx).y 300, a view 200 high and a cell of 40, y is -300 + 80 = -220,
    // which leaves 80 free below and above the cell. The limits then hold y in range; if the
    // minimum lies above the maximum, the maximum wins.
    const float y = -table->offsetForIndex(idx).y + (table->getViewSize().height - cellHeight) / 2;
    table->setContentOffset(engine::Point(
        0, std::min(table->getMaxContainerOffset().y, std::max(table->getMinContainerOffset().y, y))));
    harness().step(0.05f);
}

engine::Scene* FeatureScreenTest::scene() { return engine::Director::getInstance()->getRunningScene(); }

std::vector<std::string> FeatureScreenTest::images(engine::Node* root) {
    std::vector<std::string> out;
    for (engine::Sprite* s : all<engine::Sprite>(root)) {
        if (!s->getImageName().empty()) out.push_back(s->getImageName());
    }
    return out;
}

bool FeatureScreenTest::hasImage(engine::Node* root, const std::string& name) {
    const std::vector<std::string> shown = images(root);
    return std::find(shown.begin(), shown.end(), name) != shown.end();
}

engine::Sprite* FeatureScreenTest::spriteWithImage(engine::Node* root, const std::string& name) {
    for (engine::Sprite* s : all<engine::Sprite>(root)) {
        // An empty name finds the first sprite without an image name, whereas images() and
        // hasImage() leave such sprites out.
        if (s->getImageName() == name) return s;
    }
    return nullptr;
}

} // namespace testsupport
