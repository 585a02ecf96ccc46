// The role screen and its player card, and the pieces no tab reaches yet:
// the statistics page, the encyclopedia grid and the active-bonuses dialog.
#include "user/GameRoleInfoLayer.h"

#include "GameHeadLayer.h"
#include "engine/views/ScrollView.h"
#include "game/user/UserTestSupport.h"
#include "store/VipMainLayer.h"
#include "ui/CountDownLabel.h"
#include "ui/RadioButton.h"
#include "ui/RadioViewLayer.h"
#include "socket/SocketDataAndLoad.h"
#include "user/AddStatusDialog.h"
#include "user/GameDictLayer.h"
#include "user/RoleStatisticsLayer.h"
#include "user/UserInfoLayer.h"

namespace usertest {
namespace {

using engine::Point;

// The argument must be a complete JSON object; "{}" gives a reply with a player but no keys.
std::string card(const std::string& player) { return R"({"m":{"player":)" + player + "}}"; }

class RoleScreenTest : public UserTest {
protected:
    // Calls the head bar's handler with a sender that carries the avatar's id, so no touch is
    // involved. The result is null if another screen ends up on top.
    GameRoleInfoLayer* open() {
        GameHeadLayer::getInstance()->sendRoleMsg(sender(GameHeadLayer::kRoleCardId), BaseButton::kButtonEvent);
        settle();
        return dynamic_cast<GameRoleInfoLayer*>(MainMenuLayer::getTopLayer());
    }
    // Null while no reply has come or another page is shown. The text helpers below do not check
    // for that, so a card reply has to be delivered before they are used.
    static UserInfoLayer* shown(GameRoleInfoLayer* page) { return dynamic_cast<UserInfoLayer*>(page->getContent()); }
    static std::string text(GameRoleInfoLayer* page, UserInfoLayer::Value v) {
        return shown(page)->getValue(v)->getString();
    }
    static std::string left(GameRoleInfoLayer* page, UserInfoLayer::Countdown c) {
        return shown(page)->getCountdown(c)->getLabel()->getString();
    }
};

TEST_F(RoleScreenTest, TheAvatarOpensOnePageThatAsksForTheCardAndShowsTheNewestReply) {
    GameRoleInfoLayer* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(GameHeadLayer::getInstance()->isVisible());
    EXPECT_EQ(count(GameRoleInfoLayer::kRoleMsg), 1u);
    // The page opens empty; the card is built when the reply to its request arrives.
    EXPECT_EQ(page->getContent(), nullptr);
    EXPECT_EQ(GameRoleInfoLayer::getInstance(), page);
    EXPECT_EQ(page->getTabBar()->getSelectedId(), 0);

    replyWith(GameRoleInfoLayer::kRoleMsg, card(R"({"playerName":"甲","prestige":1500,"prestigeRank":99})"));
    UserInfoLayer* first = shown(page);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(text(page, UserInfoLayer::kPrestige), "1500(99)");
    // A later reply replaces the card instead of adding a second one. Rank 99 is written out,
    // while 100 becomes "100+". Gold is shown as an unsigned 32-bit number, so -1 reads as 2^32 -
    // 1 = 4294967295.
    replyWith(GameRoleInfoLayer::kRoleMsg, card(R"({"playerName":"乙","prestige":1500,"prestigeRank":100,"gold":-1})"));
    EXPECT_EQ(all<UserInfoLayer>(page).size(), 1u);
    EXPECT_EQ(text(page, UserInfoLayer::kName), "乙");
    EXPECT_EQ(text(page, UserInfoLayer::kPrestige), "1500(100+)");
    EXPECT_EQ(text(page, UserInfoLayer::kGold), "4294967295");

    // Pressing the selected tab sends nothing and keeps the card.
    const std::vector<RadioButton*> tabs = all<RadioButton>(page->getTabBar());
    ASSERT_EQ(tabs.size(), 1u);
    // From here on this variable hides the helper function card(), so no further reply can be
    // built with it in this test.
    UserInfoLayer* card = shown(page);
    clearSent();
    harness().tap(centreOf(tabs[0]));
    settle();
    EXPECT_TRUE(hooks.sent.empty());
    EXPECT_EQ(shown(page), card);

    // The close button lies over the avatar: the same touch must not open the page again.
    BaseButton* close = nullptr;
    // The button is recognised by its picture; if several matched, the last one would be taken.
    for (BaseButton* b : all<BaseButton>(page)) {
        if (b->getImageName() == "0001_0012.png") close = b;
    }
    ASSERT_NE(close, nullptr);
    clearSent();
    harness().tap(centreOf(close));
    settle();
    EXPECT_EQ(MainMenuLayer::getTopLayer(), nullptr);
    // A touch passed on to the avatar would have sent the card request again.
    EXPECT_EQ(count(GameRoleInfoLayer::kRoleMsg), 0u);
    EXPECT_TRUE(GameHeadLayer::getInstance()->isVisible());
    clearSent();
    GameRoleInfoLayer* again = open();
    // A new page: no card until its own request is answered.
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getContent(), nullptr);
    EXPECT_EQ(count(GameRoleInfoLayer::kRoleMsg), 1u);
}

TEST_F(RoleScreenTest, CountdownsRunFromTheReplyAndMissingKeysShowTheirDefaults) {
    GameRoleInfoLayer* page = open();
    ASSERT_NE(page, nullptr);
    replyWith(GameRoleInfoLayer::kRoleMsg,
          card(R"({"nextStrengthTime":3725,"allStrengthTime":400000,"nextEnergyTime":-5,"strength":80,"maxStrength":120,"vipLevel":12})"));
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. 400000 are 111 hours (399600) plus 6:40,
    // so hours grow past two digits instead of turning into days. A negative time and a missing
    // key both show zero.
    EXPECT_EQ(left(page, UserInfoLayer::kNextStrength), "01:02:05");
    EXPECT_EQ(left(page, UserInfoLayer::kAllStrength), "111:06:40");
    EXPECT_EQ(left(page, UserInfoLayer::kNextEnergy), "00:00:00");
    EXPECT_EQ(left(page, UserInfoLayer::kAllEnergy), "00:00:00");
    EXPECT_EQ(text(page, UserInfoLayer::kStrength), "80/120");
    // Missing numbers count as 0 and a missing text is empty, so a partial reply still gives a
    // complete card.
    EXPECT_EQ(text(page, UserInfoLayer::kEnergy), "0/0");
    EXPECT_EQ(text(page, UserInfoLayer::kNation), "");
    EXPECT_EQ(shown(page)->getVipBadgeName(), "0001_0012.png");
    // One second takes the running countdown from 05 to 04, while one that stands at zero stays
    // there and does not go negative.
    harness().step(1.0f);
    EXPECT_EQ(left(page, UserInfoLayer::kNextStrength), "01:02:04");
    EXPECT_EQ(left(page, UserInfoLayer::kNextEnergy), "00:00:00");
}

TEST_F(RoleScreenTest, TheCardStartsWithTheNameRowAtTheTopAndValuesAfterTheirCaptions) {
    GameRoleInfoLayer* page = open();
    replyWith(GameRoleInfoLayer::kRoleMsg, card(R"({"playerName":"甲","nextStrengthTime":10})"));
    UserInfoLayer* c = shown(page);
    ASSERT_NE(c, nullptr);
    engine::ScrollView* view = c->getScrollView();
    // Captions are 1 em (13) high under the fixed metrics.
    EXPECT_FLOAT_EQ(view->getContainer()->getContentSize().height, 293);
    // An offset of -13 brings the top of the 293-point content level with the top of a view 280
    // points high, so the card opens at its first row.
    EXPECT_EQ(view->getContentOffset(), Point(0, -13));
    EXPECT_EQ(view->getPosition(), Point(0, 240 - 141));
    engine::LabelTTF* name = c->getValue(UserInfoLayer::kName);
    // "角色名称:": four characters and a colon, 13 * 4.5 wide.
    EXPECT_EQ(name->getPosition(), Point(32 + 58.5f + 7, 280));
    CountDownLabel* next = c->getCountdown(UserInfoLayer::kNextStrength);
    // The text begins 7 points after "下次体力恢复时间:".
    const float captionWidth = 13 * 8.5f;
    // A countdown is placed by the centre of its text, so half the width is taken off to get the
    // left edge: 32 + 110.5 + 7 = 149.5.
    EXPECT_FLOAT_EQ(next->getPositionX() - next->getLabel()->getContentSize().width / 2, 32 + captionWidth + 7);
    EXPECT_FLOAT_EQ(next->getPositionY(), 100);
}

TEST_F(RoleScreenTest, TheUnofferedTabsShowTheStatisticsAndTheEncyclopedia) {
    GameRoleInfoLayer* page = open();
    replyWith(GameRoleInfoLayer::kRoleMsg, card("{}"));
    clearSent();
    // The bar has a single tab, so the callback is called directly with the id of one it does not
    // offer. The old card goes at once, before the statistics have arrived.
    page->radioUIBtnCallBack(sender(1), BaseButton::kButtonEvent);
    EXPECT_EQ(page->getContent(), nullptr);
    EXPECT_EQ(count(GameRoleInfoLayer::kStatisticsMsg), 1u);
    replyWith(GameRoleInfoLayer::kStatisticsMsg,
          R"({"m":{"playerStatistics":{"currentNum":3,"maxNum":5,"damage":"1200","attackNum":-1}}})");
    auto* stats = dynamic_cast<RoleStatisticsLayer*>(page->getContent());
    ASSERT_NE(stats, nullptr);
    engine::Node* rows = stats->getScrollView()->getContainer();
    std::vector<float> ys;
    for (engine::LabelTTF* l : all<engine::LabelTTF>(rows)) {
        // The labels at x -20 form one column, one label for each row. Rows are 21 points apart,
        // with 36 between groups of four (427 to 391), which makes five groups. The comparison
        // also fixes the order in which the labels are found, top row first.
        if (l->getPositionX() == -20) ys.push_back(l->getPositionY());
    }
    EXPECT_EQ(ys, (std::vector<float>{490, 469, 448, 427, 391, 370, 349, 328, 292, 271, 250, 229, 193, 172, 151,
                                      130, 94, 73, 52, 31}));
    // The current and maximum numbers share one label, a number sent as a string is shown as it
    // is, and -1 again reads as unsigned.
    EXPECT_NE(labelWithText(rows, "3/5"), nullptr);
    EXPECT_NE(labelWithText(rows, "1200"), nullptr);
    EXPECT_NE(labelWithText(rows, "4294967295"), nullptr);
    EXPECT_EQ(stats->getScrollView()->getContentOffset(), Point(50, -220));

    page->radioUIBtnCallBack(sender(2), BaseButton::kButtonEvent);
    // Unlike the statistics, this page is there before any reply and sends its own request for the
    // generals.
    auto* dict = dynamic_cast<GameDictLayer*>(page->getContent());
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(count(GameDictLayer::kGeneralMsg), 1u);
}

TEST_F(RoleScreenTest, AScreenThatTakesTheCardIdLaterGivesItBackWhenItLeaves) {
    GameRoleInfoLayer* page = open();
    UserInfoLayer* other = UserInfoLayer::create(nullptr);
    // A second holder of 11105 on the stack: the newest gets the reply.
    SocketDataAndLoad::registerOnMsg(GameRoleInfoLayer::kRoleMsg, other, msg_selector(UserInfoLayer::initUserInfo));
    replyWith(GameRoleInfoLayer::kRoleMsg, card(R"({"playerName":"甲"})"));
    // The page still waits: the reply went to the newer holder alone and was not shared out.
    EXPECT_EQ(page->getContent(), nullptr);
    EXPECT_EQ(other->getValue(UserInfoLayer::kName)->getString(), "甲");
    // Unregistering names the holder, so the page's earlier registration stays and receives the
    // next reply.
    SocketDataAndLoad::unregisterOnMsg(GameRoleInfoLayer::kRoleMsg, other);
    replyWith(GameRoleInfoLayer::kRoleMsg, card(R"({"playerName":"乙"})"));
    ASSERT_NE(page->getContent(), nullptr);
    EXPECT_TRUE(assertBoxes().empty());
}

class EncyclopediaGridTest : public UserTest {};

TEST_F(EncyclopediaGridTest, FiveCellsARowWithAFrameOnEachAndAnEmptyListHasNoHeight) {
    GameDictLayer* dict = GameDictLayer::create();
    ASSERT_NE(dict, nullptr);
    hub->addChild(dict);
    settle();
    replyWith(GameDictLayer::kGeneralMsg,
          R"({"m":{"generals":[{"image":"a"},{"image":""},{},{"image":"b"},{"image":"c"},{"image":"d"},{"image":"e"}]}})");
    // Seven entries at five a row need two rows. Frames are drawn on all ten cells, including the
    // three without an entry. The empty image name and the missing one both get the placeholder,
    // which leaves five filled cells.
    EXPECT_EQ(dict->getRowCount(), 2);
    auto* view = dynamic_cast<engine::ScrollView*>(dict->getContent());
    ASSERT_NE(view, nullptr);
    engine::Node* grid = view->getContainer();
    int frames = 0, filled = 0, empty = 0;
    for (engine::Sprite* s : all<engine::Sprite>(grid)) {
        if (s->getImageName() == "0002_0010.png") ++frames;
        if (s->getImageName() == "Icon-Small-50.png") ++filled;
        if (s->getImageName() == "03.png") ++empty;
    }
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(filled, 5);
    EXPECT_EQ(empty, 2);
    const float frameHeight = spriteWithImage(grid, "0002_0010.png")->getContentSize().height;
    // The second row adds a pitch of 64, and one frame's height completes the grid.
    EXPECT_FLOAT_EQ(grid->getContentSize().height, 64 + frameHeight);

    // The equipment tab, then an empty reply.
    clearSent();
    ASSERT_TRUE(harness().tapNode(dict->getTab(1)));
    EXPECT_EQ(count(GameDictLayer::kEquipMsg), 1u);
    replyWith(GameDictLayer::kEquipMsg, R"({"m":{"equips":[]}})");
    view = dynamic_cast<engine::ScrollView*>(dict->getContent());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(dict->getRowCount(), 0);
    // With no rows there is no frame height to add either, so the content is exactly 0 high and
    // holds no sprites.
    EXPECT_FLOAT_EQ(view->getContainer()->getContentSize().height, 0);
    EXPECT_TRUE(all<engine::Sprite>(view->getContainer()).empty());
}

class ActiveBonusesTest : public UserTest {};

TEST_F(ActiveBonusesTest, TwoBonusesARowAndTheVipButtonOpensTheVipScreen) {
    InputMessage* msg = testsupport::makeMessage(
        UserInfoLayer::kStatusMsg,
        R"({"m":{"pvpList":[{"name":"甲","interval":65},{"name":"乙","interval":1},{"name":"丙","interval":3600}],"pveList":[]}})");
    AddStatusDialog* dialog = AddStatusDialog::create(msg);
    // The test gives up its reference right after creation, so the dialog must not count on it for
    // anything it still needs from the message.
    msg->release();
    ASSERT_NE(dialog, nullptr);
    engine::LabelTTF* a = labelWithText(dialog, "甲");
    engine::LabelTTF* b = labelWithText(dialog, "乙");
    engine::LabelTTF* c = labelWithText(dialog, "丙");
    ASSERT_TRUE(a && b && c);
    // The second bonus sits 145 points to the right in the same row; the third starts the next
    // row, 30 points lower, back in the first column.
    EXPECT_FLOAT_EQ(b->getPositionX() - a->getPositionX(), 145);
    EXPECT_FLOAT_EQ(a->getPositionY(), b->getPositionY());
    EXPECT_FLOAT_EQ(c->getPositionX(), a->getPositionX());
    EXPECT_FLOAT_EQ(a->getPositionY() - c->getPositionY(), 30);
    EXPECT_EQ(a->getColor(), engine::Color3B(0, 255, 0));
    EXPECT_EQ(all<CountDownLabel>(dialog).size(), 3u);
    // The interval of 65 seconds is shown as one minute and five seconds.
    EXPECT_NE(labelWithText(dialog, "00:01:05"), nullptr);

    UserInfoLayer* cardLayer = UserInfoLayer::create(nullptr);
    hub->addChild(cardLayer);
    // Id 1 first asks the server, and the dialog opens when the reply arrives, here with an empty
    // first list. Id 0 opens the VIP screen without waiting for a reply.
    cardLayer->createVipPowerLayer(sender(1), BaseButton::kButtonEvent);
    EXPECT_EQ(count(UserInfoLayer::kStatusMsg), 1u);
    replyWith(UserInfoLayer::kStatusMsg, R"({"m":{"pvpList":[],"pveList":[{"name":"丁","interval":5}]}})");
    EXPECT_NE(dynamic_cast<AddStatusDialog*>(MainMenuLayer::getTopLayer()), nullptr);
    cardLayer->createVipPowerLayer(sender(0), BaseButton::kButtonEvent);
    EXPECT_NE(dynamic_cast<VipMainLayer*>(MainMenuLayer::getTopLayer()), nullptr);
}

} // namespace
} // namespace usertest
