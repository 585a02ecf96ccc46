#pragma once
// One block of the help screen's advice on getting stronger (an entry of
// the 59000 reply): its "modelName" over its "clients", each a tip with a
// "title", a "content" and, with "recommend" 1, a recommended mark; the
// first tip at the top, a divider above and below.

#include <json/json.h>

#include "base/GameLayer.h"

class HelpStrongerSprite : public GameLayer {
public:
    static HelpStrongerSprite* create(const Json::Value& entry);
    std::string typeName() const override { return "HelpStrongerSprite"; }

private:
    HelpStrongerSprite() = default;
    bool setUp(const Json::Value& entry);
};
