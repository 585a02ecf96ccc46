// The guidebook of generals: kingdom codes, rows of four from the top, grey
// portraits, the visible-area limit on presses, the decoration following
// the scroll and the general's card on 60101.
#include "user/GeneralDicLayer.h"

#include "engine/views/TableViewCell.h"
#include "game/user/UserTestSupport.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/RadioButton.h"
#include "user/DicBtn.h"
#include "user/GameDicLayer.h"
#include "user/GeneralDicSprite.h"
#include "user/PopUpInfoLayer.h"
#include "user/RollPartVisibleLayer.h"

namespace usertest {
namespace {

using engine::Point;

// Builds a list reply of n records whose fields follow from the index i: id 100 + i, type i % 5 +
// 1 and light i % 2. With n = 9 the ids run from 100 to 108, the types go 1 to 5 and then 1 to 4,
// and "size" is 9 / 2 = 4 against a "maxSize" of 9.
std::string generals(int n) {
    std::string data;
    for (int i = 0; i < n; ++i) {
        if (i) data += ",";
        data += R"({"gmId":)" + std::to_string(100 + i) + R"(,"name":"g)" + std::to_string(i) + R"(","pic":"p)" +
                std::to_string(i) + R"(","type":)" + std::to_string(i % 5 + 1) + R"(,"light":)" +
                std::to_string(i % 2) + "}";
    }
    return R"({"m":{"size":)" + std::to_string(n / 2) + R"(,"maxSize":)" + std::to_string(n) + R"(,"data":[)" + data +
           "]}}";
}

class GeneralDicTest : public UserTest {
protected:
    // Puts the whole guidebook screen up and hands back the page inside it. The settle comes
    // before getPage(), so the tests start from a page that has already sent its first request.
    GeneralDicLayer* open() {
        GameDicLayer* screen = GameDicLayer::create();
        EXPECT_NE(screen, nullptr);
        MainMenuLayer::addLayer(screen, true);
        settle();
        return screen->getPage();
    }
    // Gives null both when the table has no cell at idx and when the cell holds no sprite. Indices
    // count from the bottom, so the first records are in the highest index.
    static GeneralDicSprite* row(GeneralDicLayer* page, int idx) {
        engine::TableViewCell* cell = page->getList()->cellAtIndex(idx);
        return cell ? testsupport::findFirstOf<GeneralDicSprite>(cell) : nullptr;
    }
};

TEST_F(GeneralDicTest, KingdomsSendTheirCodesAndTheCurrentOneSendsNothing) {
    GeneralDicLayer* page = open();
    // Opening the page asks for kingdom 0 by itself, with code "1". That is why the tap on kingdom
    // 0 further down has nothing left to send.
    EXPECT_EQ(sentArgs(GeneralDicLayer::kListMsg), (std::vector<std::vector<std::string>>{{"1"}}));
    const char* codes[] = {"1", "2", "3", "0"};
    for (int id = 0; id < 4; ++id) EXPECT_STREQ(GeneralDicLayer::kingdomCode(id), codes[id]);
    // Ids outside 0 to 3, on either side, fall back to the code of kingdom 0.
    EXPECT_STREQ(GeneralDicLayer::kingdomCode(7), "1");
    EXPECT_STREQ(GeneralDicLayer::kingdomCode(-1), "1");

    clearSent();
    ASSERT_TRUE(harness().tapNode(page->getKingdom(0)));
    EXPECT_TRUE(hooks.sent.empty());
    ASSERT_TRUE(harness().tapNode(page->getKingdom(3)));
    // The fourth kingdom sends "0", not "4": the code comes from the table and can't be computed
    // as id + 1.
    EXPECT_EQ(sentArgs(GeneralDicLayer::kListMsg), (std::vector<std::vector<std::string>>{{"0"}}));
    EXPECT_FLOAT_EQ(page->getHighlight()->getPositionX(), page->getKingdom(3)->getPositionX());
}

TEST_F(GeneralDicTest, NineRecordsMakeRowsOfFourFourAndOneWithTheFirstOnTop) {
    GeneralDicLayer* page = open();
    replyWith(GeneralDicLayer::kListMsg, generals(9));
    EXPECT_EQ(page->getCollected()->getString(), "4");
    EXPECT_EQ(page->getTotal()->getString(), "/9");
    // The total starts where the collected number ends, so its place depends on the width of that
    // text and must be set after it.
    EXPECT_FLOAT_EQ(page->getTotal()->getPositionX(),
                    page->getCollected()->getPositionX() + page->getCollected()->getContentSize().width);
    ASSERT_NE(page->getList(), nullptr);
    EXPECT_EQ(page->getRowCount(), 3);
    // Three rows make 261 points in a view of 270, so the range is -9. A negative range means that
    // the rows don't fill the view.
    EXPECT_FLOAT_EQ(page->getScrollRange(), 3 * 87 - 270);
    // Cell 2 is the top row.
    const int sizes[] = {1, 4, 4};
    // Records fill rows from the top while cells count from the bottom: cell 2 holds records 0 to
    // 3, cell 1 holds 4 to 7 and cell 0 holds record 8 alone.
    for (int idx = 0; idx < 3; ++idx) EXPECT_EQ(all<DicBtn>(row(page, idx)).size(), static_cast<std::size_t>(sizes[idx]));
    GeneralDicSprite* top = row(page, 2);
    for (int i = 0; i < 4; ++i) EXPECT_NE(labelWithText(top, "g" + std::to_string(i)), nullptr);
    std::vector<DicBtn*> portraits = all<DicBtn>(top);
    EXPECT_EQ(portraits[0]->getID(), 100);
    // Record 0 has light 0 and is grey; record 1 has light 1 and keeps its colours.
    EXPECT_TRUE(portraits[0]->isGrey());
    EXPECT_FALSE(portraits[1]->isGrey());
    EXPECT_TRUE(hasImage(top, "WJ/ZD/zs_p1.jpg"));
    EXPECT_TRUE(hasImage(top, "0022_0017.png"));
    // Record 4 has type 5, which is no kind: the first kind's frame.
    EXPECT_TRUE(hasImage(row(page, 1), "0022_0020.png"));
    // Cell 0 holds just record 8, of type 8 % 5 + 1 = 4, so the first kind's frame must be absent
    // here.
    EXPECT_FALSE(hasImage(row(page, 0), "0022_0020.png"));

    // A grey portrait presses like a coloured one, darkening while held.
    clearSent();
    const Point at = centreOf(portraits[0]);
    const int finger = harness().press(at);
    // The darker colour is checked between press and release, because the release puts white back.
    settle();
    EXPECT_EQ(portraits[0]->getColor(), engine::Color3B(166, 166, 166));
    harness().release(finger, at);
    EXPECT_EQ(portraits[0]->getColor(), engine::colors::white);
    // The request carries the record's gmId, not its position in the list.
    EXPECT_EQ(sentArgs(GeneralDicLayer::kGeneralMsg), (std::vector<std::vector<std::string>>{{"100"}}));

    // A reply with no records and no "size" or "maxSize" empties the table and counts the missing
    // total as 0.
    replyWith(GeneralDicLayer::kListMsg, R"({"m":{"data":[]}})");
    EXPECT_EQ(page->getRowCount(), 0);
    EXPECT_EQ(page->getTotal()->getString(), "/0");
}

TEST_F(GeneralDicTest, APortraitOutsideTheListsVisibleAreaCannotBePressed) {
    GeneralDicLayer* page = open();
    replyWith(GeneralDicLayer::kListMsg, generals(20));
    engine::TableView* list = page->getList();
    // Scroll so that the top row's portraits sit above the list's area.
    list->setContentOffset(Point(0, list->getContentOffset().y + 60));
    settle();
    GeneralDicSprite* top = row(page, 4);
    ASSERT_NE(top, nullptr);
    DicBtn* portrait = all<DicBtn>(top).front();
    const Point at = centreOf(portrait);
    // The list's upper edge is at 240 - 142 + 270 = 368. Without this check the test could pass on
    // a portrait that was still in view, or fail for the wrong reason.
    ASSERT_GT(at.y, 240 - 142 + 270);
    clearSent();
    harness().tap(at);
    settle();
    EXPECT_EQ(count(GeneralDicLayer::kGeneralMsg), 0u);
}

TEST_F(GeneralDicTest, TheKnobAndStripsFollowTheOffsetAndAShortListKeepsThemStill) {
    GeneralDicLayer* page = open();
    replyWith(GeneralDicLayer::kListMsg, generals(3));
    settle();
    const float knobY = page->getKnob()->getPositionY();
    const float stripY = page->getStrips(0)->getStrip(0)->getPositionY();
    settle();
    // One row of 87 gives a range of 87 - 270 = -183. Another settle must not move the decoration
    // when there is nothing to scroll.
    EXPECT_FLOAT_EQ(page->getKnob()->getPositionY(), knobY);
    EXPECT_FLOAT_EQ(page->getStrips(0)->getStrip(0)->getPositionY(), stripY);

    replyWith(GeneralDicLayer::kListMsg, generals(40));
    settle();
    engine::TableView* list = page->getList();
    const float range = page->getScrollRange();
    // Forty records make ten rows, so the range is 870 - 270 = 600. The list starts at -600, which
    // shows the top row.
    EXPECT_FLOAT_EQ(list->getContentOffset().y, -range);
    const float knobHeight = page->getKnob()->getContentSize().height;
    EXPECT_FLOAT_EQ(page->getKnob()->getPositionY(), 240 + 67);
    const float upper = page->getStrips(0)->getStrip(0)->getPositionY();
    list->setContentOffset(Point(0, -range + 10));
    settle();
    // The knob moves in proportion: 10 points of a range of 600 shift it by a sixtieth of
    // (knobHeight - 180). The strip moves by the full 10.
    EXPECT_FLOAT_EQ(page->getKnob()->getPositionY(), 240 + 67 - 10 * (knobHeight - 180) / range);
    EXPECT_FLOAT_EQ(page->getStrips(0)->getStrip(0)->getPositionY(), upper - 10);
}

TEST_F(GeneralDicTest, ThePortraitsReplyOpensTheCardAndTheNewestHolderOf60101GetsIt) {
    GeneralDicLayer* page = open();
    replyWith(GeneralDicLayer::kGeneralMsg, R"({"m":{"general":{"bigPic":"zy","troopname":"白马","troopintro":""}}})");
    auto* popup = dynamic_cast<PopUpInfoLayer*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(popup, nullptr);
    // An empty "troopintro" is replaced by this text on the card.
    EXPECT_NE(labelWithText(popup, "无"), nullptr);
    // The card has to go before the next reply, or the next check on the top layer would find this
    // one.
    MainMenuLayer::removeLayer(popup);

    // Another page takes 60101 while it is up, then gives it back.
    GeneralDicLayer* other = GeneralDicLayer::create();
    hub->addChild(other);
    settle();
    replyWith(GeneralDicLayer::kGeneralMsg, R"({"m":{"general":{}}})");
    EXPECT_NE(dynamic_cast<PopUpInfoLayer*>(MainMenuLayer::getTopLayer()), nullptr);
    MainMenuLayer::removeLayer(MainMenuLayer::getTopLayer());
    other->removeFromParentAndCleanup(true);
    // With the second page gone, the first one must answer again, so a page that leaves must not
    // take the earlier page's handler with it.
    replyWith(GeneralDicLayer::kGeneralMsg, R"({"m":{"general":{}}})");
    EXPECT_NE(dynamic_cast<PopUpInfoLayer*>(MainMenuLayer::getTopLayer()), nullptr);
    EXPECT_TRUE(assertBoxes().empty());
    (void)page;
}

} // namespace
} // namespace usertest
