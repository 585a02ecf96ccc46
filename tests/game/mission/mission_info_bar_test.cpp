// The carousel's cards: stage cards by their state, the reward card, the
// chapter numerals, and the greyed and brightened copies.
#include <gtest/gtest.h>

#include "engine/labels/LabelTTF.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/sprites/RenderTexture.h"
#include "engine/sprites/Sprite.h"
#include "game/mission/MissionTestSupport.h"
#include "mission/MissionInfoBar.h"

namespace missiontest {
namespace {

// The pictures of a card's content, by name, with their place and order.
struct Picture {
    // A greyed portrait has "grey copy of " before its file name, which is how the tests tell it
    // from the plain picture.
    std::string name;
    // Measured inside the card's content node, not on the screen.
    engine::Point at;
    int z = 0;
};

// Takes only the direct children that are sprites, in child order; labels and other nodes are left
// out. The values are copied, so the result does not follow later changes to the card.
std::vector<Picture> pictures(MissionInfoBar* card) {
    std::vector<Picture> out;
    for (engine::Node* n : card->getContent()->getChildren())
        if (auto* s = dynamic_cast<engine::Sprite*>(n)) out.push_back({s->getImageName(), s->getPosition(), s->getZOrder()});
    return out;
}

// Gives the first match or null. The pointer leads into the caller's list, so that list must be a
// named variable that outlives it, not a temporary.
const Picture* find(const std::vector<Picture>& all, const std::string& name) {
    for (const Picture& p : all)
        if (p.name == name) return &p;
    return nullptr;
}

int count(const std::vector<Picture>& all, const std::string& name) {
    int n = 0;
    // The comparison binds tighter than +=, so each match adds 1 and each miss 0.
    for (const Picture& p : all) n += p.name == name;
    return n;
}

// Army 7 is what leads to the portrait t_t7. The name has two characters so that the tests can see
// it split over two lines.
engine::Dictionary* stage(int attackable, int evaluate, int type = 1) {
    Json::Value a = army(7, attackable, evaluate);
    a["type"] = type;
    a["armyname"] = "官渡";
    return StageRecords::stageRecord(Json::Value(), a);
}

// Cards are built straight from records and examined without being put in a scene, so the fixture
// needs no command recording.
class MissionInfoBarTest : public CampaignTest {};

TEST_F(MissionInfoBarTest, StageCardsStandOutUnlessCleared) {
    // The blank base is 40 x 40 here: the card's centre is (20, 20).
    struct Case {
        const char* name;
        int attackable, evaluate, type;
        const char* frame;
        // True for both the current and the locked stage: what they share is a rating of 0, and
        // only a cleared stage loses the extra pictures.
        bool highlight;
        int stars;
    };
    // Cleared cards take their frame from the type, while highlighted ones share 0004_0032. The
    // odd values probe the limits: rating 7 draws no more than three stars, and type 9 falls back
    // to the pictures of type 1.
    const Case cases[] = {
        {"cleared, two stars, style 2", 1, 2, 2, "MainView/0004_0019.png", false, 2},
        {"cleared, seven stars drawn as three", 1, 7, 3, "MainView/0004_0018.png", false, 3},
        {"current", 1, 0, 1, "MainView/0004_0032.png", true, 0},
        {"locked", 0, 0, 9, "MainView/0004_0032.png", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MissionInfoBar* card = MissionInfoBar::create(stage(c.attackable, c.evaluate, c.type), MissionInfoBar::kStage, 1);
        ASSERT_NE(card, nullptr);
        const std::vector<Picture> all = pictures(card);
        const Picture* frame = find(all, c.frame);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->at, engine::Point(0, 0));
        EXPECT_EQ(count(all, "0003_0001.png"), c.stars);
        // Only types 2 and 3 have pictures of their own. Type 9 therefore looks for 0004_0149 here
        // and 0004_0123 below, just as type 1 does.
        const char* top = c.type == 2 ? "MainView/0004_0148.png" : c.type == 3 ? "MainView/0004_0150.png" : "MainView/0004_0149.png";
        const char* mark = c.type == 2 ? "MainView/0004_0121.png" : c.type == 3 ? "MainView/0004_0122.png" : "MainView/0004_0123.png";
        // Comparing the two truth values checks both ways: the picture has to be there on a
        // highlighted card and absent on a cleared one.
        EXPECT_EQ(find(all, top) != nullptr, c.highlight);
        EXPECT_EQ(find(all, mark) != nullptr, c.highlight);
        if (c.highlight) {
            // With the centre at (20, 20) this is (-8, 88), and the mark below is at (28, -67).
            EXPECT_EQ(find(all, top)->at, engine::Point(20 - 28, 20 + 68));
            EXPECT_EQ(find(all, mark)->at, engine::Point(28, 20 - 87));
        }
        // The portrait: greyed for a locked stage, larger and lower when highlighted.
        const Picture& portrait = all.front();
        // Only attackable decides the grey copy. The current stage is highlighted like the locked
        // one but keeps its plain portrait.
        EXPECT_EQ(portrait.name, c.attackable ? "WJ/JT/t_t7.jpg" : "grey copy of WJ/JT/t_t7.jpg");
        EXPECT_EQ(portrait.at, c.highlight ? engine::Point(20, 17) : engine::Point(22, 21));
        // The portrait is the first child, and so is drawn beneath the rest; that is why the first
        // node can be used here for its scale.
        EXPECT_FLOAT_EQ(card->getContent()->getChildren().front()->getScaleY(), c.highlight ? 1.38f : 1.35f);
        // The name reads top to bottom.
        engine::Node* name = testsupport::findByText(card, "官\n渡");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getPosition(), engine::Point(10, 20 + 112));
        EXPECT_EQ(name->getZOrder(), c.highlight ? 2 : 1);
    }
    // Stars stack up by one and a half star heights (40 here).
    MissionInfoBar* three = MissionInfoBar::create(stage(1, 3), MissionInfoBar::kStage, 1);
    // Collected in child order, lowest star first. One and a half times 40 is a step of 60, so the
    // heights run -80, -20, 40.
    std::vector<float> ys;
    for (const Picture& p : pictures(three))
        if (p.name == "0003_0001.png") ys.push_back(p.at.y);
    EXPECT_EQ(ys, (std::vector<float>{-80, -20, 40}));
}

TEST_F(MissionInfoBarTest, RewardAndChapterCards) {
    struct Case {
        int evaluate, gotReward;
        std::vector<const char*> shown;
    };
    // The first picture follows the rating, and 8 falls back to that of rating 0. A second one
    // appears only for ratings 0 and 3: 0004_0025 for a taken reward (3, 0), otherwise 0004_0024.
    // Rating 0 gets 0004_0024 even with gotReward 0, while 8 gets no second picture.
    const Case cases[] = {
        {0, 0, {"0004_0065.png", "0004_0024.png"}},
        {1, 0, {"0004_0021.png"}},
        {2, 1, {"0004_0022.png"}},
        {3, 1, {"0004_0023.png", "0004_0024.png"}},
        {3, 0, {"0004_0023.png", "0004_0025.png"}},
        {8, 1, {"0004_0065.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.evaluate);
        Json::Value reward;
        reward["evaluate"] = c.evaluate;
        reward["gotReward"] = c.gotReward;
        MissionInfoBar* card = MissionInfoBar::create(StageRecords::rewardRecord(reward), MissionInfoBar::kReward, 1);
        std::vector<std::string> names;
        for (const Picture& p : pictures(card)) names.push_back(p.name);
        // The order counts as well as the names: background first, the pictures of the case in
        // between, the frame last and so on top.
        std::vector<std::string> expected{"MainView/0004_0027.png"};
        for (const char* s : c.shown) expected.push_back(s);
        expected.push_back("MainView/0004_0032.png");
        EXPECT_EQ(names, expected);
        // Index 2 is the second picture of the case, after the background and the rating. It
        // belongs at (20, -65).
        if (c.shown.size() == 2) {
            EXPECT_EQ(pictures(card)[2].at, engine::Point(20, 20 - 85));
        }
    }

    struct Chapter {
        int number;
        std::vector<std::string> numerals;
    };
    // Chapters 1, 12 and 20 each need three pictures, ending with the same 0004_0061. The numbers
    // 0 and 100 lie just outside the range that has numerals and must draw none, rather than wrong
    // ones.
    const Chapter chapters[] = {
        {1, {"MainView/0004_0049.png", "MainView/0004_0050.png", "MainView/0004_0061.png"}},
        {12, {"MainView/0004_0059.png", "MainView/0004_0060.png", "MainView/0004_0061.png"}},
        {20, {"MainView/0004_0060.png", "MainView/0004_0051.png", "MainView/0004_0061.png"}},
        {0, {}},
        {100, {}},
    };
    for (const Chapter& c : chapters) {
        SCOPED_TRACE(c.number);
        Json::Value reply;
        reply["m"]["chapter"] = c.number;
        reply["m"]["powerName"] = "群雄";
        MissionInfoBar* card = MissionInfoBar::create(StageRecords::chapterRecord(reply), MissionInfoBar::kChapter, 1);
        std::vector<Picture> all = pictures(card);
        // The extra two are the background and the frame: five pictures with numerals, two
        // without. It has to stop the test on failure because the loop below indexes into the
        // list.
        ASSERT_EQ(all.size(), c.numerals.size() + 2);
        EXPECT_EQ(all.front().name, "MainView/0004_0026.png");
        // Offsets above the centre, top to bottom, which puts the three numerals at y 100, 65 and
        // 35.
        const float heights[] = {80, 45, 15};
        for (std::size_t i = 0; i < c.numerals.size(); ++i) {
            // Shifted by one to skip the background at the front.
            EXPECT_EQ(all[i + 1].name, c.numerals[i]);
            EXPECT_EQ(all[i + 1].at, engine::Point(20, 20 + heights[i]));
        }
        EXPECT_EQ(all.back().name, "MainView/0004_0032.png");
        auto* name = dynamic_cast<engine::LabelTTF*>(testsupport::findByText(card, "群\n雄"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getColor(), engine::Color3B(255, 215, 0));
    }
    // Another kind is a blank card; fading a card fades its pictures.
    MissionInfoBar* blank = MissionInfoBar::create(nullptr, 5, 1);
    // An unknown kind with no record at all must still give a card, just one with empty content.
    ASSERT_NE(blank, nullptr);
    EXPECT_TRUE(blank->getContent()->getChildren().empty());
    MissionInfoBar* card = MissionInfoBar::create(stage(1, 1), MissionInfoBar::kStage, 1);
    // The opacity is set on the card but read from the children of its content, so it has to be
    // passed down two levels.
    card->setOpacity(90);
    for (engine::Node* n : card->getContent()->getChildren()) EXPECT_EQ(n->getOpacity(), 90);
}

TEST_F(MissionInfoBarTest, GreyAndLightCopiesMakeTheirOwnPixels) {
    std::vector<uint8_t> px;
    // Sixteen equal RGBA pixels fill the 4 x 4 texture, so it makes no difference which one is
    // sampled later.
    for (int i = 0; i < 16; ++i) px.insert(px.end(), {101, 150, 230, 255});
    engine::Sprite* source = engine::Sprite::createWithTexture(engine::Texture2D::createWithData(px.data(), 4, 4));
    ASSERT_NE(source, nullptr);
    // An unusual anchor, so that the check further down would notice if making a copy left the
    // source's anchor changed.
    source->setAnchorPoint(engine::Point(1, 1));
    // Draws the sprite with its lower left corner at the origin of a 1 x 1 target and reads back
    // that single pixel. It changes the sprite's anchor and position, so it is given only the
    // copies: passing the source would spoil the anchor check below.
    auto pixel = [](engine::Sprite* s) {
        engine::RenderTexture* rt = engine::RenderTexture::create(1, 1);
        s->setAnchorPoint(engine::Point(0, 0));
        s->setPosition(0, 0);
        // Cleared to all zeros, so a copy that draws nothing cannot pass for a correct colour.
        rt->beginWithClear(engine::Color4B(0, 0, 0, 0));
        rt->drawNode(s);
        rt->end();
        const engine::Image img = rt->newImage();
        // The pointer leads into the image, which is why the image is kept in a variable until the
        // four bytes have been copied out.
        const uint8_t* p = img.getData();
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    // 0.2 x 101 + 0.4 x 150 + 0.3 x 230 = 149.2; +50 each, 230 tops out at 255.
    EXPECT_EQ(pixel(MissionInfoBar::graylightWithSprite(source, false)), (std::vector<int>{149, 149, 149, 255}));
    EXPECT_EQ(pixel(MissionInfoBar::graylightWithSprite(source, true)), (std::vector<int>{151, 200, 255, 255}));
    EXPECT_EQ(source->getAnchorPoint(), engine::Point(1, 1));
    // A sprite without a picture still gives a sprite.
    engine::Sprite* empty = engine::Sprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_NE(MissionInfoBar::graylightWithSprite(empty, false), nullptr);
    // A null source gives null back, unlike a sprite that merely has no picture.
    EXPECT_EQ(MissionInfoBar::graylightWithSprite(nullptr, true), nullptr);
}

} // namespace
} // namespace missiontest
