#pragma once
// The chance encounter that a fight request can turn into: a story picture
// and text, and the item gained (or lost). Closes with its close button.

#include <json/json.h>

#include "base/BaseDialogLayer.h"

class AdventureLayer : public BaseDialogLayer {
public:
    static constexpr const char* kFrameImage = "MainView/0004_0111.png";

    static AdventureLayer* create();
    bool init() override;
    void onExit() override;

    // Lays the encounter out from m["data"].
    void showInfo(const Json::Value& m);
    void removeSelf();

    std::string typeName() const override { return "AdventureLayer"; }

private:
    AdventureLayer() = default;
    void addItemIcon(const Json::Value& data, float w, float h);
};
