#pragma once
// Tests of the store's screens: FeatureScreenTest (the hub without a
// server, commands recorded, replies handed to the newest handler of their
// id) with the store's two sprite sheets written for the test.

#include "support/FeatureScreenTest.h"
#include "support/TestSheets.h"

namespace storetest {

class StoreTest : public testsupport::FeatureScreenTest {
protected:
    void SetUp() override {
        FeatureScreenTest::SetUp();
        ASSERT_TRUE(testsupport::installStoreSheets(harness().writablePath() + "sheets"));
    }
};

} // namespace storetest
