#pragma once
// One general of the blessing recruit's carousel: portrait, name, the
// blessing value and assault points, command, valour, intellect, troop and
// skill. Claims every touch at the dialog band while it is in the scene.

#include <json/json.h>

#include "base/GameLayer.h"
#include "ui/BaseButton.h"

class GeneralIntroDialog : public GameLayer {
public:
    // pageJson: the rank page (70204's "m"); index: the general in "datas".
    static GeneralIntroDialog* create(const Json::Value& pageJson, int index);

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;

    void pressClose(engine::Ref* sender, unsigned int event);

    BaseButton* getCloseButton() const { return m_close; }

    std::string typeName() const override { return "GeneralIntroDialog"; }

private:
    GeneralIntroDialog() = default;
    bool initWithPage(const Json::Value& pageJson, int index);

    BaseButton* m_close = nullptr;  // a child
};
