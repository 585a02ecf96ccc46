#pragma once
// One paragraph of the help screen's play help (an entry of the 59001
// reply): its "title" over its "content", on a panel that fits both. Empty
// lines of the content keep their height.

#include <json/json.h>

#include "base/GameLayer.h"

class HelpPlayGeneralSprite : public GameLayer {
public:
    static HelpPlayGeneralSprite* create(const Json::Value& entry);
    std::string typeName() const override { return "HelpPlayGeneralSprite"; }

    // The content as shown: every "\n\n" padded to "\n   \n", the search
    // going on after each inserted text.
    static std::string padEmptyLines(std::string content);

private:
    HelpPlayGeneralSprite() = default;
    bool setUp(const Json::Value& entry);
};
