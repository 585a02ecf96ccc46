#pragma once
// The generals screens on the hub: the feature-screen fixture (commands
// recorded, replies from the devserver's fixtures delivered to the newest
// handler of their id) and reply bodies built from the fixture generals.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/views/TableView.h"
#include "game/pack/FeatureScreenFixture.h"
#include "ui/VariableLabelTTF.h"

namespace generaltest {

using featuretest::fixtureBody;
using featuretest::jsonText;

inline Json::Value fixture(int id) {
    Json::Value v;
    jsonParse(fixtureBody(id), v);
    return v;
}

// A body {"m": {key: [n copies of the fixture 23001's general at `from`]}}
// with "generalid" base, base + 1, ... and the names 将0, 将1, ...
inline Json::Value generalsOf(int n, int base = 100, int from = 3, const char* key = "generals") {
    const Json::Value general = fixture(23001)["m"]["generals"][from];
    Json::Value body;
    body["m"][key] = Json::Value(Json::arrayValue);
    for (int i = 0; i < n; ++i) {
        Json::Value g = general;
        g["generalid"] = base + i;
        g["generalname"] = "将" + std::to_string(i);
        body["m"][key].append(g);
    }
    return body;
}

// The texts of a row of labels, end to end ("" for none).
inline std::string rowText(const VariableLabelTTF* row) {
    std::string out;
    for (int i = 0; row && i < row->getLabelCount(); ++i) out += row->getLabelByID(i)->getString();
    return out;
}

class GeneralsTest : public featuretest::FeatureScreenTest {
protected:
    // Scrolls the table so that cell idx is in the middle of its view (as
    // far as the limits allow), then lets a frame pass.
    void scrollToCell(engine::TableView* table, int idx, float cellHeight) {
        const float y = -table->offsetForIndex(idx).y + (table->getViewSize().height - cellHeight) / 2;
        table->setContentOffset(engine::Point(
            0, std::min(table->getMaxContainerOffset().y, std::max(table->getMinContainerOffset().y, y))));
        harness().step(0.05f);
    }
    // The newest toast's text ("(none)" without one); every toast is taken
    // away, since a toast takes the next touch.
    std::string takeToast() {
        const std::vector<std::string> shown = toasts();
        std::vector<engine::Node*> boxes;
        for (engine::Node* c : SocketDataAndLoad::Instance()->getChildren())
            if (dynamic_cast<GameMessBox*>(c)) boxes.push_back(c);
        for (engine::Node* box : boxes) box->removeFromParentAndCleanup(true);
        return shown.empty() ? "(none)" : shown.back();
    }
    // A tap on a node after a frame (its touch registration applies).
    bool tapAfterFrame(const engine::Node* node) {
        harness().step(0.05f);
        const bool ok = harness().tapNode(node);
        harness().step(0.05f);
        return ok;
    }
};

} // namespace generaltest
