// The bag-slot confirm: its text row centred whatever the cost, "确定"
// calling the creator, the frame's close button and the closing
// notification removing it without the call.
#include "legacy/BuyPackDialog.h"

#include "engine/platform/NotificationCenter.h"
#include "game/legacy/LegacyScreenTest.h"
#include "ui/VariableLabelTTF.h"

namespace {

// Opens the dialog with a recording creator in place of the screen that would normally ask for the
// slot, so a test can see whether the callback ran and with which sender.
class BuyPackDialogTest : public legacytest::LegacyTest {
protected:
    void SetUp() override {
        // The base set-up runs first, because keep() and the hooks belong to it.
        LegacyTest::SetUp();
        creator = keep(testsupport::Opener::create());
    }
    BuyPackDialog* make(int cost) {
        BuyPackDialog* d = BuyPackDialog::create(cost, creator, event_selector(testsupport::Opener::onEvent));
        EXPECT_NE(d, nullptr);
        return d ? open(d) : nullptr;
    }
    testsupport::Opener* creator = nullptr;
};

TEST_F(BuyPackDialogTest, TheRowCentresAndTheButtonCallsTheCreator) {
    // One and three digits give rows of different widths, so a fixed left position could not
    // centre both.
    for (int cost : {0, 120}) {
        BuyPackDialog* d = make(cost);
        ASSERT_NE(d, nullptr);
        VariableLabelTTF* row = d->getTextRow();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(generaltest::rowText(row), "你确定花费:" + std::to_string(cost) + "元宝购买一个空间?");
        EXPECT_EQ(row->getLabelByID(1)->getColor(), engine::colors::green);
        // The row's position is its left edge: a row 200 wide must start at 60 for its middle to
        // be at 160.
        EXPECT_FLOAT_EQ(row->getPositionX() + row->getTotalWidth() / 2, 160) << cost;
        ASSERT_TRUE(tapAfterFrame(d->getSureButton()));
        ASSERT_EQ(creator->senders.size(), 1u);
        EXPECT_EQ(creator->senders[0], d->getSureButton());
        // The creator removes it; the dialog does not close itself.
        EXPECT_EQ(MainMenuLayer::getTopLayer(), d);
        MainMenuLayer::removeLayer(d);
        creator->senders.clear();
    }
    // The dialog itself sends no message to the server; buying is left to the creator's callback.
    EXPECT_TRUE(hooks.sent.empty());
}

TEST_F(BuyPackDialogTest, ClosingCallsNothing) {
    BuyPackDialog* d = make(5);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(tapAfterFrame(d->getCloseButton()));
    EXPECT_EQ(d->getParent(), nullptr);
    d = make(5);
    engine::NotificationCenter::getInstance()->postNotification("CloseBaseDialogLayerMsg");
    // The notification is followed by a short step before the parent is checked, so the removal
    // may take place in a frame.
    harness().step(0.05f);
    EXPECT_EQ(d->getParent(), nullptr);
    EXPECT_TRUE(creator->senders.empty());
    EXPECT_TRUE(hooks.sent.empty());
}

} // namespace
