// The chance encounter: its frame, pictures, story, item icon and amount line.
#include <gtest/gtest.h>

#include <string>

#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "fight/AdventureLayer.h"
#include "game/fight/FightTestSupport.h"
#include "support/NodeQuery.h"
#include "ui/BaseButton.h"
#include "ui/VariableLabelTTF.h"

namespace fighttest {
namespace {

// Opens the layer from a piece of reply JSON and finds its parts by type or by text, since the
// layer has accessors for just some of them.
class AdventureLayerTest : public BattleScreenTest {
protected:
    // Wraps the object in "data", as showInfo expects it, and fills the layer before it joins the
    // scene. The checks are EXPECT because a fatal ASSERT returns without a value and would not
    // compile in a function that returns a pointer.
    AdventureLayer* open(const std::string& dataJson) {
        Json::Value m;
        EXPECT_TRUE(jsonParse(R"({"data":)" + dataJson + "}", m));
        AdventureLayer* layer = AdventureLayer::create();
        EXPECT_NE(layer, nullptr);
        layer->showInfo(m);
        harness().scene()->addChild(layer);
        return layer;
    }
    // Texts of the amount row from left to right. Without a row the loop ends at once and the
    // result is empty, so a comparison fails instead of crashing.
    static std::vector<std::string> amount(AdventureLayer* layer) {
        std::vector<std::string> out;
        auto* row = testsupport::findFirstOf<VariableLabelTTF>(layer);
        for (int i = 0; row && i < row->getLabelCount(); ++i) out.push_back(row->getLabelByID(i)->getString());
        return out;
    }
    // Takes the first direct BaseButton child other than the close button, or null if there is
    // none. Another button placed before the icon would be returned in its stead.
    static BaseButton* icon(AdventureLayer* layer) {
        for (engine::Node* c : layer->getChildren()) {
            auto* b = dynamic_cast<BaseButton*>(c);
            if (b && b != layer->getCloseButton()) return b;
        }
        return nullptr;
    }
    static engine::Node* gainMark(AdventureLayer* layer) { return testsupport::findByText(layer, "image:0004_0119.png"); }
    // Read from the director on each call, so the expected positions follow the window size in
    // use.
    float w() const { return engine::Director::getInstance()->getWinSize().width; }
    float h() const { return engine::Director::getInstance()->getWinSize().height; }
};

TEST_F(AdventureLayerTest, AGainShowsItsPicturesStoryAndAmount) {
    AdventureLayer* layer = open(R"({"desc":"偶遇隐士","directionType":1,"itemCount":2,"itemImage":"2001","itemName":"青釭剑",
        "itemQuailty":6,"targetType":5,"titleImage":"0004_0120","backImage":"0004_0130","chip":1})");
    EXPECT_EQ(layer->getFrame()->getPosition(), engine::Point(w() / 2, h() / 2));
    EXPECT_EQ(layer->getCloseButton()->getPosition(), engine::Point(w() / 2 + 135, h() / 2 + 75));
    EXPECT_EQ(layer->getCloseButton()->getZOrder(), 2);
    // The two picture names are treated differently: backImage gets the MainView folder and .jpg,
    // titleImage gets no folder and .png.
    engine::Node* back = testsupport::findByText(layer, "image:MainView/0004_0130.jpg");
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getScaleX(), 1.1f);
    EXPECT_NE(testsupport::findByText(layer, "image:0004_0120.png"), nullptr);
    auto* story = dynamic_cast<engine::LabelTTF*>(testsupport::findByText(layer, "偶遇隐士"));
    ASSERT_NE(story, nullptr);
    // With the anchor at the top middle, a longer story grows downwards from a fixed top edge.
    EXPECT_EQ(story->getAnchorPoint(), engine::Point(0.5f, 1));
    EXPECT_FLOAT_EQ(story->getContentSize().width, 0.9f * w());
    ASSERT_NE(gainMark(layer), nullptr);
    EXPECT_EQ(gainMark(layer)->getPosition(), engine::Point(w() / 2 - 20, h() / 2 - 77));
    // chip 1 adds two spaces and "碎片" to the name of this type 5 item. The loss test also sends
    // chip 1, but with type 1, and its name stays plain.
    EXPECT_EQ(amount(layer), (std::vector<std::string>{"青釭剑  碎片", "X2"}));
    BaseButton* item = icon(layer);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getImageName(), "ZB/2001.jpg");
    EXPECT_FLOAT_EQ(item->getScale(), 0.5f);
    ASSERT_NE(item->getTopImg(), nullptr);
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(item->getTopImg())->getImageName(), "0002_0014.png");
}

TEST_F(AdventureLayerTest, ALossShowsTheCountInRedWithoutTheGainMark) {
    AdventureLayer* layer = open(R"({"directionType":2,"itemCount":5,"itemName":"银两","targetType":1,"chip":1})");
    EXPECT_EQ(gainMark(layer), nullptr);
    // directionType 2 turns itemCount 5 into "-5" and colours that second label red, where a gain
    // writes "X" and the count.
    EXPECT_EQ(amount(layer), (std::vector<std::string>{"银两", "-5"}));
    auto* row = testsupport::findFirstOf<VariableLabelTTF>(layer);
    EXPECT_EQ(row->getLabelByID(1)->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(row->getPosition(), engine::Point(w() / 2 + 20, h() / 2 - 82));
}

TEST_F(AdventureLayerTest, TheItemIconFollowsTheTargetType) {
    struct Case {
        int type;
        const char* image;
        float scale;
    };
    // Types 1 to 4 have a fixed picture and ignore itemImage. Types 5, 6 and 7 put itemImage "77"
    // into the folders ZB, SC and WJ/TX. Types 8 and 0 have no icon at all.
    const Case cases[] = {{1, "XB/5000006.jpg", 0.6f}, {2, "XB/5000010.jpg", 0.6f}, {3, "XB/5000001.jpg", 0.6f},
                          {4, "XB/5000004.jpg", 0.6f}, {5, "ZB/77.jpg", 0.5f},      {6, "SC/77.jpg", 0.5f},
                          {7, "WJ/TX/77.jpg", 0.5f},   {8, nullptr, 0},             {0, nullptr, 0}};
    for (const Case& c : cases) {
        AdventureLayer* layer =
            open(R"({"itemImage":"77","itemName":"物","itemCount":1,"itemQuailty":3,"targetType":)" + std::to_string(c.type) + "}");
        BaseButton* item = icon(layer);
        if (!c.image) {
            EXPECT_EQ(item, nullptr) << c.type;
        } else {
            ASSERT_NE(item, nullptr) << c.type;
            EXPECT_EQ(item->getImageName(), c.image);
            EXPECT_FLOAT_EQ(item->getScale(), c.scale);
            EXPECT_EQ(item->getPosition(), engine::Point(w() / 2 + 8, h() / 2 - 73));
            // The top image belongs to the types whose picture comes from itemImage, not to the
            // fixed pictures of types 1 to 4.
            EXPECT_EQ(item->getTopImg() != nullptr, c.type >= 5) << c.type;
        }
        // The amount line is there whatever the icon.
        EXPECT_EQ(amount(layer), (std::vector<std::string>{"物", "X1"})) << c.type;
        // Without this the nine layers of the loop would pile up in the one scene.
        layer->removeSelf();
    }
    // Server names that are not bare names give no picture.
    AdventureLayer* bad = open(R"({"itemImage":"../x","targetType":5,"backImage":"a/b","titleImage":"..","itemName":"n"})");
    EXPECT_EQ(icon(bad), nullptr);
    // A partial match, so the rejected name would be found whatever folder or ending was put
    // around it.
    EXPECT_EQ(testsupport::findByTextContaining(bad, "a/b"), nullptr);
}

TEST_F(AdventureLayerTest, LeavingAsksTheCampaignToReload) {
    // An empty object is enough to open the layer, so the close button does not depend on the
    // reply's fields.
    AdventureLayer* layer = open("{}");
    // Drops what was posted while opening, so the counts below come from the tap alone.
    harness().posts().clear();
    ASSERT_TRUE(harness().tapNode(layer->getCloseButton()));
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_EQ(postedCount("MISSION_MAIN_LAYER_REFLESH_LIST_MSG"), 1);
    EXPECT_EQ(postedCount("MISSION_MAIN_LAYER_REFLESH_MISSION_LIST_MSG"), 1);
}

} // namespace
} // namespace fighttest
