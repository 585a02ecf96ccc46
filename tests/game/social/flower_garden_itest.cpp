// The flower garden inside the friends screen: its pages, the pot and its
// countdowns, the shop, the bag and the friends' gardens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/views/ScrollView.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "service/ServiceShowFAQInfoDialog.h"
#include "social/FlowerLayer.h"
#include "social/FlowerPackSprite.h"
#include "social/FriendLayer.h"
#include "ui/BaseButton.h"
#include "ui/CountDownLabel.h"
#include "ui/RadioButton.h"
#include "ui/RadioViewLayer.h"
#include "game/social/SocialFixture.h"

using socialtest::SocialTest;

namespace {

// Each test starts on the garden page of an open friends screen, with the garden's first request
// already sent and not yet answered. A test plays the server by answering message ids, then reads
// back the requests, toasts and nodes that follow.
class FlowerGardenTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        // The seed is set before the garden is created, so its random decoration is the same in
        // every test of this fixture.
        FlowerLayer::seedDecoration(7);
        friends = open(FriendLayer::create(), true);
        ASSERT_NE(friends, nullptr);
        // Requests sent by opening the friends screen are cleared here, so that the count below
        // covers the garden alone.
        drain();
        // The tab's handler is called directly with the garden's tab button. The garden layer can
        // be fetched only after this, because switching the tab is what builds it.
        friends->radioUIBtnPressed(buttonWithId(friends->getTabBar(), FriendLayer::kGarden), 0);
        harness().stepFrames(2);
        garden = friends->getFlowerLayer();
        ASSERT_NE(garden, nullptr);
        EXPECT_EQ(sentWithId(FlowerLayer::kMsgRoom).size(), 1u);
    }
    // Finds a page button by radio group and id together, since an id alone could also match
    // another button under the garden. Gives null when no button matches.
    BaseButton* pageButton(int id) {
        return static_cast<BaseButton*>(testsupport::findFirst(garden, [id](const engine::Node* n) {
            auto* b = dynamic_cast<const RadioButton*>(n);
            return b && b->getGroupName() == FlowerLayer::kPageGroup && b->getID() == id;
        }));
    }
    // Answers the own garden's request. The two times are seconds left: with mature 3 and
    // accelerate 5, the pick button is enabled after about three seconds and the speed-up button
    // after about five. With exists 0 nothing grows and the page stays empty.
    void ownGarden(int exists, int mature, int accelerate) {
        Json::Value m;
        m["ffStep"] = 0;
        m["data"]["exists"] = exists;
        m["data"]["image"] = "rose";
        m["data"]["matureTime"] = mature;
        m["data"]["accelerateTime"] = accelerate;
        answer(FlowerLayer::kMsgRoom, m);
    }
    // Builds one list that serves the shop, the bag and the friends' page alike, so each record
    // carries the fields of all three. Record i has id 100 + i, index i and playerId 500 + i,
    // which lets a test tell from a request which record was used: "102" is the third item, "500"
    // the first friend.
    static Json::Value records(const char* key, int n) {
        Json::Value m;
        // The array is created explicitly, so that n = 0 still sends an empty list under the key
        // and not a message without it.
        m[key] = Json::Value(Json::arrayValue);
        for (int i = 0; i < n; ++i) {
            Json::Value r;
            r["id"] = 100 + i;
            r["index"] = i;
            r["image"] = "rose";
            r["name"] = "花" + std::to_string(i);
            r["copper"] = 10 * i;
            r["price"] = 5;
            r["currencyType"] = i % 2;
            r["incomeCopper"] = 30;
            r["limitLevelImage"] = "0000_0009";
            r["playerId"] = 500 + i;
            r["playerName"] = "友" + std::to_string(i);
            m[key].append(r);
        }
        return m;
    }

    // Plain pointers that the fixture never deletes. After a test removes the friends screen,
    // neither may be used again.
    FriendLayer* friends = nullptr;
    FlowerLayer* garden = nullptr;
};

// Ids 1 to 4 each name a page's request. Other ids, here 0 and 9, fall back to the own garden's
// request.
TEST_F(FlowerGardenTest, PageButtonsAskForTheirPages) {
    struct Case {
        int id;
        int request;
    };
    for (const Case& c : {Case{1, FlowerLayer::kMsgRoom}, Case{2, FlowerLayer::kMsgShop}, Case{3, FlowerLayer::kMsgPack},
                          Case{4, FlowerLayer::kMsgFriends}, Case{0, FlowerLayer::kMsgRoom}, Case{9, FlowerLayer::kMsgRoom}})
        EXPECT_EQ(FlowerLayer::pageRequest(c.id), c.request) << c.id;
    drain();
    tap(pageButton(3));
    EXPECT_EQ(sentWithId(FlowerLayer::kMsgPack).size(), 1u);
    drain();
    // The selected page's button does nothing.
    tap(pageButton(3));
    EXPECT_TRUE(sentWithId(FlowerLayer::kMsgPack).empty());
}

// Follows one flower from growing to picked to gone. The guide step starts at 0, and the garden's
// answer both sends the guide request and changes the step.
TEST_F(FlowerGardenTest, ThePotsButtonsFollowTheirCountdowns) {
    GlobalData::Instance()->setguideStep(0);
    ownGarden(1, 3, 5);
    EXPECT_EQ(sentArgs(FlowerLayer::kMsgGuide), std::vector<std::string>{"1015"});
    EXPECT_EQ(GlobalData::Instance()->getguideStep(), FlowerLayer::kGuideStep);
    SocketDataAndLoad::unlockMsg(-1);
    ASSERT_TRUE(garden->getPickButton() && garden->getSpeedButton());
    EXPECT_NE(withText(garden, "image:Flower/rose.jpg"), nullptr);
    // The buttons are read after one frame, while both countdowns are still running, so both must
    // be disabled.
    harness().stepFrames(1);
    EXPECT_FALSE(garden->getPickButton()->getIsTouch());
    EXPECT_FALSE(garden->getSpeedButton()->getIsTouch());
    // A little over three seconds have now passed: beyond the 3 of the pick countdown but short of
    // the 5 of the speed-up. The next step brings the total to about 5.2 and ends the second one
    // too.
    harness().step(3.1f);
    EXPECT_TRUE(garden->getPickButton()->getIsTouch());
    EXPECT_FALSE(garden->getSpeedButton()->getIsTouch());
    // A later end of the speed-up countdown enables it again.
    harness().step(2.1f);
    EXPECT_TRUE(garden->getSpeedButton()->getIsTouch());

    // A pick answered with success reloads the own garden.
    tap(garden->getPickButton());
    EXPECT_EQ(sentArgs(FlowerLayer::kMsgPick), std::vector<std::string>{});
    // The refusal comes first. It must not reload the garden, so the single room request counted
    // further down can only belong to the success.
    answer(FlowerLayer::kMsgPick, R"({"status": 0, "message": "no"})");
    EXPECT_TRUE(sentWithId(FlowerLayer::kMsgRoom).empty());
    answer(FlowerLayer::kMsgPick, R"({"status": 1, "message": "摘得一朵"})");
    EXPECT_TRUE(toasted("摘得一朵"));
    EXPECT_EQ(sentWithId(FlowerLayer::kMsgRoom).size(), 1u);

    // Nothing growing: an empty page.
    ownGarden(0, 0, 0);
    // An answer rebuilds the page, so the getter must give null along with the removed button and
    // not keep the old pointer.
    EXPECT_EQ(garden->getPickButton(), nullptr);
    EXPECT_EQ(garden->getPageContainer()->getChildrenCount(), 0u);
}

// A matureTime of 0 does not enable the button at once: it is still disabled after one frame and
// is enabled only when a full second has passed, hence the step of 1.05.
TEST_F(FlowerGardenTest, ARipeFlowerGetsItsPickButtonAfterTheFirstTick) {
    ownGarden(1, 0, 100);
    drain();
    harness().stepFrames(1);
    EXPECT_FALSE(garden->getPickButton()->getIsTouch());
    harness().step(1.05f);
    EXPECT_TRUE(garden->getPickButton()->getIsTouch());
}

TEST_F(FlowerGardenTest, TheShopLaysOutTwoColumnsAndBuys) {
    drain();
    answer(FlowerLayer::kMsgShop, records("datas", 3));
    std::vector<engine::Node*> cards;
    // The children are copied into a vector to compare them by index. They stand in record order,
    // so cards[i] shows record i.
    for (engine::Node* n : garden->getPageContainer()->getChildren()) cards.push_back(n);
    ASSERT_EQ(cards.size(), 3u);
    // With two columns, cards 0 and 1 share a row and card 2 starts the next one under card 0. The
    // y axis points up, so a lower row has the smaller y.
    EXPECT_FLOAT_EQ(cards[2]->getPositionX(), cards[0]->getPositionX());
    EXPECT_LT(cards[2]->getPositionY(), cards[0]->getPositionY());
    EXPECT_GT(cards[1]->getPositionX(), cards[0]->getPositionX());
    EXPECT_FLOAT_EQ(cards[1]->getPositionY(), cards[0]->getPositionY());
    // The record's limitLevelImage comes without an extension; the card adds ".png" to it.
    EXPECT_NE(withText(cards[0], "image:0000_0009.png"), nullptr);

    BaseButton* buy = static_cast<BaseButton*>(testsupport::findFirstOf<BaseButton>(cards[2]));
    ASSERT_NE(buy, nullptr);
    // The buy button carries the record's id, 100 + 2 for the third card, and the buy request
    // sends that id back.
    EXPECT_EQ(buy->getID(), 102);
    tap(buy);
    EXPECT_EQ(sentArgs(FlowerLayer::kMsgBuy), std::vector<std::string>{"102"});
    answer(FlowerLayer::kMsgBuy, R"({"status": 1})");
    EXPECT_TRUE(toasted("购买成功!"));
    // While a flower guide shows, no toast and no guide request after the garden.
    clearToasts();
    GlobalData::Instance()->setIsFlowerGuideLayer(true);
    answer(FlowerLayer::kMsgBuy, R"({"status": 1})");
    EXPECT_TRUE(toasts().empty());
    ownGarden(1, 10, 10);
    EXPECT_TRUE(sentWithId(FlowerLayer::kMsgGuide).empty());
}

// Table cells count from the bottom, so the first record sits in the highest cell. Two records are
// filled up to five cells: record 0 is in cell 4, record 1 in cell 3, and the cells below hold no
// row.
TEST_F(FlowerGardenTest, EveryBagRowShowsItsOwnRecordAlsoAfterScrolling) {
    drain();
    answer(FlowerLayer::kMsgPack, records("datas", 2));
    engine::TableView* table = garden->getPackTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->numberOfCells(), 5);
    EXPECT_NE(withText(table->cellAtIndex(4), "姓名：花0"), nullptr);
    EXPECT_NE(withText(table->cellAtIndex(3), "姓名：花1"), nullptr);
    EXPECT_EQ(testsupport::findFirstOf<FlowerPackSprite>(table->cellAtIndex(2)), nullptr);

    answer(FlowerLayer::kMsgPack, records("datas", 7));
    // The table is fetched again after the new answer; the pointer from the first answer is not
    // reused.
    table = garden->getPackTable();
    ASSERT_EQ(table->numberOfCells(), 7);
    // The offsets jump away and come back in steps, so that rows leave the view and return. A
    // reused cell that kept its former content would show another record's name or hold two rows.
    for (float y : {0.0f, -200.0f, -120.0f, -40.0f}) {
        table->setContentOffset(engine::Point(0, y));
        for (const auto& [idx, cell] : table->builtCells()) {
            SCOPED_TRACE(idx);
            // With seven records, cell idx shows record 6 - idx: cell 6 has 花0 and cell 0 has 花6.
            EXPECT_NE(withText(cell, "姓名：花" + std::to_string(6 - idx)), nullptr);
            EXPECT_EQ(testsupport::findAllByType(cell, "FlowerPackSprite").size(), 1u);
        }
    }
    // Selling answers with the server's text and the bag comes again.
    auto* row = testsupport::findFirstOf<FlowerPackSprite>(table->cellAtIndex(table->builtCells().begin()->first));
    ASSERT_NE(row, nullptr);
    garden->sellFlower(row->getSellButton(), 0);
    const std::vector<std::string> args = sentArgs(FlowerLayer::kMsgSell);
    // The sell request takes both values from the pressed button: its id first, then its tag.
    EXPECT_EQ(args, (std::vector<std::string>{std::to_string(row->getSellButton()->getID()),
                                              std::to_string(row->getSellButton()->getTag())}));
    answer(FlowerLayer::kMsgSell, R"({"status": 1, "message": "卖出得银币"})");
    EXPECT_TRUE(toasted("卖出得银币"));
    EXPECT_EQ(sentWithId(FlowerLayer::kMsgPack).size(), 1u);
}

// The friends' list answer makes the garden ask for the first friend's room by itself, here
// playerId 500, without a tap.
TEST_F(FlowerGardenTest, AFriendsGardenIsSpedUpAndReloaded) {
    drain();
    answer(FlowerLayer::kMsgFriends, records("datas", 3));
    ASSERT_TRUE(garden->isFriendMode());
    EXPECT_EQ(sentArgs(FlowerLayer::kMsgFriendRoom), std::vector<std::string>{"500"});
    auto* view = testsupport::findFirstOf<engine::ScrollView>(garden->getPageContainer());
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(view->getContentSize().height, 230);

    Json::Value m;
    m["data"]["exists"] = 1;
    m["data"]["image"] = "lily";
    m["data"]["matureTime"] = 100;
    // A friend's garden gets a yes or no in accelerate, where the own garden gets seconds in
    // accelerateTime. So there is no speed-up countdown, and the button is enabled for 1 and
    // disabled for 0.
    m["data"]["accelerate"] = 1;
    answer(FlowerLayer::kMsgFriendRoom, m);
    ASSERT_NE(garden->getSpeedButton(), nullptr);
    EXPECT_EQ(garden->getSpeedCountdown(), nullptr);
    harness().stepFrames(1);
    EXPECT_TRUE(garden->getSpeedButton()->getIsTouch());
    EXPECT_EQ(garden->getSpeedButton()->getID(), 500);
    tap(garden->getSpeedButton());
    EXPECT_EQ(sentArgs(FlowerLayer::kMsgFriendSpeedUp), std::vector<std::string>{"500"});
    answer(FlowerLayer::kMsgFriendSpeedUp, R"({"status": 1})");
    EXPECT_TRUE(toasted("催熟成功！"));
    // The speed-up button's id is the friend's playerId, so the reload asks for the same friend
    // again and leaves the own garden's request unsent.
    EXPECT_EQ(sentArgs(FlowerLayer::kMsgFriendRoom), std::vector<std::string>{"500"});
    EXPECT_TRUE(sentWithId(FlowerLayer::kMsgRoom).empty());

    m["data"]["accelerate"] = 0;
    answer(FlowerLayer::kMsgFriendRoom, m);
    harness().stepFrames(1);
    EXPECT_FALSE(garden->getSpeedButton()->getIsTouch());
    // An empty list has no first friend to show: the last garden's button is gone and no room is
    // asked for.
    answer(FlowerLayer::kMsgFriends, records("datas", 0));
    EXPECT_EQ(garden->getSpeedButton(), nullptr);
    EXPECT_TRUE(sentWithId(FlowerLayer::kMsgFriendRoom).empty());
}

TEST_F(FlowerGardenTest, TheGuideStepGoesBackWhenTheScreenLeaves) {
    // The 0 has to be set before the garden's answer, which replaces it with the garden's own
    // step; leaving must bring the 0 back.
    GlobalData::Instance()->setguideStep(0);
    ownGarden(1, 10, 10);
    EXPECT_EQ(GlobalData::Instance()->getguideStep(), FlowerLayer::kGuideStep);
    drain();
    MainMenuLayer::removeLayer(friends);
    harness().stepFrames(1);
    EXPECT_EQ(GlobalData::Instance()->getguideStep(), 0);
}

TEST_F(FlowerGardenTest, TheHelpButtonOpensTheHelpPopupWithTheServersText) {
    drain();
    garden->sendHelpMsg(nullptr, 0);
    EXPECT_EQ(sentWithId(FlowerLayer::kMsgHelp).size(), 1u);
    answer(FlowerLayer::kMsgHelp, R"({"content": "每天可为好友催熟三次"})");
    auto* help = testsupport::findFirstOf<ServiceShowFAQInfoDialog>(harness().scene());
    ASSERT_NE(help, nullptr);
    // The popup hangs on the scene itself and not on the garden, so the search for it starts at
    // the scene.
    EXPECT_EQ(help->getParent(), harness().scene());
    EXPECT_NE(withText(help, "每天可为好友催熟三次"), nullptr);
}

TEST_F(FlowerGardenTest, TheDecorationRepeatsForTheSameSeed) {
    // Describes the decoration as strings of image, position and opacity in child order. Only
    // direct children that are sprites at z order 0 count, which leaves the rest of the layer out.
    auto positions = [](FlowerLayer* layer) {
        std::vector<std::string> out;
        for (engine::Node* n : layer->getChildren()) {
            if (n->getZOrder() != 0 || n->typeName() != "Sprite") continue;
            out.push_back(n->queryText() + "@" + std::to_string(n->getPositionX()) + "," +
                          std::to_string(n->getPositionY()) + "/" + std::to_string(n->getOpacity()));
        }
        return out;
    };
    FlowerLayer::seedDecoration(42);
    FlowerLayer* a = FlowerLayer::create();
    // The seed is set again because creating the first layer has used up random numbers; without
    // this the second layer would continue the sequence and differ.
    FlowerLayer::seedDecoration(42);
    FlowerLayer* b = FlowerLayer::create();
    ASSERT_TRUE(a && b);
    const std::vector<std::string> pa = positions(a);
    // Six sprites are expected besides the random ones, of which there are 6 to 19, so the total
    // lies between 12 and 25.
    EXPECT_GE(pa.size(), 6u + 6u);
    EXPECT_LE(pa.size(), 6u + 19u);
    EXPECT_EQ(pa, positions(b));
}

} // namespace
