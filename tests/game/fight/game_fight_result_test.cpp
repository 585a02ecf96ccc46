// The battle result panel: title and stars, rounds, reward rows of both
// battle kinds, experience, items, hint, expectation lines and jump buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/labels/LabelTTF.h"
#include "engine/labels/ProgressTimer.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/sprites/RenderTexture.h"
#include "engine/sprites/Sprite.h"
#include "game/fight/FightTestSupport.h"
#include "support/NodeQuery.h"
#include "ui/ActionLabel.h"
#include "ui/BaseButton.h"
#include "ui/GameLabelTTF.h"
#include "ui/VariableLabelTTF.h"

namespace fighttest {
namespace {

using testsupport::findAll;
using testsupport::findByText;

// A won campaign battle in seven rounds. isNotCampaign keeps its default, and the score of -1 must
// not show: the score row depends on the kind of battle, not on this value.
FightResultData campaignData() {
    FightResultData d;
    d.copperOrPrestige = 3500;
    d.expOrExploit = 1200;
    d.score = -1;
    d.evaluate = 3;
    d.fround = 7;
    return d;
}

// The other kind of battle, where the first two amounts are shown as prestige and exploit and the
// score gets a row of its own.
FightResultData arenaData(int score) {
    FightResultData d;
    d.isNotCampaign = 1;
    d.copperOrPrestige = 25;
    d.expOrExploit = 40;
    d.score = score;
    d.evaluate = 1;
    return d;
}

// Most tests here build the panel straight from a FightResultData and look at its nodes, with no
// battle behind it. The two jump tests deliver a whole battle instead, because a jump has to end
// one. Expected places are worked out from the window size or from a neighbouring node, so they
// hold for other window sizes and pictures.
class GameFightResultTest : public BattleScreenTest {
protected:
    // Puts a new panel on the hub, where it stays until the test removes it. Several may be there
    // together, so searches must start from the returned panel and not from the hub.
    GameFightResult* build(const FightResultData& data) {
        GameFightResult* r = GameFightResult::create(data, nullptr, nullptr, nullptr);
        EXPECT_NE(r, nullptr);
        hub->addChild(r, 50);
        return r;
    }
    // Finds the first LabelTTF under root with exactly this text, or null. Texts drawn as
    // GameLabelTTF are looked up separately through getText().
    static engine::Node* label(engine::Node* root, const std::string& text) {
        return testsupport::findFirst(root, [&](const engine::Node* n) {
            auto* l = dynamic_cast<const engine::LabelTTF*>(n);
            return l && l->getString() == text;
        });
    }
    static std::vector<engine::Node*> images(engine::Node* root, const std::string& name) {
        return findAll(root, [&](const engine::Node* n) { return n->queryText() == "image:" + name; });
    }
    static float w() { return engine::Director::getInstance()->getWinSize().width; }
    static float h() { return engine::Director::getInstance()->getWinSize().height; }
};

// The evaluation decides both: 0 or less gives one title and no stars, above 0 gives the other
// title and as many stars, up to 3. An evaluation of 7 therefore still shows three.
TEST_F(GameFightResultTest, StarsAndTitleFollowTheEvaluation) {
    struct Case {
        int evaluate;
        const char* title;
        std::size_t stars;
    };
    for (const Case& c : {Case{0, "MainView/0016_0001.png", 0}, Case{-2, "MainView/0016_0001.png", 0},
                          Case{1, "MainView/0016_0003.png", 1}, Case{3, "MainView/0016_0003.png", 3},
                          Case{7, "MainView/0016_0003.png", 3}}) {
        FightResultData d = campaignData();
        d.evaluate = c.evaluate;
        GameFightResult* r = build(d);
        engine::Node* title = images(r, c.title).empty() ? nullptr : images(r, c.title)[0];
        ASSERT_NE(title, nullptr) << c.evaluate;
        const std::vector<engine::Node*> stars = images(r, "0003_0001.png");
        ASSERT_EQ(stars.size(), c.stars) << c.evaluate;
        // The star row lies 15 points under the lower edge of the title picture, so it follows the
        // picture's height.
        const float y = title->getPositionY() - title->getContentSize().height / 2 - 15;
        for (std::size_t i = 0; i < stars.size(); ++i) {
            const float n = static_cast<float>(stars.size());
            // Stars are 25 points apart and centred as a row. Three stars give (75 - 25) / 2 = 25,
            // so they stand at w/2 - 25, w/2 and w/2 + 25; a single star stands at w/2.
            EXPECT_FLOAT_EQ(stars[i]->getPositionX(), w() / 2 - (25 * n - 25) / 2 + 25.0f * static_cast<float>(i));
            EXPECT_FLOAT_EQ(stars[i]->getPositionY(), y);
        }
        r->removeFromParent();
    }
}

TEST_F(GameFightResultTest, TheRoundsLineIsCentredInThreeColours) {
    GameFightResult* r = build(campaignData());
    auto* row = testsupport::findFirstOf<VariableLabelTTF>(r);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->getLabelCount(), 3);
    EXPECT_EQ(row->getLabelByID(0)->getString(), "( 回合数： ");
    EXPECT_EQ(row->getLabelByID(1)->getString(), "7");
    EXPECT_EQ(row->getLabelByID(2)->getString(), "/20 )");
    EXPECT_EQ(row->getLabelByID(0)->getColor(), engine::Color3B(255, 255, 0));
    EXPECT_EQ(row->getLabelByID(1)->getColor(), engine::Color3B(0, 255, 0));
    EXPECT_EQ(row->getLabelByID(2)->getColor(), engine::Color3B(255, 255, 0));
    // The row is positioned by its left edge, so it must be moved left by half its measured width.
    // A longer round number changes that width and shifts the start.
    EXPECT_FLOAT_EQ(row->getPositionX(), w() / 2 - row->getTotalWidth() / 2);
}

TEST_F(GameFightResultTest, ACampaignBattleHasTwoRewardRows) {
    GameFightResult* r = build(campaignData());
    ASSERT_NE(label(r, "获得银币："), nullptr);
    ASSERT_NE(label(r, "获得经验："), nullptr);
    EXPECT_EQ(label(r, "获得积分："), nullptr);
    // With no score row there is no counter either, so code that uses getScoreCounter() must
    // expect null for a campaign battle.
    EXPECT_EQ(r->getScoreCounter(), nullptr);
    // The score icon may be present, but it has to be hidden.
    for (engine::Node* icon : images(r, "0016_0023.png")) EXPECT_FALSE(icon->isVisible());
    // Row 2 sits 22 points under row 1 (44 less the 30 it moves up ... two rows up from the spare).
    engine::Node* copper = label(r, "获得银币：");
    engine::Node* exp = label(r, "获得经验：");
    // 66 down and 30 back up puts the experience row 36 points under the coins.
    EXPECT_FLOAT_EQ(exp->getPositionY(), copper->getPositionY() - 66 + 30);
    EXPECT_FLOAT_EQ(images(r, "0016_0002.png")[0]->getPositionY(), exp->getPositionY());
    // The counters do not start with the panel; they run from this call and have reached their
    // final values after 1.5 seconds.
    r->startCounters();
    harness().step(1.5f);
    EXPECT_EQ(r->getRow1Counter()->getString(), "3500");
    EXPECT_EQ(r->getRow2Counter()->getString(), "1200");
}

// Shows that sign and number are drawn apart: -15 gives a "-" label and a counter that ends at 15,
// and 40 gives "+" and 40. A score of -1 gets its row here, although the same value shows none in
// a campaign battle.
TEST_F(GameFightResultTest, AnArenaBattleCountsItsScoreWithItsSign) {
    for (int score : {-15, -1, 40}) {
        GameFightResult* r = build(arenaData(score));
        engine::Node* prestige = label(r, "获得威望：");
        engine::Node* exploit = label(r, "获得战功：");
        engine::Node* scoreCaption = label(r, "获得积分：");
        ASSERT_NE(prestige, nullptr);
        ASSERT_NE(exploit, nullptr);
        ASSERT_NE(scoreCaption, nullptr) << score;
        ASSERT_NE(r->getScoreCounter(), nullptr);
        EXPECT_FLOAT_EQ(scoreCaption->getPositionY(), prestige->getPositionY() - 22);
        // 66 down and 20 back up, so exploit is 46 points under prestige, with the score row
        // between them at 22.
        EXPECT_FLOAT_EQ(exploit->getPositionY(), prestige->getPositionY() - 66 + 20);
        const std::string sign = score < 0 ? "-" : "+";
        engine::Node* signLabel = testsupport::findFirst(r, [&](const engine::Node* n) {
            auto* l = dynamic_cast<const engine::LabelTTF*>(n);
            // Compared by height as well, since another row could have the same sign in front of
            // its amount.
            return l && l->getString() == sign && l->getPositionY() == scoreCaption->getPositionY();
        });
        EXPECT_NE(signLabel, nullptr) << score;
        r->startCounters();
        harness().step(1.5f);
        EXPECT_EQ(r->getScoreCounter()->getString(), std::to_string(score < 0 ? -score : score)) << score;
        EXPECT_EQ(r->getRow1Counter()->getString(), "25");
        // The log gets the score with its sign, unlike the counter.
        EXPECT_TRUE(harness().logContains("显示积分:" + std::to_string(score)));
        r->removeFromParent();
    }
}

// Seven items cover the second row, the three picture folders, a name missing from the data, a
// picture text with path parts and a quality outside the known colours.
TEST_F(GameFightResultTest, ItemsFillRowsOfFiveWithTheirPictures) {
    FightResultData d = campaignData();
    ASSERT_TRUE(jsonParse(R"([{"pic":"s_1203","name":"赵云","quality":5},{"pic":"400012","name":"丹","quality":2},
        {"pic":"2001","name":"剑","quality":7},{"pic":"../../x","name":"坏","quality":9},{"pic":"2003","quality":1},
        {"pic":"2004","name":"袍","quality":4},{"pic":"2005","name":"靴","quality":3}])", d.items));
    GameFightResult* r = build(d);
    ASSERT_TRUE(r->getItemsHeading()->isVisible());
    const std::vector<engine::Node*> cells = images(r, "0016_0005.png");
    ASSERT_EQ(cells.size(), 7u);
    const engine::Node* heading = r->getItemsHeading();
    // 12 points under the experience frame's line (the frame and its icon share it).
    const engine::Node* expIcon = images(r, "0000_0109.png").at(0);
    // The heading is placed by its middle, so half its height is added to put its upper edge 12
    // points under the line.
    EXPECT_FLOAT_EQ(heading->getPositionY(), expIcon->getPositionY() - heading->getContentSize().height / 2 - 12);
    const float cw = cells[0]->getContentSize().width;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // i % 5 is the column and i / 5 the row, by whole-number division. Item 6 is in column 1
        // of row 1: 55 points right and 58 down from the first cell. Adding half the cell width
        // lines up the first cell's left edge with the heading's x.
        EXPECT_FLOAT_EQ(cells[i]->getPositionX(), heading->getPositionX() + cw / 2 + 55.0f * static_cast<float>(i % 5)) << i;
        EXPECT_FLOAT_EQ(cells[i]->getPositionY(), cells[0]->getPositionY() - 58.0f * static_cast<float>(i / 5)) << i;
    }
    // The folder follows from the form of the picture text: "s_1203" is found under WJ/TX,
    // "400012" under SC and "2001" under ZB.
    EXPECT_NE(findByText(cells[0], "image:WJ/TX/s_1203.jpg"), nullptr);
    EXPECT_NE(findByText(cells[1], "image:SC/400012.jpg"), nullptr);
    EXPECT_NE(findByText(cells[2], "image:ZB/2001.jpg"), nullptr);
    // A text with ".." in it must not reach a file name. The cell stays, and its name is still
    // drawn, so one bad entry does not shift the items after it.
    EXPECT_EQ(findAll(cells[3], [](const engine::Node* n) { return n->queryText().find("..") != std::string::npos; }).size(), 0u);
    EXPECT_TRUE(harness().logContains("WJ/TX/s_1203.jpg"));
    EXPECT_EQ(label(cells[0], "赵云")->getColor(), engine::Color3B(255, 48, 48));
    EXPECT_EQ(label(cells[2], "剑")->getColor(), engine::Color3B(255, 152, 24));
    // Quality 9 has no colour of its own and falls back to white.
    EXPECT_EQ(label(cells[3], "坏")->getColor(), engine::Color3B(255, 255, 255));
    // No items: the heading stays hidden.
    EXPECT_FALSE(build(campaignData())->getItemsHeading()->isVisible());
}

// In the jump text 1 stands for the generals button and 2 for the bag button. Order and repeats do
// not matter, and unknown entries such as "3" or "x" are passed over. With isGuide 0 neither
// buttons nor lines appear, even for "1,2".
TEST_F(GameFightResultTest, GuideLinesAndJumpButtonsOnlyWhenAskedFor) {
    struct Case {
        int isGuide;
        const char* jumps;
        bool generals, bag;
    };
    for (const Case& c : {Case{1, "2,1", true, true}, Case{1, "1", true, false}, Case{1, "3", false, false},
                          Case{1, "", false, false}, Case{1, "2,2,x", false, true}, Case{0, "1,2", false, false}}) {
        FightResultData d = campaignData();
        d.isGuide = c.isGuide;
        d.jumpButtons = c.jumps;
        d.fGenerals = 5;
        d.generalLevel = 30;
        GameFightResult* r = build(d);
        EXPECT_EQ(r->getChildByTag(GameFightResult::kJumpGeneralsTag) != nullptr, c.generals) << c.jumps;
        EXPECT_EQ(r->getChildByTag(GameFightResult::kJumpBagTag) != nullptr, c.bag) << c.jumps;
        const bool lines = testsupport::findByTextContaining(r, "期望上阵人数") != nullptr;
        // The expectation lines depend on isGuide alone: they are there for an empty jump text
        // too.
        EXPECT_EQ(lines, c.isGuide != 0);
        r->removeFromParent();
    }
    FightResultData d = campaignData();
    d.isGuide = 1;
    d.jumpButtons = "1,2";
    GameFightResult* r = build(d);
    // The expectation lines start at their places on the level's line.
    const float levelY = images(r, "0000_0106.png").at(0)->getPositionY();
    for (auto [text, x] : {std::pair{"期望上阵人数", w() / 2 - 80}, std::pair{"期望武将等级", w() / 2 + 40}}) {
        // The text is copied into the lambda by an init-capture, because C++17 does not let a
        // lambda capture a structured binding by name.
        const engine::Node* line = testsupport::findFirst(r, [text = std::string(text)](const engine::Node* n) {
            auto* rich = dynamic_cast<const GameLabelTTF*>(n);
            return rich && rich->getText().find(text) != std::string::npos;
        });
        ASSERT_NE(line, nullptr) << text;
        // The box is used instead of the position, so the check on the left edge holds for
        // whatever anchor the line has.
        const engine::Rect box = line->boundingBox();
        EXPECT_FLOAT_EQ(box.getMinX(), x) << text;
        EXPECT_FLOAT_EQ(box.getMidY(), levelY) << text;
    }
    // The two buttons stand 70 points either side of the middle, 100 below it.
    EXPECT_EQ(r->getChildByTag(GameFightResult::kJumpGeneralsTag)->getPosition(), engine::Point(w() / 2 - 70, h() / 2 - 100));
    EXPECT_EQ(r->getChildByTag(GameFightResult::kJumpBagTag)->getPosition(), engine::Point(w() / 2 + 70, h() / 2 - 100));
}

TEST_F(GameFightResultTest, HintBagFullAndExperience) {
    // The experience part takes its numbers from GlobalData and not from the result data, so they
    // must be set before the panel is built.
    GlobalData::Instance()->setlevel(31);
    GlobalData::Instance()->setexp(75);
    GlobalData::Instance()->setmaxExp(150);
    FightResultData d = campaignData();
    d.gainStatus = 1;
    d.guideDesc = "提升武将";
    d.evaluate = 0;
    GameFightResult* r = build(d);
    engine::Node* full = label(r, "包裹已满，获取失败");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->getPosition(), engine::Point(w() / 2, h() / 2 - 35));
    engine::Node* hint = label(r, "提升武将");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(hint->getPosition(), engine::Point(w() / 2, h() / 2 - 160));
    EXPECT_NE(label(r, "31"), nullptr);
    EXPECT_NE(label(r, "75/150"), nullptr);
    auto* bar = testsupport::findFirstOf<engine::ProgressTimer>(r);
    ASSERT_NE(bar, nullptr);
    // The bar is not filled by the plain share. 75 of 150 is 50 percent, which is then scaled by
    // 230/150 to about 76.67.
    EXPECT_NEAR(bar->getPercentage(), 50 * 230 / 150.0f, 1e-3);
    struct Case {
        float exp, maxExp, percent;
    };
    // The percentage is capped at 100: 300 of 150 would come to about 306. A maximum of 0 or less
    // gives an empty bar, so the division must be guarded.
    for (const Case& c : {Case{300, 150, 100}, Case{10, 0, 0}, Case{10, -5, 0}}) {
        GlobalData::Instance()->setexp(c.exp);
        GlobalData::Instance()->setmaxExp(c.maxExp);
        EXPECT_FLOAT_EQ(testsupport::findFirstOf<engine::ProgressTimer>(build(d))->getPercentage(), c.percent) << c.maxExp;
    }
    // Without gainStatus the notice about the full bag is left out.
    EXPECT_EQ(label(build(campaignData()), "包裹已满，获取失败"), nullptr);
}

// The jump takes a shorter way out than closing the panel: the fight is gone and the speed is back
// to 1, but neither of the two guide messages is posted.
TEST_F(GameFightResultTest, AJumpEndsTheBattleWithoutItsCloseSteps) {
    Json::Value extra;
    extra["isGuide"] = 1;
    extra["jumpButtons"] = "1";
    GameFight* f = deliverBattle(battleBody(report({{"甲"}}, {{"乙"}}, {}), extra));
    // Runs game time until the result panel shows, giving up after 10. A negative result means
    // that it did not appear, and then there is no button to look for.
    ASSERT_GE(gameTimeUntil([&] { return resultShown(); }, 10), 0);
    auto* jump = dynamic_cast<BaseButton*>(f->getResult()->getChildByTag(GameFightResult::kJumpGeneralsTag));
    ASSERT_NE(jump, nullptr);
    // Clears what the battle posted on its way here, so that the zero counts below speak for the
    // jump alone.
    harness().posts().clear();
    ASSERT_TRUE(harness().tapNode(jump));
    // The tap ends the battle, so f must not be used after it.
    EXPECT_EQ(fight(), nullptr);
    EXPECT_EQ(postedCount("ShowTJGuide"), 0);
    EXPECT_EQ(postedCount("ShowDuGuideMsg"), 0);
    EXPECT_FLOAT_EQ(engine::Director::getInstance()->getScheduler()->getTimeScale(), 1.0f);
}

// Plays one battle for each jump number and checks that the top layer is then the matching screen,
// with the fight already gone.
TEST_F(GameFightResultTest, EachJumpOpensItsScreenOnTheHub) {
    const struct {
        const char* jumps;
        int tag;
        const char* screen;
    } cases[] = {{"1", GameFightResult::kJumpGeneralsTag, "General"}, {"2", GameFightResult::kJumpBagTag, "PackMainLayer"}};
    for (const auto& c : cases) {
        Json::Value extra;
        extra["isGuide"] = 1;
        extra["jumpButtons"] = c.jumps;
        GameFight* f = deliverBattle(battleBody(report({{"甲"}}, {{"乙"}}, {}), extra));
        ASSERT_GE(gameTimeUntil([&] { return resultShown(); }, 10), 0);
        auto* jump = dynamic_cast<BaseButton*>(f->getResult()->getChildByTag(c.tag));
        ASSERT_NE(jump, nullptr);
        ASSERT_TRUE(harness().tapNode(jump));
        EXPECT_EQ(fight(), nullptr);
        GameLayer* top = MainMenuLayer::getTopLayer();
        ASSERT_NE(top, nullptr) << c.jumps;
        EXPECT_EQ(top->typeName(), c.screen);
        // The opened screen is taken off and the message lock released before the next battle is
        // delivered, so the second case also starts from the hub.
        MainMenuLayer::removeLayer(top);
        SocketDataAndLoad::unlockMsg(-1);
    }
}

// Covers two static helpers that need no panel: numbers drawn as a row of Chinese numeral
// pictures, and recoloured copies of a sprite.
TEST_F(GameFightResultTest, ChineseNumeralsAndRecolouredCopies) {
    struct Case {
        int number;
        std::vector<std::string> pictures;
    };
    // Numbers are put together the Chinese way: 10 is the ten picture alone, 15 is ten then five,
    // 20 is two then ten, and 98 is nine, ten, eight. A leading one is not drawn for 10 to 19.
    const Case cases[] = {{1, {"MainView/0021_0003.png"}},
                          {7, {"MainView/0021_0009.png"}},
                          {10, {"MainView/0021_0022.png"}},
                          {15, {"MainView/0021_0022.png", "MainView/0021_0007.png"}},
                          {20, {"MainView/0021_0004.png", "MainView/0021_0022.png"}},
                          {98, {"MainView/0021_0021.png", "MainView/0021_0022.png", "MainView/0021_0020.png"}}};
    for (const Case& c : cases) {
        // Starts at -1 to show that the call writes the width; it must equal the sum of the
        // picture widths.
        float width = -1;
        engine::Node* row = GameFightResult::createCHNum(c.number, width);
        ASSERT_NE(row, nullptr) << c.number;
        std::vector<std::string> shown;
        float x = 0;
        for (engine::Node* s : row->getChildren()) {
            shown.push_back(dynamic_cast<engine::Sprite*>(s)->getImageName());
            // Pictures stand edge to edge: each x is the total width of those before it.
            EXPECT_FLOAT_EQ(s->getPositionX(), x);
            x += s->getContentSize().width;
        }
        EXPECT_EQ(shown, c.pictures) << c.number;
        EXPECT_FLOAT_EQ(width, x);
    }
    float width = 5;
    // Numbers outside 1 to 99 give no row. The width is set to 0 as well, so a caller that ignores
    // the null does not lay out with an old value; here the 5 is overwritten.
    EXPECT_EQ(GameFightResult::createCHNum(0, width), nullptr);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(GameFightResult::createCHNum(100, width), nullptr);
    EXPECT_EQ(GameFightResult::imgNameByNum(11), "");

    std::vector<uint8_t> px;
    // 64 equal pixels fill the 8 by 8 texture, so reading any one of them gives the colour of the
    // whole picture.
    for (int i = 0; i < 64; ++i) px.insert(px.end(), {100, 150, 200, 255});
    engine::Sprite* source = engine::Sprite::createWithTexture(engine::Texture2D::createWithData(px.data(), 8, 8));
    ASSERT_NE(source, nullptr);
    source->setScale(4);
    // Draws the sprite into a 1 by 1 target and returns its red, green and blue. Anchor and
    // position are set to the corner so that the sprite covers that pixel. A null sprite gives an
    // empty list, which fails the comparison instead of crashing.
    auto pixel = [](engine::Sprite* s) {
        if (!s) return std::vector<int>();
        engine::RenderTexture* rt = engine::RenderTexture::create(1, 1);
        s->setAnchorPoint(engine::Point(0, 0));
        s->setPosition(0, 0);
        rt->beginWithClear(engine::Color4B(0, 0, 0, 0));
        rt->drawNode(s);
        rt->end();
        const engine::Image img = rt->newImage();
        const uint8_t* p = img.getData();
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // The first form turns the colour into one grey for the three channels, the second adds 50 to
    // each: 100, 150, 200 become 150, 200, 250.
    EXPECT_EQ(pixel(GameFightResult::recolouredCopy(source, false)), (std::vector<int>{140, 140, 140}));
    EXPECT_EQ(pixel(GameFightResult::recolouredCopy(source, true)), (std::vector<int>{150, 200, 250}));
    // Making copies must leave the source as it was, including its scale of 4.
    EXPECT_FLOAT_EQ(source->getScale(), 4);
    EXPECT_EQ(GameFightResult::recolouredCopy(nullptr, true), nullptr);
}

} // namespace
} // namespace fighttest
