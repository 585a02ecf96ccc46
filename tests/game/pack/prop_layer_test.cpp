// The props tab: its rows from 39306, using a chest without its key, the
// timed bonus and its second confirm, the offset across refreshes, and the
// ids it shares with other screens.
#include "pack/PropLayer.h"

#include "engine/sprites/Sprite.h"
#include "game/pack/PackTestSupport.h"
#include "pack/PropLayerBar.h"
#include "pack/TwiceEnsureDialog.h"
#include "pack/UsePropDialog.h"
#include "pack/WeaponMainLayer.h"
#include "store/BuyDialog.h"
#include "store/MoneyNoticeLayer.h"

namespace {

using packtest::jsonText;

// Exercises the props tab: showing the goods, using one, buying what it lacks and replacing a
// running bonus. A use sends 39303, or 39501 for a timed bonus, and the reply decides whether a
// dialog, a toast or a new list request follows. The tab remembers the prop being used, so that a
// purchase reply, which does not name it, can trigger the use again. It shares reply ids with
// dialogs above it, and the newest holder gets the reply.
std::string goodsOf(int n) {
    const Json::Value v = testsupport::fixtureReply(39306);
    Json::Value goods(Json::arrayValue);
    for (int i = 0; i < n; ++i) {
        // Cycles through four fixture goods and gives each copy its own id: i = 5 copies good 1
        // and becomes 9005.
        Json::Value g = v["m"]["goods"][i % 4];
        g["propId"] = 9000 + i;
        goods.append(g);
    }
    Json::Value body;
    body["m"]["goods"] = goods;
    return jsonText(body);
}

class PropsTest : public packtest::BagTest {
protected:
    // The bag opens on equipment, so the props tab is reached by its button. The list request it
    // makes is checked and then cleared, which lets a test count later 39306 requests from zero.
    void openProps() {
        openBag();
        ASSERT_TRUE(harness().tapNode(buttonWithCaption(bag, "道  具")));
        props = testsupport::findFirstOf<PropLayer>(bag);
        ASSERT_NE(props, nullptr);
        EXPECT_EQ(commands(39306).size(), 1u);
        EXPECT_TRUE(commands(39306).back().args.empty());
        clearSent();
    }
    // Searches built cells only, so a prop that is scrolled out of the table can give null.
    PropLayerBar* barOf(int propId) {
        for (const auto& [idx, cell] : props->getTable()->builtCells()) {
            auto* bar = testsupport::findFirstOf<PropLayerBar>(cell);
            if (bar && bar->getPropId() == propId) return bar;
        }
        return nullptr;
    }
    void use(int propId) {
        PropLayerBar* bar = barOf(propId);
        ASSERT_NE(bar, nullptr);
        harness().step(0.05f);
        ASSERT_TRUE(harness().tapNode(bar->getUseButton()));
    }
    PropLayer* props = nullptr;
};

TEST_F(PropsTest, RowsShowTheirPictureCountAndWhetherTheyCanBeUsed) {
    openProps();
    reply(39306);
    EXPECT_EQ(props->getTable()->numberOfCells(), 4);
    const struct {
        int id;
        const char* picture;
        bool usable;
    } rows[] = {{7001, "SC/baoxiang01.jpg", true}, {7002, "SC/yaoshi01.jpg", false}, {7003, "SC/zhanyifu.jpg", true},
                {7004, "HD/VIP3.jpg", true}};
    props->getTable()->setContentOffset(engine::Point(0, -10));
    for (const auto& r : rows) {
        PropLayerBar* bar = barOf(r.id);
        // Not every row is built at the first offset; a row not found yet is looked for again at
        // the end of the list.
        if (!bar) {
            props->getTable()->setContentOffset(props->getTable()->getMaxContainerOffset());
            bar = barOf(r.id);
        }
        ASSERT_NE(bar, nullptr) << r.id;
        auto* picture = dynamic_cast<engine::Sprite*>(bar->getPicture());
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getImageName(), r.picture);
        // The key 7002 is the one prop that cannot be used by itself.
        EXPECT_EQ(bar->getUseButton()->getIsTouch(), r.usable) << r.id;
    }
    EXPECT_NE(labelWithText(barOf(7004), "当前拥有: 1"), nullptr);
    // Two props: two empty rows at the bottom.
    replyWith(39306, goodsOf(2));
    EXPECT_EQ(props->getTable()->numberOfCells(), 4);
    // The padding exists only as cells: the table has four, the rows stay two.
    EXPECT_EQ(props->getRows().count(), 2);
}

TEST_F(PropsTest, AChestWithoutItsKeyOffersTheKeyAndOpensAfterThePurchase) {
    openProps();
    reply(39306);
    use(7001);
    EXPECT_EQ(lastArgs(39303), std::vector<std::string>{"7001"});
    // Remembered here because the purchase reply further down carries a status and no prop id.
    EXPECT_EQ(props->getPropId(), 7001);
    reply(39303);  // the key offer
    UsePropDialog* offer = keep(onScene<UsePropDialog>());
    ASSERT_NE(offer, nullptr);
    EXPECT_NE(labelWithText(offer, "青铜钥匙"), nullptr);
    harness().step(0.1f);
    // Drops the first 39303, so the one expected after the purchase can only be the repeated use.
    clearSent();
    ASSERT_TRUE(harness().tapNode(offer->getSureButton()));
    EXPECT_EQ(offer->getParent(), nullptr);
    EXPECT_EQ(lastArgs(39302), (std::vector<std::string>{"7002", "1"}));
    // Status 1 means the key was bought, and the tab sends the use of chest 7001 again without
    // another tap.
    replyWith(39302, R"({"m":{"status":1}})");
    EXPECT_EQ(lastArgs(39303), std::vector<std::string>{"7001"});

    // The tab reacts to each purchase reply by its status alone, so 2 and 3 are delivered without
    // buying again: 2 toasts the VIP text and 3 opens the money notice.
    replyWith(39302, R"({"m":{"status":2}})");
    EXPECT_EQ(toasts(), std::vector<std::string>{"vip等级不足"});
    replyWith(39302, R"({"m":{"status":3}})");
    EXPECT_NE(dynamic_cast<MoneyNoticeLayer*>(MainMenuLayer::getTopLayer()), nullptr);
}

TEST_F(PropsTest, AUseWithAMessageIsToastedAndTheListComesBackWhereItWas) {
    openProps();
    replyWith(39306, goodsOf(8));
    const float scrolled = props->getTable()->getMinContainerOffset().y + 90;
    props->getTable()->setContentOffset(engine::Point(0, scrolled));
    // No use was sent; the reply alone must toast its message, save the offset and request the
    // list.
    replyWith(39303, R"({"m":{"message":"获得青釭剑碎片x1"}})");
    EXPECT_EQ(toasts(), std::vector<std::string>{"获得青釭剑碎片x1"});
    EXPECT_EQ(commands(39306).size(), 1u);
    replyWith(39306, goodsOf(8));
    EXPECT_FLOAT_EQ(props->getTable()->getContentOffset().y, scrolled);
    // One prop ran out: the list starts where a new one does.
    props->getTable()->setContentOffset(engine::Point(0, scrolled));
    replyWith(39303, R"({"m":{"message":"ok"}})");
    replyWith(39306, goodsOf(7));
    // Seven rows no longer match the eight the offset was saved for, so the list goes to its
    // minimum offset.
    EXPECT_FLOAT_EQ(props->getTable()->getContentOffset().y, props->getTable()->getMinContainerOffset().y);
}

TEST_F(PropsTest, ATimedBonusOverARunningOneAsksOnceMore) {
    openProps();
    reply(39306);
    use(7003);
    EXPECT_EQ(lastArgs(39501), std::vector<std::string>{"7003"});
    // The timed bonus takes 39501 in place of the ordinary 39303, never both.
    EXPECT_TRUE(commands(39303).empty());
    reply(39501);  // status 0: another bonus runs
    TwiceEnsureDialog* ask = keep(onScene<TwiceEnsureDialog>());
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->getPropId(), 7003);
    harness().step(0.1f);
    ASSERT_TRUE(harness().tapNode(ask->getSureButton()));
    EXPECT_EQ(ask->getParent(), nullptr);
    // The dialog keeps the prop id, so the confirmed use names 7003 again.
    EXPECT_EQ(lastArgs(39502), std::vector<std::string>{"7003"});
    clearSent();
    reply(39502);
    EXPECT_EQ(toasts(), std::vector<std::string>{"你使用了战意符，战斗时增加了50点普通攻击，有效时间30分钟。"});
    EXPECT_EQ(commands(39306).size(), 1u);
    replyWith(39502, R"({"m":{"status":5}})");
    // Still the one request from the reply before, so status 5 does not refresh the list.
    EXPECT_EQ(commands(39306).size(), 1u);

    // Without a numeric status there is nothing to replace.
    for (const char* body : {R"({"m":{"message":"x"}})", R"({"m":{"status":"0"}})", R"({"m":{"status":null}})",
                             R"({"m":{"status":0.5}})"}) {
        SCOPED_TRACE(body);
        replyWith(39501, body);
        // Only a whole number may count as a status. Converted loosely, "0", null and 0.5 would
        // all become 0 and open the dialog.
        EXPECT_EQ(onScene<TwiceEnsureDialog>(), nullptr);
        EXPECT_EQ(commands(39306).size(), 1u);
    }
}

TEST_F(PropsTest, TheNewestHolderOfASharedIdAnswersAndTheOneBelowGetsItBack) {
    openProps();
    reply(39306);
    // Gives the tab a remembered prop, so it has a use to repeat once a purchase reply reaches it.
    use(7001);
    // A purchase dialog over the tab holds 39302 for its own opener.
    testsupport::Opener* opener = testsupport::Opener::create();
    scene()->addChild(opener);
    BuyDialog* buy = BuyDialog::create(39001, 5, opener, nullptr, msg_selector(testsupport::Opener::onReply), 10, 0);
    ASSERT_NE(buy, nullptr);
    scene()->addChild(buy);
    clearSent();
    replyWith(39302, R"({"m":{"status":1}})");
    EXPECT_EQ(opener->replies, std::vector<int>{39302});
    // The tab did not see this reply; otherwise it would have sent the use of 7001 again.
    EXPECT_TRUE(commands(39303).empty());
    // Removing the dialog hands 39302 back to the tab, which the same reply then proves.
    buy->removeFromParentAndCleanup(true);
    replyWith(39302, R"({"m":{"status":1}})");
    EXPECT_EQ(opener->replies.size(), 1u);
    EXPECT_EQ(lastArgs(39303), std::vector<std::string>{"7001"});
    EXPECT_TRUE(assertBoxes().empty());
}

TEST_F(PropsTest, LeavingTheTabDropsItsHandlers) {
    openProps();
    ASSERT_TRUE(harness().tapNode(buttonWithCaption(bag, "装  备")));
    for (int id : {39302, 39303, 39306, 39501, 39502}) EXPECT_EQ(SocketDataAndLoad::findMsgObj(id), nullptr) << id;
    // Nobody holds the id any more, so the late list only has to pass without effect.
    replyWith(39306, goodsOf(3));  // late
}

} // namespace
