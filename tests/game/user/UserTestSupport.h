#pragma once
// Tests of the player-info screens: the store tests' world (hub, sheets,
// recorded commands, local replies) and a way to press a button by id.

#include <string>

#include "game/store/StoreTestSupport.h"
#include "ui/BaseButton.h"

namespace usertest {

class UserTest : public storetest::StoreTest {
protected:
    // A stand-in sender with the id, as the bars' buttons pass themselves.
    static BaseButton* sender(int id) {
        BaseButton* b = BaseButton::create();
        b->setID(id);
        return b;
    }
    void clearSent() { hooks.sent.clear(); }
    std::size_t count(int id) const { return sentArgs(id).size(); }
    // Screen steps, long enough for deferred touch registrations.
    void settle() { harness().step(0.05f); }
};

} // namespace usertest
