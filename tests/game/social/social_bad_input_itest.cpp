// Replies of the wrong shape: lists that are no arrays count as empty,
// values of the wrong type as their defaults, and no screen falls over.
#include <gtest/gtest.h>

#include "engine/views/TableView.h"
#include "social/ChatNewLayer.h"
#include "social/FlowerLayer.h"
#include "social/FriendLayer.h"
#include "social/MailLayer.h"
#include "social/MailListLayer.h"
#include "social/NewMsgNotice.h"
#include "social/PowerChatDialog.h"
#include "ui/BaseButton.h"
#include "game/social/SocialFixture.h"

using socialtest::SocialTest;

namespace {

class SocialBadInputTest : public SocialTest {};

TEST_F(SocialBadInputTest, ListsThatAreNoArraysAreEmpty) {
    FriendLayer* friends = open(FriendLayer::create(), true);
    ASSERT_NE(friends, nullptr);
    // Three ways to have no list: a string, an object with a numeric key, and a missing field.
    // Each reply must leave the hint and no records.
    for (const char* body : {R"({"friends": "x", "size": "a", "maxSize": null})", R"({"friends": {"0": 1}})", "{}"}) {
        SCOPED_TRACE(body);
        answer(FriendLayer::kMsgFriends, body);
        EXPECT_NE(friends->getHint(), nullptr);
        // The table keeps 5 rows even without a single record.
        EXPECT_EQ(friends->getTableView()->numberOfCells(), 5);
        EXPECT_EQ(friends->getRecords()->count(), 0u);
    }
    // Entries of the wrong type read as the defaults.
    answer(FriendLayer::kMsgFriends, R"({"friends": [7, {"targetId": "12", "targetName": 5}]})");
    // The bare 7 is not skipped but kept as a record of its own, which makes the count 2 and puts
    // the object at index 1.
    ASSERT_EQ(friends->getRecords()->count(), 2u);
    auto* second = friends->getRecords()->objectAt<engine::Dictionary>(1);
    EXPECT_EQ(second->objectFor<engine::String>("targetId")->getString(), "12");
    // The number 5 is read as its text, and the missing prestige below becomes "0".
    EXPECT_EQ(second->objectFor<engine::String>("targetName")->getString(), "5");
    EXPECT_EQ(second->objectFor<engine::String>("prestige")->getString(), "0");
    MainMenuLayer::removeLayer(friends);

    FlowerLayer* garden = FlowerLayer::create();
    ASSERT_NE(garden, nullptr);
    friends = open(FriendLayer::create(), true);
    // The garden is hung under an open friends screen, so it is part of the running scene when the
    // answers arrive.
    friends->addChild(garden);
    answer(FlowerLayer::kMsgShop, R"({"datas": 5})");
    EXPECT_EQ(garden->getPageContainer()->getChildrenCount(), 0u);
    answer(FlowerLayer::kMsgFriends, R"({"datas": {"playerId": 3}})");
    // The reply still switches the garden to friend mode. With no friend in it there is no button
    // to show and no friend's room to ask for.
    EXPECT_TRUE(garden->isFriendMode());
    EXPECT_EQ(testsupport::findFirstOf<BaseButton>(garden->getPageContainer()), nullptr);
    EXPECT_TRUE(sentWithId(FlowerLayer::kMsgFriendRoom).empty());
    answer(FlowerLayer::kMsgPack, R"({"datas": "none"})");
    ASSERT_NE(garden->getPackTable(), nullptr);
    EXPECT_EQ(garden->getPackTable()->numberOfCells(), 5);
    answer(FlowerLayer::kMsgRoom, R"({"data": [1, 2]})");
    // An array where the room's object belongs yields no pick button.
    EXPECT_EQ(garden->getPickButton(), nullptr);

    hub()->getNewMailMsgNotice()->pressBtn(nullptr, 0);
    harness().stepFrames(2);
    ASSERT_NE(MailLayer::getInstance(), nullptr);
    answer(MailListLayer::kMsgList, R"({"mail": {"id": 1}, "rowscount": "x", "currentpage": []})");
    MailListLayer* list = testsupport::findFirstOf<MailListLayer>(MailLayer::getInstance()->getContent());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getRecords()->count(), 0u);
    // Both the unreadable text and the empty array read as page number 0.
    EXPECT_EQ(list->getTotalPages(), 0);
    EXPECT_EQ(list->getCurrentPage(), 0);
}

TEST_F(SocialBadInputTest, ChatRepliesOfTheWrongShape) {
    GameHeadLayer::m_instance->openChatLayer(nullptr, 0);
    harness().stepFrames(2);
    ChatNewLayer* chat = testsupport::findFirstOf<ChatNewLayer>(hub());
    ASSERT_NE(chat, nullptr);
    for (const char* body : {R"({"status": "2", "num": "x", "price": {}})", R"({"status": [1]})", "{}"})
        answer(ChatNewLayer::kMsgPowerSay, body);
    // "2" reads as 2: one offer, for nothing.
    EXPECT_EQ(testsupport::findAllByTag(chat, ChatNewLayer::kOfferTag).size(), 1u);
    // The price was an object, which reads as 0 and appears so in the text.
    EXPECT_NE(withText(chat, "喇叭数量不足，是否花费 0 元宝购足数量以昭告天下？"), nullptr);
    answer(ChatNewLayer::kMsgLookUp, R"({"targetNickname": 12, "friend": "1"})");
    // A numeric nickname is taken as its text.
    EXPECT_EQ(chat->getTargetNickname(), "12");
    // A sender or message of the wrong type shows empty; the line still comes.
    push(GameHeadLayer::kMsgChat, R"({"m": {"category": "6", "sender": [], "message": {"a": 1}, "uid": "x"}})");
    EXPECT_EQ(chat->playerLineCount(), 1u);
}

} // namespace
