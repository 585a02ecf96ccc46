// The formation list: its cells built from 20010, scrolling with four
// formations or more, activating, the offset kept across a visit to the
// detail, and the kept reply.
#include "fight/FormationSelectLayer.h"

#include <algorithm>

#include "base/GlobalData.h"
#include "engine/views/TableViewCell.h"
#include "fight/FormationRecords.h"
#include "fight/FormationSprite.h"
#include "base/SharedTags.h"
#include "guide/ChangeFormatGuideLayer.h"
#include "support/FeatureScreenTest.h"

namespace {

using testsupport::FeatureScreenTest;

// Builds a 20010 body of any length: ids count up from 9, points go up by 100, the first record is
// in use and all are activated. listOf(3) gives ids 9, 10 and 11 with 0, 100 and 200 points.
// isGuide is 0, so the guide does not start unless a test changes the text.
std::string listOf(int count) {
    Json::Value m;
    m["isGuide"] = 0;
    for (int i = 0; i < count; ++i) {
        Json::Value f;
        f["formationId"] = 9 + i;
        f["params"] = "1,0,1,0,1,0,1,0,1";
        f["intro"] = "阵" + std::to_string(i);
        f["points"] = 100 * i;
        f["status"] = 1;
        f["isUsing"] = i == 0;
        m["formations"].append(f);
    }
    Json::Value body;
    body["m"] = m;
    return testsupport::jsonText(body);
}

// There is no SetUp here: a test calls open() itself, so it can set GlobalData flags beforehand or
// open several lists in turn. open() overwrites the list pointer, so the earlier layer has to be
// removed first.
class FormationListTest : public FeatureScreenTest {
protected:
    FormationSelectLayer* open() {
        list = FormationSelectLayer::create();
        // EXPECT rather than ASSERT, because ASSERT can be used just in functions that return
        // void.
        EXPECT_NE(list, nullptr);
        MainMenuLayer::addLayer(list, true);
        harness().step(0.1f);
        return list;
    }
    // The cell showing record i of the reply (the first record is on top).
    FormationSprite* cellOf(int record) {
        engine::TableView* table = list->getTable();
        const int idx = table->numberOfCells() - 1 - record;
        // Scrolled so that the whole cell is in view.
        const float h = FormationSelectLayer::kCellHeight;
        // The top of cell idx lies (idx + 1) * h above the content's bottom, so this offset brings
        // it to the top edge of the view. It is then held between the table's lowest offset and 0,
        // the range in which the list can rest.
        const float y = std::min(0.0f, std::max(table->getViewSize().height - h - idx * h,
                                                table->getMinContainerOffset().y));
        // A cell out of view may not exist, since the table makes cells as they are needed;
        // scrolling there creates it.
        if (!table->cellAtIndex(idx) || table->getContentOffset().y != y) table->setContentOffset(engine::Point(0, y));
        engine::TableViewCell* cell = table->cellAtIndex(idx);
        return cell ? testsupport::findFirstOf<FormationSprite>(cell) : nullptr;
    }
    FormationSelectLayer* list = nullptr;
};

TEST_F(FormationListTest, BuildingAsksForTheListAndCellsFollowTheReplyFromTheTop) {
    open();
    EXPECT_EQ(commands(20010).size(), 1u);
    EXPECT_TRUE(commands(20010)[0].args.empty());
    reply(20010);
    ASSERT_NE(list->getTable(), nullptr);
    EXPECT_EQ(list->getTable()->numberOfCells(), 4);
    // Cell 0 sits at the bottom and shows the last record.
    FormationSprite* bottom = testsupport::findFirstOf<FormationSprite>(list->getTable()->cellAtIndex(0));
    ASSERT_NE(bottom, nullptr);
    // The fixture's ids run from 9 to 12, so the last record at the bottom is 12.
    EXPECT_EQ(bottom->getIcon()->getID(), 12);
    EXPECT_NE(labelWithText(list, "点击阵型图标可以进入布阵界面！"), nullptr);
}

// Three formations stay fixed, four scroll, and four with the guide flag set stay fixed. The flag
// has to be set before the list is built and answered.
TEST_F(FormationListTest, TheListScrollsFromFourFormationsAndNotDuringTheGuide) {
    const struct {
        int count;
        bool guide;
        bool scrolls;
    } cases[] = {{3, false, false}, {4, false, true}, {4, true, false}};
    for (const auto& c : cases) {
        GlobalData::Instance()->setIsChangeFormatGuideLayer(c.guide);
        open();
        replyWith(20010, listOf(c.count));
        EXPECT_EQ(list->getTable()->isTouchEnabled(), c.scrolls) << c.count << " guide " << c.guide;
        MainMenuLayer::removeLayer(list);
    }
    // The last case leaves the flag true in the singleton, so it is put back.
    GlobalData::Instance()->setIsChangeFormatGuideLayer(false);
}

TEST_F(FormationListTest, AListThatAsksForTheGuideStartsItOnce) {
    open();
    std::string guided = listOf(4);
    // The 11 replaced characters are exactly "isGuide":0 with its quotes. This relies on jsonText
    // writing no space after the colon; otherwise find() fails and replace() throws.
    guided.replace(guided.find("\"isGuide\":0"), 11, "\"isGuide\":1");
    replyWith(20010, guided);
    auto* guide = dynamic_cast<ChangeFormatGuideLayer*>(mainLayer()->getChildByTag(SharedTags::kGuideOverlay));
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(GlobalData::Instance()->getIsChangeFormatGuideLayer());
    EXPECT_FALSE(list->getTable()->isTouchEnabled());
    // Again while it shows: the same guide, no second one.
    replyWith(20010, guided);
    EXPECT_EQ(ChangeFormatGuideLayer::existing(), guide);
    EXPECT_EQ(testsupport::findAllByType(mainLayer(), "ChangeFormatGuideLayer").size(), 1u);
    // Taking the guide off must clear the flag as well, or later lists would stay unable to
    // scroll.
    guide->removeFromParentAndCleanup(true);
    EXPECT_FALSE(GlobalData::Instance()->getIsChangeFormatGuideLayer());
}

// Checks how places become dots: three columns 20 points apart at x 16, 36 and 56, and three rows
// from the top at h/2 + 21, + 1 and - 19. Place 5 is the second column of the second row, so its
// dot is at (36, h/2 + 1). The dots are compared in place order.
TEST_F(FormationListTest, APlacesTextOfAlternatingDigitsDrawsFiveDotsInAnX) {
    open();
    reply(20010);
    FormationSprite* basic = cellOf(0);
    ASSERT_NE(basic, nullptr);
    std::vector<engine::Point> dots;
    for (engine::Node* c : basic->getIcon()->getChildren()) {
        // The icon may have other children, so dots are picked out by their frame name.
        if (auto* s = dynamic_cast<engine::Sprite*>(c); s && s->getImageName() == FormationRecords::kDotFrame)
            dots.push_back(s->getPosition());
    }
    const float h = basic->getIcon()->getContentSize().height;
    const std::vector<engine::Point> x = {{16, h / 2 + 21}, {56, h / 2 + 21}, {36, h / 2 + 1}, {16, h / 2 - 19},
                                          {56, h / 2 - 19}};
    ASSERT_EQ(dots.size(), x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        EXPECT_FLOAT_EQ(dots[i].x, x[i].x);
        EXPECT_FLOAT_EQ(dots[i].y, x[i].y);
    }
}

// Texts that are too short leave the remaining places unusable, and eleven entries still give
// nine. Digits such as 9 and 7 count like 1, other separators are accepted, and "01,1" gives one
// usable place, not two.
TEST_F(FormationListTest, PlacesTextsReadMissingOrForeignDigitsAsUnusable) {
    const struct {
        const char* params;
        int usable;
    } cases[] = {{"1,0,1,0,1,0,1,0,1", 5}, {"1,1", 2}, {"", 0}, {"x,1,?,1", 2}, {"1;1;1;1;1;1;1;1;1;1;1", 9},
                 {"01,1", 1}, {"9,0,0,0,0,0,0,0,7", 2}};
    for (const auto& c : cases) {
        int n = 0;
        for (bool p : FormationRecords::paramsPlaces(c.params)) n += p;
        EXPECT_EQ(n, c.usable) << c.params;
    }
}

// Record 3 of the fixture is the one not activated. Its icon must stay without effect while its
// own button sends 20012 with the id.
TEST_F(FormationListTest, ANotActivatedFormationOpensNothingAndItsButtonActivatesIt) {
    open();
    reply(20010);
    FormationSprite* locked = cellOf(3);
    ASSERT_NE(locked, nullptr);
    ASSERT_NE(locked->getStatusButton(), nullptr);
    EXPECT_EQ(locked->getStatusButton()->getBtnName()->getString(), "激  活");
    ASSERT_TRUE(harness().tapNode(locked->getIcon()));
    EXPECT_EQ(list->getDetail(), nullptr);

    ASSERT_TRUE(harness().tapNode(locked->getStatusButton()));
    EXPECT_EQ(lastArgs(20012), std::vector<std::string>{"12"});
    EXPECT_EQ(postedCount("ShowDuGuideMsg"), 1);
    EXPECT_TRUE(harness().logContains("激活按钮"));
    // open() has already asked for 20010 once; clearing that makes the two checks below count new
    // requests alone. Status 0 asks for nothing, status 1 asks once.
    clearSent();
    replyWith(20012, R"({"m":{"status":0}})");
    EXPECT_TRUE(commands(20010).empty());
    replyWith(20012, R"({"m":{"status":1}})");
    EXPECT_EQ(commands(20010).size(), 1u);
}

TEST_F(FormationListTest, TheListComesBackFromTheDetailAtTheOffsetItHad) {
    open();
    reply(20010);
    FormationSprite* second = cellOf(1);
    ASSERT_NE(second, nullptr);
    // Scrolled away from where a fresh list opens.
    const float scrolled = list->getTable()->getContentOffset().y;
    // If the list stood where a fresh one opens, the offset check at the end would pass even when
    // nothing had been remembered.
    ASSERT_NE(scrolled, list->getTable()->getMinContainerOffset().y);
    ASSERT_TRUE(harness().tapNode(second->getIcon()));
    ASSERT_NE(list->getDetail(), nullptr);
    EXPECT_EQ(list->getDetail()->getFormationId(), 10);
    // Entering the detail tears the table down, so the offset must have been saved before that.
    EXPECT_EQ(list->getTable(), nullptr);
    EXPECT_FALSE(list->getDetail()->getParent() == nullptr);

    // A list that comes while the detail is open is kept, not shown.
    replyWith(20010, listOf(5));
    EXPECT_TRUE(list->getContainer()->getChildren().empty());
    harness().step(0.1f);
    // Held because the tap on its back button takes the detail off the scene, and its parent is
    // read afterwards.
    FormationDetailLayer* detail = keep(list->getDetail());
    ASSERT_TRUE(harness().tapNode(detail->getBackButton()));
    EXPECT_EQ(detail->getParent(), nullptr);
    EXPECT_EQ(list->getDetail(), nullptr);
    ASSERT_NE(list->getTable(), nullptr);
    // Five cells prove that the table is rebuilt from the reply that arrived meanwhile, not from
    // the first one. What comes back is the plain y offset, although there is now one more cell.
    EXPECT_EQ(list->getTable()->numberOfCells(), 5);
    EXPECT_FLOAT_EQ(list->getTable()->getContentOffset().y, scrolled);
    EXPECT_TRUE(harness().logContains("返回"));
}

TEST_F(FormationListTest, TheKeptReplyOutlivesItsDispatchAndTheNextOneReplacesIt) {
    open();
    // Counted after open() and before the first reply, so the difference is the messages the list
    // holds on to.
    const long before = InputMessage::liveCount();
    reply(20010);
    EXPECT_EQ(InputMessage::liveCount(), before + 1);
    ASSERT_NE(list->getLastReply(), nullptr);
    EXPECT_EQ(jsonArray(list->getLastReply()->value, {"m", "formations"}).size(), 4u);
    replyWith(20010, listOf(2));
    // Still one more than before: storing the new reply has to release the old one. If it did not,
    // this would be before + 2.
    EXPECT_EQ(InputMessage::liveCount(), before + 1);
    EXPECT_EQ(jsonArray(list->getLastReply()->value, {"m", "formations"}).size(), 2u);
}

// A handler left behind would point to a removed layer, and the late reply at the end would be
// delivered to it.
TEST_F(FormationListTest, AClosedListLeavesNoHandler) {
    open();
    MainMenuLayer::removeLayer(list);
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(20010), nullptr);
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(20012), nullptr);
    replyWith(20010, listOf(4));  // late: dropped
}

} // namespace
