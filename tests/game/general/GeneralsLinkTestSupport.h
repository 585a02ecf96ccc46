#pragma once
// The generals screens over the real link: the fake game server answers
// every command from the devserver's fixtures.

#include <vector>

#include "GameMainLayer.h"
#include "MainMenuLayer.h"
#include "general/General.h"
#include "general/GeneralAndDraugListBar.h"
#include "general/GeneralEquipmentLayer.h"
#include "support/GameScreenFixture.h"
#include "ui/BaseButton.h"

namespace generaltest {

class GeneralsLinkTest : public testsupport::GameScreenTest {
protected:
    bool answersFromFixtures() const override { return true; }
    // The commands of one id the server has received so far.
    std::vector<testsupport::ReceivedCommand> received(long long id) const {
        std::vector<testsupport::ReceivedCommand> out;
        for (const auto& c : server.commands())
            if (c.id == id) out.push_back(c);
        return out;
    }
    bool unlocked() const { return link()->getLockedId() == -1; }
    // The home screen's generals button, then the first general's portrait: his detail once
    // its slots came (null, with the test failed, when it does not open).
    GeneralEquipmentLayer* openFirstGeneral() {
        BaseButton* generalsButton = BaseButton::create();
        generalsButton->setID(2);
        GameMainLayer::getInstance()->sendUserInit(generalsButton, BaseButton::kButtonEvent);
        auto* screen = dynamic_cast<General*>(MainMenuLayer::getTopLayer());
        EXPECT_NE(screen, nullptr);
        if (!screen || !tickUntil([&] { return screen->getRowCount() == 7 && unlocked(); })) return nullptr;
        EXPECT_TRUE(tap(screen->rowAt(0)->getPortrait()));
        auto* detail = dynamic_cast<GeneralEquipmentLayer*>(MainMenuLayer::getTopLayer());
        EXPECT_NE(detail, nullptr);
        if (!detail || !tickUntil([&] { return detail->getSlotButton(8) != nullptr && unlocked(); })) return nullptr;
        return detail;
    }
};

} // namespace generaltest
