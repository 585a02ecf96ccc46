// The social screens against the devserver's own answers (the fixture
// files the desktop run uses): a reply picked by an argument and an echoed
// chat line.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "social/ChatNewLayer.h"
#include "social/MailLayer.h"
#include "social/MailListLayer.h"
#include "social/NewMsgNotice.h"
#include "social/NormalChatDialog.h"
#include "social/TapEditField.h"
#include "ui/RadioViewLayer.h"
#include "game/social/SocialFixture.h"

namespace {

class SocialFixturesTest : public socialtest::SocialTest {
protected:
    // Replies come from the fixture files without the test handing them over, so each expectation
    // on a reply has to be waited for.
    bool answersFromFixtures() const override { return true; }
    // Ticks until pred holds (the answers come on their own).
    bool until(const std::function<bool()>& pred) {
        // Steps a frame before each check, so that the screen can take in an arrived answer first.
        // A false result means the condition did not come true in time, and callers assert it.
        return tickUntil([&] {
            harness().stepFrames(1);
            return pred();
        });
    }
};

TEST_F(SocialFixturesTest, MailBoxesComeFromTheFixturePickedByTheBox) {
    hub()->getNewMailMsgNotice()->pressBtn(nullptr, 0);
    MailLayer* screen = MailLayer::getInstance();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(until([&] { return withText(screen, "开服奖励") != nullptr; }));
    // Each box must show its own mail and not the other's, which proves that the request's
    // argument picked the fixture.
    EXPECT_EQ(withText(screen, "约战"), nullptr);
    screen->radioUIBtnPressed(buttonWithId(screen->getTabBar(), MailLayer::kPlayerTab), 0);
    ASSERT_TRUE(until([&] { return withText(screen, "约战") != nullptr; }));
    EXPECT_EQ(withText(screen, "开服奖励"), nullptr);
}

TEST_F(SocialFixturesTest, SpeechComesBackAsTheSpeakersOwnLine) {
    // The speaker's name is set before speaking, and the echoed line is expected in the own
    // bubble.
    GlobalData::Instance()->setname("本地主公");
    GameHeadLayer::m_instance->openChatLayer(nullptr, 0);
    harness().stepFrames(2);
    ChatNewLayer* chat = testsupport::findFirstOf<ChatNewLayer>(hub());
    ASSERT_NE(chat, nullptr);
    // Lines already on the screen are counted first, so the wait looks for exactly one more.
    const std::size_t before = chat->playerLineCount();
    chat->clickSayDialog(buttonWithId(chat, 0), 0);
    NormalChatDialog* dialog = chat->getNormalDialog();
    ASSERT_NE(dialog, nullptr);
    // The text ends in an expression code, which must come back as one sprite instead of plain
    // characters.
    dialog->getField()->setText("今日天气甚好/@03");
    chat->sendChatMsg(dialog->getSendButton(), 0);
    ASSERT_TRUE(until([&] { return chat->playerLineCount() == before + 1; }));
    EXPECT_EQ(chat->getNormalDialog(), nullptr) << "status 1 closes the dialog";
    engine::Node* line = chat->playerLineAt(chat->playerLineCount() - 1);
    EXPECT_NE(testsupport::findByTextContaining(line, "今日天气甚好"), nullptr);
    EXPECT_EQ(ofType(line, "ExpressionSprite").size(), 1u);
    EXPECT_NE(withText(line, "image:MainView/0007_0008.png"), nullptr) << "the own bubble";
}

} // namespace
