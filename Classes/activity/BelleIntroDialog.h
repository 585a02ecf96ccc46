#pragma once
// One beauty's details over the hub: portrait, name, whether she can be
// recruited, her introduction, the recruiting condition (met or not) and
// her ability. It takes every touch while it is up; only its close button
// reacts.

#include <json/json.h>

#include "base/GameLayer.h"
#include "base/TouchPriority.h"

class BelleIntroDialog : public GameLayer {
public:
    static constexpr int kTouchPriority = TouchPriority::kDialog;

    // Null when the dialog cannot be made.
    static BelleIntroDialog* create(const Json::Value& record);
    bool onTouchBegan(engine::Touch* touch) override;
    // The close button: removes the dialog.
    void close(engine::Ref* sender = nullptr, unsigned int event = 0);

    // "【尚未招募】", "【不能招募】" ("button" 1) or "【已经招募】" (2).
    static const char* statusText(int button);

    std::string typeName() const override { return "BelleIntroDialog"; }

private:
    BelleIntroDialog() = default;
    bool initWithRecord(const Json::Value& record);
};
