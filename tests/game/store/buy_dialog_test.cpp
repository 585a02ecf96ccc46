// The quantity purchase dialog: its limits, the quantity rules, what it
// sends and where the purchase reply goes.
#include "store/BuyDialog.h"

#include "support/OfflineHubTest.h"
#include "support/EditBoxTyping.h"
#include "ui/GameEditBox.h"

namespace {

using testsupport::OfflineHubTest;
using testsupport::Opener;

using engine::Point;

// The item id goes out as the first command argument, "501". The price of 20 makes the expected
// totals multiples of 20: a quantity of 99 shows "1980".
constexpr int kProp = 501;
constexpr int kPrice = 20;

// Each dialog opened here gets the same opener and reply selector. The tests watch three things:
// the text in the box, the quantity the dialog stores, and what reaches hooks.sent. Box and stored
// quantity can differ, so they are checked separately.
class BuyDialogTest : public OfflineHubTest {
protected:
    void SetUp() override {
        OfflineHubTest::SetUp();
        startHubScene();
        // The counter belongs to the class, not to one object, so it must start from 0 for the
        // destruction counts of the last test to hold.
        Opener::destroyed() = 0;
        opener = Opener::create();
        // The fixture's own reference, standing in for the table that owns a row. The last test
        // gives it up while a dialog is open.
        opener->retain();
    }
    void TearDown() override {
        engine::safeRelease(opener);
        OfflineHubTest::TearDown();
    }
    BuyDialog* open(int maxCount, int kind = 0) {
        BuyDialog* d = BuyDialog::create(kProp, kPrice, opener, nullptr, msg_selector(Opener::onReply), maxCount, kind);
        EXPECT_NE(d, nullptr);
        // A function that returns a value cannot use ASSERT_NE, so a failed create is reported
        // above and ends here before the null pointer is used.
        if (!d) return nullptr;
        keep(d);
        MainMenuLayer::addLayer(d, false);
        harness().step(0.1f);
        return d;
    }
    // Reads the text as shown, which may be no number at all. The quantity the dialog works with
    // comes from getQuantity().
    static std::string box(BuyDialog* d) { return d->getQuantityBox()->getText(); }
    static std::string total(BuyDialog* d) { return d->getTotalLabel()->getString(); }
    // Types over what the box holds, as a player with the keyboard does.
    void retype(BuyDialog* d, const std::string& text) {
        ASSERT_TRUE(harness().tapNode(d->getQuantityBox()));
        // The tap must have put the box into editing, otherwise the keys below would go elsewhere.
        ASSERT_EQ(keys.editing(), d->getQuantityBox());
        // One backspace for each byte of the text. That empties the box because its contents are
        // plain ASCII in these tests.
        keys.backspace(static_cast<int>(box(d).size()));
        // An empty text is let through whatever typeEach returns for it: the box is then simply
        // left cleared.
        ASSERT_TRUE(keys.typeEach(text) || text.empty());
        keys.pressReturn();
    }
    bool onHub(engine::Node* n) const { return n && n->getParent() == hub; }

    Opener* opener = nullptr;
    testsupport::EditBoxTyping keys;
};

TEST_F(BuyDialogTest, TheMaximumAndTheBoxLength) {
    // The maximum is brought into 1 to 99: 150 gives 99, and both 0 and -4 give 1. The box takes
    // one character more than the maximum has digits, 3 for 10 to 99 and 2 for 1 to 9, so a number
    // that is too large can still be typed and then cut down.
    const struct {
        int given;
        int offered;
        int boxLength;
    } cases[] = {{150, 99, 3}, {100, 99, 3}, {99, 99, 3}, {10, 10, 3}, {9, 9, 2}, {1, 1, 2}, {0, 1, 2}, {-4, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        // Created but not added to the hub: both limits are already set when create returns.
        BuyDialog* d = BuyDialog::create(kProp, kPrice, opener, nullptr, msg_selector(Opener::onReply), c.given, 0);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->getMaxCount(), c.offered);
        EXPECT_EQ(d->getQuantityBox()->getMaxLength(), c.boxLength);
    }
}

TEST_F(BuyDialogTest, LayoutAndFirstState) {
    BuyDialog* d = open(20);
    EXPECT_EQ(d->getTitle()->getImageName(), "0005_0007.png");
    EXPECT_NE(labelWithText(d, "请输入购买的数量"), nullptr);
    EXPECT_EQ(labelWithText(d, "请输入购买的数量")->getPosition(), Point(160, 290));
    GameEditBox* b = d->getQuantityBox();
    EXPECT_EQ(b->getPosition(), Point(160, 250));
    EXPECT_EQ(b->getContentSize(), engine::Size(75, 20));
    EXPECT_EQ(b->getInputMode(), engine::EditBoxInputMode::Decimal);
    EXPECT_EQ(box(d), "1");
    EXPECT_EQ(d->getQuantity(), 0);
    EXPECT_EQ(total(d), "20");
    // Plus and minus 10 points off the box's edges.
    const float plusW = d->getAddButton()->getContentSize().width;
    // The box is 75 wide and centred on 160, so it ends at 197.5 and the plus button begins at
    // 207.5. Half the button's width is added because its position is its centre. The minus button
    // mirrors this and ends at 112.5.
    EXPECT_EQ(d->getAddButton()->getPosition(), Point(160 + 37.5f + 10 + plusW / 2, 250));
    const float minusW = d->getReduceButton()->getContentSize().width;
    EXPECT_EQ(d->getReduceButton()->getPosition(), Point(160 - 37.5f - 10 - minusW / 2, 250));
    engine::LabelTTF* caption = labelWithText(d, "需要元宝:");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getPosition(), Point(160, 210));
    // Measured from the caption's real right edge, so the check holds for whatever width the font
    // gives.
    EXPECT_EQ(d->getTotalLabel()->getPositionX(), caption->boundingBox().getMaxX());
    EXPECT_EQ(d->getOkButton()->getPosition(), Point(160, 180));
    EXPECT_EQ(d->getOkButton()->getBtnName()->getString(), "确定");
    // The controls are of different types, and the list needs one element type, hence the casts to
    // their common touch interface.
    for (const engine::TouchDelegate* t : {static_cast<const engine::TouchDelegate*>(d->getAddButton()),
                                           static_cast<const engine::TouchDelegate*>(d->getReduceButton()),
                                           static_cast<const engine::TouchDelegate*>(d->getOkButton()),
                                           static_cast<const engine::TouchDelegate*>(d->getQuantityBox())})
        EXPECT_EQ(priorityOf(t), -128);
}

TEST_F(BuyDialogTest, PlusAndMinusRightAfterOpening) {
    // The stored quantity starts at 0 while the box shows 1.
    BuyDialog* d = open(20);
    // Minus starts from the stored 0, not from the 1 on show, so the box drops to "0". The second
    // press finds the floor and leaves it there.
    ASSERT_TRUE(harness().tapNode(d->getReduceButton()));
    EXPECT_EQ(box(d), "0");
    EXPECT_EQ(total(d), "0");
    ASSERT_TRUE(harness().tapNode(d->getReduceButton()));
    EXPECT_EQ(box(d), "0");

    MainMenuLayer::removeLayer(d);
    // The first dialog already stands at 0, so plus needs a new one. There it goes on from the 1
    // shown: 2, for a total of 2 * 20 = 40.
    BuyDialog* fresh = open(20);
    ASSERT_TRUE(harness().tapNode(fresh->getAddButton()));
    EXPECT_EQ(box(fresh), "2");
    EXPECT_EQ(total(fresh), "40");
}

TEST_F(BuyDialogTest, PlusStopsAtTheMaximumAndTypingIsClamped) {
    BuyDialog* d = open(3);
    // With a maximum of 3 the box goes 1, 2, 3, and the last two calls change nothing.
    for (int i = 0; i < 4; ++i) d->add(nullptr, 32);
    EXPECT_EQ(box(d), "3");
    EXPECT_EQ(total(d), "60");
    d->reduce(nullptr, 32);
    EXPECT_EQ(box(d), "2");

    MainMenuLayer::removeLayer(d);
    BuyDialog* big = open(150);
    // A typed 250 is cut to 99 and costs 99 * 20 = 1980. "1a" stays in the box as typed but counts
    // as its leading 1. An emptied box stays empty and counts as 0.
    const struct {
        const char* typed;
        const char* box;
        const char* total;
        int quantity;
    } cases[] = {{"250", "99", "1980", 99}, {"12", "12", "240", 12}, {"1a", "1a", "20", 1}, {"", "", "0", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        retype(big, c.typed);
        EXPECT_EQ(box(big), c.box);
        EXPECT_EQ(total(big), c.total);
        EXPECT_EQ(big->getQuantity(), c.quantity);
    }
    // Minus works on the stored quantity: 12 typed, then minus gives 11.
    retype(big, "12");
    big->reduce(nullptr, 32);
    EXPECT_EQ(box(big), "11");
}

TEST_F(BuyDialogTest, ConfirmChecksTheTypedQuantityFirst) {
    BuyDialog* d = open(99);
    // Two kinds of refusal. Texts that amount to zero, the empty one included, ask for at least
    // one and put "0" in the box. A letter, a sign or a leading space asks for a proper number and
    // leaves the text as it was.
    const struct {
        const char* text;
        const char* toast;
        const char* boxAfter;
    } refused[] = {{"", "购买数量至少一个", "0"},
                   {"0", "购买数量至少一个", "0"},
                   {"00", "购买数量至少一个", "0"},
                   {"1a", "请正确输入购买数量", "1a"},
                   {"-1", "请正确输入购买数量", "-1"},
                   {" 5", "请正确输入购买数量", " 5"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        d->getQuantityBox()->setText(c.text);
        ASSERT_TRUE(harness().tapNode(d->getOkButton()));
        // Must hold before back() is called, which is undefined on an empty vector.
        ASSERT_FALSE(toasts().empty());
        EXPECT_EQ(toasts().back(), c.toast);
        EXPECT_EQ(box(d), c.boxAfter);
        EXPECT_TRUE(hooks.sent.empty());
        harness().step(3);
    }

    d->getQuantityBox()->setText("7");
    ASSERT_TRUE(harness().tapNode(d->getOkButton()));
    // Exactly one command: the refused texts before it sent nothing.
    ASSERT_EQ(hooks.sent.size(), 1u);
    EXPECT_EQ(hooks.sent[0].id, 39302);
    EXPECT_EQ(hooks.sent[0].args, (std::vector<std::string>{"501", "7"}));
    EXPECT_TRUE(hooks.sent[0].signatureValid);
    // The lock is taken under the id of the command just sent.
    EXPECT_EQ(hooks.locks, std::vector<int>{39302});
    // The dialog waits for its opener to close it.
    EXPECT_TRUE(onHub(d));

    MainMenuLayer::removeLayer(d);
    // The VIP kind sends the same two arguments under another command id. The earlier purchase is
    // still in the list, so this one is the second entry.
    BuyDialog* vip = open(5, BuyDialog::kVipKind);
    vip->getQuantityBox()->setText("3");
    vip->ok(nullptr, 32);
    ASSERT_EQ(hooks.sent.size(), 2u);
    EXPECT_EQ(hooks.sent[1].id, 39402);
    EXPECT_EQ(hooks.sent[1].args, (std::vector<std::string>{"501", "3"}));
}

TEST_F(BuyDialogTest, BothRepliesReachTheOpenerWhileTheDialogIsOpen) {
    // The dialog is of one kind, yet its opener is registered for both reply ids.
    BuyDialog* d = open(10, 1);
    testsupport::deliverLocally(39302, R"({"m":{"status":1}})");
    testsupport::deliverLocally(39402, R"({"m":{"status":1}})");
    EXPECT_EQ(opener->replies, (std::vector<int>{39302, 39402}));

    // The opener closes it on the reply; later replies find nobody.
    opener->onMessage = [&](InputMessage*) { MainMenuLayer::removeLayer(d); };
    testsupport::deliverLocally(39302, R"({"m":{"status":3}})");
    EXPECT_FALSE(onHub(d));
    testsupport::deliverLocally(39302, R"({"m":{"status":1}})");
    // Two replies came before and one closed the dialog. The fourth is not counted, because
    // closing took the opener off both ids.
    EXPECT_EQ(opener->replies.size(), 3u);
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(39302), nullptr);
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(39402), nullptr);
}

TEST_F(BuyDialogTest, ARowDroppedUnderTheOpenDialogStillGetsItsReplySafely) {
    BuyDialog* d = open(10);
    // The table drops the row that opened the dialog.
    engine::safeRelease(opener);
    engine::AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(Opener::destroyed(), 0);

    // The test has given up its own reference, so the row is looked up again as the handler of the
    // reply.
    auto* row = dynamic_cast<Opener*>(SocketDataAndLoad::findMsgObj(39302));
    ASSERT_NE(row, nullptr);
    row->onMessage = [d](InputMessage*) { MainMenuLayer::removeLayer(d); };
    testsupport::deliverLocally(39302, R"({"m":{"status":1,"count":4}})");
    EXPECT_FALSE(onHub(d));
    // The pool is drained before counting, since an object with a release still pending there is
    // not yet destroyed.
    engine::AutoreleasePool::getInstance()->drain();
    // Closing the dialog let the row go.
    EXPECT_EQ(Opener::destroyed(), 1);

    // A dialog closed by its close button lets its opener go too.
    opener = Opener::create();
    opener->retain();
    BuyDialog* other = open(10);
    engine::safeRelease(opener);
    harness().press(testsupport::Harness::worldCentre(other->getCloseButton()));
    engine::AutoreleasePool::getInstance()->drain();
    // The counter runs on from the first row, so the second one brings it to 2.
    EXPECT_EQ(Opener::destroyed(), 2);
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(39302), nullptr);
}

} // namespace
