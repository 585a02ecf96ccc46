// The item details dialog: which use request goes out, a chest that needs
// its key, a timed bonus that replaces the one in force, and the result.
#include "store/GoodsInfoDialog.h"

#include "GameHeadLayer.h"
#include "game/store/StoreTestSupport.h"
#include "general/useAddGoodsDialog.h"
#include "store/GoodsStoreLayer.h"
#include "store/MoneyNoticeLayer.h"
#include "ui/WarnDialog.h"

namespace storetest {
namespace {

using Args = std::vector<std::vector<std::string>>;

// The dialog stays on the hub while replies come in. A test opens it, presses use or hands it a
// reply, and then looks at the top layer, the count and the new commands.
class GoodsInfoDialogTest : public StoreTest {
protected:
    // Opens the dialog for item 77. The prop type and the kind together decide which request the
    // use button sends, and the count decides whether it can be pressed.
    GoodsInfoDialog* open(int propType, int count, int kind = 0) {
        Json::Value record;
        record["propId"] = 77;
        record["propName"] = "宝箱";
        record["image"] = "chest";
        record["intro"] = "打开可得元宝";
        record["propType"] = propType;
        GoodsInfoDialog* d = GoodsInfoDialog::create(record, count, kind);
        EXPECT_NE(d, nullptr);
        keep(d);
        MainMenuLayer::addLayer(d, false);
        harness().step(0.1f);
        // Forgets whatever opening sent, so the tests see only what their own steps cause.
        hooks.sent.clear();
        return d;
    }
    void use(GoodsInfoDialog* d) {
        ASSERT_TRUE(harness().tapNode(d->getUseButton()));
        harness().step(0.05f);
    }
    template <class T>
    T* top() const {
        // Null when the top layer is of another type, so one check covers both that a layer opened
        // and that it is the right one.
        return dynamic_cast<T*>(MainMenuLayer::getTopLayer());
    }
};

TEST_F(GoodsInfoDialogTest, TheUseRequestFollowsTheKindAndThePropType) {
    // For an ordinary item the kind picks between the normal and the VIP request. Type 7 is the
    // timed bonus and sends the bonus request for either kind.
    struct Case {
        int kind;
        int type;
        int id;
    } cases[] = {{0, 1, GoodsInfoDialog::kUseMsg}, {1, 1, GoodsInfoDialog::kUseVipMsg},
                 {0, 7, GoodsInfoDialog::kBonusMsg}, {1, 7, GoodsInfoDialog::kBonusMsg}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        GoodsInfoDialog* d = open(c.type, 2, c.kind);
        EXPECT_EQ(d->getCountLabel()->getString(), "2");
        // The button carries the prop type as its id.
        EXPECT_EQ(d->getUseButton()->getID(), c.type);
        use(d);
        EXPECT_EQ(sentArgs(c.id), Args{{"77"}});
        // Only a bonus request leaves the dialog waiting for a bonus answer.
        EXPECT_EQ(d->isBonusPending(), c.type == GoodsInfoDialog::kBonusType);
        MainMenuLayer::removeLayer(d);
    }
}

TEST_F(GoodsInfoDialogTest, TheCloseButtonIsDrawnOverThePanelAndClosesItThere) {
    GoodsInfoDialog* d = open(1, 2);
    BaseButton* close = d->getCloseButton();
    ASSERT_NE(close, nullptr);
    const std::vector<engine::Node*>& children = d->getChildren();
    // The panel has no accessor, so it is found among the children by its picture.
    auto panel = std::find_if(children.begin(), children.end(), [](const engine::Node* n) {
        return n->queryText() == "image:MainView/0019_0010.png";
    });
    ASSERT_NE(panel, children.end());
    const engine::Rect closeBox = testsupport::worldBoundingBox(close);
    const engine::Rect panelBox = testsupport::worldBoundingBox(*panel);
    // With the packaged sizes the panel reaches under the close button.
    ASSERT_TRUE(closeBox.intersectsRect(panelBox));
    // Both iterators come from the same child list. A later place in it means drawn later, so the
    // close button lies on top.
    EXPECT_GT(std::find(children.begin(), children.end(), close), panel);
    // The larger of the two left edges and of the two bottom edges is the corner where the overlap
    // begins. Two points inside it, the touch lies on both the button and the panel.
    harness().tap(engine::Point(std::max(closeBox.getMinX(), panelBox.getMinX()) + 2,
                                std::max(closeBox.getMinY(), panelBox.getMinY()) + 2));
    EXPECT_EQ(d->getParent(), nullptr);
}

TEST_F(GoodsInfoDialogTest, NothingToUseAtZero) {
    GoodsInfoDialog* d = open(1, 0);
    // A count of 0 turns the button off from the start.
    EXPECT_FALSE(d->getUseButton()->getIsTouch());
    // Even when the button is pressed from code, a count of 0 sends nothing.
    d->sendMsgUseGoods(d->getUseButton(), BaseButton::kButtonEvent);
    EXPECT_TRUE(hooks.sent.empty());
}

TEST_F(GoodsInfoDialogTest, AChestWithoutItsKeyOffersTheKeyThenOpensOnceItIsBought) {
    GoodsInfoDialog* d = open(1, 1, 1);
    use(d);
    ASSERT_EQ(sentArgs(GoodsInfoDialog::kUseVipMsg), Args{{"77"}});
    // Emptied so that the single gold notice counted below comes from this reply.
    harness().posts().clear();
    // This answer does not open the chest: it names the missing key, item 88 at a cost of 30, and
    // the dialog offers it for sale.
    replyWith(GoodsInfoDialog::kUseVipMsg, R"({"m":{"propId":88,"cost":30,"name":"金钥匙","count":1}})");
    harness().step(0.05f);
    EXPECT_EQ(postedCount(GoodsStoreLayer::kGoldChangedMsg), 1);
    BuyKeyDialog* key = keep(d->getKeyDialog());
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(top<BuyKeyDialog>(), key);
    EXPECT_EQ(key->getCost(), 30);
    EXPECT_EQ(d->getKeyPropId(), 88);

    ASSERT_TRUE(harness().tapNode(key->getSureButton()));
    harness().step(0.05f);
    EXPECT_EQ(key->getParent(), nullptr);
    // One key is bought, under the key's id rather than the chest's 77.
    EXPECT_EQ(sentArgs(GoodsInfoDialog::kBuyMsg), (Args{{"88", "1"}}));
    hooks.sent.clear();

    // Bought: the chest opens with 39303, whatever the dialog's kind.
    replyWith(GoodsInfoDialog::kBuyMsg, R"({"m":{"status":1,"count":1}})");
    EXPECT_EQ(sentArgs(GoodsInfoDialog::kUseMsg), Args{{"77"}});
    hooks.sent.clear();
    // The message goes into a warning dialog, and the count of 0 updates the label and turns the
    // use button off.
    replyWith(GoodsInfoDialog::kUseMsg, R"({"m":{"message":"获得100元宝","count":0}})");
    harness().step(0.05f);
    auto* warn = top<WarnDialog>();
    ASSERT_NE(warn, nullptr);
    EXPECT_NE(labelWithText(warn, "获得100元宝"), nullptr);
    EXPECT_TRUE(hasImage(warn->getTitle(), "0002_0022.png"));
    EXPECT_EQ(d->getCountLabel()->getString(), "0");
    EXPECT_FALSE(d->getUseButton()->getIsTouch());
    // One relist request without arguments, which is not the same as no request.
    EXPECT_EQ(sentArgs(GoodsStoreLayer::kRelistMsg), Args{{}});
    // The dialog stays open after every reply.
    EXPECT_EQ(d->getParent(), hub);
}

TEST_F(GoodsInfoDialogTest, ARefusedKeyPurchaseTellsWhy) {
    GoodsInfoDialog* d = open(1, 1);
    // The purchase answer is handed over without going through the key dialog. Status 2 means the
    // VIP level is too low, and status 3 opens the money notice and hides the head layer. Neither
    // one may open the chest.
    replyWith(GoodsInfoDialog::kBuyMsg, R"({"m":{"status":2}})");
    ASSERT_FALSE(toasts().empty());
    EXPECT_EQ(toasts().back(), "vip等级不足");
    replyWith(GoodsInfoDialog::kBuyMsg, R"({"m":{"status":3}})");
    EXPECT_NE(top<MoneyNoticeLayer>(), nullptr);
    EXPECT_FALSE(GameHeadLayer::getInstance()->isVisible());
    EXPECT_TRUE(sentArgs(GoodsInfoDialog::kUseMsg).empty());
    EXPECT_EQ(d->getParent(), hub);
}

TEST_F(GoodsInfoDialogTest, ABonusInForceIsReplacedOnlyAfterTheQuestion) {
    GoodsInfoDialog* d = open(GoodsInfoDialog::kBonusType, 3);
    use(d);
    // Status 0 means another bonus is in force. The request counts as finished, and the message
    // becomes the question in the cover dialog.
    replyWith(GoodsInfoDialog::kBonusMsg, R"({"m":{"status":0,"message":"已有加成，是否替换？"}})");
    harness().step(0.05f);
    EXPECT_FALSE(d->isBonusPending());
    CoverPropertyDialog* cover = keep(d->getCoverDialog());
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getTextLabel()->getString(), "已有加成，是否替换？");

    ASSERT_TRUE(harness().tapNode(cover->getSureButton()));
    harness().step(0.05f);
    EXPECT_EQ(cover->getParent(), nullptr);
    // Agreeing sends the same item again under the replace command, and the dialog is waiting once
    // more.
    EXPECT_EQ(sentArgs(GoodsInfoDialog::kReplaceBonusMsg), Args{{"77"}});
    EXPECT_TRUE(d->isBonusPending());
    hooks.sent.clear();

    replyWith(GoodsInfoDialog::kReplaceBonusMsg,
          R"({"m":{"status":1,"name":"战鼓","value":50,"text":"攻击","minute":30,"count":2}})");
    harness().step(0.05f);
    auto* used = top<useAddGoodsDialog>();
    ASSERT_NE(used, nullptr);
    // The sentence is put together from the reply: the name, the value 50, the text of what it
    // raises, and the 30 minutes.
    EXPECT_EQ(used->getTextLabel()->getString(), "你使用了战鼓，战斗时增加了50点攻击，有效时间30分钟。");
    EXPECT_EQ(d->getCountLabel()->getString(), "2");
    EXPECT_TRUE(d->getUseButton()->getIsTouch());
    EXPECT_EQ(sentArgs(GoodsStoreLayer::kRelistMsg), Args{{}});
    EXPECT_FALSE(d->isBonusPending());
}

TEST_F(GoodsInfoDialogTest, RepliesMissingTheirKeys) {
    // A bonus answer without a status opens nothing and ends the request.
    GoodsInfoDialog* d = open(GoodsInfoDialog::kBonusType, 3);
    use(d);
    replyWith(GoodsInfoDialog::kBonusMsg, R"({"m":{"message":"?"}})");
    EXPECT_EQ(d->getCoverDialog(), nullptr);
    // Neither a question nor a result has opened over the dialog.
    EXPECT_EQ(MainMenuLayer::getTopLayer(), d);
    EXPECT_FALSE(d->isBonusPending());
    // A use answer with a message and no count: nothing is left.
    replyWith(GoodsInfoDialog::kUseMsg, R"({"m":{"message":"用完了"}})");
    // A missing count is read as 0, so the 3 shown before drops to nothing and the button goes
    // off.
    EXPECT_EQ(d->getCountLabel()->getString(), "0");
    EXPECT_FALSE(d->getUseButton()->getIsTouch());
}

} // namespace
} // namespace storetest
