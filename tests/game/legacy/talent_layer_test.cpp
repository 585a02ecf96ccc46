// The older general detail: the page rebuilt from each 23004 reply, its
// buttons (formation list, attribute sheet, protection), the notifications
// that ask again, and the description popup that any touch closes.
#include "legacy/TalentLayer.h"

#include "engine/labels/ProgressTimer.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/ScrollView.h"
#include "fight/FormationSelectLayer.h"
#include "game/legacy/LegacyScreenTest.h"
#include "legacy/ClickPicButton.h"
#include "legacy/GeneralInfoLayer.h"
#include "legacy/TalentPopupLayer.h"
#include "socket/SocketDataAndLoad.h"

namespace {

using legacytest::jsonText;

// Builds the general of a 23004 reply with every key the page reads. The tests change single keys
// on the result, so a new key the page depends on belongs here as well.
Json::Value general(const char* name, int stars, int talents) {
    Json::Value g;
    g["generalname"] = name;
    g["onformation"] = 1;
    g["bigPic"] = "zhangfei";
    g["cnation"] = 2;
    g["starLv"] = stars;
    g["generallevel"] = 12;
    g["exp"] = 30;
    g["nextExp"] = 120;
    g["troopname"] = "骑兵";
    g["skillname"] = "咆哮";
    g["hp"] = 900;
    g["tong"] = 70;
    g["yong"] = 95;
    g["zhi"] = 30;
    g["intro"] = "燕人";
    g["upgrade"] = 1;
    g["stepUp"] = 0;
    g["lock"] = false;
    // Set as an array on purpose: with no talents the loop appends nothing, and the key would
    // otherwise be missing instead of holding an empty list.
    g["talentIntro"] = Json::Value(Json::arrayValue);
    for (int i = 0; i < talents; ++i) {
        Json::Value t;
        t["name"] = "天赋" + std::to_string(i);
        t["intro"] = "说明" + std::to_string(i);
        // Talents with an even index are unlit and those with an odd one lit, so two talents cover
        // both colours.
        t["isLight"] = i % 2;
        g["talentIntro"].append(t);
    }
    return g;
}

class TalentLayerTest : public legacytest::LegacyTest {
protected:
    void SetUp() override {
        // The portrait's size has to be known before the screen loads the picture, so it is set
        // ahead of the base SetUp and of opening the page.
        setImageSize("b_zhangfei.jpg", engine::Size(100, 150));
        LegacyTest::SetUp();
        screen = open(TalentLayer::create());
        ASSERT_NE(screen, nullptr);
    }
    // Plays a 23004 reply around the given general and steps a moment, so that the rebuilt page is
    // in place when the test looks at it.
    void answer(const Json::Value& g) {
        replyWith(23004, legacytest::body("general", g));
        harness().step(0.05f);
    }
    TalentLayer* screen = nullptr;
};

TEST_F(TalentLayerTest, EachReplyRebuildsThePage) {
    // Opening the page asks for nothing; the request goes out only when showTalentInfo gives it an
    // id.
    EXPECT_TRUE(commands(23004).empty());
    screen->showTalentInfo(3001);
    EXPECT_EQ(lastArgs(23004), std::vector<std::string>{"3001"});

    answer(general("张飞", 3, 2));
    engine::Node* content = screen->getContent();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(text(screen->getTitleName()), "张飞(已上阵)");
    ASSERT_NE(screen->getPortrait(), nullptr);
    EXPECT_EQ(screen->getPortrait()->getImageName(), "b_zhangfei.jpg");
    EXPECT_EQ(count(content, "image:0008_0011.png"), 1u);
    EXPECT_EQ(count(content, "image:0003_0001.png"), 3u);
    // The count compares whole texts: "30" is found once, as the zhi value, although "30/120" is
    // on the page too.
    for (const char* shown : {"张飞", "12", "30/120", "骑兵", "咆哮", "900", "70", "95", "30", "非保护状态"})
        EXPECT_EQ(count(content, shown), 1u) << shown;
    engine::ProgressTimer* bar = testsupport::findFirstOf<engine::ProgressTimer>(content);
    ASSERT_NE(bar, nullptr);
    // 30 of 120 points of experience fill a quarter of the bar.
    EXPECT_FLOAT_EQ(bar->getPercentage(), 25);
    EXPECT_TRUE(screen->getButton(TalentLayer::kLevelUpId)->getIsTouch());
    EXPECT_FALSE(screen->getButton(TalentLayer::kStepUpId)->getIsTouch());
    EXPECT_EQ(screen->getButton(TalentLayer::kProtectId)->getBtnName()->getString(), "保护");
    // The protect button ends 10 points left of "升阶".
    EXPECT_FLOAT_EQ(screen->getButton(TalentLayer::kProtectId)->boundingBox().getMaxX(),
                    screen->getButton(TalentLayer::kStepUpId)->boundingBox().getMinX() - 10);
    // Talents from the top: unlit ones grey.
    engine::LabelTTF* unlit = labelWithText(content, "说明0");
    ASSERT_NE(unlit, nullptr);
    EXPECT_EQ(unlit->getColor(), (engine::Color3B{166, 166, 166}));
    EXPECT_EQ(labelWithText(content, "说明1")->getColor(), engine::colors::white);
    engine::ScrollView* view = screen->getTalentView();
    ASSERT_NE(view, nullptr);
    const float h = view->getContentSize().height;
    // The view is 64 high and offset 0 shows the bottom, so a list 200 high starts at 64 - 200 =
    // -136, with the heading at the top.
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 64 - h);
    EXPECT_FLOAT_EQ(labelWithText(content, "天赋:")->getPositionY(), h);

    // A second reply leaves nothing of the first.
    Json::Value second = general("关羽", 0, 0);
    second["onformation"] = 0;
    second["bigPic"] = "guanyu";
    second["lock"] = true;
    second["stepUp"] = 2;
    // The second general differs in each part that could be left behind: name, picture, stars,
    // talents, lock and step-up state.
    answer(second);
    EXPECT_EQ(text(screen->getTitleName()), "关羽(不在阵上)");
    EXPECT_EQ(count(screen, "张飞(已上阵)"), 0u);
    EXPECT_EQ(count(screen, "张飞"), 0u);
    EXPECT_EQ(count(screen, "image:b_zhangfei.jpg"), 0u);
    EXPECT_EQ(count(screen, "image:b_guanyu.jpg"), 1u);
    EXPECT_EQ(count(screen, "image:0003_0001.png"), 0u);
    EXPECT_EQ(count(screen, "天赋0"), 0u);
    EXPECT_EQ(count(screen, "保护状态"), 1u);
    EXPECT_EQ(screen->getButton(TalentLayer::kProtectId)->getBtnName()->getString(), "取消");
    // stepUp is 2 here and was 0 before, and the button is off both times. The value must not be
    // read as a plain yes or no.
    EXPECT_FALSE(screen->getButton(TalentLayer::kStepUpId)->getIsTouch());
    // No talents: the heading alone makes the list's height.
    engine::LabelTTF* heading = labelWithText(screen->getContent(), "天赋:");
    ASSERT_NE(heading, nullptr);
    EXPECT_FLOAT_EQ(screen->getTalentView()->getContentSize().height, heading->getContentSize().height);
}

TEST_F(TalentLayerTest, ButtonsAndTheNotificationsThatAskAgain) {
    // Before any id: -1.
    engine::NotificationCenter::getInstance()->postNotification(TalentLayer::kRefreshMsg);
    // The page already listens for the refresh notification when it has no general yet, and then
    // sends -1 as the id.
    EXPECT_EQ(lastArgs(23004), std::vector<std::string>{"-1"});

    screen->showTalentInfo(3001);
    // "信息" idles until a reply is here.
    screen->pressedBtn(screen->getButton(TalentLayer::kInfoId), 0);
    // The press came before any reply, so there is no general to show and no sheet may open.
    EXPECT_EQ(MainMenuLayer::getTopLayer(), screen);
    answer(general("张飞", 1, 0));
    ASSERT_TRUE(tapAfterFrame(screen->getButton(TalentLayer::kInfoId)));
    auto* sheet = dynamic_cast<GeneralInfoLayer*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->getGeneralId(), 3001);
    EXPECT_EQ(lastArgs(23030), std::vector<std::string>{"3001"});
    // The sheet lies over the page and has to go before the page's own buttons can be tapped
    // again.
    MainMenuLayer::removeLayer(sheet);

    clearSent();
    ASSERT_TRUE(tapAfterFrame(screen->getButton(TalentLayer::kProtectId)));
    EXPECT_EQ(lastArgs(23031), std::vector<std::string>{"3001"});
    // The page does not flip the lock by itself. It waits for the 23031 reply and then asks for
    // the general again, so the label and state come from the server.
    replyWith(23031, "{}");
    EXPECT_EQ(lastArgs(23004), std::vector<std::string>{"3001"});

    // This notification carries the new general's id as text. The page takes it over as its own id
    // before asking, so later requests use 3055 too.
    engine::NotificationCenter::getInstance()->postNotification(TalentLayer::kPromotedMsg, engine::String::create("3055"));
    EXPECT_EQ(screen->getGeneralId(), 3055);
    EXPECT_EQ(lastArgs(23004), std::vector<std::string>{"3055"});

    // "换阵" opens the formation list and takes the page away.
    harness().posts().clear();
    ASSERT_TRUE(tapAfterFrame(screen->getButton(TalentLayer::kFormationId)));
    EXPECT_NE(dynamic_cast<FormationSelectLayer*>(MainMenuLayer::getTopLayer()), nullptr);
    EXPECT_EQ(screen->getParent(), nullptr);
    EXPECT_EQ(postedCount("GENERAL_REFLESH_MSG"), 1);
    // Leaving must also end the page's claim on both replies, or an answer that comes late would
    // be handed to a page no longer shown.
    for (int id : {23004, 23031}) EXPECT_NE(SocketDataAndLoad::findMsgObj(id), screen) << id;
    clearSent();
    engine::NotificationCenter::getInstance()->postNotification(TalentLayer::kRefreshMsg);
    // The notification is ignored now, so the page has stopped observing as well as left the
    // screen.
    EXPECT_TRUE(commands(23004).empty());
}

TEST_F(TalentLayerTest, ThePortraitOpensTheDescriptionThatAnyTouchCloses) {
    screen->showTalentInfo(3001);
    answer(general("张飞", 1, 0));
    ASSERT_TRUE(tapAfterFrame(screen->getPortrait()));
    auto* popup = testsupport::findFirstOf<TalentPopupLayer>(screen->getContent());
    ASSERT_NE(popup, nullptr);
    // The popup removes itself on the next touch, and the test still reads its parent after that,
    // so it needs a reference of its own.
    keep(popup);
    EXPECT_EQ(count(popup, "简介:\n燕人"), 1u);
    EXPECT_FLOAT_EQ(popup->getContentSize().width, 186);

    // The touch on "保护" only closes the popup.
    clearSent();
    ASSERT_TRUE(tapAfterFrame(screen->getButton(TalentLayer::kProtectId)));
    EXPECT_EQ(popup->getParent(), nullptr);
    // The popup swallows the touch that closes it, so the button underneath sends nothing. The
    // next tap on the same spot goes through.
    EXPECT_TRUE(commands(23031).empty());
    ASSERT_TRUE(tapAfterFrame(screen->getButton(TalentLayer::kProtectId)));
    EXPECT_EQ(commands(23031).size(), 1u);
}

// Most keys are missing and the rest hold values the page cannot use: a negative star count, an
// object where the talents should be an array, and a picture name with a path in it.
TEST_F(TalentLayerTest, MissingKeysShowDefaults) {
    screen->showTalentInfo(7);
    replyWith(23004, R"({"m":{"general":{"starLv":-3,"nextExp":0,"exp":5,"talentIntro":{"name":1},"bigPic":"../x"}}})");
    ASSERT_NE(screen->getContent(), nullptr);
    EXPECT_EQ(text(screen->getTitleName()), "(不在阵上)");
    EXPECT_EQ(count(screen, "image:0003_0001.png"), 0u);
    EXPECT_EQ(count(screen, "image:0008_0010.png"), 1u);
    EXPECT_EQ(count(screen, "5/0"), 1u);
    // With nextExp at 0 there is nothing to divide by, so the bar is shown full while the text
    // still reads 5/0.
    EXPECT_FLOAT_EQ(testsupport::findFirstOf<engine::ProgressTimer>(screen->getContent())->getPercentage(), 100);
    EXPECT_EQ(screen->getPortrait()->getImageName(), "b_missing.jpg");
    // Here m is a number and has no general inside. The page must cope with that and still show
    // the same title.
    replyWith(23004, R"({"m":5})");
    EXPECT_EQ(text(screen->getTitleName()), "(不在阵上)");
}

} // namespace
