// Role creation after 11090 status 1: the proposed name, the name rules,
// the create request and what its replies do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/views/EditBox.h"
#include "login/PlayerName.h"
#include "login/SelectFirstGeneralLayer.h"
#include "login/SelectServerLayer.h"
#include "support/EditBoxTyping.h"
#include "ui/BaseButton.h"
#include "ui/GameEditBox.h"
#include "Login2Fixture.h"

using login2test::Login2Test;

namespace {

// Each test starts from open(), which brings up role creation with a proposed name, and then
// presses buttons found by id and plays the server's side with answer().
class RoleCreationTest : public Login2Test {
protected:
    // Role creation on screen, its first random name answered.
    PlayerName* open(const char* firstName = "赵子龙") {
        // Any step that fails ends in null, so callers assert on the result before using the
        // screen. The name request has to be seen before it is answered.
        if (!enterRoad(1)) return nullptr;
        if (!expectCommand(PlayerName::kRandomNameMsg)) return nullptr;
        // The name is spliced into the JSON as it is, so it must not contain quotes or
        // backslashes.
        answer(PlayerName::kRandomNameMsg, std::string(R"({"m": {"name": ")") + firstName + "\"}}");
        return find<PlayerName>();
    }
    // The search covers the whole tree below the screen, so the parent is compared as well: a
    // button with the same id deeper down does not count. Null when there is none.
    BaseButton* button(PlayerName* screen, int id) {
        for (engine::Node* n : testsupport::findAllByType(screen, "BaseButton")) {
            auto* b = static_cast<BaseButton*>(n);
            if (b->getID() == id && b->getParent() == screen) return b;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(RoleCreationTest, TheScreenReplacesTheServerListAndProposesANameAtOnce) {
    PlayerName* screen = open("赵子龙");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getParent(), loginBack());
    EXPECT_EQ(servers(), nullptr);
    // Role creation is the background's one remaining child, so the server list was removed and
    // not merely hidden.
    EXPECT_EQ(loginBack()->getChildrenCount(), 1u);
    EXPECT_EQ(screen->getNameBox()->getText(), "赵子龙");
    EXPECT_EQ(screen->getNameBox()->getMaxLength(), PlayerName::kMaxBoxLength);

    // A second tap on the random button replaces the name.
    ASSERT_TRUE(tap(button(screen, PlayerName::kRandomButtonId)));
    // open() has already taken and answered the first name request, so this one can come only from
    // the tap.
    ASSERT_TRUE(expectCommand(PlayerName::kRandomNameMsg));
    answer(PlayerName::kRandomNameMsg, R"({"m": {"name": "关云长"}})");
    EXPECT_EQ(screen->getNameBox()->getText(), "关云长");
}

TEST_F(RoleCreationTest, NameRulesCountACjkCharacterAsOne) {
    PlayerName* screen = open();
    ASSERT_NE(screen, nullptr);
    // The limit is five characters, not bytes: 刘关张赵马 takes 15 bytes in UTF-8 and passes, the mixed
    // 刘关张ab counts 3 + 2 = 5 and passes, and six of either kind are refused.
    struct Case {
        const char* name;
        const char* toast;  // null: accepted and sent
    } cases[] = {
        {"", "主公，名称不能为空"},
        {"刘关张赵马", nullptr},
        {"刘关张赵马黄", "主公，名称最多为5个字"},
        {"刘关张ab", nullptr},
        {"abcde", nullptr},
        {"abcdef", "主公，名称最多为5个字"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearToasts();
        screen->getNameBox()->setText(std::string(c.name));
        ASSERT_TRUE(tap(button(screen, PlayerName::kStartButtonId)));
        if (c.toast) {
            EXPECT_TRUE(toasted(c.toast));
            // A name that breaks a rule is stopped on the client, so no command may have gone out.
            EXPECT_TRUE(drainCommands().empty());
            // A toast takes every touch while it is up, so the next case's tap has to wait until
            // it is gone.
            waitToastsGone();
            continue;
        }
        auto command = expectCommand(PlayerName::kCreateRoleMsg);
        ASSERT_TRUE(command);
        EXPECT_TRUE(command->signatureValid);
        // The name must arrive unchanged as the first argument, ahead of the three fixed ones.
        EXPECT_EQ(command->args, (std::vector<std::string>{c.name, "an14", "android", "aa:bb:cc:dd:ee:ff"}));
        // A refusal is the link's toast; the screen stays for another try.
        answer(PlayerName::kCreateRoleMsg, R"({"m": {"message": "名称已被使用"}})", 1);
        EXPECT_TRUE(toasted("名称已被使用"));
        EXPECT_EQ(find<PlayerName>(), screen);
        waitToastsGone();
    }
}

TEST_F(RoleCreationTest, TheBoxTakesFifteenTypedCharacters) {
    PlayerName* screen = open();
    ASSERT_NE(screen, nullptr);
    // The proposed name is cleared first, as its three characters would use up part of the limit.
    screen->getNameBox()->setText(std::string());
    testsupport::EditBoxTyping keyboard;
    ASSERT_TRUE(tap(screen->getNameBox()));
    ASSERT_EQ(keyboard.editing(), screen->getNameBox());
    // Seventeen characters are typed and the last two are dropped. The box counts characters,
    // since fifteen bytes would hold just five of these. It allows more than the five-character
    // rule, which is applied when the start button is pressed.
    keyboard.type("一二三四五六七八九十一二三四五六七");
    EXPECT_EQ(screen->getNameBox()->getText(), "一二三四五六七八九十一二三四五");
    keyboard.pressReturn();
}

TEST_F(RoleCreationTest, StatusOneOpensTheFirstGeneralChoiceAndAnyOtherStaysPut) {
    PlayerName* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(tap(button(screen, PlayerName::kStartButtonId)));
    ASSERT_TRUE(expectCommand(PlayerName::kCreateRoleMsg));
    // Status 0 is a reply without a refusal message. The screen stays, and the second tap below
    // shows that the button sends again afterwards.
    answer(PlayerName::kCreateRoleMsg, R"({"m": {"status": 0}})");
    EXPECT_EQ(find<PlayerName>(), screen);
    EXPECT_EQ(find<SelectFirstGeneralLayer>(), nullptr);

    ASSERT_TRUE(tap(button(screen, PlayerName::kStartButtonId)));
    ASSERT_TRUE(expectCommand(PlayerName::kCreateRoleMsg));
    answer(PlayerName::kCreateRoleMsg, R"({"m": {"status": 1}})");
    EXPECT_EQ(find<PlayerName>(), nullptr);
    auto* next = find<SelectFirstGeneralLayer>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getParent(), loginBack());
    // The next screen asks for its candidates on its own, without a tap.
    EXPECT_TRUE(expectCommand(SelectFirstGeneralLayer::kCandidatesMsg));
    // Role creation's handlers left with it.
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(PlayerName::kRandomNameMsg), nullptr);
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(PlayerName::kCreateRoleMsg), nullptr);
}

TEST_F(RoleCreationTest, WhileTheCreateRequestIsPendingTapsAreSwallowed) {
    PlayerName* screen = open();
    ASSERT_NE(screen, nullptr);
    // The name proposed by open() has three characters, so it passes the rules and the request
    // goes out.
    ASSERT_TRUE(tap(button(screen, PlayerName::kStartButtonId)));
    ASSERT_TRUE(expectCommand(PlayerName::kCreateRoleMsg));
    // The link is locked under the create request's own message id until a reply comes. No answer
    // is given in this test, so the lock stays for both taps below.
    EXPECT_EQ(link()->getLockedId(), PlayerName::kCreateRoleMsg);
    ASSERT_TRUE(tap(button(screen, PlayerName::kRandomButtonId)));
    ASSERT_TRUE(tap(button(screen, PlayerName::kStartButtonId)));
    // Neither a new random name nor a second create request was sent.
    EXPECT_TRUE(drainCommands().empty());
}
