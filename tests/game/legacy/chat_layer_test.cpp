// The older chat panel: the stored history (bad entries skipped), the tags,
// colours and VIP badges of its lines, new lines while open, the channel
// chooser, sending as typed, and the speaker purchase for "全服".
#include "legacy/ChatLayer.h"

#include "base/GlobalData.h"
#include "engine/base/Values.h"
#include "engine/platform/NotificationCenter.h"
#include "game/legacy/LegacyTestSupport.h"
#include "support/FeatureScreenTest.h"

namespace {

using testsupport::FeatureScreenTest;

// Builds one stored entry as JSON text: line("关羽", "在此", 2, 10) gives an object "m" with that
// sender and message, category 2 and vipLevel 10. The strings are pasted in unescaped, so a quote
// or backslash in sender or text would break the JSON.
std::string line(const std::string& sender, const std::string& text, int category, int vip) {
    return R"({"m": {"sender": ")" + sender + R"(", "message": ")" + text + R"(", "category": )" + std::to_string(category) +
           R"(, "vipLevel": )" + std::to_string(vip) + "}}";
}

class ChatLayerTest : public FeatureScreenTest {
protected:
    // Writes straight to the shared history and tells nobody. Before open() this sets up what the
    // panel loads; afterwards the panel learns of the entry only through a posted kPlayerChatMsg.
    static void remember(const std::string& text) {
        GlobalData::appendBounded(GlobalData::Instance()->playerChat, engine::String::create(text));
    }
    // Keeps the panel in the member that messages() reads, so open() has to run before messages().
    ChatLayer* open() {
        panel = legacytest::build<ChatLayer>();
        EXPECT_NE(panel, nullptr);
        MainMenuLayer::addLayer(panel, true);
        harness().step(0.1f);
        return panel;
    }
    // Collects the chat lines in child order, which the history test expects to be oldest first.
    std::vector<engine::LabelTTF*> messages() const {
        std::vector<engine::LabelTTF*> out;
        for (engine::Node* n : panel->getListContainer()->getChildren()) {
            auto* l = dynamic_cast<engine::LabelTTF*>(n);
            // Only a label holding ": " counts as a line, which leaves out the channel tags. A
            // system line still counts, because it keeps the separator although its name is
            // dropped.
            if (l && l->getString().find(": ") != std::string::npos) out.push_back(l);
        }
        return out;
    }
    // Aims at the middle of the node by way of its own content size, so the anchor point and the
    // parents' offsets need no thought here.
    void tapAt(const engine::Node* node) {
        harness().stepFrames(1);
        harness().tap(node->convertToWorldSpace(engine::Point(node->getContentSize().width / 2, node->getContentSize().height / 2)));
        harness().stepFrames(1);
    }

    ChatLayer* panel = nullptr;
};

TEST_F(ChatLayerTest, TheHistoryShowsNewestAtTheBottomSkippingWhatIsNotALine) {
    remember(line("系统", "欢迎", 4, 0));
    // Text that does not parse as JSON has to be skipped without losing the entries after it.
    remember("not json {");
    remember(line("关羽", "在此", 2, 10));
    remember(line("张飞", "来也", 1, 9));
    // An entry that is not a string at all. It is added directly because remember() can only store
    // strings. Of the five entries, three are left as lines.
    GlobalData::Instance()->playerChat->addObject(engine::Array::create());
    ChatLayer* p = open();
    // The flag is 1 while the panel is up and has to fall back to 0 when the layer is removed, as
    // the end of this test checks.
    EXPECT_FLOAT_EQ(GlobalData::Instance()->getIsChat(), 1.0f);
    EXPECT_EQ(sentIds(), std::vector<int>{ChatLayer::kSpeakerMsg});
    std::vector<engine::LabelTTF*> m = messages();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0]->getString(), ": 欢迎") << "the system's lines show no name";
    // The colour follows the category: 4 is yellow, 2 is green and 1 is white.
    EXPECT_EQ(m[0]->getColor(), engine::Color3B(255, 222, 0));
    EXPECT_EQ(m[1]->getString(), "关羽: 在此");
    EXPECT_EQ(m[1]->getColor(), engine::Color3B(113, 234, 181));
    EXPECT_EQ(m[2]->getColor(), engine::colors::white);
    EXPECT_FLOAT_EQ(m[2]->getPositionY(), 0) << "the newest at the bottom";
    EXPECT_GT(m[1]->getPositionY(), m[2]->getPositionY());
    EXPECT_GT(m[0]->getPositionY(), m[1]->getPositionY());
    for (const char* tag : {"[系统]", "[全服]", "[势力]"}) EXPECT_NE(labelWithText(p->getListContainer(), tag), nullptr) << tag;
    EXPECT_TRUE(hasImage(p->getListContainer(), "0001_0010.png"));
    EXPECT_TRUE(hasImage(p->getListContainer(), "0001_0009.png"));
    // Three lines do not fill the view, so it keeps its minimum height.
    EXPECT_FLOAT_EQ(p->getListView()->getContentSize().height, ChatLayer::kListHeight);

    // Drops the request sent on opening, so that the count below covers the new lines alone.
    hooks.sent.clear();
    for (int i = 0; i < 30; ++i) {
        remember(line("赵云", "第" + std::to_string(i) + "句", 1, 0));
        // The notification carries no text, so the entry must already be in the shared history
        // when it is posted.
        engine::NotificationCenter::getInstance()->postNotification(ChatLayer::kPlayerChatMsg);
    }
    // 3 old lines and 30 new ones: each post adds one line and neither repeats nor drops earlier
    // ones.
    EXPECT_EQ(messages().size(), 33u);
    EXPECT_EQ(sentArgs(ChatLayer::kSpeakerMsg).size(), 30u);
    // Once the lines outgrow the minimum, the view takes the list's own height less 5.
    EXPECT_FLOAT_EQ(p->getListView()->getContentSize().height, p->getListHeight() - 5);
    EXPECT_GT(p->getListHeight() - 5, ChatLayer::kListHeight);

    MainMenuLayer::removeLayer(p);
    EXPECT_FLOAT_EQ(GlobalData::Instance()->getIsChat(), 0.0f);
}

TEST_F(ChatLayerTest, TheChooserPicksTheChannelByTouch) {
    ChatLayer* p = open();
    EXPECT_FALSE(p->isChooserShown());
    EXPECT_TRUE(p->isHistoryLoaded());
    tapAt(p->getChannelLabel());
    EXPECT_TRUE(p->isChooserShown());
    // An option takes a tap only while the chooser is shown, so the label has to be tapped first.
    // Picking one closes the chooser again.
    tapAt(p->getOption(ChatLayer::kWholeServer));
    EXPECT_EQ(p->getChannel(), ChatLayer::kWholeServer);
    EXPECT_EQ(toasts().back(), "每次使用全服发言需消耗1个喇叭");
    EXPECT_EQ(p->getChannelLabel()->getString(), "全服");
    EXPECT_EQ(p->getChannelLabel()->getColor(), engine::Color3B(113, 234, 181));
    EXPECT_FALSE(p->isChooserShown());
    // The toast takes every touch while it is up.
    harness().step(3.0f);
    tapAt(p->getOption(ChatLayer::kRealm));
    EXPECT_EQ(p->getChannel(), ChatLayer::kWholeServer) << "a hidden option takes nothing";
    tapAt(p->getChannelLabel());
    tapAt(p->getOption(ChatLayer::kRealm));
    EXPECT_EQ(p->getChannel(), ChatLayer::kRealm);
    EXPECT_EQ(p->getChannelLabel()->getString(), "势力");
}

TEST_F(ChatLayerTest, LinesGoAsTypedAndAWholeServerLineWithoutASpeakerOffersToBuyOne) {
    ChatLayer* p = open();
    EXPECT_EQ(p->getInputBox()->getMaxLength(), ChatLayer::kMaxInputChars);
    p->send();
    EXPECT_EQ(toasts().back(), "发送消息不能为空");
    EXPECT_TRUE(sentArgs(ChatLayer::kSayMsg).empty());
    // The percent sign would be mangled if the text were ever used as a format string; it has to
    // arrive unchanged.
    p->getInputBox()->setText("满100%送");
    p->send();
    // The arguments are the text and the channel. Nothing was chosen yet, so "1" is the channel
    // the panel starts with.
    EXPECT_EQ(sentArgs(ChatLayer::kSayMsg), (std::vector<std::vector<std::string>>{{"满100%送", "1"}}));
    EXPECT_EQ(p->getInputBox()->getText(), "");
    // After a send the button is off, and it is back on once 3.1 seconds have passed.
    harness().stepFrames(1);
    EXPECT_FALSE(p->getSendButton()->getIsTouch());
    harness().step(3.1f);
    EXPECT_TRUE(p->getSendButton()->getIsTouch());

    replyWith(ChatLayer::kSpeakerMsg, R"({"m": {"speakerNum": 0, "vipCount": 0, "propId": 77, "speakerCost": 20}})");
    p->selectCallback(ChatLayer::kWholeServer);
    p->getInputBox()->setText("大家好");
    // Forgets the earlier send, so the empty list below speaks for this line only, and the last
    // check of the test finds a single entry.
    hooks.sent.clear();
    p->send();
    EXPECT_TRUE(sentArgs(ChatLayer::kSayMsg).empty());
    BuyDialog* dialog = p->getBuyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(MainMenuLayer::getTopLayer(), dialog);
    EXPECT_EQ(dialog->getPropId(), 77);
    EXPECT_EQ(dialog->getUnitPrice(), 20);
    EXPECT_EQ(dialog->getMaxCount(), ChatLayer::kSpeakerBuyMax);
    // A refusal with status 2 shows only its toast here. The plain reply that follows closes the
    // dialog and makes the panel ask for the speaker count again.
    replyWith(BuyDialog::kBuyMsg, R"({"m": {"status": 2}})");
    EXPECT_EQ(toasts().back(), "vip等级不足");
    reply(BuyDialog::kBuyMsg);
    EXPECT_EQ(p->getBuyDialog(), nullptr);
    EXPECT_EQ(sentIds().back(), ChatLayer::kSpeakerMsg);

    replyWith(ChatLayer::kSpeakerMsg, R"({"m": {"speakerNum": 0, "vipCount": 2, "propId": 77, "speakerCost": 20}})");
    // Speakers from both counts can be spent: 0 + 2 gives 2. The label shows speakerNum alone,
    // hence "0", yet the line below is sent on channel 2 without a purchase.
    EXPECT_EQ(p->getSpeakers(), 2);
    EXPECT_EQ(p->getSpeakerLabel()->getString(), "0");
    p->getInputBox()->setText("大家好");
    p->send();
    EXPECT_EQ(sentArgs(ChatLayer::kSayMsg), (std::vector<std::vector<std::string>>{{"大家好", "2"}}));
}

} // namespace
