// The weaving screen from the home screen's feature 5 against the fake game
// server answering from the devserver's fixtures: the lobby and its poll,
// the product page and its workers, the team room for a leader and for a
// member, the dialogs, and every way back to the lobby.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "GameMainLayer.h"
#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "login/LoginBackLayer.h"
#include "service/ServiceShowFAQInfoDialog.h"
#include "socket/SocketDataAndLoad.h"
#include "social/ChatNewLayer.h"
#include "social/NewMsgNotice.h"
#include "game/team/TeamScreenTest.h"
#include "support/NodeQuery.h"
#include "team/IsAddWeaveCountDialog.h"
#include "team/ScanExistTeamDialog.h"
#include "team/TableViewListBar.h"
#include "team/WeaveDialog.h"
#include "team/WeaveMainLayer.h"
#include "team/getWarnDialog.h"
#include "ui/BaseButton.h"
#include "ui/GameLabelTTF.h"

namespace {

// A room reply: the leader, the members as (id, name) pairs.
std::string room(int msgLeader, const std::vector<std::pair<int, std::string>>& members, const char* teamId = "w9") {
    std::string list;
    // Members keep the order given, which is also the row order the tests count on. The level is
    // derived from the id, so 1024 gives 24 and 2048 gives 48. Names go into the JSON unescaped
    // and must hold no quote or backslash.
    for (const auto& [id, name] : members)
        list += std::string(list.empty() ? "" : ",") + R"({"playerId":)" + std::to_string(id) + R"(,"playerName":")" +
                name + R"(","playerLevel":)" + std::to_string(id % 100) + R"(,"workerLevel":7})";
    return std::string(R"({"m":{"teamInfo":{"teamId":")") + teamId + R"(","prodid":2,"product":"棉麻布","mode1Gold":10,)" +
           R"("mode2Gold":50,"leaderId":)" + std::to_string(msgLeader) + R"(,"members":[)" + list + "]}}}";
}

std::string lobby(int teams) {
    std::string list;
    // Teams are numbered from 0 and their levels from 1, so lobby(8) ends with "t7", "队7" at level
    // 8. With 0 the loop adds nothing and "teamList" is an empty array.
    for (int i = 0; i < teams; ++i)
        list += std::string(i ? "," : "") + R"({"teamId":"t)" + std::to_string(i) + R"(","teamName":"队)" +
                std::to_string(i) + R"(","level":)" + std::to_string(i + 1) + R"(,"num":1,"maxnum":3})";
    return R"({"m":{"gold":20,"totalLevel":0,"teamList":[)" + list + "]}}";
}

class WeaveTest : public teamtest::TeamScreenTest {
protected:
    // The home screen's feature 5.
    WeaveMainLayer* openWeaving() {
        // The button is never put on the screen; it only carries the id that sendUserInit reads.
        // settle() then lets the lobby's first reply arrive before the screen is handed back.
        BaseButton* feature = BaseButton::create();
        feature->setID(5);
        GameMainLayer::getInstance()->sendUserInit(feature, BaseButton::kButtonEvent);
        settle();
        return screen();
    }
    // Looked up afresh on each call, so it gives null once the screen has left the scene. The
    // helpers below use the result unchecked and need the screen to be open.
    WeaveMainLayer* screen() { return testsupport::findFirstOf<WeaveMainLayer>(harness().scene()); }
    // The content's button of an id (the plate's included).
    BaseButton* button(int id) {
        // The first match wins. Ids are small numbers reused from page to page, so the answer
        // depends on the page that shows when this is called.
        for (engine::Node* n : testsupport::findAllByType(screen()->getContent(), "BaseButton")) {
            auto* b = static_cast<BaseButton*>(n);
            if (b->getID() == id && b->getParent() != nullptr) return b;
        }
        return nullptr;
    }
    // Goes from the label up to its parent. It gives null when the text is absent or its parent is
    // no button, and the tests use that null to prove that a button is not offered.
    BaseButton* captioned(const std::string& text) {
        engine::Node* label = testsupport::findByText(screen()->getContent(), text);
        return label ? dynamic_cast<BaseButton*>(label->getParent()) : nullptr;
    }
    // Null when there is no table, as in an empty lobby, or when the table has no cell built for
    // that index. Indexes count from the bottom row up.
    TableViewListBar* row(int idx) {
        engine::TableViewCell* cell = screen()->getTable() ? screen()->getTable()->cellAtIndex(idx) : nullptr;
        return cell ? testsupport::findFirstOf<TableViewListBar>(cell) : nullptr;
    }
    // The first text of a row's first label and its colour.
    static std::pair<std::string, engine::Color3B> firstText(TableViewListBar* bar) {
        // A row's first label may be rich text, where the first run gives both text and colour, or
        // a plain label. The first of either kind in child order decides; with none the result is
        // an empty text and a default colour.
        for (engine::Node* c : bar->getChildren()) {
            if (auto* rich = dynamic_cast<GameLabelTTF*>(c)) {
                auto* piece = testsupport::findFirstOf<engine::LabelTTF>(rich);
                return {piece ? piece->getString() : "", piece ? piece->getColor() : engine::Color3B()};
            }
            if (auto* plain = dynamic_cast<engine::LabelTTF*>(c)) return {plain->getString(), plain->getColor()};
        }
        return {"", engine::Color3B()};
    }
    template <class T>
    T* dialog() { return testsupport::findFirstOf<T>(hub()); }
    // The flag lives in the global data and not in the screen, so it can still be read after the
    // screen is gone.
    int existTeam() { return GlobalData::Instance()->getisExistWeaveTeam(); }
    // The lobby, then a product picked: the room as its leader.
    void enterRoomAsLeader() {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on and fails at its own next check.
        ASSERT_TRUE(tap(button(WeaveMainLayer::kCreateId)));
        settle();
        ASSERT_EQ(screen()->getPage(), WeaveMainLayer::kProducts);
        ASSERT_TRUE(tap(row(4)));
        settle();
        ASSERT_EQ(screen()->getPage(), WeaveMainLayer::kRoom);
    }
    // Keeps the ids in the order sent and drops the arguments. Tests that must prove a silence
    // first call sent(1) and throw the result away, so that earlier requests are not counted.
    std::vector<long long> sentIds(int ticks) {
        std::vector<long long> ids;
        for (const auto& c : sent(ticks)) ids.push_back(c.id);
        return ids;
    }
    float w() const { return engine::Director::getInstance()->getWinSize().width; }
    float h() const { return engine::Director::getInstance()->getWinSize().height; }
};

TEST_F(WeaveTest, FeatureFiveOpensTheLobbyWithThreeTeamsTheLastOnTop) {
    GlobalData::Instance()->setlevel(20);
    // Taken before the screen opens, as the check is on the difference: opening must post the
    // notification exactly once.
    const std::size_t guides = postCount("ShowDuGuideMsg");
    WeaveMainLayer* s = openWeaving();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(postCount("ShowDuGuideMsg"), guides + 1);
    EXPECT_EQ(s->getPage(), WeaveMainLayer::kLobby);
    EXPECT_EQ(s->getGold(), 20);
    EXPECT_FLOAT_EQ(s->getClipHeight(), h() / 2 + 128);
    EXPECT_FALSE(hub()->getNewMailMsgNotice()->isVisible());
    ASSERT_EQ(s->getRowCount(), 3);
    // Three lobby rows leave the table without touches of its own; the eight rows of the next test
    // turn them on.
    EXPECT_FALSE(s->getTable()->isTouchEnabled());
    // Row 2 is the top row: the last entry, in (236, 40, 17); row 0 the first, in (255, 240, 0).
    EXPECT_EQ(firstText(row(2)), std::make_pair(std::string("天衣无缝"), engine::Color3B(236, 40, 17)));
    EXPECT_EQ(row(2)->getID(), 2);
    // A row that is neither first nor last has a third colour, so the tint follows the row's place
    // in the list.
    EXPECT_EQ(firstText(row(1)).second, engine::Color3B(246, 145, 56));
    // A server name with mark-up characters shows as written.
    EXPECT_EQ(firstText(row(1)).first, "巧手<阁>");
    EXPECT_EQ(firstText(row(0)), std::make_pair(std::string("织女坊"), engine::Color3B(255, 240, 0)));
    EXPECT_NE(testsupport::findByText(row(0), "2"), nullptr);  // "num"/"maxnum" as two runs
    EXPECT_NE(testsupport::findByText(row(0), "/3"), nullptr);
    EXPECT_TRUE(testsupport::findByText(s->getContent(), "75% "));
    EXPECT_FALSE(testsupport::findByText(s->getContent(), "当前没有纺织队伍，主公可自行创建纺织队伍。"));
    // The soft-guide request of the lobby.
    bool guideAsked = false;
    // One matching command is enough. The argument is compared as well, because another 12006
    // request with a different argument would not be the lobby's.
    for (const auto& c : server.commands()) guideAsked |= c.id == 12006 && c.args == std::vector<std::string>{"1012"};
    EXPECT_TRUE(guideAsked);
}

TEST_F(WeaveTest, AnEmptyLobbyShowsTheHintAndRowsScrolledBackKeepTextTintAndId) {
    openWeaving();
    push(61000, lobby(0));
    // An empty list removes the table altogether instead of leaving one with no rows.
    EXPECT_EQ(screen()->getTable(), nullptr);
    EXPECT_NE(testsupport::findByText(screen()->getContent(), "当前没有纺织队伍，主公可自行创建纺织队伍。"), nullptr);

    push(61000, lobby(8));
    engine::TableView* table = screen()->getTable();
    ASSERT_TRUE(table->isTouchEnabled());
    // Row index to what it showed: text and colour, then the id expected on the button.
    std::map<int, std::pair<std::pair<std::string, engine::Color3B>, int>> seen;
    // Only the rows built at the start are noted, so the loop below compares each of them with
    // itself after the scrolling.
    for (const auto& [idx, cell] : table->builtCells())
        seen[idx] = {firstText(testsupport::findFirstOf<TableViewListBar>(cell)), idx};
    ASSERT_FALSE(seen.empty());
    // Offset 0 shows the bottom rows and the minimum offset the top ones again. The trip there and
    // back makes the table give up cells and fill them anew, which is where a stale text, tint or
    // id would show.
    table->setContentOffset(engine::Point(0, 0));
    table->setContentOffset(engine::Point(0, table->getMinContainerOffset().y));
    for (const auto& [idx, expected] : seen) {
        SCOPED_TRACE(idx);
        ASSERT_NE(row(idx), nullptr);
        EXPECT_EQ(firstText(row(idx)), expected.first);
        EXPECT_EQ(row(idx)->getID(), idx);
    }
    // Eight teams count from 0, so row 7 is the last entry and has the top row's colour.
    EXPECT_EQ(firstText(row(7)), std::make_pair(std::string("队7"), engine::Color3B(236, 40, 17)));
}

TEST_F(WeaveTest, TheLobbyPollsEveryFiveSecondsOnlyWhileItShows) {
    openWeaving();
    sent(1);
    EXPECT_TRUE(screen()->isPolling());
    // Just past the five seconds, so that rounding in the clock cannot leave the poll one frame
    // short.
    harness().step(5.05f);
    EXPECT_TRUE(waitForCommand(61000, 5).has_value());
    settle();
    ASSERT_TRUE(tap(button(WeaveMainLayer::kCreateId)));
    settle();
    ASSERT_EQ(screen()->getPage(), WeaveMainLayer::kProducts);
    EXPECT_FALSE(screen()->isPolling());
    sent(1);
    // Six seconds is longer than one interval, so a poll still running would have sent at least
    // one 61000 by now.
    harness().step(6);
    for (long long id : sentIds(3)) EXPECT_NE(id, 61000);
    // Back to the lobby: polling again.
    ASSERT_TRUE(tap(testsupport::findByText(screen()->getContent(), "image:0002_0017.png")));
    // The back button has no caption and is tapped by the name of its picture.
    settle();
    EXPECT_EQ(screen()->getPage(), WeaveMainLayer::kLobby);
    EXPECT_TRUE(screen()->isPolling());
}

TEST_F(WeaveTest, ALatePollAnswerNeverReplacesTheRoom) {
    openWeaving();
    ASSERT_TRUE(tap(row(0)));
    ASSERT_NE(dialog<ScanExistTeamDialog>(), nullptr);
    // The poll's request is out when the join is sent; its answer comes after the room.
    ASSERT_TRUE(tap(testsupport::findByText(dialog<ScanExistTeamDialog>(), "加 入")->getParent()));
    // Polling ends with the press and not with the reply, so no new request goes out while the
    // join is on its way.
    EXPECT_FALSE(screen()->isPolling());
    settle();
    ASSERT_EQ(screen()->getPage(), WeaveMainLayer::kRoom);
    EXPECT_EQ(dialog<ScanExistTeamDialog>(), nullptr);
    push(61000, lobby(2));
    // A lobby list that arrives in the room must change neither the page nor the flag.
    EXPECT_EQ(screen()->getPage(), WeaveMainLayer::kRoom);
    EXPECT_EQ(existTeam(), 1);
}

TEST_F(WeaveTest, TotalLevelsAreDrawnInDigitPictures) {
    openWeaving();
    // The cases show how a digit finds its picture: 3 is 29, 5 is 31 and 7 is 33, the digit plus
    // 26, while 0 is 36. So 305 gives 29, 36, 31. A total of 0 still draws one digit, and -7 draws
    // the 7 with no sign.
    const struct {
        int level;
        std::vector<std::string> digits;
    } cases[] = {{0, {"0020_0036.png"}}, {305, {"0020_0029.png", "0020_0036.png", "0020_0031.png"}}, {-7, {"0020_0033.png"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        push(61001, R"({"m":{"totalLevel":)" + std::to_string(c.level) +
                        R"(,"workerList":[{"workid":1,"name":"甲","skill":"一"}],"productList":[]}})");
        std::vector<std::string> digits;
        // Child order is taken as reading order, so a change in the order in which digits are
        // added to the plate breaks this check.
        for (engine::Node* n : screen()->getPlate()->getChildren()) {
            const std::string t = n->queryText();
            // rfind with position 0 matches at the start only, and substr(6) cuts off "image:".
            if (t.rfind("image:0020_00", 0) == 0) digits.push_back(t.substr(6));
        }
        EXPECT_EQ(digits, c.digits);
    }
}

TEST_F(WeaveTest, TheProductPageShowsFiveWorkersAndTheirSkillsAndRebirthKeepsAValidWorker) {
    openWeaving();
    // Seven workers: five places (a sixth id would be 5, a twelfth the rebirth button's 11).
    std::string workers;
    // Twelve entries with workid 300 to 311. The skills are one string, split at "|" into the
    // separate texts checked below.
    for (int i = 0; i < 12; ++i)
        workers += std::string(i ? "," : "") + R"({"workid":)" + std::to_string(300 + i) + R"(,"name":"工)" +
                   std::to_string(i) + R"(","level":1,"exp":5,"skill":"甲|乙|丙"})";
    push(61001, R"({"m":{"totalLevel":9,"workerList":[)" + workers + R"(],"productList":[]}})");
    int places = 0;
    // A worker's button has its place as id and its workid as tag. The tag tells it from another
    // button with the same id: the rebirth button answers to 11 but must not be tagged 311.
    for (int id = 0; id < 12; ++id) places += button(id) && button(id)->getTag() == 300 + id;
    EXPECT_EQ(places, 5);
    engine::Node* plate = screen()->getPlate();
    EXPECT_NE(testsupport::findByText(plate, "工0"), nullptr);
    for (const char* skill : {"甲", "乙", "丙"}) EXPECT_NE(testsupport::findByText(plate, skill), nullptr) << skill;
    // (The fifth place lies under the back button's hit box.)
    ASSERT_TRUE(tap(button(3)));
    // The tap selects by place, and the plate then shows that worker's name.
    EXPECT_EQ(screen()->getWorkerIndex(), 3);
    EXPECT_NE(testsupport::findByText(plate, "工3"), nullptr);

    ASSERT_TRUE(tap(button(WeaveMainLayer::kRebirthId)));
    // The request carries the workid, 300 + 3 = 303, and not the place 3.
    EXPECT_EQ(argsOf(61009), (std::vector<std::string>{"303"}));
    settle();
    EXPECT_EQ(toasts().back(), "转生成功!!");
    // A shorter list than the worker shown: the first worker.
    push(61009, R"({"m":{"workerlist":[{"workid":1,"name":"新人","skill":"单一"}]}})");
    // Index 3 is past the end of a list of one, so the selection falls back to 0. This reply
    // spells its key "workerlist", whereas 61001 uses "workerList".
    EXPECT_EQ(screen()->getWorkerIndex(), 0);
    EXPECT_NE(testsupport::findByText(plate, "新人"), nullptr);
    EXPECT_NE(testsupport::findByText(plate, "单一"), nullptr);
}

TEST_F(WeaveTest, ALeaderSeesThreeButtonsAndCanKickFromAnyRow) {
    openWeaving();
    enterRoomAsLeader();
    EXPECT_EQ(existTeam(), 1);
    EXPECT_EQ(screen()->getTeamId(), "w201");
    // The fixture's push: a second member joined.
    EXPECT_EQ(screen()->getRowCount(), 2);
    // Buttons are told apart by caption here: a leader has invite, start and dissolve, and the
    // leave button must be missing.
    EXPECT_NE(captioned("组队邀请"), nullptr);
    EXPECT_NE(captioned("开始织布"), nullptr);
    EXPECT_NE(captioned("解散队伍"), nullptr);
    EXPECT_EQ(captioned("离开队伍"), nullptr);
    EXPECT_EQ(captioned("解散队伍")->getID(), WeaveMainLayer::kDissolveId);
    // The bottom menu keeps the player in the team.
    ASSERT_TRUE(tap(hub()->getEntry(MainMenuLayer::kArena)));
    // The tap on another menu entry is answered with a toast, and the weaving screen stays.
    EXPECT_EQ(toasts().back(), "你需要退出队伍才能进行其他操作");
    EXPECT_NE(screen(), nullptr);
    harness().step(3);  // the toast takes taps while it shows

    ASSERT_TRUE(tap(row(0)));  // his own row too
    auto* confirm = dialog<IsAddWeaveCountDialog>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_NE(testsupport::findByText(confirm, "确定要踢出该玩家么？"), nullptr);
    ASSERT_TRUE(tap(confirm->getConfirmButton()));
    // In the room a row's id is the player's id, so the kick names the team and player 1024
    // directly, with no lookup by index.
    EXPECT_EQ(argsOf(61005), (std::vector<std::string>{"w201", "1024"}));
    settle();
    EXPECT_EQ(toasts().back(), "踢出成功");
    EXPECT_EQ(dialog<IsAddWeaveCountDialog>(), confirm);  // it stays until "返 回"

    // The room is drawn again under the open confirmation.
    push(61011, room(1024, {{1024, "本地主公"}, {2048, "曹孟德"}, {4096, "孙仲谋"}}));
    // The push rebuilt the table with three rows. It takes touches although three rows in the
    // lobby do not, so the leader's table must not follow the lobby's rule.
    EXPECT_EQ(screen()->getRowCount(), 3);
    EXPECT_TRUE(screen()->getTable()->isTouchEnabled());
    // Compared by pointer: it has to be the same dialog, not a new one opened by the redraw.
    EXPECT_EQ(dialog<IsAddWeaveCountDialog>(), confirm);
    harness().step(3);
    ASSERT_TRUE(tap(confirm->getBackButton()));
    EXPECT_EQ(dialog<IsAddWeaveCountDialog>(), nullptr);
}

TEST_F(WeaveTest, AMemberSeesTwoButtonsAndRowsThatDoNothing) {
    openWeaving();
    // A 61003 reply alone brings the room up, without a tap on a lobby row. The leader is 2048 and
    // the player 1024, which makes the player a plain member.
    push(61003, room(2048, {{2048, "曹孟德"}, {1024, "本地主公"}}));
    ASSERT_EQ(screen()->getPage(), WeaveMainLayer::kRoom);
    EXPECT_NE(captioned("组队邀请"), nullptr);
    EXPECT_NE(captioned("离开队伍"), nullptr);
    EXPECT_EQ(captioned("开始织布"), nullptr);
    EXPECT_EQ(captioned("解散队伍"), nullptr);
    ASSERT_TRUE(tap(row(1)));
    // The tap itself lands, so the missing dialog shows that the row ignores a member and not that
    // the row was out of reach.
    EXPECT_EQ(dialog<IsAddWeaveCountDialog>(), nullptr);
    // The room colours its rows as the lobby does: the last entry is on top, in the top row's
    // colour.
    EXPECT_EQ(firstText(row(1)), std::make_pair(std::string("本地主公"), engine::Color3B(236, 40, 17)));
    EXPECT_EQ(row(0)->getID(), 2048);

    ASSERT_TRUE(tap(captioned("组队邀请")));
    EXPECT_EQ(argsOf(10103), (std::vector<std::string>{"纺织开组了，大家赶紧来组队织布。", "1"}));
    // The speech's reply is the chat screen's, which comes up over the room.
    ChatNewLayer* chat = testsupport::findFirstOf<ChatNewLayer>(hub());
    ASSERT_NE(chat, nullptr);
    // The chat screen lies over the room and has to go before the leave button can be tapped.
    MainMenuLayer::removeLayer(chat);
    settle();
    ASSERT_TRUE(tap(captioned("离开队伍")));
    // "w9" is the default team id of room(), so the screen sends back the id from the reply.
    EXPECT_EQ(argsOf(61004), (std::vector<std::string>{"w9"}));
    settle();
    EXPECT_EQ(screen()->getPage(), WeaveMainLayer::kLobby);
    EXPECT_EQ(existTeam(), 0);
}

TEST_F(WeaveTest, TheModeBoxesSendTheirModeAndShowOneMark) {
    openWeaving();
    enterRoomAsLeader();
    // Both pointers are used through all four presses, so a mode reply has to change the marks in
    // place. If it rebuilt the page, they would point at buttons that are gone.
    BaseButton* enhanced = button(WeaveMainLayer::kEnhancedId);
    BaseButton* platinum = button(WeaveMainLayer::kPlatinumId);
    ASSERT_NE(enhanced, nullptr);
    ASSERT_NE(platinum, nullptr);
    EXPECT_EQ(enhanced->getTag(), WeaveMainLayer::kEnhancedTag);
    EXPECT_NE(testsupport::findByText(screen()->getContent(), "增强模式10元宝，增强工人经验"), nullptr);
    // The rows run in order, each starting from the marks the one before it left. Pressing a
    // marked box sends "0" and clears it; pressing the other box moves the mark, so there are
    // never two.
    const struct {
        BaseButton* box;
        const char* mode;
        bool enhancedMarked;
        bool platinumMarked;
    } presses[] = {{enhanced, "1", true, false}, {enhanced, "0", false, false}, {enhanced, "1", true, false},
                   {platinum, "2", false, true}};
    for (const auto& p : presses) {
        ASSERT_TRUE(tap(p.box));
        EXPECT_EQ(argsOf(61007), (std::vector<std::string>{"w201", p.mode}));
        settle();
        EXPECT_EQ(enhanced->getTopImg() != nullptr, p.enhancedMarked) << p.mode;
        EXPECT_EQ(platinum->getTopImg() != nullptr, p.platinumMarked) << p.mode;
    }
}

TEST_F(WeaveTest, EveryExitFromTheRoomEndsInTheLobbyWithTheFlagDown) {
    openWeaving();
    // Each message ends the stay in the room in its own way, and the loop asks the same of all
    // five. A new way out of the room belongs in this table.
    const struct {
        const char* name;
        int push;
        const char* body;
    } exits[] = {
        {"kicked", 61012, R"({"m":{"status":1,"msg":"你已被踢出"}})"},
        {"result", 61013, R"({"m":{"msg":"织布成功<b>"}})"},
        {"separated", 61014, R"({"m":{"msg":"队伍已解散"}})"},
        {"dissolved", 61006, R"({"m":{}})"},
        {"left", 61004, R"({"m":{}})"},
    };
    for (const auto& e : exits) {
        SCOPED_TRACE(e.name);
        push(61003, room(1024, {{1024, "本地主公"}}));
        ASSERT_EQ(existTeam(), 1);
        push(e.push, e.body);
        // Read before settle(): the flag must fall with the message itself and not wait for the
        // lobby's list.
        EXPECT_EQ(existTeam(), 0);
        // The lobby is asked for again after each exit, as its list went stale while the player
        // was in the room.
        EXPECT_TRUE(waitForCommand(61000).has_value());
        settle();
        EXPECT_EQ(screen()->getPage(), WeaveMainLayer::kLobby);
    }
    // Searched through the whole list, because later exits in the loop can add toasts after this
    // one.
    EXPECT_NE(std::find(toasts().begin(), toasts().end(), "你已被踢出"), toasts().end());
    EXPECT_NE(std::find(toasts().begin(), toasts().end(), "队伍已解散"), toasts().end());
    // The weaving result opens a dialog instead of a toast. It is still there after the three
    // exits that follow it, and its "<b>" is shown as written.
    auto* result = dialog<getWarnDialog>();
    ASSERT_NE(result, nullptr);
    EXPECT_NE(testsupport::findByText(result, "织布成功<b>"), nullptr);
}

TEST_F(WeaveTest, AKickPushWithStatusZeroLeavesThePlayerInTheRoom) {
    openWeaving();
    push(61003, room(1024, {{1024, "本地主公"}}));
    settle();
    // Takes out what opening the lobby had sent, so that a 61000 found below could only come from
    // the push.
    sent(1);
    const std::size_t toastCount = toasts().size();
    push(61012, R"({"m":{"status":0,"msg":"?"}})");
    EXPECT_EQ(screen()->getPage(), WeaveMainLayer::kRoom);
    EXPECT_EQ(existTeam(), 1);
    EXPECT_EQ(toasts().size(), toastCount);
    // No lobby request may follow, since asking for the list is the first step of leaving the
    // room.
    for (long long id : sentIds(3)) EXPECT_NE(id, 61000);
}

TEST_F(WeaveTest, StartingTheWeaveShowsTheResultAndReturnsToTheLobby) {
    openWeaving();
    enterRoomAsLeader();
    const std::size_t guides = postCount("ShowDuGuideMsg");
    ASSERT_TRUE(tap(captioned("开始织布")));
    EXPECT_EQ(argsOf(61008), (std::vector<std::string>{"w201"}));
    settle();
    // Starting the weave posts the guide notification once more, counted from after the room was
    // entered.
    EXPECT_EQ(postCount("ShowDuGuideMsg"), guides + 1);
    auto* result = dialog<getWarnDialog>();
    ASSERT_NE(result, nullptr);
    // The page changes under the result dialog and does not wait for the player to close it.
    EXPECT_EQ(screen()->getPage(), WeaveMainLayer::kLobby);
    // "CloseBaseDialogLayerMsg" is not this family's.
    engine::NotificationCenter::getInstance()->postNotification("CloseBaseDialogLayerMsg");
    // Other dialogs may close on this notification; the result dialog has to survive it and go
    // only by its own button.
    EXPECT_EQ(dialog<getWarnDialog>(), result);
    ASSERT_TRUE(tap(result->getBackButton()));
    EXPECT_EQ(dialog<getWarnDialog>(), nullptr);
}

TEST_F(WeaveTest, BuyingACountConfirmsFirstAndTheReplyClosesTheQuestion) {
    openWeaving();
    ASSERT_TRUE(tap(button(WeaveMainLayer::kBuyId)));
    auto* question = dialog<IsAddWeaveCountDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_NE(testsupport::findByText(question, "20"), nullptr);
    // A touch on the lobby below the question does nothing.
    ASSERT_TRUE(tap(button(WeaveMainLayer::kCreateId)));
    // tap() reports true even with the question in the way, so the proof is that no 61001, the
    // request for the product page, was sent.
    for (long long id : sentIds(2)) EXPECT_NE(id, 61001);
    ASSERT_TRUE(tap(question->getConfirmButton()));
    EXPECT_TRUE(waitForCommand(61010).has_value());
    settle();
    // The dialog closes on the reply and not on the press, hence the settle() before this check.
    EXPECT_EQ(dialog<IsAddWeaveCountDialog>(), nullptr);
    EXPECT_NE(std::find(toasts().begin(), toasts().end(), "您购买了1纺织次数"), toasts().end());
    EXPECT_EQ(screen()->getGold(), 20);  // the lobby asked again after the purchase
}

TEST_F(WeaveTest, JoiningALobbyTeamShowsItsOwnLeaderAndMembers) {
    openWeaving();
    // Row 1: the lobby's second team, w102 of one member.
    ASSERT_TRUE(tap(row(1)));
    // The cast is to the dialogs' common base, whose confirm button is all that is needed here. A
    // null pointer stays null through it, so the check below still holds.
    auto* open = static_cast<WeaveDialog*>(screen()->getOpenDialog());
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(tap(open->getConfirmButton()));
    settle();
    ASSERT_EQ(screen()->getPage(), WeaveMainLayer::kRoom);
    EXPECT_NE(captioned("离开队伍"), nullptr) << "a member's buttons";
    EXPECT_EQ(captioned("解散队伍"), nullptr);
    // The team had one member, and the player who just joined makes two.
    EXPECT_EQ(screen()->getRowCount(), 2);
    EXPECT_NE(testsupport::findByText(screen()->getContent(), "黄月英"), nullptr);
    EXPECT_NE(testsupport::findByText(screen()->getContent(), "本地主公"), nullptr);
}

TEST_F(WeaveTest, RepliesAfterTheDialogWasClosedTouchNothingFreed) {
    openWeaving();
    // A join and a purchase whose replies come only after the busy lock ran out and
    // the player closed the dialog.
    const struct {
        // The id of the reply under test; it only labels a failure and is not sent.
        int id;
        std::function<void()> open;
    } cases[] = {
        {61003, [this] { ASSERT_TRUE(tap(row(2))); }},
        {61010, [this] { ASSERT_TRUE(tap(button(WeaveMainLayer::kBuyId))); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Rows and buttons are rebuilt when a lobby list arrives, so any list still on its way has
        // to be in before open() taps one.
        settle();
        c.open();
        auto* open = static_cast<WeaveDialog*>(screen()->getOpenDialog());
        ASSERT_NE(open, nullptr);
        // With reading off the requests pile up at the server, so both replies come only after the
        // dialog has been closed.
        server.setReading(false);
        ASSERT_TRUE(tap(open->getConfirmButton()));
        ASSERT_TRUE(tap(open->getConfirmButton()));  // the dialog stays: each press asks again
        // Releases the busy lock by hand, in place of waiting for it to run out, so that the back
        // button can be pressed.
        SocketDataAndLoad::unlockMsg(-1);
        ASSERT_TRUE(tap(open->getBackButton()));
        // Closed means taken off the scene, not yet freed; the object can still be read here
        // because the screen holds a reference.
        EXPECT_EQ(open->getParent(), nullptr);
        harness().stepFrames(2);  // the closed dialog's last reference is the screen's
        server.setReading(true);
        settle();
        // Handling the reply makes the screen let go of the dialog. From here on the local pointer
        // must not be used.
        EXPECT_EQ(screen()->getOpenDialog(), nullptr);
        // Back to the lobby for the next case (a join left the player in a room); the
        // lobby is rebuilt when its list comes back, which the next tap must not race.
        push(61004, R"({"m":{}})");
        // Waits for the page itself to change, since the lobby comes only with its list and not
        // with the 61004 reply.
        ASSERT_TRUE(tickUntil([&] { return screen()->getPage() == WeaveMainLayer::kLobby; }));
    }
    EXPECT_EQ(screen()->getPage(), WeaveMainLayer::kLobby);
}

TEST_F(WeaveTest, HelpAndARowPastTheReply) {
    openWeaving();
    ASSERT_TRUE(tap(button(WeaveMainLayer::kHelpId)));
    settle();
    // Searched from the scene's root, because the help dialog is not one of the weaving dialogs
    // that dialog() finds under the hub.
    auto* help = testsupport::findFirstOf<ServiceShowFAQInfoDialog>(harness().scene());
    ASSERT_NE(help, nullptr);
    EXPECT_NE(testsupport::findByTextContaining(help, "纺织说明"), nullptr);
    help->removeFromParent();
    // The fixture's lobby has rows 0 to 2. Calling the callback with id 9 stands for a press on a
    // row that a shorter list has since removed, and it must open nothing.
    BaseButton* stale = BaseButton::create();
    stale->setID(9);
    screen()->scrollBtnCallback(stale, BaseButton::kButtonEvent);
    EXPECT_EQ(dialog<ScanExistTeamDialog>(), nullptr);
}

TEST_F(WeaveTest, TheFlagGoesDownWithTheScreenAndAtLogout) {
    openWeaving();
    push(61003, room(1024, {{1024, "本地主公"}}));
    ASSERT_EQ(existTeam(), 1);
    // The screen taken away another way than through the room's exits.
    MainMenuLayer::removeTo(GameMainLayer::getInstance());
    // Two frames let the removed screen be destroyed, as the flag is expected to go down with it.
    harness().stepFrames(2);
    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(existTeam(), 0);

    openWeaving();
    push(61003, room(1024, {{1024, "本地主公"}}));
    ASSERT_EQ(existTeam(), 1);
    // A logout keeps nobody in a team, whatever still holds the screen.
    WeaveMainLayer* held = screen();
    // The extra reference keeps the screen alive through the logout, so its destruction cannot be
    // what clears the flag; the logout has to do that itself.
    held->retain();
    LoginBackLayer::goBackLogin();
    EXPECT_EQ(existTeam(), 0);
    // Released only after the check, and held must not be used after this line.
    held->release();
}

class WeaveVariantTest : public WeaveTest, public testing::WithParamInterface<const char*> {
protected:
    // The parameter is the name of a fixture variant, so each case runs the same steps against a
    // different set of answers.
    std::vector<std::string> fixtureVariants() const override { return {GetParam()}; }
};

TEST_P(WeaveVariantTest, AModeChoiceAnsweredByAnExitPushEndsInTheLobby) {
    openWeaving();
    enterRoomAsLeader();
    ASSERT_TRUE(tap(button(WeaveMainLayer::kEnhancedId)));
    // Under these variants the server answers the mode choice with a push that ends the room, so
    // the page is replaced while the reply to a press on it is being handled.
    settle();
    EXPECT_EQ(screen()->getPage(), WeaveMainLayer::kLobby);
    EXPECT_EQ(existTeam(), 0);
    // Only the presence of a toast is checked, as its text differs from one variant to the other.
    EXPECT_FALSE(toasts().empty());
}

// A further exit needs only its variant name here, provided that the fixtures have a variant of
// that name.
INSTANTIATE_TEST_SUITE_P(Exits, WeaveVariantTest, testing::Values("weave-kicked", "weave-separated"));

}  // namespace
