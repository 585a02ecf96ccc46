// The equipment popup: its rows for worn, valuable, level-1 and fragment
// items, strengthening twice, selling through the confirm, and closing.
#include "pack/EquipmentInfo.h"

#include "base/GlobalData.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "game/pack/PackTestSupport.h"
#include "pack/EquipButton.h"
#include "pack/EquipmentInfoMsgBar.h"
#include "pack/MsgButton.h"
#include "pack/SellWarnDialog.h"
#include "ui/VariableLabelTTF.h"

namespace {

using packtest::BagTest;

// Drives the equipment popup through its three action rows and through the ways it can close. A
// test puts the popup straight on the running scene with a fixture item, taps a row's button,
// checks the recorded command and then delivers the reply by hand. The helpers work on the popup
// opened last, so a test that needs another item closes the current popup first. Where the bag has
// to take part, it is opened before the popup.
class PopupTest : public BagTest {
protected:
    // The popup for fixture item i, over the bag.
    EquipmentInfo* open(int item, int kind = 1) {
        popup = EquipmentInfo::create(kind);
        // gtest's ASSERT macros return without a value, so a function that returns a pointer has
        // to use EXPECT.
        EXPECT_NE(popup, nullptr);
        popup->setViewValue(packtest::fixtureItems()[item]);
        // A popup opened from a bag row carries this tag too; here no row is involved, so it is
        // set by hand.
        popup->setTag(EquipmentInfo::kTag);
        scene()->addChild(popup);
        harness().step(0.1f);
        return popup;
    }
    // Null when the table has no cell at r or the cell holds no message bar.
    EquipmentInfoMsgBar* row(int r) {
        engine::TableViewCell* cell = popup->getActionTable()->cellAtIndex(r);
        return cell ? testsupport::findFirstOf<EquipmentInfoMsgBar>(cell) : nullptr;
    }
    MsgButton* button(int r) { return row(r) ? testsupport::findFirstOf<MsgButton>(row(r)) : nullptr; }
    // Joins the row's labels in the order they are found. The button's caption is a label as well
    // and is left out by its parent, so only the descriptive text is compared.
    std::string rowText(int r) {
        std::string out;
        for (engine::Node* l : testsupport::findAllByType(row(r), "LabelTTF")) {
            auto* label = static_cast<engine::LabelTTF*>(l);
            if (label->getParent() != button(r)) out += label->getString();
        }
        return out;
    }
    EquipmentInfo* popup = nullptr;
};

// Each item blocks a different action: the worn one cannot be sold, the level-1 one cannot be
// downgraded and the fragment cannot be strengthened. The fragment's row still states cost and
// gain, so its disabled button is the only sign.
TEST_F(PopupTest, TheRowsSayWhatCanBeDoneWithEachItem) {
    const struct {
        int item;
        const char* what;
        std::string texts[3];  // sell, downgrade, strengthen
        bool enabled[3];
    } cases[] = {
        {0, "worn, quality 6", {"武将已装备，无法出售", "降级获得2750银币", "花费6000银币，增加25点普通攻击"}, {false, true, true}},
        {3, "level 1", {"卖出获得900银币", "1级装备无法降级", "花费500银币，增加6点法术攻击"}, {true, false, true}},
        {4, "fragment", {"卖出获得1500银币", "降级获得1000银币", "花费2500银币，增加40点生命值"}, {true, true, false}},
    };
    for (const auto& c : cases) {
        open(c.item);
        for (int r = 0; r < 3; ++r) {
            ASSERT_NE(button(r), nullptr) << c.what;
            EXPECT_EQ(rowText(r), c.texts[r]) << c.what << " row " << r;
            EXPECT_EQ(button(r)->getIsTouch(), c.enabled[r]) << c.what << " row " << r;
        }
        // Takes this popup off before the next case opens its own, since the helpers follow the
        // popup member.
        popup->closeBtnPress();
    }
}

TEST_F(PopupTest, TheHeaderShowsLevelLimitAttributeAndThePlayersMoney) {
    // The money is set before the popup opens, so its labels have these amounts to show.
    GlobalData::setUserGold(5000);
    GlobalData::setUserCopper(120000);
    open(1);
    EXPECT_EQ(popup->getLevelLabel()->getString(), "8级");
    EXPECT_EQ(popup->getLimitLabel()->getString(), "武将4级可穿戴");
    EXPECT_EQ(popup->getAttributeRow()->getLabelByID(0)->getString(), "普通防御");
    EXPECT_EQ(popup->getAttributeRow()->getLabelByID(1)->getString(), "+210");
    EXPECT_EQ(popup->getGoldLabel()->getString(), "5000");
    EXPECT_EQ(popup->getCopperLabel()->getString(), "120000");
    EXPECT_EQ(popup->getQualityFrame()->getImageName(), "0002_0013.png");
    EXPECT_FALSE(popup->getEquipButton()->getNameLabel()->isVisible());
}

TEST_F(PopupTest, AFragmentsPictureShowsItsCountAndBadge) {
    open(4);
    EquipButton* picture = popup->getEquipButton();
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(labelWithText(picture, "3/10"), nullptr);
    EXPECT_NE(testsupport::findByText(picture, "image:0002_0019.png"), nullptr);
}

// Quality decides the path: the quality 5 item needs the confirm dialog, while quality 4 sends the
// sale on the first tap.
TEST_F(PopupTest, AValuableItemIsSoldOnlyAfterTheConfirm) {
    open(1);  // quality 5
    ASSERT_TRUE(harness().tapNode(button(EquipmentInfo::kSellRow)));
    EXPECT_TRUE(commands(39101).empty());
    // The dialog is read again after it has left the scene, so it is held with keep().
    SellWarnDialog* warn = keep(onScene<SellWarnDialog>());
    ASSERT_NE(warn, nullptr);
    EXPECT_NE(labelWithText(warn, "贵重物品,您确定出售？"), nullptr);
    harness().step(0.1f);
    ASSERT_TRUE(harness().tapNode(warn->getSureButton()));
    EXPECT_EQ(warn->getParent(), nullptr);
    EXPECT_EQ(lastArgs(39101), std::vector<std::string>{"5002"});

    // "取消" sends nothing; quality 4 sells at once.
    clearSent();
    // No answer to the first sale was delivered, so the same popup is still open and its sell
    // button can be tapped again.
    ASSERT_TRUE(harness().tapNode(button(EquipmentInfo::kSellRow)));
    SellWarnDialog* second = keep(onScene<SellWarnDialog>());
    harness().step(0.1f);
    ASSERT_TRUE(harness().tapNode(second->getCancelButton()));
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_TRUE(commands(39101).empty());
    popup->closeBtnPress();
    open(2);
    ASSERT_TRUE(harness().tapNode(button(EquipmentInfo::kSellRow)));
    EXPECT_EQ(onScene<SellWarnDialog>(), nullptr);
    EXPECT_EQ(lastArgs(39101), std::vector<std::string>{"5003"});
}

// The bag must be open first, because here it is the bag that handles the sale answer and removes
// the popup.
TEST_F(PopupTest, TheSaleAnswerReachesTheBagWhichClosesThePopup) {
    openBag();
    reply(39100);
    open(2);
    EquipmentInfo* held = keep(popup);
    clearSent();
    reply(39101);
    EXPECT_EQ(held->getParent(), nullptr);
    EXPECT_TRUE(held->getChanged());
    // Leaving, it has the list asked for again.
    EXPECT_EQ(commands(39100).size(), 1u);
}

// Two rounds in a row check that the popup goes on working after its record was replaced, and that
// the effects of the first round do not pile up.
TEST_F(PopupTest, StrengtheningTwiceShowsTheLatestRecordWithItsSparkle) {
    GlobalData::Instance()->setguideStep(2);
    open(1);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(harness().tapNode(button(EquipmentInfo::kUpgradeRow)));
        EXPECT_EQ(lastArgs(39105), std::vector<std::string>{"5002"});
        reply(39105);
        harness().step(0.1f);
    }
    EXPECT_EQ(commands(39105).size(), 2u);
    // With guide step 2 each round posts the notice once.
    EXPECT_EQ(postedCount("GuideMsg"), 2);
    EXPECT_TRUE(popup->getChanged());
    EXPECT_EQ(popup->getLevelLabel()->getString(), "9级");
    EXPECT_EQ(rowText(EquipmentInfo::kUpgradeRow), "花费4500银币，增加18点普通防御");
    auto sparkles = [&] {
        int n = 0;
        // The comparison adds 1 for a child at the animation's z order and 0 for the others, which
        // counts the sparkles.
        for (engine::Node* c : popup->getEquipButton()->getChildren()) n += c->getZOrder() == EquipmentInfo::kAnimationZ;
        return n;
    };
    // Two answers have arrived, yet one sparkle is left, so the second does not sit beside the
    // first.
    EXPECT_EQ(sparkles(), 1);
    // Together with the 0.1 s step after the last answer, 1.3 s have passed, by which time the
    // sparkle has removed itself.
    harness().step(1.2f);
    EXPECT_EQ(sparkles(), 0);

    ASSERT_TRUE(harness().tapNode(button(EquipmentInfo::kDowngradeRow)));
    reply(39104);
    EXPECT_EQ(popup->getLevelLabel()->getString(), "7级");
    // Error-free replies without an item leave the popup as it is.
    replyWith(39105, R"({"m":{}})");
    EXPECT_EQ(popup->getLevelLabel()->getString(), "7级");
}

// Closing always posts the refresh and closed notices, but the popup asks for a list itself only
// when its kind is 0 and something changed. The first argument of that request is the equip type,
// hence the 6.
TEST_F(PopupTest, ClosingTellsTheScreensBelowAndKindZeroAsksForItsList) {
    GlobalData::Instance()->setguideStep(1);
    const struct {
        int kind;
        bool changed;
        std::vector<std::string> list;  // the popup's own 39100, empty for none
    } cases[] = {{1, true, {}}, {0, false, {}}, {0, true, {"6", "0", "100"}}};
    for (const auto& c : cases) {
        open(1, c.kind);
        popup->setEquipType(6);
        popup->setChanged(c.changed);
        EquipmentInfo* held = keep(popup);
        // The count keeps growing over the cases, so each case compares with the value just before
        // its own closing.
        const int refreshes = postedCount("Talent_Layer_Reflesh_Msg");
        clearSent();
        popup->closeBtnPress();
        EXPECT_EQ(held->getParent(), nullptr);
        EXPECT_EQ(postedCount("Talent_Layer_Reflesh_Msg"), refreshes + 1);
        if (c.list.empty())
            EXPECT_TRUE(commands(39100).empty()) << c.kind;
        else
            EXPECT_EQ(lastArgs(39100), c.list);
        // No bag is open here, so once the popup has gone nobody may be left holding the id.
        EXPECT_EQ(SocketDataAndLoad::findMsgObj(39105), nullptr);
    }
    EXPECT_EQ(postedCount(EquipmentInfo::kClosedMsg), 3);
}

// Unlike the close button, this notice skips the talent refresh, though the closed notice is still
// posted.
TEST_F(PopupTest, TheCloseAllNoticeRemovesItAtOnce) {
    open(1);
    EquipmentInfo* held = keep(popup);
    engine::NotificationCenter::getInstance()->postNotification("CloseBaseDialogLayerMsg");
    EXPECT_EQ(held->getParent(), nullptr);
    EXPECT_EQ(postedCount("Talent_Layer_Reflesh_Msg"), 0);
    EXPECT_EQ(postedCount(EquipmentInfo::kClosedMsg), 1);
}

} // namespace
