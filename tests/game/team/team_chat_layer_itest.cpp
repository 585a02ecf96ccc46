// The team room's chat panels: team lines of the chat history newest first,
// the reading's end at an unreadable entry, the panel sizes and the member
// list's height, and chat text kept out of the label's mark-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/GlobalData.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/base/Values.h"
#include "engine/views/ScrollView.h"
#include "game/team/TeamRoomTestSupport.h"
#include "ui/BaseButton.h"
#include "ui/GameLabelTTF.h"

namespace {

using namespace teamtest;

// Reads the panel through its nodes. messages() returns the labels in the order the search finds
// them, which the tests rely on being newest first, and the two other helpers look up what the
// panel size changes.
class TeamChatLayerTest : public TeamRoomTest {
protected:
    std::vector<GameLabelTTF*> messages() const {
        std::vector<GameLabelTTF*> out;
        TeamChatLayer* c = chat();
        // A missing panel gives an empty list, the same as a panel without lines. A test that
        // expects no messages therefore asserts chat() first.
        if (!c || !c->getScrollView()) return out;
        // The search by type name is what makes the static_cast below valid.
        for (engine::Node* n : testsupport::findAllByType(c->getScrollView(), "GameLabelTTF"))
            out.push_back(static_cast<GameLabelTTF*>(n));
        return out;
    }
    // Gives -1 when the list or its table is missing, so a comparison with a real height fails
    // instead of crashing.
    float memberListHeight() const {
        return members() && members()->getTableView() ? members()->getTableView()->getViewSize().height : -1;
    }
    // Finds a size button by its id under the panel's frame, or null if there is none. It needs an
    // existing chat panel.
    BaseButton* sizeButton(int id) const {
        for (engine::Node* n : testsupport::findAllByType(chat()->getFrameNode(), "BaseButton")) {
            auto* b = static_cast<BaseButton*>(n);
            if (b->getID() == id) return b;
        }
        return nullptr;
    }
};

TEST_F(TeamChatLayerTest, OnlyTeamLinesShowNewestOnTop) {
    // Sent before the room exists, so the panel meets this line in the history when it opens.
    // Channel 2 has to be filtered there as well as on arrival; channel 6 carries the team lines.
    push(10104, chatPush(2, "路人", "世界频道"));
    ASSERT_NE(openLeaderRoom(), nullptr);
    ASSERT_NE(chat(), nullptr);
    EXPECT_EQ(chat()->getLines()->count(), 0u);
    EXPECT_TRUE(messages().empty());

    push(10104, chatPush(6, "曹孟德", "第一句"));
    push(10104, chatPush(2, "路人", "又是世界"));
    push(10104, chatPush(6, "本地主公", "第二句"));
    std::vector<GameLabelTTF*> shown = messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->getText(), "第二句");
    EXPECT_EQ(shown[1]->getText(), "第一句");
    const engine::Point newer = testsupport::worldBoundingBox(shown[0]).origin;
    const engine::Point older = testsupport::worldBoundingBox(shown[1]).origin;
    // The label order alone says nothing about the layout, so the positions are compared too. A
    // larger y is higher on the screen.
    EXPECT_GT(newer.y, older.y);
    EXPECT_EQ(harness().findByText("[本地主公]:") != nullptr, true);
}

TEST_F(TeamChatLayerTest, AnUnreadableEntryEndsTheReadingAndKeepsThePanel) {
    ASSERT_NE(openLeaderRoom(), nullptr);
    push(10104, chatPush(6, "曹孟德", "还在吗"));
    ASSERT_EQ(messages().size(), 1u);
    // Put straight into the history, since the entry is no valid push. The notification after it
    // makes the panel read the history again.
    GlobalData::appendBounded(GlobalData::Instance()->playerChat, engine::String::create("{not json"));
    engine::NotificationCenter::getInstance()->postNotification("ChAT_PLAYER");
    // Reading starts at the newest entry, which is the broken one, so it stops before the good
    // line and collects nothing. The label drawn earlier stays, because an empty reading does not
    // clear the panel.
    EXPECT_EQ(chat()->getLines()->count(), 0u);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0]->getText(), "还在吗");
}

TEST_F(TeamChatLayerTest, ThePanelSizeSetsTheMemberListHeight) {
    ASSERT_NE(openLeaderRoom(), nullptr);
    push(10104, chatPush(6, "曹孟德", "短"));
    EXPECT_FLOAT_EQ(memberListHeight(), 235);
    // Taken before the tap, so that guide messages posted while the room opened do not count; the
    // large panel must add exactly one.
    const std::size_t guides = postCount("ShowDuGuideMsg");
    ASSERT_TRUE(tap(sizeButton(TeamChatLayer::kExpandId)));
    EXPECT_EQ(chat()->getMode(), TeamChatLayer::kLargePanel);
    EXPECT_FLOAT_EQ(memberListHeight(), 160);
    EXPECT_EQ(postCount("ShowDuGuideMsg"), guides + 1);
    // One short line still scrolls a little, and the thumb starts at the top.
    engine::ScrollView* view = chat()->getScrollView();
    ASSERT_NE(view, nullptr);
    // The content is at least one and a half times the view's height, which leaves half a view of
    // scrolling even for one short line.
    EXPECT_FLOAT_EQ(view->getContentSize().height, view->getViewSize().height * 1.5f);
    ASSERT_NE(chat()->getThumb(), nullptr);
    // Called directly to place the thumb without a drag.
    chat()->scrollViewDidScroll(view);
    const float half = chat()->getThumb()->getContentSize().height / 2;
    // The thumb is placed by its centre, so its highest position is half its own height below the
    // top of the track. A thumb 40 high would sit at kTrackHeight - 20.
    EXPECT_FLOAT_EQ(chat()->getThumb()->getPositionY(), TeamChatLayer::kTrackHeight - half);

    // A new line keeps the large panel.
    push(10104, chatPush(6, "曹孟德", "又一句"));
    EXPECT_EQ(chat()->getMode(), TeamChatLayer::kLargePanel);
    EXPECT_FLOAT_EQ(memberListHeight(), 160);
    ASSERT_TRUE(tap(sizeButton(TeamChatLayer::kCollapseId)));
    EXPECT_FLOAT_EQ(memberListHeight(), 235);
}

TEST_F(TeamChatLayerTest, ChatTextCannotOpenMarkUpButEmoticonsStay) {
    ASSERT_NE(openLeaderRoom(), nullptr);
    push(10104, chatPush(6, "<b>曹</b>", "<font color=\"#ff0000\">红</font>/@01"));
    ASSERT_EQ(messages().size(), 1u);
    // Angle brackets and quotes become entities, so the label shows them as characters and does
    // not read a font tag. The code /@01 passes unchanged and still becomes a sprite.
    EXPECT_EQ(messages()[0]->getText(), "&lt;font color=&quot;#ff0000&quot;&gt;红&lt;/font&gt;/@01");
    EXPECT_NE(testsupport::findByType(messages()[0], "ExpressionSprite"), nullptr);
    // The sender's caption is found with its brackets as typed; the escaping applies to the
    // message text.
    EXPECT_NE(harness().findByText("[<b>曹</b>]:"), nullptr);
}

TEST_F(TeamChatLayerTest, LinesArriveWhileTheRoomIsHidden) {
    ASSERT_NE(openLeaderRoom(), nullptr);
    engine::NotificationCenter::getInstance()->postNotification("TeamMainLayerHideOrShowMsg", engine::String::create("0"));
    push(10104, chatPush(6, "曹孟德", "藏着也能看"));
    EXPECT_EQ(messages().size(), 1u);
}

TEST_F(TeamChatLayerTest, ReadsNoMoreThanTheKeptLines) {
    ASSERT_NE(openLeaderRoom(), nullptr);
    // The entries skip the push and one notification follows, so the panel reads once. The loop
    // has to append at least kHistoryLimit entries for the count below to hold, and numbering from
    // zero makes 第119句 the newest.
    for (int i = 0; i < 120; ++i) {
        const std::string text = testsupport::jsonText(chatPush(6, "曹孟德", "第" + std::to_string(i) + "句"));
        GlobalData::appendBounded(GlobalData::Instance()->playerChat, engine::String::create(text));
    }
    engine::NotificationCenter::getInstance()->postNotification("ChAT_PLAYER");
    EXPECT_EQ(chat()->getLines()->count(), GlobalData::kHistoryLimit);
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages()[0]->getText(), "第119句");
}

} // namespace
