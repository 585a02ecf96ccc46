#pragma once
// Reply bodies for the generals screens, built from the devserver's fixture
// generals.

#include <string>

#include <json/json.h>

#include "support/GameFixtures.h"
#include "ui/VariableLabelTTF.h"

namespace generaltest {

using testsupport::fixtureReply;
using testsupport::jsonText;

// A body {"m": {key: [n copies of the fixture 23001's general at `from`]}}
// with "generalid" base, base + 1, ... and the names 将0, 将1, ...
inline Json::Value generalsOf(int n, int base = 100, int from = 3, const char* key = "generals") {
    const Json::Value general = fixtureReply(23001)["m"]["generals"][from];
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

} // namespace generaltest
