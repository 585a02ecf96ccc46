#pragma once
// The bag open on the hub, its equipment tab reached, and bag replies made
// from the devserver's fixture items.

#include <string>
#include <vector>

#include "engine/views/TableViewCell.h"
#include "pack/EquipmentBar.h"
#include "pack/EquipmentLayer.h"
#include "pack/PackMainLayer.h"
#include "support/FeatureScreenTest.h"
#include "support/GameFixtures.h"

namespace packtest {

using testsupport::jsonText;

// The fixture 39100's items.
inline Json::Value fixtureItems() { return testsupport::fixtureReply(39100)["m"]["storehousedto"]; }

// A list reply of the fixture item at index `from` copied n times with ids
// base, base + 1, ...
inline std::string listOf(int n, int base = 100, int from = 2) {
    Json::Value m;
    m["storesize"] = 40;
    m["usesize"] = n;
    m["storehousedto"] = Json::Value(Json::arrayValue);
    for (int i = 0; i < n; ++i) {
        Json::Value item = fixtureItems()[from];
        item["id"] = base + i;
        m["storehousedto"].append(item);
    }
    Json::Value body;
    body["m"] = m;
    return jsonText(body);
}

class BagTest : public testsupport::FeatureScreenTest {
protected:
    void openBag() {
        bag = PackMainLayer::create();
        ASSERT_NE(bag, nullptr);
        MainMenuLayer::addLayer(bag, true);
        harness().step(0.1f);
        tab = testsupport::findFirstOf<EquipmentLayer>(bag);
        ASSERT_NE(tab, nullptr);
    }
    EquipmentBar* rowAt(int idx) {
        engine::TableViewCell* cell = tab->getTable()->cellAtIndex(idx);
        return cell ? testsupport::findFirstOf<EquipmentBar>(cell) : nullptr;
    }
    PackMainLayer* bag = nullptr;
    EquipmentLayer* tab = nullptr;
};

} // namespace packtest
