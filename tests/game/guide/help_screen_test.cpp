// The help screen: the level in digit pictures, the two tabs and their
// requests, the advice blocks and play paragraphs, and replies that come
// after the player switched tabs.
#include "game/guide/GuideTestSupport.h"

#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/ScrollView.h"
#include "guide/GameHelpMainLayer.h"
#include "guide/HelpPlayGeneralSprite.h"
#include "guide/HelpStrongerSprite.h"
#include "ui/RadioButton.h"

namespace guidetest {
namespace {

// Drives the help screen through a full round: open() puts a new screen on the hub, the tests feed
// it server answers with replyWith, and the helpers read back what its node tree then holds.
// Requests are read from hooks.sent, which open() empties before the screen exists, so a test sees
// just what building and showing it asked for. The screen has a single list that both tabs fill,
// and a row's type (HelpStrongerSprite or HelpPlayGeneralSprite) tells whose answer is on show.
// Until an answer has come, rows() may find no list at all.
class HelpScreenTest : public GuideTest {
protected:
    GameHelpMainLayer* open(int level = 12) {
        // The level is set before create(), so the screen finds it however early it builds its
        // digits.
        GlobalData::Instance()->setlevel(level);
        hooks.sent.clear();
        GameHelpMainLayer* screen = GameHelpMainLayer::create();
        EXPECT_NE(screen, nullptr);
        MainMenuLayer::addLayer(screen, true);
        harness().stepFrames(1);
        return screen;
    }
    template <class Row>
    static std::vector<Row*> rows(GameHelpMainLayer* screen) {
        // Rows come in the container's child order, not from top to bottom. A missing list and a
        // list without this row type both give an empty result, so a test that cares must check
        // getList() itself.
        std::vector<Row*> out;
        if (!screen->getList()) return out;
        for (engine::Node* c : screen->getList()->getContainer()->getChildren())
            if (auto* r = dynamic_cast<Row*>(c)) out.push_back(r);
        return out;
    }
    static std::vector<std::string> texts(engine::Node* root) {
        std::vector<std::string> out;
        // The search lets through LabelTTF nodes alone, which is what makes the static_cast below
        // valid.
        for (engine::Node* n : testsupport::findAll(root, [](const engine::Node* c) {
                 return dynamic_cast<const engine::LabelTTF*>(c) != nullptr;
             }))
            out.push_back(static_cast<engine::LabelTTF*>(n)->getString());
        return out;
    }
    static std::size_t marks(engine::Node* root) {
        return testsupport::findAll(root, [](const engine::Node* c) { return c->queryText() == "image:0023_0007.png"; })
            .size();
    }
};

TEST_F(HelpScreenTest, TheLevelIsWrittenInDigitPictures) {
    GameHelpMainLayer* screen = open(100);
    ASSERT_NE(screen, nullptr);
    std::vector<std::string> names;
    for (engine::Sprite* d : screen->getLevelDigits()) {
        // The names gathered so far double as the digit's index: the third digit of 100 has i = 2
        // and stands two widths right of the first.
        const float i = static_cast<float>(names.size());
        names.push_back(d->getImageName());
        EXPECT_EQ(d->getPosition(), engine::Point(middle().x - 62 + i * d->getContentSize().width, middle().y + 163));
        EXPECT_EQ(d->getAnchorPoint(), engine::Point(0, 0));
    }
    // In the picture numbers 0 follows 9: 1 is 0027 and 9 is 0035, so the zeros of 100 are 0036
    // and not 0026.
    EXPECT_EQ(names, (std::vector<std::string>{"0020_0027.png", "0020_0036.png", "0020_0036.png"}));
    EXPECT_EQ(GameHelpMainLayer::digitFrame(9), "0020_0035.png");
    EXPECT_EQ(GameHelpMainLayer::digitFrame(1), "0020_0027.png");
}

TEST_F(HelpScreenTest, TheTabsAskForTheirListsAndSwitchTheirTitles) {
    GameHelpMainLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    // The inner braces are one empty argument list: exactly one request, sent without arguments.
    // No request at all would be an empty outer vector.
    EXPECT_EQ(argsOf(GameHelpMainLayer::kStrongerMsg), (std::vector<std::vector<std::string>>{{}}));
    EXPECT_TRUE(lockedFor(GameHelpMainLayer::kStrongerMsg));
    EXPECT_EQ(screen->getTabTitle(0)->getImageName(), "0023_0006.png");
    EXPECT_EQ(screen->getTabTitle(1)->getImageName(), "0023_0005.png");
    EXPECT_EQ(screen->getTab(0)->getSelectedId(), 0);

    hooks.sent.clear();
    ASSERT_TRUE(harness().tapNode(screen->getTab(1)));
    EXPECT_EQ(argsOf(GameHelpMainLayer::kPlayMsg), (std::vector<std::vector<std::string>>{{}}));
    // A switch changes both titles: tab 0 has 0006 when selected and 0004 when not, tab 1 has 0003
    // and 0005.
    EXPECT_EQ(screen->getTabTitle(0)->getImageName(), "0023_0004.png");
    EXPECT_EQ(screen->getTabTitle(1)->getImageName(), "0023_0003.png");
    // The selected tab asks nothing again.
    hooks.sent.clear();
    ASSERT_TRUE(harness().tapNode(screen->getTab(1)));
    EXPECT_TRUE(hooks.sent.empty());
    // The hit box reaches 20 points over the tab.
    const engine::Rect tab0 = screen->getTab(0)->boundingBox();
    harness().tap(engine::Point(tab0.getMidX(), tab0.getMaxY() + 15));
    // Nothing was sent since the last clear, so the one request is this tap's. Coming back to a
    // tab asks for its list again.
    EXPECT_EQ(argsOf(GameHelpMainLayer::kStrongerMsg).size(), 1u);
    EXPECT_EQ(screen->getTabTitle(0)->getImageName(), "0023_0006.png");
}

TEST_F(HelpScreenTest, AdviceBlocksStackFromTheFirstAtTheTop) {
    GameHelpMainLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    replyWith(GameHelpMainLayer::kStrongerMsg, R"({"m":{"datas":[
        {"modelName":"武将","clients":[{"title":"升级","content":"吞噬卡牌","recommend":1},
                                      {"title":"突破","content":"材料","recommend":2},
                                      {"title":"装备","content":"强化","recommend":0}]},
        {"modelName":"空的","clients":[]},
        {"modelName":"阵型","clients":"x"}]}})");
    const std::vector<HelpStrongerSprite*> blocks = rows<HelpStrongerSprite>(screen);
    // An empty tip list, or a "clients" that is no array, does not drop the entry: each of the
    // three still gets its block.
    ASSERT_EQ(blocks.size(), 3u);
    // Built from the last up: the first entry highest, 15 points apart.
    std::vector<HelpStrongerSprite*> byHeight = blocks;
    // y grows upwards, so falling y puts the highest block at index 0, whatever the child order.
    std::sort(byHeight.begin(), byHeight.end(), [](auto* a, auto* b) { return a->getPositionY() > b->getPositionY(); });
    const std::vector<std::string> top = texts(byHeight[0]);
    EXPECT_NE(std::find(top.begin(), top.end(), std::string("武将")), top.end());
    EXPECT_FLOAT_EQ(byHeight[2]->getPositionY(), 0);
    EXPECT_FLOAT_EQ(byHeight[1]->getPositionY(), byHeight[2]->getContentSize().height + 15);
    // Only "recommend" 1 gets the mark; three tips stand 51 points apart.
    EXPECT_EQ(marks(byHeight[0]), 1u);
    // An empty block's name sits at (25, 5).
    engine::Node* emptyName = testsupport::findFirst(byHeight[1], [](const engine::Node* n) {
        auto* l = dynamic_cast<const engine::LabelTTF*>(n);
        return l && l->getString() == "空的";
    });
    ASSERT_NE(emptyName, nullptr);
    EXPECT_EQ(emptyName->getPosition(), engine::Point(25, 5));

    engine::ScrollView* list = screen->getList();
    // The highest block's upper edge is the whole content height; no gap is added above it.
    const float content = byHeight[0]->getPositionY() + byHeight[0]->getContentSize().height;
    EXPECT_FLOAT_EQ(list->getContentSize().height, content);
    EXPECT_EQ(list->getViewSize(), engine::Size(320, 275));
    // The offset lines the content's top up with the view's top, so the list opens at the first
    // entry: content 400 high in the view of 275 gives -125.
    EXPECT_FLOAT_EQ(list->getContentOffset().y, 275 - content);
}

TEST_F(HelpScreenTest, PlayParagraphsKeepTheirEmptyLines) {
    // The results fit newline pairs taken from the left without overlap, each filled with three
    // spaces. Three newlines hold one pair and a bare newline; four hold two pairs.
    EXPECT_EQ(HelpPlayGeneralSprite::padEmptyLines("a\n\n\nb"), "a\n   \n\nb");
    EXPECT_EQ(HelpPlayGeneralSprite::padEmptyLines("a\n\n\n\nb"), "a\n   \n\n   \nb");
    EXPECT_EQ(HelpPlayGeneralSprite::padEmptyLines("a\nb"), "a\nb");

    GameHelpMainLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(harness().tapNode(screen->getTab(1)));
    replyWith(GameHelpMainLayer::kPlayMsg, R"({"m":{"datas":[{"title":"任务","content":"一\n\n\n二"},{"title":"竞技"}]}})");
    const std::vector<HelpPlayGeneralSprite*> paragraphs = rows<HelpPlayGeneralSprite>(screen);
    // The second entry has no "content" and still counts as a paragraph.
    ASSERT_EQ(paragraphs.size(), 2u);
    // Index 1 is the first entry, because the paragraphs too are built from the last one up.
    const std::vector<std::string> first = texts(paragraphs[1]);
    EXPECT_NE(std::find(first.begin(), first.end(), std::string("一\n   \n\n二")), first.end());
    EXPECT_FLOAT_EQ(paragraphs[1]->getPositionY(), paragraphs[0]->getContentSize().height + 5);
    // The view is 20 points lower here than for the advice blocks, which get 275.
    EXPECT_EQ(screen->getList()->getViewSize(), engine::Size(320, 255));
}

// The list follows the answer that came last, not the selected tab, and each answer clears the
// other tab's rows.
TEST_F(HelpScreenTest, ALateReplyOfTheOtherTabReplacesTheList) {
    GameHelpMainLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(harness().tapNode(screen->getTab(1)));
    // 59000's answer comes after the switch: its list shows under tab 1's title.
    replyWith(GameHelpMainLayer::kStrongerMsg, R"({"m":{"datas":[{"modelName":"武将","clients":[]}]}})");
    EXPECT_EQ(rows<HelpStrongerSprite>(screen).size(), 1u);
    EXPECT_EQ(screen->getTabTitle(1)->getImageName(), "0023_0003.png");
    replyWith(GameHelpMainLayer::kPlayMsg, R"({"m":{"datas":[{"title":"任务","content":"x"}]}})");
    EXPECT_TRUE(rows<HelpStrongerSprite>(screen).empty());
    EXPECT_EQ(rows<HelpPlayGeneralSprite>(screen).size(), 1u);
    // Broken answers empty the list.
    replyWith(GameHelpMainLayer::kPlayMsg, R"({"m":{"datas":{"a":1}}})");
    // rows() is also empty when there is no list, so this line shows that the list itself outlives
    // a broken answer.
    ASSERT_NE(screen->getList(), nullptr);
    EXPECT_TRUE(rows<HelpPlayGeneralSprite>(screen).empty());
    // Gone from the scene, it hears nothing.
    MainMenuLayer::removeLayer(screen);
    // Both ids are looked up, since the screen answers for both whichever tab is selected.
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(GameHelpMainLayer::kStrongerMsg), nullptr);
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(GameHelpMainLayer::kPlayMsg), nullptr);
}

} // namespace
} // namespace guidetest
