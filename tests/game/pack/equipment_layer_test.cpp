// The bag and its equipment tab: the list from 39100, the type filter, the
// scroll offset across refreshes, strengthening from a row, buying a slot
// and the tabs.
#include "pack/EquipmentLayer.h"

#include "base/GlobalData.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "game/pack/PackTestSupport.h"
#include "pack/AllEquipmentDialg.h"
#include "pack/BuyPackDialg.h"
#include "pack/EquipmentInfo.h"
#include "base/EquipRecords.h"
#include "pack/PropLayer.h"

namespace {

using packtest::BagTest;
using packtest::listOf;

// Follows the bag's equipment tab from its first list request through filtering, strengthening,
// buying a slot and switching tabs. Opening the bag sends 39100 with the chosen type first among
// its arguments, and the reply fills the table. Later actions ask for the list again, and the tab
// puts the scroll offset back if type and row count are unchanged. Replies go to the handler that
// is registered at that moment, so a test opens the bag before it delivers one.
std::string overlayOf(BaseButton* b) {
    // A null button, a button without an overlay and an overlay that is no sprite all give
    // "(none)".
    auto* s = b ? dynamic_cast<engine::Sprite*>(b->getTopImg()) : nullptr;
    return s ? s->getImageName() : "(none)";
}

// The table has at least four cells, and those without an item hold no EquipmentBar. Before the
// first reply both capacity numbers are 0.
TEST_F(BagTest, AnEmptyBagShowsFourEmptyCells) {
    openBag();
    EXPECT_EQ(lastArgs(39100), (std::vector<std::string>{"0", "0", "9999"}));
    EXPECT_EQ(tab->getCapacityLabel()->getString(), "0/0");
    reply(39100, {}, {"bag-empty"});
    EXPECT_EQ(tab->getTable()->numberOfCells(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rowAt(i), nullptr) << i;
    EXPECT_EQ(tab->getCapacityLabel()->getString(), "0/40");
    EXPECT_EQ(postedCount(PackMainLayer::kRefreshCurrencyMsg), 1);
}

TEST_F(BagTest, ItemsFillTheCellsFromTheTopInReplyOrder) {
    openBag();
    reply(39100);
    EXPECT_EQ(tab->getTable()->numberOfCells(), 6);
    EXPECT_EQ(tab->getCapacityLabel()->getString(), "6/40");
    EquipmentBar* first = rowAt(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getItemId(), 5001);
    // A larger y is higher on the screen, so the first item of the reply is the top row.
    EXPECT_GT(first->getParent()->getPositionY(), rowAt(1)->getParent()->getPositionY());
    // The worn sword shows its wearer under the picture.
    EXPECT_NE(labelWithText(first->getPicture(), "赵云"), nullptr);

    // Two items: the two bottom cells stay empty.
    replyWith(39100, listOf(2));
    // Two items are padded to four cells, while the six before needed no padding.
    EXPECT_EQ(tab->getTable()->numberOfCells(), 4);
    EXPECT_NE(rowAt(1), nullptr);
    EXPECT_EQ(rowAt(2), nullptr);
    EXPECT_EQ(rowAt(3), nullptr);
}

TEST_F(BagTest, ARowShowsItsAttributeNowAndAfterOneMoreStrengthening) {
    openBag();
    reply(39100);
    // The minimum offset shows the top of the list and the maximum its end. Scrolling there brings
    // the last rows in, since rowAt gives null for a cell the table has not built.
    tab->getTable()->setContentOffset(tab->getTable()->getMaxContainerOffset());
    EquipmentBar* treasure = rowAt(5);
    ASSERT_NE(treasure, nullptr);
    EXPECT_EQ(treasure->getItemId(), 5006);
    // A treasure is captioned like a weapon in the list.
    EXPECT_NE(labelWithText(treasure, "普通攻击"), nullptr);
    // The row shows both values side by side: 280 now and 300 after the next level, a gain of 20.
    EXPECT_NE(labelWithText(treasure, "+280"), nullptr);
    EXPECT_NE(labelWithText(treasure, "+300"), nullptr);
    EXPECT_NE(labelWithText(treasure, "3000"), nullptr);  // the copper cost
    EquipmentBar* fragment = rowAt(4);
    ASSERT_NE(fragment, nullptr);
    EXPECT_NE(labelWithText(fragment->getPicture(), "3/10"), nullptr);
}

// An offset belongs to one type and one row count. The test changes the type, then repeats it,
// then changes the count, and only the repeated type keeps its place.
TEST_F(BagTest, TheFilterKeepsTheOffsetForTheSameTypeAndStartsAnotherFromTheTop) {
    openBag();
    replyWith(39100, listOf(8));
    // 60 points down from the top, a place that neither the top nor the end of the list would
    // match by chance.
    const float scrolled = tab->getTable()->getMinContainerOffset().y + 60;
    tab->getTable()->setContentOffset(engine::Point(0, scrolled));
    ASSERT_TRUE(harness().tapNode(tab->getFilterButton()));
    AllEquipmentDialg* filter = onScene<AllEquipmentDialg>();
    ASSERT_NE(filter, nullptr);
    harness().step(0.1f);
    ASSERT_TRUE(harness().tapNode(filter->getTypeButton(3)));
    EXPECT_EQ(onScene<AllEquipmentDialg>(), nullptr);
    EXPECT_EQ(lastArgs(39100), (std::vector<std::string>{"3", "0", "9999"}));
    EXPECT_EQ(overlayOf(tab->getFilterButton()), "0014_0035.png");
    // Going from type 0 to type 3 discards the saved offset, so the next reply starts at the top.
    EXPECT_EQ(tab->getSavedOffset(), EquipmentLayer::kNoOffset);
    replyWith(39100, listOf(8));
    EXPECT_FLOAT_EQ(tab->getTable()->getContentOffset().y, tab->getTable()->getMinContainerOffset().y);

    // The same type again: the list comes back where it was.
    tab->getTable()->setContentOffset(engine::Point(0, scrolled));
    // Calls the tab's handler directly, so the offset is stored without going through a row.
    tab->waitEquipmentBarSavePositionMsg(nullptr);
    // Posts the dialog's notice without opening the dialog. Type 3 is already chosen, so the
    // offset just saved survives.
    engine::NotificationCenter::getInstance()->postNotification(AllEquipmentDialg::kChosenMsg, engine::String::create("3"));
    replyWith(39100, listOf(8));
    EXPECT_FLOAT_EQ(tab->getTable()->getContentOffset().y, scrolled);
    // A changed number of rows starts from the top.
    replyWith(39100, listOf(7));
    // Seven rows instead of eight make the old offset meaningless, so the list returns to its
    // minimum.
    EXPECT_FLOAT_EQ(tab->getTable()->getContentOffset().y, tab->getTable()->getMinContainerOffset().y);

    // A type outside 0-8 asks, but the icon stays.
    engine::NotificationCenter::getInstance()->postNotification(AllEquipmentDialg::kChosenMsg, engine::String::create("12"));
    EXPECT_EQ(lastArgs(39100), (std::vector<std::string>{"12", "0", "9999"}));
    // The overlay is still the one set for type 3.
    EXPECT_EQ(overlayOf(tab->getFilterButton()), "0014_0035.png");
}

TEST_F(BagTest, StrengtheningFromARowRefreshesTheListWhereItWas) {
    openBag();
    replyWith(39100, listOf(8));
    const float scrolled = tab->getTable()->getMinContainerOffset().y + 100;
    tab->getTable()->setContentOffset(engine::Point(0, scrolled));
    EquipmentBar* row = nullptr;
    for (const auto& [idx, cell] : tab->getTable()->builtCells()) {
        EquipmentBar* bar = testsupport::findFirstOf<EquipmentBar>(cell);
        // A built cell can lie partly outside the view, where a tap would miss its button. Only a
        // row whose button centre is inside this rectangle qualifies, and the last one found is
        // used.
        if (bar && engine::Rect(20, 110, 299, 275).containsPoint(testsupport::Harness::worldCentre(bar->getUpgradeButton())))
            row = bar;
    }
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(harness().tapNode(row->getUpgradeButton()));
    // Which row qualified depends on the layout, so the expected id is read from the row itself.
    EXPECT_EQ(lastArgs(39110), std::vector<std::string>{std::to_string(row->getItemId())});
    clearSent();
    // The answer carries no item; its arrival alone makes the tab ask for the list again.
    replyWith(39110, R"({"m":{}})");
    EXPECT_EQ(lastArgs(39100), (std::vector<std::string>{"0", "0", "9999"}));
    replyWith(39100, listOf(8));
    // The test never saves the offset itself, so strengthening from a row must have done it.
    EXPECT_FLOAT_EQ(tab->getTable()->getContentOffset().y, scrolled);
}

// The purchase takes two round trips: 39102 asks the price for the dialog, and 39103 is sent only
// after its confirm button.
TEST_F(BagTest, BuyingASlotAsksThePriceConfirmsAndShowsTheNewCapacity) {
    GlobalData::setUserGold(980);
    openBag();
    reply(39100);
    ASSERT_TRUE(harness().tapNode(tab->getPlusButton()));
    EXPECT_EQ(lastArgs(39102), std::vector<std::string>{"1"});
    reply(39102);
    BuyPackDialg* confirm = keep(onScene<BuyPackDialg>());
    ASSERT_NE(confirm, nullptr);
    EXPECT_NE(labelWithText(confirm, "20"), nullptr);
    harness().step(0.1f);
    ASSERT_TRUE(harness().tapNode(confirm->getSureButton()));
    EXPECT_EQ(confirm->getParent(), nullptr);
    EXPECT_EQ(lastArgs(39103), std::vector<std::string>{"1"});
    reply(39103);
    // The capacity goes from 40 to 41 on the purchase reply, without a new list being delivered.
    EXPECT_EQ(tab->getCapacityLabel()->getString(), "6/41");
    // The label's text starts with a space.
    EXPECT_EQ(bag->getGoldLabel()->getString(), " 980");
}

TEST_F(BagTest, TabsReplaceEachOtherAndTheCurrencyShowsOnlyWithEquipment) {
    openBag();
    EXPECT_TRUE(bag->getCurrency()->isVisible());
    BaseButton* props = buttonWithCaption(bag, "道  具");
    ASSERT_NE(props, nullptr);
    ASSERT_TRUE(harness().tapNode(props));
    // The tab member still points to the layer removed here, so from now on the layers are looked
    // up in the bag.
    EXPECT_EQ(testsupport::findFirstOf<EquipmentLayer>(bag), nullptr);
    EXPECT_NE(testsupport::findFirstOf<PropLayer>(bag), nullptr);
    EXPECT_FALSE(bag->getCurrency()->isVisible());
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(39100), nullptr);
    clearSent();
    ASSERT_TRUE(harness().tapNode(buttonWithCaption(bag, "装  备")));
    EXPECT_NE(testsupport::findFirstOf<EquipmentLayer>(bag), nullptr);
    EXPECT_TRUE(bag->getCurrency()->isVisible());
    // The equipment tab is built anew, so it starts with type 0 and asks for its list again.
    EXPECT_EQ(lastArgs(39100), (std::vector<std::string>{"0", "0", "9999"}));
}

TEST_F(BagTest, ARowOpensThePopupOnlyForAnItemOfItsReply) {
    openBag();
    reply(39100);
    ASSERT_TRUE(harness().tapNode(rowAt(1)->getPicture()));
    EquipmentInfo* popup = onScene<EquipmentInfo>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getTag(), EquipmentInfo::kTag);
    // The record comes from the kept reply: row 1 is the fixture's second item, 5002.
    EXPECT_EQ(jsonInt(popup->getRecord(), "id"), 5002);
    popup->closeBtnPress();

    // A row whose item the kept reply does not hold opens nothing.
    EquipmentBar* stray = EquipmentBar::create();
    Json::Value item = packtest::fixtureItems()[0];
    item["id"] = 777;
    engine::Dictionary* row = EquipRecords::bagItemRow(item);
    // The row says 777 but the item passed with it is 5002, so no record matches and getRecord()
    // stays null.
    stray->showInfo(row, packtest::fixtureItems()[1]);
    EXPECT_EQ(stray->getRecord(), nullptr);
    // The bar is on no scene and cannot be tapped, so the press is passed in directly.
    stray->pressBtn(stray->getPicture(), BaseButton::kButtonEvent);
    EXPECT_EQ(onScene<EquipmentInfo>(), nullptr);
}

// Removing the bag must release the ids of the bag and of its tab. The late reply and the notice
// at the end have no expectation of their own; they only have to pass without reaching the removed
// layers.
TEST_F(BagTest, AClosedBagLeavesNoHandlerAndDropsLateReplies) {
    openBag();
    MainMenuLayer::removeLayer(bag);
    for (int id : {39100, 39101, 39102, 39103, 39110}) EXPECT_EQ(SocketDataAndLoad::findMsgObj(id), nullptr) << id;
    reply(39100);
    engine::NotificationCenter::getInstance()->postNotification(PackMainLayer::kOpenSaleMsg, engine::String::create("0"));
}

} // namespace
