// The head bar: its first requests, the player data (11102), the updates
// (11103), chat pushes (10104), the marquee (10998), the notice reply
// (10997), the dropped-general show (23000), and clean().
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <json/json.h>

#include "GameHeadLayer.h"
#include "GameLayerManager.h"
#include "GameMainLayer.h"
#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/labels/LabelTTF.h"
#include "engine/labels/ProgressTimer.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/PlaceholderFactory.h"
#include "engine/sprites/Sprite.h"
#include "social/ChatRollBar.h"
#include "socket/InputMessage.h"
#include "socket/SocketDataAndLoad.h"
#include "socket/TopLayer.h"
#include "support/GameScreenFixture.h"
#include "support/NodeQuery.h"
#include "ui/BaseButton.h"
#include "ui/RollTextLayer.h"


namespace {

// Each test builds the head bar on a bare main layer, pushes server messages at it and reads back
// the labels, the posts, the log and the nodes it made. The head bar and GlobalData are single
// shared objects, so a message changes both what is shown and what the rest of the game reads.
// makeHead() has to come before the first push, because the head bar handles these messages. The
// body built here is the full player data that several tests start from, and their expected
// numbers repeat its values, so a change here must be carried into them.
Json::Value samplePlayerData() {
    Json::Value m;
    m["playerId"] = 1024;
    m["playerName"] = "本地主公";
    m["playerLevel"] = 30;
    m["vipLevel"] = 2;
    m["exp"] = 150;
    m["nextExp"] = 100;
    m["strength"] = 80;
    m["maxStrength"] = 120;
    m["energy"] = 20;
    m["maxEnergy"] = 50;
    m["gold"] = 5000;
    m["copper"] = 120000;
    m["formationId"] = 3;
    m["guideStep"] = 0;
    m["prompts"] = "1,2,0";
    m["pvp"] = 15;
    m["activity_charge_gold"] = 1;
    m["activity_consume_gold"] = 2;
    m["activity_turntable"] = 3;
    Json::Value g;
    g["id"] = 3001;
    g["status"] = 1;
    g["cutPic"] = "zhaoyun";
    g["quality"] = 5;
    g["name"] = "赵云";
    m["general"].append(g);
    Json::Value body;
    body["m"] = m;
    return body;
}

using testsupport::chatPush;

// Starts without the hub, so a test decides when the head bar is created and what it sends can be
// counted from zero.
class HeadBarTest : public testsupport::GameScreenTest {
protected:
    bool startsWithHub() const override { return false; }
    // The token is stored after the base set-up and before any makeHead(), because creating the
    // bar sends it as the second argument of 19021.
    void SetUp() override {
        GameScreenTest::SetUp();
        engine::UserDefault::getInstance()->setStringForKey("DeviceToken", "token-abc");
    }
    // Builds the head bar on the root stack's main layer, as the hub would be.
    GameHeadLayer* makeHead() {
        GameHeadLayer* head = GameHeadLayer::getInstance();
        // ASSERT_NE needs a void function, so a null head is only reported here; it is not added
        // to the layer and the caller gets it back as null.
        EXPECT_NE(head, nullptr);
        if (head) mainLayer()->addChild(head);
        return head;
    }
    // Takes the whole body, "m" included, so a test can send one of the wrong shape.
    void playerData(const Json::Value& body) { push(GameHeadLayer::kMsgPlayerData, body); }
    // Takes only the changed keys and wraps them as m.playerupdateinfo, the place where 11103
    // carries them.
    void update(const Json::Value& info) {
        Json::Value body;
        body["m"]["playerupdateinfo"] = info;
        push(GameHeadLayer::kMsgPlayerUpdate, body);
    }
    // Searches everything under link() by type name, so a bar is counted wherever it hangs; who
    // its parent is gets checked separately.
    std::vector<engine::Node*> rollBars() { return testsupport::findAllByType(link(), "ChatRollBar"); }
};

TEST_F(HeadBarTest, CreationAsksForPlayerDataPushTokenAndNotices) {
    makeHead();
    // The notice request's lock replaces the player data's.
    EXPECT_EQ(link()->getLockedId(), GameHeadLayer::kMsgNotice);
    // The order counts as well as the number: player data, then the push token, then the notices.
    auto cmds = sent();
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].id, 11102);
    // A request without arguments may be recorded as no argument or as a single empty one; both
    // pass.
    EXPECT_TRUE(cmds[0].args.empty() || (cmds[0].args.size() == 1 && cmds[0].args[0].empty()));
    EXPECT_EQ(cmds[1].id, 19021);
    ASSERT_EQ(cmds[1].args.size(), 3u);
    EXPECT_EQ(cmds[1].args[0], "1");
    EXPECT_EQ(cmds[1].args[1], "token-abc");
    // The third argument is only required to be there; its value is not fixed by this test.
    EXPECT_FALSE(cmds[1].args[2].empty());
    EXPECT_EQ(cmds[2].id, 10997);
    for (const auto& c : cmds) EXPECT_TRUE(c.signatureValid);
}

TEST_F(HeadBarTest, PlayerDataFillsLabelsBarsAndPlayerState) {
    GameHeadLayer* head = makeHead();
    GlobalData* gd = GlobalData::Instance();
    // Set to 1 first, so that the 0 expected further down can only come from the player data
    // resetting it.
    gd->setIsChat(1.0f);
    playerData(samplePlayerData());

    EXPECT_EQ(head->getGoldLabel()->getString(), "5000");
    EXPECT_EQ(head->getCopperLabel()->getString(), "120000");
    EXPECT_EQ(head->getLevelLabel()->getString(), "30");
    EXPECT_EQ(head->getNameLabel()->getString(), "本地主公");
    // More experience than the level needs: the text as it is, the bar full.
    EXPECT_EQ(head->getExpText()->getString(), "150/100");
    // 150 of 100 would be 150 percent; the bar stops at 100 while the text still shows both
    // numbers.
    EXPECT_FLOAT_EQ(head->getExpBar()->getPercentage(), 100.0f);
    EXPECT_EQ(head->getStrengthText()->getString(), "80/120");
    // 80 / 120 is 66.67 percent, hence the tolerance instead of an exact match.
    EXPECT_NEAR(head->getStrengthBar()->getPercentage(), 66.67f, 0.01f);
    // The currency labels sit right of their icons.
    for (engine::LabelTTF* l : {head->getGoldLabel(), head->getCopperLabel()}) EXPECT_GT(l->getPositionX(), 160.0f + 55);

    EXPECT_EQ(GlobalData::getUserGold(), 5000);
    EXPECT_EQ(GlobalData::getUserCopper(), 120000);
    EXPECT_EQ(gd->getlevel(), 30);
    EXPECT_EQ(gd->getvipRank(), 2);
    EXPECT_EQ(gd->getname(), "本地主公");
    EXPECT_FLOAT_EQ(gd->getexp(), 150);
    EXPECT_FLOAT_EQ(gd->getmaxExp(), 100);
    EXPECT_FLOAT_EQ(gd->getstrength(), 80);
    EXPECT_FLOAT_EQ(gd->getmaxStrength(), 120);
    EXPECT_FLOAT_EQ(gd->getenergy(), 20);
    EXPECT_FLOAT_EQ(gd->getmaxEnergy(), 50);
    EXPECT_EQ(gd->getCurFormationID(), 3);
    EXPECT_EQ(gd->getactivityCharge(), 1);
    EXPECT_EQ(gd->getactivitycost(), 2);
    EXPECT_EQ(gd->getactivityGambel(), 3);
    EXPECT_EQ(gd->getIsChat(), 0.0f);
    // "1,2,0" is split at the commas into three strings; they are not turned into numbers.
    EXPECT_EQ(gd->getTaskVectort(), (std::vector<std::string>{"1", "2", "0"}));
    // The message is also kept as it came, so a value can be read by its key from playerData.
    EXPECT_EQ(gd->playerData["pvp"].asInt(), 15);
    ASSERT_TRUE(gd->generals.isArray());
    EXPECT_EQ(gd->generals[0]["name"].asString(), "赵云");
    // The name is also written to the user defaults, apart from GlobalData.
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("uname"), "本地主公");
}

TEST_F(HeadBarTest, PlayerDataOfTheWrongShapeShowsZeroes) {
    GameHeadLayer* head = makeHead();
    Json::Value body;
    // A text where a number belongs reads as 0, and so does a key that is absent, such as gold
    // here. With the limit at 0 too, the experience shows "0/0" and its bar stays empty.
    body["m"]["exp"] = "lots";
    body["m"]["nextExp"] = 0;
    body["m"]["strength"] = 5;
    // A "general" that is not a list must still leave an empty array behind, so that code walking
    // the generals finds none instead of a string.
    body["m"]["general"] = "none";
    playerData(body);
    EXPECT_EQ(head->getExpText()->getString(), "0/0");
    EXPECT_FLOAT_EQ(head->getExpBar()->getPercentage(), 0.0f);
    // A stamina without a limit does not divide by zero: the bar is full.
    EXPECT_EQ(head->getStrengthText()->getString(), "5/0");
    EXPECT_FLOAT_EQ(head->getStrengthBar()->getPercentage(), 100.0f);
    EXPECT_EQ(head->getGoldLabel()->getString(), "0");
    EXPECT_TRUE(GlobalData::Instance()->generals.isArray());
    EXPECT_EQ(GlobalData::Instance()->generals.size(), 0u);
}

TEST_F(HeadBarTest, UpdateWithOnlyGoldChangesOnlyGold) {
    GameHeadLayer* head = makeHead();
    playerData(samplePlayerData());
    GlobalData* gd = GlobalData::Instance();
    // The four texts are taken before the update and compared as one list afterwards, so a change
    // to any of them fails the test.
    const auto before = std::vector<std::string>{head->getCopperLabel()->getString(), head->getLevelLabel()->getString(),
                                                 head->getExpText()->getString(), head->getStrengthText()->getString()};
    Json::Value info;
    info["gold"] = 777;
    update(info);
    EXPECT_EQ(head->getGoldLabel()->getString(), "777");
    EXPECT_EQ(GlobalData::getUserGold(), 777);
    EXPECT_EQ((std::vector<std::string>{head->getCopperLabel()->getString(), head->getLevelLabel()->getString(),
                                        head->getExpText()->getString(), head->getStrengthText()->getString()}),
              before);
    EXPECT_EQ(GlobalData::getUserCopper(), 120000);
    EXPECT_EQ(gd->getlevel(), 30);
    EXPECT_FLOAT_EQ(gd->getstrength(), 80);
    EXPECT_EQ(gd->getCurFormationID(), 3);
    // The player data stays the one of 11102.
    EXPECT_EQ(gd->playerData["gold"].asInt(), 5000);
}

TEST_F(HeadBarTest, UpdateAppliesEachKeyItCarries) {
    GameHeadLayer* head = makeHead();
    playerData(samplePlayerData());
    GlobalData* gd = GlobalData::Instance();
    Json::Value info;
    // Starting from the full player data, the update changes some keys and leaves out others, such
    // as nextExp. What is left out must keep its earlier value.
    info["copper"] = 99;
    info["formationId"] = 7;
    info["strength"] = 30;
    info["maxStrength"] = 60;
    info["exp"] = 10;
    info["energy"] = 4.7;
    info["maxEnergy"] = 9;
    info["playerLevel"] = 31;
    info["vipLevel"] = 9;
    info["prompts"] = "0,0";
    info["gold"] = Json::Value();  // null: not present
    update(info);
    EXPECT_EQ(head->getCopperLabel()->getString(), "99");
    EXPECT_EQ(GlobalData::getUserCopper(), 99);
    EXPECT_EQ(head->getGoldLabel()->getString(), "5000");
    EXPECT_EQ(gd->getCurFormationID(), 7);
    EXPECT_EQ(head->getStrengthText()->getString(), "30/60");
    // Both halves of the pair come with the update: 30 / 60 gives 50 percent.
    EXPECT_FLOAT_EQ(head->getStrengthBar()->getPercentage(), 50.0f);
    EXPECT_FLOAT_EQ(gd->getmaxStrength(), 60);
    // Experience without its limit keeps the limit already known.
    EXPECT_EQ(head->getExpText()->getString(), "10/100");
    // 10 against the 100 kept from the player data, where the bar stood full at 150 / 100.
    EXPECT_FLOAT_EQ(head->getExpBar()->getPercentage(), 10.0f);
    EXPECT_FLOAT_EQ(gd->getexp(), 10);
    EXPECT_FLOAT_EQ(gd->getenergy(), 4);  // read as an integer
    EXPECT_FLOAT_EQ(gd->getmaxEnergy(), 9);
    EXPECT_EQ(head->getLevelLabel()->getString(), "31");
    EXPECT_EQ(gd->getlevel(), 31);
    EXPECT_EQ(gd->getvipRank(), 2);  // "vipLevel" changes nothing
    EXPECT_EQ(gd->getTaskVectort(), (std::vector<std::string>{"0", "0"}));
    // The log gives the number of parts that "0,0" was split into.
    EXPECT_TRUE(harness().logContains("vector长度:2"));
}

TEST_F(HeadBarTest, PlayerDataAndUpdatesOfShownValuesPostTheChangeNoticeOnce) {
    makeHead();
    const auto posts = [this] { return postCount(GlobalData::kPlayerDataChangedMsg); };
    // Counted from here on, because creating the bar may already have posted.
    const std::size_t start = posts();
    playerData(samplePlayerData());
    // The full player data sets many values but posts a single notice.
    ASSERT_EQ(posts(), start + 1);
    struct Case {
        const char* info;
        std::size_t added;
    };
    // Each row is an update and the number of posts it must add. Three values in one update still
    // add 1, and energy or the level alone is enough for 1. The last row adds 0: the formation and
    // the prompts do not count, and a null gold is taken as absent.
    for (const Case& c : {Case{R"({"gold":1})", 1}, Case{R"({"copper":2,"strength":3,"exp":4})", 1},
                          Case{R"({"energy":5})", 1}, Case{R"({"playerLevel":31})", 1},
                          Case{R"({"formationId":7,"prompts":"0,0","gold":null})", 0}}) {
        Json::Value info;
        ASSERT_TRUE(jsonParse(c.info, info));
        const std::size_t before = posts();
        update(info);
        EXPECT_EQ(posts(), before + c.added) << c.info;
    }
}

TEST_F(HeadBarTest, ChatPushesLandInTheirHistories) {
    GameHeadLayer* head = makeHead();
    GlobalData* gd = GlobalData::Instance();
    // Shown by hand first, so that the later checks tell a button that was hidden from one that
    // never showed.
    head->getChatButton()->setVisible(true);

    // Category 3 goes to the system history alone, posts CHAT_SYS and leaves the chat button as it
    // is.
    push(GameHeadLayer::kMsgChat, chatPush(3, "系统", "维护通知"));
    EXPECT_EQ(gd->systemChat->count(), 1u);
    EXPECT_EQ(gd->playerChat->count(), 0u);
    EXPECT_EQ(postCount("CHAT_SYS"), 1u);
    // The odd capitals are part of the notice's name; an observer has to spell it the same way.
    EXPECT_EQ(postCount("ChAT_PLAYER"), 0u);
    EXPECT_TRUE(head->getChatButton()->isVisible());

    // Category 2 goes to the player history, posts ChAT_PLAYER and hides the chat button.
    push(GameHeadLayer::kMsgChat, chatPush(2, "曹操", "hello"));
    EXPECT_EQ(gd->playerChat->count(), 1u);
    EXPECT_EQ(gd->edictChat->count(), 0u);
    EXPECT_EQ(postCount("ChAT_PLAYER"), 1u);
    EXPECT_FALSE(head->getChatButton()->isVisible());
    // Each entry is the whole message as indented JSON text.
    auto* line = gd->playerChat->objectAt<engine::String>(0);
    ASSERT_NE(line, nullptr);
    EXPECT_NE(line->getString().find('\n'), std::string::npos);
    Json::Value parsed;
    // The stored text must parse back into the message with its "m" wrapper, which is where
    // readers look for the sender.
    ASSERT_TRUE(Json::Reader().parse(line->getString(), parsed));
    EXPECT_EQ(parsed["m"]["sender"].asString(), "曹操");

    EXPECT_TRUE(rollBars().empty());
    push(GameHeadLayer::kMsgChat, chatPush(5, "刘备", "edict one"));
    push(GameHeadLayer::kMsgChat, chatPush(5, "刘备", "edict two"));
    // One line of category 2 and two of category 5: an edict is kept in the player history as well
    // as in its own.
    EXPECT_EQ(gd->playerChat->count(), 3u);
    EXPECT_EQ(gd->edictChat->count(), 2u);
    EXPECT_EQ(postCount("ChAT_PLAYER"), 3u);
    // One bar, however many edicts wait.
    auto bars = rollBars();
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0]->getParent(), head);
    EXPECT_EQ(bars[0]->getTag(), GameHeadLayer::kChatRollBarTag);
    EXPECT_EQ(bars[0]->getZOrder(), 10);
    // The bar hangs on the head bar at (160, 130), 110 below the middle of the window.
    EXPECT_EQ(bars[0]->getPosition(), engine::Point(160, 240 - 110));
    EXPECT_EQ(gd->getIsAppearChatBar(), 1);
}

TEST_F(HeadBarTest, ChatHistoriesKeepTheNewestHundred) {
    makeHead();
    GlobalData* gd = GlobalData::Instance();
    for (int i = 0; i < 105; ++i) push(GameHeadLayer::kMsgChat, chatPush(2, "p", "line " + std::to_string(i)));
    for (int i = 0; i < 103; ++i) push(GameHeadLayer::kMsgChat, chatPush(3, "s", "sys " + std::to_string(i)));
    ASSERT_EQ(gd->playerChat->count(), 100u);
    ASSERT_EQ(gd->systemChat->count(), 100u);
    Json::Value first, last;
    ASSERT_TRUE(Json::Reader().parse(gd->playerChat->objectAt<engine::String>(0)->getString(), first));
    ASSERT_TRUE(Json::Reader().parse(gd->playerChat->objectAt<engine::String>(99)->getString(), last));
    EXPECT_EQ(first["m"]["message"].asString(), "line 5");
    EXPECT_EQ(last["m"]["message"].asString(), "line 104");
    ASSERT_TRUE(Json::Reader().parse(gd->systemChat->objectAt<engine::String>(0)->getString(), first));
    EXPECT_EQ(first["m"]["message"].asString(), "sys 3");
}

TEST_F(HeadBarTest, APushedLineOver16KiBIsNotKept) {
    makeHead();
    GlobalData* gd = GlobalData::Instance();
    const std::string big(17 * 1024, 'z');
    // What is kept is the whole message as JSON, not just the text, so the line that fits stays 1
    // KiB under the bound to leave room for the other fields.
    const std::string fits(15 * 1024, 'y');
    // Category 5 has to come last: its fitting line puts up a roll bar, and the check for no bars
    // would then fail for any category after it.
    for (int category : {3, 2, 5}) {
        SCOPED_TRACE(category);
        const std::size_t player = gd->playerChat->count(), edicts = gd->edictChat->count(),
                          system = gd->systemChat->count(), postsBefore = harness().posts().size();
        // Cleared in each round, so that a log entry from the category before cannot satisfy the
        // check.
        harness().log().clear();
        push(GameHeadLayer::kMsgChat, chatPush(category, "p", big));
        EXPECT_EQ(gd->playerChat->count(), player);
        EXPECT_EQ(gd->edictChat->count(), edicts);
        EXPECT_EQ(gd->systemChat->count(), system);
        // A line that is not kept must not be announced either, so the count of all posts stays
        // the same.
        EXPECT_EQ(harness().posts().size(), postsBefore);
        EXPECT_TRUE(rollBars().empty());
        EXPECT_TRUE(harness().logContains("GlobalData: a pushed line of "));
        // The log may say that a line was dropped but must not repeat its text; a run of z would
        // show that it did.
        for (const std::string& l : harness().logLines()) {
            if (l.find("GlobalData:") != std::string::npos) {
                EXPECT_EQ(l.find("zzzz"), std::string::npos) << l;
            }
        }
        push(GameHeadLayer::kMsgChat, chatPush(category, "p", fits));
        // The two histories are added up because the category decides which one grows: system for
        // 3, player for 2 and 5. Either way the sum goes up by one.
        EXPECT_EQ(gd->playerChat->count() + gd->systemChat->count(), player + system + 1);
    }
    // Of the six lines pushed, only the fitting one of category 5 is an edict.
    EXPECT_EQ(gd->edictChat->count(), 1u);

    // The marquee keeps its lines under the same bound.
    const std::size_t lines = gd->marqueeTexts->count();
    // The JSON is put together as text, which works because the content is one repeated letter and
    // needs no escaping.
    push(GameHeadLayer::kMsgMarquee, R"({"m":{"content":")" + big + R"("}})");
    EXPECT_EQ(gd->marqueeTexts->count(), lines);
    push(GameHeadLayer::kMsgMarquee, R"({"m":{"content":")" + fits + R"("}})");
    EXPECT_EQ(gd->marqueeTexts->count(), lines + 1);
}

TEST_F(HeadBarTest, EdictWhileTheChatScreenIsOpenMakesADeafBar) {
    makeHead();
    // Set before the push, because the state of the chat screen decides how the bar is made.
    GlobalData::Instance()->setIsChat(1.0f);
    push(GameHeadLayer::kMsgChat, chatPush(5, "刘备", "edict"));
    auto bars = rollBars();
    ASSERT_EQ(bars.size(), 1u);
    // The cast relies on rollBars() having picked the node by its type name.
    auto* bar = static_cast<ChatRollBar*>(bars[0]);
    // Two frames give the button time to register for touches, so the check does not pass merely
    // because it came too early.
    harness().stepFrames(2);
    EXPECT_FALSE(engine::Director::getInstance()->getTouchDispatcher()->isRegistered(bar->getButton()));
}

TEST_F(HeadBarTest, MarqueeLinesGoBehindTheQueue) {
    GameHeadLayer* head = makeHead();
    GlobalData* gd = GlobalData::Instance();
    // The bar starts the marquee with one empty line.
    ASSERT_GE(gd->marqueeTexts->count(), 1u);
    EXPECT_EQ(gd->marqueeTexts->objectAt<engine::String>(0)->getString(), "");
    ASSERT_NE(head->getMarquee(), nullptr);
    EXPECT_FLOAT_EQ(head->getMarquee()->getPositionX(), 63);
    push(GameHeadLayer::kMsgMarquee, R"({"m":{"content":"欢迎"}})");
    bool found = false;
    // Looks through the whole queue, since the new line's place depends on how many lines already
    // wait.
    for (engine::Ref* r : *gd->marqueeTexts) found |= static_cast<engine::String*>(r)->getString() == "欢迎";
    EXPECT_TRUE(found);
}

TEST_F(HeadBarTest, NoticeReplyAndPushReplyOnlyLog) {
    makeHead();
    GlobalData::Instance()->setguideStep(3);
    // Neither reply may open anything on the main layer; the number of children would give away a
    // notice window.
    const std::size_t children = mainLayer()->getChildrenCount();
    push(GameHeadLayer::kMsgNotice, R"({"m":{"notice":{}}})");
    EXPECT_TRUE(harness().logContains("弹出公告"));
    EXPECT_EQ(mainLayer()->getChildrenCount(), children);
    push(GameHeadLayer::kMsgPushToken, R"({"m":{"status":1}})");
    EXPECT_TRUE(harness().logContains("已发"));
}

TEST_F(HeadBarTest, DroppedGeneralShowShieldsTouchesThenEnds) {
    makeHead();
    push(GameHeadLayer::kMsgDropGeneral, R"({"m":{"dropGeneral":{"bigPic":"zhaoyun","quality":5}}})");
    // The show does not begin with the push but some time within the next 2.05 seconds.
    EXPECT_EQ(link()->getChildByTag(GameHeadLayer::kDropShowTag), nullptr);
    harness().step(2.05f);
    auto* shield = dynamic_cast<TopLayer*>(link()->getChildByTag(GameHeadLayer::kDropShowTag));
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->getZOrder(), 0);
    EXPECT_TRUE(harness().logContains("掉落武将"));
    ASSERT_EQ(shield->getChildrenCount(), 1u);
    auto* card = dynamic_cast<engine::Sprite*>(shield->getChildren()[0]);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getImageName(), "WJ/KP/b_zhaoyun.jpg");
    EXPECT_EQ(card->getPosition(), engine::Point(160, 240 + 50));
    EXPECT_EQ(effectCount("Music/Generals_3.ogg"), 1u);
    // While the shield is up it is registered for touches, which is how it keeps them from the
    // screen below.
    EXPECT_TRUE(engine::Director::getInstance()->getTouchDispatcher()->isRegistered(shield));

    harness().step(1.0f);
    // The card starts at a scale of 0.3 and grows 3.3 times, to 0.99.
    EXPECT_NEAR(card->getScale(), 0.3f * 3.3f, 0.01f);
    ASSERT_NE(link()->getChildByTag(GameHeadLayer::kDropShowTag), nullptr);
    // With the second stepped above, this makes 2.55 seconds since the shield was found, by which
    // time the show must have removed it and freed the touches.
    harness().step(1.55f);
    EXPECT_EQ(link()->getChildByTag(GameHeadLayer::kDropShowTag), nullptr);
    // It ran once.
    harness().step(2.1f);
    EXPECT_EQ(link()->getChildByTag(GameHeadLayer::kDropShowTag), nullptr);
}

TEST_F(HeadBarTest, DroppedGeneralNamedWithAPathIsAMissingPicture) {
    makeHead();
    // Pushes the drop and steps past the delay, so that on return the show is either up or will
    // not come.
    auto drop = [this](const char* pic) {
        Json::Value body;
        body["m"]["dropGeneral"]["bigPic"] = pic;
        body["m"]["dropGeneral"]["quality"] = 1;
        push(GameHeadLayer::kMsgDropGeneral, body);
        harness().step(2.05f);
    };
    // With placeholders on, a stand-in card plays the show.
    for (const char* pic : {"../../etc/passwd", "a/b", "x\\y", ""}) {
        SCOPED_TRACE(pic);
        drop(pic);
        auto* shield = link()->getChildByTag(GameHeadLayer::kDropShowTag);
        ASSERT_NE(shield, nullptr);
        ASSERT_EQ(shield->getChildrenCount(), 1u);
        EXPECT_EQ(static_cast<engine::Sprite*>(shield->getChildren()[0])->getImageName(), "WJ/KP/b_missing.jpg");
        // Outlasts the show, so the next name does not find the shield of this one.
        harness().step(2.6f);
        EXPECT_EQ(link()->getChildByTag(GameHeadLayer::kDropShowTag), nullptr);
    }
    // Without a picture there is no show, so nothing blocks the touches.
    struct NoPlaceholders {
        // The switch is global. Turning it back on in the destructor restores it even when a
        // failed ASSERT leaves the test early, so later tests still get their pictures.
        NoPlaceholders() { engine::PlaceholderFactory::setEnabled(false); }
        ~NoPlaceholders() { engine::PlaceholderFactory::setEnabled(true); }
    } off;
    drop("../secret");
    EXPECT_EQ(link()->getChildByTag(GameHeadLayer::kDropShowTag), nullptr);
    // A well-formed name has no show either when its picture cannot be loaded.
    drop("zhaoyun");
    EXPECT_EQ(link()->getChildByTag(GameHeadLayer::kDropShowTag), nullptr);
}

TEST_F(HeadBarTest, TitleIsReplacedOnlyByARealSprite) {
    GameHeadLayer* head = makeHead();
    engine::Sprite* old = head->getTitle();
    ASSERT_NE(old, nullptr);
    // A null sprite is ignored and the title on show stays, so the bar is never left without one.
    head->setInfoFontSprite(nullptr);
    EXPECT_EQ(head->getTitle(), old);
    engine::Sprite* title = engine::Sprite::create("MainView/title.png");
    head->setInfoFontSprite(title);
    EXPECT_EQ(head->getTitle(), title);
    EXPECT_EQ(title->getParent(), head);
    EXPECT_EQ(title->getZOrder(), 100);
    EXPECT_EQ(old->getParent(), nullptr);
}

TEST_F(HeadBarTest, CleanLeavesNothingRegistered) {
    GameHeadLayer* head = makeHead();
    // Puts up a roll bar first, so that clean() has one to take away.
    push(GameHeadLayer::kMsgChat, chatPush(5, "刘备", "edict"));
    // Keeps the object alive through clean(), so that its parent and its reference count can still
    // be read.
    head->retain();
    GameHeadLayer::clean();
    EXPECT_EQ(GameHeadLayer::m_instance, nullptr);
    EXPECT_EQ(head->getParent(), nullptr);
    // All the messages the head bar handles: a handler left behind would send later messages to an
    // object that is gone.
    for (int id : {11102, 11103, 10998, 10104, 10997, 23000, 19021})
        EXPECT_EQ(SocketDataAndLoad::findMsgObj(id), nullptr) << id;
    // The roll bar went with it.
    EXPECT_EQ(GlobalData::Instance()->getIsAppearChatBar(), 0);
    // Only this test's reference is left.
    EXPECT_EQ(head->retainCount(), 1u);
    head->release();
    // A new head bar is a new object that asks for the player data again.
    sent();
    makeHead();
    auto cmds = sent();
    ASSERT_FALSE(cmds.empty());
    EXPECT_EQ(cmds[0].id, 11102);
}

} // namespace
