// The chat screen over the head bar's chat history: both panels, speaking on
// the world and team channels, power speech with its purchase offer, and the
// actions on another player's line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHeadLayer.h"
#include "engine/base/Values.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/views/ScrollView.h"
#include "social/AddFriendDialog.h"
#include "social/BuyGoodsDialog.h"
#include "social/ChatBtn.h"
#include "social/ChatNewLayer.h"
#include "social/ChatRollBar.h"
#include "social/NormalChatDialog.h"
#include "social/PowerChatDialog.h"
#include "social/PowerChatPopUpDialog.h"
#include "social/TapEditField.h"
#include "support/EditBoxTyping.h"
#include "ui/BaseButton.h"
#include "ui/GameEditBox.h"
#include "ui/GameLabelTTF.h"
#include "ui/VariableScrollLabel.h"
#include "game/social/SocialFixture.h"

using testsupport::chatPush;
using socialtest::SocialTest;

namespace {

// What a player line shows.
struct PlayerLine {
    // The label as shown, with the channel prefix and the colon, such as "［世界］张飞:".
    std::string name;
    std::string bubble;
    bool marker = false;
    std::string head;
    // Whether the head takes touches, that is, whether the sender can be tapped.
    bool headOn = false;
    // Read from the bubble's anchor: x is 0 on the player's own lines.
    bool ownSide = false;
    std::string message;  // the text pieces of the rich label, joined
    int emoticons = 0;
};

// Reads a line back from its node tree. A null line, or one without a bubble, gives the default
// values, so the caller's expectations fail with readable output instead of a crash.
PlayerLine describe(engine::Node* line) {
    PlayerLine out;
    if (!line) return out;
    auto* bubble = testsupport::findFirstOf<engine::Scale9Sprite>(line);
    if (!bubble) return out;
    out.bubble = bubble->queryText();
    out.ownSide = bubble->getAnchorPoint().x == 0;
    out.marker = testsupport::findByText(bubble, "image:0028_0005.png") != nullptr;
    for (engine::Node* n : testsupport::findAllByType(bubble, "LabelTTF")) {
        // The pieces of the rich text are LabelTTF nodes too; only the one directly below the
        // bubble is the name.
        if (n->getParent() == bubble) out.name = n->queryText();
    }
    if (auto* rich = testsupport::findFirstOf<GameLabelTTF>(bubble)) {
        // A picture reports its text as "image:" and a file name. Such children are left out here,
        // and the emoticons are counted on the next line.
        for (engine::Node* n : rich->getChildren()) out.message += n->queryText().rfind("image:", 0) == 0 ? "" : n->queryText();
        out.emoticons = static_cast<int>(testsupport::findAllByType(rich, "ExpressionSprite").size());
    }
    if (auto* head = testsupport::findFirstOf<BaseButton>(line)) {
        out.head = head->queryText();
        out.headOn = head->getIsTouch();
    }
    return out;
}

class ChatScreenTest : public SocialTest {
protected:
    // Opens the screen through the head bar's own button handler and looks for it on the hub. Null
    // if it did not open, which the tests assert before they go on.
    ChatNewLayer* openChat() {
        GameHeadLayer::m_instance->openChatLayer(nullptr, 0);
        harness().stepFrames(2);
        return testsupport::findFirstOf<ChatNewLayer>(hub());
    }
    // The screen's own say button (0 ordinary, 1 edict).
    BaseButton* sayButton(ChatNewLayer* chat, int id) {
        // The id alone could match another button of the screen, so the picture must fit as well.
        // Only direct children are searched, which leaves out the buttons inside dialogs.
        const std::string image = id == 0 ? "image:0007_0001.png" : "image:0007_0019.png";
        for (engine::Node* n : chat->getChildren()) {
            auto* b = dynamic_cast<BaseButton*>(n);
            if (b && b->getID() == id && b->queryText() == image) return b;
        }
        return nullptr;
    }
    // Taps the field's area once and types the text into the box that opens.
    void typeInto(TapEditField* field, const std::string& text) {
        ASSERT_NE(field, nullptr);
        tap(field->getArea());
        ASSERT_NE(field->getBox(), nullptr);
        ASSERT_TRUE(keyboard.type(text));
        ASSERT_TRUE(keyboard.pressReturn());
        harness().stepFrames(2);
    }
    testsupport::EditBoxTyping keyboard;
};

// The lines are pushed before the screen opens, so both panels are built from the stored history.
TEST_F(ChatScreenTest, HistoryShowsEveryCategoryAsItsPanelSays) {
    push(GameHeadLayer::kMsgChat, chatPush(3, "系统", "服务器维护"));
    struct Case {
        int category;
        std::string sender;
        std::string message;
        int uid;
        std::string name;
        bool marker;
    };
    // Category 6 alone has the team marker. Category 7 is shown under the world prefix like 2, and
    // an edict has a prefix of its own.
    const std::vector<Case> cases = {
        {2, "张飞", "hi", 2048, "［世界］张飞:", false},
        {5, "刘备", "edict", 2049, "［诏书］刘备:", false},
        {6, "关羽", "team", 2050, "［队伍］关羽:", true},
        {7, "赵云", "other", 2051, "［世界］赵云:", false},
        {2, "曹操", "mine", 1024, "［世界］曹操:", false},
        {2, "系统", "by the system", 0, "［世界］系统:", false},
        {2, "吕布", "<font color=\"#ff0000\">x</font> & y", 2052, "［世界］吕布:", false},
        {2, "貂蝉", "a/@29b/@30c/@2x", 2053, "［世界］貂蝉:", false},
    };
    for (const Case& c : cases) push(GameHeadLayer::kMsgChat, chatPush(c.category, c.sender, c.message, c.uid));
    ChatNewLayer* chat = openChat();
    ASSERT_NE(chat, nullptr);
    // The notice of category 3 is on the system panel only; the player panel holds exactly the
    // lines of the table.
    EXPECT_EQ(chat->systemLineCount(), 1u);
    EXPECT_NE(withText(chat->systemLineAt(0), "服务器维护"), nullptr);
    EXPECT_NE(withText(chat->systemLineAt(0), "［系统］"), nullptr);
    ASSERT_EQ(chat->playerLineCount(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].sender);
        const PlayerLine line = describe(chat->playerLineAt(i));
        EXPECT_EQ(line.name, cases[i].name);
        EXPECT_EQ(line.marker, cases[i].marker);
        const bool own = cases[i].sender == "曹操";
        EXPECT_EQ(line.ownSide, own);
        EXPECT_EQ(line.bubble, own ? "image:MainView/0007_0008.png" : "image:MainView/0007_0004.png");
        // A line sent by "系统" in a player category stays on the player panel, but with a fixed
        // head that can't be tapped.
        const bool system = cases[i].sender == "系统";
        EXPECT_EQ(line.head, system ? "image:WJ/TX/3.jpg" : "image:WJ/TX/s_wj_ahuinan.jpg");
        EXPECT_EQ(line.headOn, !system);
    }
    // A player's mark-up shows as he wrote it; only emoticon codes up to 29 turn into pictures.
    EXPECT_EQ(describe(chat->playerLineAt(6)).message, "<font color=\"#ff0000\">x</font> & y");
    // In "a/@29b/@30c/@2x" only /@29 is a valid code. It becomes the one picture, and the rest
    // joins up to "ab/@30c/@2x".
    const PlayerLine faces = describe(chat->playerLineAt(7));
    EXPECT_EQ(faces.emoticons, 1);
    EXPECT_EQ(faces.message, "ab/@30c/@2x");
    // The newest line sits at the bottom of its panel.
    EXPECT_FLOAT_EQ(chat->playerLineAt(7)->getPositionY(), 0);
    EXPECT_GT(chat->playerLineAt(0)->getPositionY(), chat->playerLineAt(1)->getPositionY());
}

// The panels read their histories from opposite ends. The player panel goes from the oldest on and
// stops at the bad entry, so only "old" shows; the system panel starts at the newest and shows
// only "new notice".
TEST_F(ChatScreenTest, AnUnreadableEntryEndsTheHistoryThere) {
    GlobalData* gd = GlobalData::Instance();
    push(GameHeadLayer::kMsgChat, chatPush(2, "张飞", "old"));
    GlobalData::appendBounded(gd->playerChat, engine::String::create("not json"));
    push(GameHeadLayer::kMsgChat, chatPush(2, "关羽", "new"));
    push(GameHeadLayer::kMsgChat, chatPush(3, "系统", "old notice"));
    GlobalData::appendBounded(gd->systemChat, engine::String::create("{broken"));
    push(GameHeadLayer::kMsgChat, chatPush(3, "系统", "new notice"));
    ChatNewLayer* chat = openChat();
    ASSERT_NE(chat, nullptr);
    ASSERT_EQ(chat->playerLineCount(), 1u);
    EXPECT_EQ(describe(chat->playerLineAt(0)).name, "［世界］张飞:");
    ASSERT_EQ(chat->systemLineCount(), 1u);
    EXPECT_NE(withText(chat->systemLineAt(0), "new notice"), nullptr);
    // A new line that does not parse is ignored; the next one shows.
    GlobalData::appendBounded(gd->playerChat, engine::String::create("[]"));
    engine::NotificationCenter::getInstance()->postNotification("ChAT_PLAYER");
    EXPECT_EQ(chat->playerLineCount(), 1u);
    push(GameHeadLayer::kMsgChat, chatPush(2, "赵云", "later"));
    EXPECT_EQ(chat->playerLineCount(), 2u);
}

TEST_F(ChatScreenTest, OpenPanelsKeepTheNewestHundredLines) {
    ChatNewLayer* chat = openChat();
    ASSERT_NE(chat, nullptr);
    for (int i = 0; i < 105; ++i) {
        push(GameHeadLayer::kMsgChat, chatPush(2, "张飞", "line " + std::to_string(i)));
        push(GameHeadLayer::kMsgChat, chatPush(3, "系统", "notice " + std::to_string(i)));
    }
    EXPECT_EQ(chat->playerLineCount(), ChatNewLayer::kPanelLineLimit);
    EXPECT_EQ(chat->systemLineCount(), ChatNewLayer::kPanelLineLimit);
    EXPECT_EQ(describe(chat->playerLineAt(0)).message, "line 5");
    // The content holds exactly what is left, less the gap above the top line.
    const engine::Node* top = chat->playerLineAt(0);
    // The average equals the height of each line only because all the texts here are short enough
    // to take the same height.
    const float lineHeight = chat->getPlayerContentHeight() / ChatNewLayer::kPanelLineLimit;
    // A line is placed by its bottom edge, so the top one sits one line height below the end of
    // the content.
    EXPECT_NEAR(top->getPositionY(), chat->getPlayerContentHeight() - lineHeight, 0.01f);
    EXPECT_FLOAT_EQ(chat->getPlayerPanel()->getContentSize().height, chat->getPlayerContentHeight() - 15);
    EXPECT_FLOAT_EQ(chat->getSystemPanel()->getContentSize().height, chat->getSystemContentHeight());
    // Only what the view shows is drawn; scrolling to the top shows the oldest.
    EXPECT_TRUE(chat->playerLineAt(99)->isVisible());
    EXPECT_FALSE(chat->playerLineAt(0)->isVisible());
    engine::ScrollView* panel = chat->getPlayerPanel();
    // The offset that brings the top of the content to the top of the view: with a view of 300 and
    // a content of 3000 it is -2700.
    panel->setContentOffset(engine::Point(0, panel->getViewSize().height - panel->getContentSize().height));
    EXPECT_TRUE(chat->playerLineAt(0)->isVisible());
    EXPECT_FALSE(chat->playerLineAt(99)->isVisible());
}

// Runs the same dialogue twice, once for each channel the screen can start on.
TEST_F(ChatScreenTest, OrdinarySpeechRefusesTheUntouchedFieldAndSpeaksOnTheChannel) {
    for (bool teamRoom : {false, true}) {
        SCOPED_TRACE(teamRoom ? "in a team room" : "on the world channel");
        // The flag works the other way round: false means that the player is in a team room. It
        // has to be set before the screen opens, since the starting channel is read right after
        // that.
        GlobalData::Instance()->setshowTeamBtn(!teamRoom);
        ChatNewLayer* chat = openChat();
        ASSERT_NE(chat, nullptr);
        EXPECT_EQ(chat->getChannel(), teamRoom ? ChatNewLayer::kTeam : ChatNewLayer::kWorld);
        EXPECT_EQ(chat->getChannelButton()->getBtnName()->getString(), teamRoom ? "队  伍" : "世  界");
        tap(sayButton(chat, 0));
        NormalChatDialog* dialog = chat->getNormalDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getInputTxt(), ChatNewLayer::kPlaceholder);
        tap(dialog->getSendButton());
        EXPECT_TRUE(toasted("请输入文字"));
        // The refusal must stay on the client: a toast, and no command sent.
        EXPECT_TRUE(sentWithId(ChatNewLayer::kMsgSay).empty());
        // While the toast is up it would swallow the taps that follow.
        waitOutToasts();

        typeInto(dialog->getField(), "大家好");
        tap(dialog->getSendButton());
        // The second argument is the channel, numbered like the categories of the pushed lines: 2
        // for the world and 6 for the team.
        EXPECT_EQ(sentArgs(ChatNewLayer::kMsgSay),
                  (std::vector<std::string>{"大家好", teamRoom ? "6" : "2"}));
        answer(ChatNewLayer::kMsgSay, R"({"status": 1})");
        EXPECT_EQ(chat->getNormalDialog(), nullptr);
        // The screen must have dropped its pointer and also taken the dialog out of the tree.
        EXPECT_EQ(testsupport::findFirstOf<NormalChatDialog>(chat), nullptr);
        // The screen is closed so that the next round opens a new one, which picks its channel
        // afresh.
        MainMenuLayer::removeLayer(chat);
        harness().stepFrames(1);
    }
}

TEST_F(ChatScreenTest, PowerSpeechShowsCostsAndStockThenBuysWhatIsMissing) {
    ChatNewLayer* chat = openChat();
    ASSERT_NE(chat, nullptr);
    tap(sayButton(chat, 1));
    PowerChatDialog* power = chat->getPowerDialog();
    ASSERT_NE(power, nullptr);
    // Opening the dialog asks for the costs and the stock. Until the answer comes there is no send
    // button and the field is empty, so nothing can be sent without known costs.
    EXPECT_EQ(sentWithId(PowerChatDialog::kMsgToolData).size(), 1u);
    EXPECT_EQ(power->getSendButton(), nullptr);
    EXPECT_EQ(power->getInputTxt(), "");
    answer(PowerChatDialog::kMsgToolData,
           R"({"sendSpeakerNum": 1, "sendEdictNum": 10, "speakerNum": 0, "edictNum": 30})");
    ASSERT_NE(power->getSendButton(), nullptr);
    EXPECT_EQ(power->getInputTxt(), ChatNewLayer::kPlaceholder);
    EXPECT_EQ(power->getSendButton()->getID(), PowerChatDialog::kEdict);
    // The costs in digit pictures; the stock red below one message's cost.
    EXPECT_EQ(testsupport::findAll(power, [](const engine::Node* n) { return n->queryText() == "image:0007_0012.png"; })
                  .size(),
              2u);
    EXPECT_EQ(testsupport::findAll(power, [](const engine::Node* n) { return n->queryText() == "image:0007_0011.png"; })
                  .size(),
              1u);
    auto* speakerStock = static_cast<engine::LabelTTF*>(withText(power, "0"));
    auto* edictStock = static_cast<engine::LabelTTF*>(withText(power, "30"));
    ASSERT_TRUE(speakerStock && edictStock);
    // A stock of 0 is below the speaker's cost of 1, so it is red; 30 edicts cover the cost of 10,
    // so they are green.
    EXPECT_EQ(speakerStock->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(edictStock->getColor(), engine::Color3B(0, 255, 0));

    // The speaker: the send button's id follows the choice.
    power->selectTool(testsupport::findFirst(power, [](const engine::Node* n) {
        auto* b = dynamic_cast<const BaseButton*>(n);
        return b && b->getID() == PowerChatDialog::kSpeaker && n->typeName() == "RadioButton";
    }), 0);
    EXPECT_EQ(power->getSendButton()->getID(), PowerChatDialog::kSpeaker);
    typeInto(power->getField(), "天下");
    tap(power->getSendButton());
    EXPECT_EQ(sentArgs(ChatNewLayer::kMsgPowerSay), (std::vector<std::string>{"1", "天下"}));

    // Short of edicts: the offer; a second shortage replaces it.
    answer(ChatNewLayer::kMsgPowerSay, R"({"status": 3, "itemId": 4000014, "num": 3, "price": 10})");
    // Searches again on each call, because a new offer replaces the node of the old one.
    auto offers = [&] { return testsupport::findAllByTag(chat, ChatNewLayer::kOfferTag); };
    ASSERT_EQ(offers().size(), 1u);
    EXPECT_NE(withText(offers()[0], "诏书数量不足，是否花费 30 元宝购足数量以昭告天下？"), nullptr);
    answer(ChatNewLayer::kMsgPowerSay, R"({"status": 2, "itemId": 4000005, "num": 2, "price": 5})");
    ASSERT_EQ(offers().size(), 1u);
    EXPECT_NE(withText(offers()[0], "喇叭数量不足，是否花费 10 元宝购足数量以昭告天下？"), nullptr);
    tap(static_cast<BuyGoodsDialog*>(offers()[0])->getOkButton());
    // The purchase takes the item and the number from the latest offer, not from the one it
    // replaced.
    EXPECT_EQ(sentArgs(ChatNewLayer::kMsgBuy), (std::vector<std::string>{"4000005", "2"}));

    // After a refused purchase the offer stays up, so the player can try again.
    answer(ChatNewLayer::kMsgBuy, R"({"status": 2})");
    EXPECT_TRUE(toasted("vip等级不足"));
    answer(ChatNewLayer::kMsgBuy, R"({"status": 3})");
    EXPECT_TRUE(toasted("元宝数量不足"));
    EXPECT_EQ(offers().size(), 1u);
    answer(ChatNewLayer::kMsgBuy, R"({"status": 1})");
    // A successful purchase sends the speech again by itself, with the same tool and text and
    // without another tap.
    EXPECT_EQ(sentArgs(ChatNewLayer::kMsgPowerSay), (std::vector<std::string>{"1", "天下"}));
    answer(ChatNewLayer::kMsgPowerSay, R"({"status": 1})");
    EXPECT_TRUE(offers().empty());
    EXPECT_EQ(chat->getPowerDialog(), nullptr);
}

// The picture number is 11 plus the digit: 0 is 0011, 1 is 0012 and 9 is 0020. The digits come
// with the highest first.
TEST_F(ChatScreenTest, DigitPicturesOfACost) {
    using V = std::vector<std::string>;
    EXPECT_EQ(PowerChatDialog::digitFrames(0), V{"0007_0011.png"});
    EXPECT_EQ(PowerChatDialog::digitFrames(10), (V{"0007_0012.png", "0007_0011.png"}));
    EXPECT_EQ(PowerChatDialog::digitFrames(9), V{"0007_0020.png"});
    // A negative number shows as a single 0, without a sign or its digits.
    EXPECT_EQ(PowerChatDialog::digitFrames(-7), V{"0007_0011.png"});
}

TEST_F(ChatScreenTest, ActionsOnAnotherPlayersLine) {
    push(GameHeadLayer::kMsgChat, chatPush(2, "曹操", "mine", kOwnId));
    push(GameHeadLayer::kMsgChat, chatPush(2, "张飞", "hello", 2048));
    ChatNewLayer* chat = openChat();
    ASSERT_NE(chat, nullptr);
    auto head = [&](std::size_t i) { return testsupport::findFirstOf<BaseButton>(chat->playerLineAt(i)); };
    // The own head says nothing to the server.
    chat->sendChaterMSg(head(0), 0);
    EXPECT_TRUE(sentWithId(ChatNewLayer::kMsgLookUp).empty());
    tap(head(1));
    EXPECT_EQ(sentArgs(ChatNewLayer::kMsgLookUp), std::vector<std::string>{"2048"});

    answer(ChatNewLayer::kMsgLookUp, R"({"targetNickname": "张飞", "friend": 1})");
    auto* dialog = dynamic_cast<AddFriendDialog*>(chat->getChildByTag(ChatNewLayer::kSenderDialogTag));
    ASSERT_NE(dialog, nullptr);
    // With "friend" at 1 the button stays in the dialog but takes no touch; with 0, further down,
    // it does.
    EXPECT_FALSE(dialog->getAddFriendButton()->getIsTouch());
    // The name from the answer is kept on the screen, and it is the addressee of the private
    // message below.
    EXPECT_EQ(chat->getTargetNickname(), "张飞");
    // This button has two jobs: the first tap switches to the message form, and from then on a tap
    // sends.
    tap(dialog->getMessageButton());
    ASSERT_TRUE(dialog->isMessageForm());
    EXPECT_EQ(dialog->getAddFriendButton(), nullptr);
    tap(dialog->getMessageButton());
    EXPECT_TRUE(toasted("请输入聊天内容"));
    EXPECT_TRUE(sentWithId(ChatNewLayer::kMsgPrivate).empty());
    waitOutToasts();
    typeInto(dialog->getField(), "明日再战");
    tap(dialog->getMessageButton());
    // The arguments are the title, the text and the addressee. A message goes to the nickname,
    // while befriending further down goes by the player's id.
    EXPECT_EQ(sentArgs(ChatNewLayer::kMsgPrivate), (std::vector<std::string>{"密聊", "明日再战", "张飞"}));
    // An empty body counts as success here; this answer needs no status.
    answer(ChatNewLayer::kMsgPrivate, "{}");
    EXPECT_EQ(chat->getChildByTag(ChatNewLayer::kSenderDialogTag), nullptr);
    EXPECT_TRUE(toasted("留言成功"));
    waitOutToasts();

    // Not yet a friend: befriending.
    tap(head(1));
    (void)sentWithId(ChatNewLayer::kMsgLookUp);
    answer(ChatNewLayer::kMsgLookUp, R"({"targetNickname": "张飞", "friend": 0})");
    dialog = dynamic_cast<AddFriendDialog*>(chat->getChildByTag(ChatNewLayer::kSenderDialogTag));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->getAddFriendButton()->getIsTouch());
    tap(dialog->getAddFriendButton());
    EXPECT_EQ(sentArgs(ChatNewLayer::kMsgAddFriend), (std::vector<std::string>{"2048", "1"}));
    answer(ChatNewLayer::kMsgAddFriend, "{}");
    EXPECT_EQ(chat->getChildByTag(ChatNewLayer::kSenderDialogTag), nullptr);
    EXPECT_TRUE(toasted("添加好友成功"));
}

TEST_F(ChatScreenTest, WhileOpenTheRollBarIsOffAndTheFloatingButtonHidden) {
    ChatBtn::create();
    engine::Node* floating = harness().scene()->getChildByTag(ChatBtnLayer::kTag);
    ASSERT_NE(floating, nullptr);
    // The edict comes before the screen opens, so there is a bar whose button the screen has to
    // switch off.
    push(GameHeadLayer::kMsgChat, chatPush(5, "刘备", "first edict"));
    auto* bar = dynamic_cast<ChatRollBar*>(GameHeadLayer::m_instance->getChildByTag(GameHeadLayer::kChatRollBarTag));
    ASSERT_NE(bar, nullptr);
    // Posts are counted from the start of the harness, so only the difference says anything: one
    // for opening and one for closing.
    const std::size_t shownBefore = posted("TeamMainLayerHideOrShowMsg");
    ChatNewLayer* chat = openChat();
    ASSERT_NE(chat, nullptr);
    EXPECT_FALSE(floating->isVisible());
    EXPECT_EQ(GlobalData::Instance()->getIsChat(), 1.0f);
    EXPECT_FALSE(bar->getButton()->getIsTouch());
    EXPECT_EQ(posted("TeamMainLayerHideOrShowMsg"), shownBefore + 1);

    // A second edict replaces the pop-up instead of stacking one.
    engine::NotificationCenter::getInstance()->postNotification("POPUP_POWER_CHAT");
    engine::NotificationCenter::getInstance()->postNotification("POPUP_POWER_CHAT");
    // Two notifications arrive in a row, yet only one pop-up may hang on the screen.
    EXPECT_EQ(ofType(chat, "PowerChatPopUpDialog").size(), 1u);
    engine::NotificationCenter::getInstance()->postNotification("CLOSE_POWER_CHAT");
    EXPECT_TRUE(ofType(chat, "PowerChatPopUpDialog").empty());

    // The 10103 of another screen's invitation closes nothing when nothing is open.
    answer(ChatNewLayer::kMsgSay, R"({"status": 1})");
    EXPECT_EQ(chat->getParent(), hub());

    MainMenuLayer::removeLayer(chat);
    harness().stepFrames(2);
    EXPECT_TRUE(floating->isVisible());
    EXPECT_EQ(GlobalData::Instance()->getIsChat(), 0.0f);
    EXPECT_TRUE(bar->getButton()->getIsTouch());
    EXPECT_EQ(posted("TeamMainLayerHideOrShowMsg"), shownBefore + 2);
    // The closed screen must have unregistered from its command, or a late answer would be handed
    // to a screen that is gone.
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(ChatNewLayer::kMsgSay), nullptr);
}

// Covers the three outcomes of a touch while the list is open: on its background, outside it, and
// on an entry.
TEST_F(ChatScreenTest, TheChannelListClosesOnATouchOutsideIt) {
    ChatNewLayer* chat = openChat();
    ASSERT_NE(chat, nullptr);
    tap(chat->getChannelButton());
    ASSERT_GT(chat->getChannelList()->getChildrenCount(), 0u);
    // The list's first child is its background, whose box gives the edge to touch.
    engine::Node* back = chat->getChannelList()->getChildren().front();
    // On the list's edge, away from its two entries: it stays.
    const engine::Rect box = testsupport::worldBoundingBox(back);
    // Two points in from the left edge at half height: inside the background but on neither entry.
    tapAt(engine::Point(box.origin.x + 2, box.origin.y + box.size.height / 2));
    EXPECT_GT(chat->getChannelList()->getChildrenCount(), 0u);
    tapAt(engine::Point(10, 200));
    EXPECT_EQ(chat->getChannelList()->getChildrenCount(), 0u);

    tap(chat->getChannelButton());
    // The entry is looked up after the list has been opened again, since closing it removed the
    // earlier children.
    auto* team = dynamic_cast<BaseButton*>(testsupport::findFirst(chat->getChannelList(), [](const engine::Node* n) {
        auto* b = dynamic_cast<const BaseButton*>(n);
        return b && b->getID() == ChatNewLayer::kTeam;
    }));
    ASSERT_NE(team, nullptr);
    // Choosing an entry does three things at once: it sets the channel, renames the channel button
    // and closes the list.
    tap(team);
    EXPECT_EQ(chat->getChannel(), ChatNewLayer::kTeam);
    EXPECT_EQ(chat->getChannelButton()->getBtnName()->getString(), "队  伍");
    EXPECT_EQ(chat->getChannelList()->getChildrenCount(), 0u);
}

} // namespace
