#pragma once
// Tests of the player-info screens: FeatureScreenTest (the hub without a
// server, commands recorded, replies handed to the newest handler of their
// id) and a way to press a button by id.

#include <string>

#include "support/FeatureScreenTest.h"
#include "ui/BaseButton.h"

namespace usertest {

class UserTest : public testsupport::FeatureScreenTest {
protected:
    // A stand-in sender with the id, as the bars' buttons pass themselves.
    static BaseButton* sender(int id) {
        BaseButton* b = BaseButton::create();
        b->setID(id);
        return b;
    }
    std::size_t count(int id) const { return sentArgs(id).size(); }
    // Screen steps, long enough for deferred touch registrations.
    void settle() { harness().step(0.05f); }
};

} // namespace usertest
