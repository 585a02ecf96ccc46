// The friends screen: the friend list and its guide step, the search, the
// friend dialog's pages and the tabs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHeadLayer.h"
#include "engine/labels/LabelTTF.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "social/FlowerLayer.h"
#include "social/FriendInfoBar.h"
#include "social/FriendLayer.h"
#include "social/FriendPopUpBox.h"
#include "social/TapEditField.h"
#include "support/EditBoxTyping.h"
#include "ui/BaseButton.h"
#include "ui/GameEditBox.h"
#include "ui/RadioViewLayer.h"
#include "game/social/SocialFixture.h"

using socialtest::SocialTest;

namespace {

// Builds a list answer, used for the friends as well as for the search results. A negative size
// means the number of friends passed in, so two friends give 2; size and maxSize feed the count
// label, and friendList({}, 0, 30) shows "0/30". The friends array is created explicitly, so an
// empty list is still sent as an array.
Json::Value friendList(const std::vector<std::pair<int, std::string>>& friends, int size = -1, int maxSize = 50) {
    Json::Value m;
    m["ffStep"] = 0;
    m["size"] = size < 0 ? static_cast<int>(friends.size()) : size;
    m["maxSize"] = maxSize;
    m["friends"] = Json::Value(Json::arrayValue);
    for (const auto& [id, name] : friends) {
        Json::Value f;
        f["cnation"] = "魏";
        f["prestige"] = 120;
        f["targetId"] = id;
        f["targetLevel"] = 33;
        f["targetName"] = name;
        m["friends"].append(f);
    }
    return m;
}

// Opens the screen without answering its list request. Each test sends its own answer first, since
// the rows, the hint and the count depend on it.
class FriendsTest : public SocialTest {
protected:
    FriendLayer* openFriends() {
        FriendLayer* screen = open(FriendLayer::create(), true);
        // A helper that returns a value cannot use ASSERT, so a screen that failed to open is
        // passed on as null and the calling test has to check it.
        if (screen) {
            EXPECT_EQ(sentWithId(FriendLayer::kMsgFriends).size(), 1u);
        }
        return screen;
    }
    BaseButton* tabButton(FriendLayer* screen, int id) { return buttonWithId(screen->getTabBar(), id); }
    // Cells count from the bottom, so with up to five friends the first one is in cell 4. Gives
    // null both for a missing cell and for a filler cell without a friend.
    FriendInfoBar* rowAt(FriendLayer* screen, int cell) {
        engine::TableViewCell* c = screen->getTableView()->cellAtIndex(cell);
        return c ? testsupport::findFirstOf<FriendInfoBar>(c) : nullptr;
    }
    // Searches the scene anew on each call, because changing a dialog's page replaces the whole
    // dialog. A pointer kept across such a tap would be stale.
    FriendPopUpBox* dialog() { return testsupport::findFirstOf<FriendPopUpBox>(harness().scene()); }
    // A page button of the open dialog (not its close button, whose id is 0 too).
    BaseButton* dialogButton(int id) {
        FriendPopUpBox* box = dialog();
        if (!box) return nullptr;
        // Only direct children of the dialog match, so a button nested deeper with the same id is
        // not taken by mistake.
        return static_cast<BaseButton*>(testsupport::findFirst(box, [box, id](const engine::Node* n) {
            auto* b = dynamic_cast<const BaseButton*>(n);
            return b && b != box->getCloseButton() && b->getID() == id && n->getParent() == box;
        }));
    }
    testsupport::EditBoxTyping keyboard;
};

TEST_F(FriendsTest, AnEmptyListShowsTheHintAndEveryListSetsTheGuideStep) {
    // A step other than 0 is set before the screen opens, so that the check at the end can tell
    // restoring the old step from merely resetting it.
    GlobalData::Instance()->setguideStep(7);
    FriendLayer* screen = openFriends();
    ASSERT_NE(screen, nullptr);
    // Opening the friends screen hides the head layer.
    EXPECT_FALSE(GameHeadLayer::m_instance->isVisible());
    answer(FriendLayer::kMsgFriends, friendList({}, 0, 30));
    ASSERT_NE(screen->getHint(), nullptr);
    EXPECT_NE(withText(screen->getHint(), "搜索"), nullptr);
    ASSERT_NE(screen->getCountLabel(), nullptr);
    EXPECT_EQ(screen->getCountLabel()->getString(), "0/30");
    // The table is filled up to five cells even for an empty list, so the cell count says nothing
    // about the friends; a filler cell is recognised by its missing row.
    EXPECT_EQ(screen->getTableView()->numberOfCells(), 5);
    EXPECT_EQ(rowAt(screen, 4), nullptr);
    EXPECT_EQ(GlobalData::Instance()->getguideStep(), FriendLayer::kGuideStep);
    EXPECT_EQ(sentArgs(FriendLayer::kMsgGuide), std::vector<std::string>{"1005"});

    // A second answer must remove the hint and fill the cells from the top: 张飞 in cell 4, 关羽 in
    // cell 3, and cell 2 stays a filler.
    answer(FriendLayer::kMsgFriends, friendList({{11, "张飞"}, {12, "关羽"}}));
    EXPECT_EQ(screen->getHint(), nullptr);
    ASSERT_NE(rowAt(screen, 4), nullptr);
    EXPECT_EQ(rowAt(screen, 4)->getPlayerName(), "张飞");
    EXPECT_EQ(rowAt(screen, 3)->getPlayerName(), "关羽");
    EXPECT_EQ(rowAt(screen, 2), nullptr);
    EXPECT_NE(withText(rowAt(screen, 4), "魏"), nullptr);
    EXPECT_NE(withText(rowAt(screen, 4), "勾对"), nullptr);

    // Leaving puts the step back: the tutorial's screens must not see 1005.
    MainMenuLayer::removeLayer(screen);
    harness().stepFrames(1);
    EXPECT_EQ(GlobalData::Instance()->getguideStep(), 7);
}

// The counterpart of the test above: with the flower guide flag set, leaving does not put the old
// step back. The flag is set after the list's answer, so the screen has already changed the step
// by then.
TEST_F(FriendsTest, AFlowerGuideShowingKeepsTheStepWhenTheScreenLeaves) {
    GlobalData::Instance()->setguideStep(0);
    FriendLayer* screen = openFriends();
    ASSERT_NE(screen, nullptr);
    answer(FriendLayer::kMsgFriends, friendList({}));
    GlobalData::Instance()->setIsFlowerGuideLayer(true);
    MainMenuLayer::removeLayer(screen);
    harness().stepFrames(1);
    EXPECT_EQ(GlobalData::Instance()->getguideStep(), FriendLayer::kGuideStep);
}

TEST_F(FriendsTest, SearchNamesUpToFiveDisplayCharacters) {
    FriendLayer* screen = openFriends();
    ASSERT_NE(screen, nullptr);
    answer(FriendLayer::kMsgFriends, friendList({}));
    drain();
    tap(screen->getSearchTabButton());
    EXPECT_EQ(screen->getMode(), FriendLayer::kSearch);
    // Opening the search sends a request without a name, which asks for suggestions.
    EXPECT_EQ(sentWithId(FriendLayer::kMsgSearch).back().args, std::vector<std::string>{});
    answer(FriendLayer::kMsgSearch, friendList({{31, "吕布"}}));
    ASSERT_NE(screen->getNameBox(), nullptr);
    EXPECT_NE(withText(rowAt(screen, 4), "结交"), nullptr);
    struct Case {
        std::string name;
        bool sent;
        const char* toast;
    };
    // The limit counts characters, not bytes: five Chinese characters pass although each takes
    // several bytes, while six fail, whether Latin or mixed as in 刘关张赵ab. An empty name shows the
    // toast and still sends the request without arguments, which brings the suggestions again.
    const Case cases[] = {
        {"", true, "请输入要查找的好友名字"},
        {"刘关张赵ab", false, "好友名字过长，最多为5个字"},
        {"abcdef", false, "好友名字过长，最多为5个字"},
        {"刘关张赵马", true, nullptr},
        {"abcde", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The toasts are compared as a whole list below, so those of the previous name must be
        // gone first.
        clearToasts();
        screen->getNameBox()->setText(c.name);
        screen->searcheBtnPressed(nullptr, 0);
        // Reading the requests also takes them out: the loop never drains, yet each round expects
        // just its own request or none.
        const std::vector<testsupport::ReceivedCommand> cs = sentWithId(FriendLayer::kMsgSearch);
        ASSERT_EQ(cs.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(cs[0].args, c.name.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.name});
        }
        EXPECT_EQ(toasts(), c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{});
        // The requests of this loop get no answer, so unlockMsg is called by hand before the next
        // round.
        SocketDataAndLoad::unlockMsg(-1);
    }
    waitOutToasts();
    // Befriending a found player asks for the suggestions again on success.
    tap(rowAt(screen, 4)->getButton());
    // In search mode the row's button adds the player directly, with the targetId as first
    // argument. In the friend list the same button opens the dialog instead.
    EXPECT_EQ(sentArgs(FriendLayer::kMsgAdd), (std::vector<std::string>{"31", "1"}));
    answer(FriendLayer::kMsgAdd, R"({"state": "no"})");
    EXPECT_FALSE(toasted("添加好友成功"));
    answer(FriendLayer::kMsgAdd, R"({"state": "ok"})");
    EXPECT_TRUE(toasted("添加好友成功"));
    EXPECT_EQ(sentWithId(FriendLayer::kMsgSearch).back().args, std::vector<std::string>{});
}

// Goes through the dialog's two branches from the same row. Each ends with the dialog closed and
// one request sent, whose answer brings the toast.
TEST_F(FriendsTest, TheFriendDialogLeavesAMessageOrDeletes) {
    FriendLayer* screen = openFriends();
    ASSERT_NE(screen, nullptr);
    answer(FriendLayer::kMsgFriends, friendList({{11, "张飞"}}));
    drain();
    tap(rowAt(screen, 4)->getButton());
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->getPlayerID(), 11);
    EXPECT_EQ(dialog()->getZOrder(), FriendPopUpBox::kSceneZ);

    // "留  言": a new dialog on the message page.
    BaseButton* leave = dialogButton(FriendPopUpBox::kLeaveMessage);
    ASSERT_NE(leave, nullptr);
    tap(leave);
    ASSERT_NE(dialog(), nullptr);
    ASSERT_NE(dialog()->getField(), nullptr);
    // The message page comes in a new dialog, and the old one must be gone, so exactly one is left
    // in the scene.
    EXPECT_EQ(ofType(harness().scene(), "FriendPopUpBox").size(), 1u);
    // Sending with nothing entered only shows the toast. The dialog stays open, so its field can
    // be used further on.
    tap(dialogButton(FriendPopUpBox::kSend));
    EXPECT_TRUE(toasted("请输入邮件内容"));
    EXPECT_NE(dialog(), nullptr);
    waitOutToasts();
    TapEditField* field = dialog()->getField();
    // The tap on the field's area starts the editing; the box and the keyboard are used only after
    // it.
    tap(field->getArea());
    ASSERT_NE(field->getBox(), nullptr);
    // A field that was edited and emptied is in another state than one never touched, so it is
    // checked separately. It too must count as empty when sent.
    ASSERT_TRUE(keyboard.type("x"));
    ASSERT_TRUE(keyboard.backspace());
    ASSERT_TRUE(keyboard.pressReturn());
    harness().stepFrames(2);
    // The same toast is expected a second time, so the first must be cleared or it would satisfy
    // the check by itself.
    clearToasts();
    tap(dialogButton(FriendPopUpBox::kSend));
    EXPECT_TRUE(toasted("请输入邮件内容")) << "typing and deleting everything";
    waitOutToasts();
    dialog()->getField()->setText("明日再战");
    tap(dialogButton(FriendPopUpBox::kSend));
    // The dialog closes as soon as the message is sent, before the server answers. The message is
    // addressed by the friend's name, while deleting further down uses the id.
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(sentArgs(FriendLayer::kMsgMessage), (std::vector<std::string>{"好友留言", "明日再战", "张飞"}));
    answer(FriendLayer::kMsgMessage, "{}");
    EXPECT_TRUE(toasted("留言成功"));
    waitOutToasts();

    // "删  除", then "确  定".
    tap(rowAt(screen, 4)->getButton());
    tap(dialogButton(FriendPopUpBox::kDelete));
    // The first press only leads to a page that names the friend; the confirm button there closes
    // the dialog and sends the deletion.
    ASSERT_NE(dialog(), nullptr);
    EXPECT_NE(withText(dialog(), "张飞"), nullptr);
    tap(dialogButton(FriendPopUpBox::kConfirm));
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(sentArgs(FriendLayer::kMsgDelete), std::vector<std::string>{"11"});
    answer(FriendLayer::kMsgDelete, R"({"state": "ok"})");
    EXPECT_TRUE(toasted("删除好友成功"));
    // The list is asked for again after a successful deletion; the deleted row is not relied on to
    // vanish by itself.
    EXPECT_EQ(sentWithId(FriendLayer::kMsgFriends).size(), 1u);
}

TEST_F(FriendsTest, TabsRebuildTheirViewAndTheSearchButtonStandsApart) {
    FriendLayer* screen = openFriends();
    ASSERT_NE(screen, nullptr);
    answer(FriendLayer::kMsgFriends, friendList({{11, "张飞"}}));
    drain();
    tap(tabButton(screen, FriendLayer::kGarden));
    EXPECT_EQ(screen->getMode(), FriendLayer::kGarden);
    // Only the view of the current tab exists: in the garden the table getter gives null, and back
    // on the friend list the garden getter does. The list is also asked for again on return, so
    // code must not keep either view across a tab change.
    ASSERT_NE(screen->getFlowerLayer(), nullptr);
    EXPECT_FALSE(screen->getSearchTabButton()->isVisible());
    EXPECT_EQ(screen->getTableView(), nullptr);
    EXPECT_EQ(sentWithId(FlowerLayer::kMsgRoom).size(), 1u);
    SocketDataAndLoad::unlockMsg(-1);

    tap(tabButton(screen, FriendLayer::kFriendList));
    EXPECT_EQ(screen->getFlowerLayer(), nullptr);
    EXPECT_EQ(sentWithId(FriendLayer::kMsgFriends).size(), 1u);
    SocketDataAndLoad::unlockMsg(-1);

    // The search button keeps the tab bar on the friend list: pressing it does nothing.
    tap(screen->getSearchTabButton());
    EXPECT_EQ(screen->getMode(), FriendLayer::kSearch);
    EXPECT_EQ(screen->getTabBar()->getSelectedId(), FriendLayer::kFriendList);
    (void)sent();
    SocketDataAndLoad::unlockMsg(-1);
    // For the tab bar the friend list is still the selected tab, so this tap changes nothing: the
    // screen stays in search mode and no list is requested. The earlier requests were taken out
    // beforehand, so the empty result speaks for this tap alone.
    tap(tabButton(screen, FriendLayer::kFriendList));
    EXPECT_EQ(screen->getMode(), FriendLayer::kSearch);
    EXPECT_TRUE(sentWithId(FriendLayer::kMsgFriends).empty());
}

} // namespace
