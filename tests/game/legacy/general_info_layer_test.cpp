// The attribute sheet: labels before the reply, then the header values and
// the two panels from "init" and "current".
#include "legacy/GeneralInfoLayer.h"

#include "engine/sprites/Sprite.h"
#include "game/legacy/LegacyScreenTest.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/Quality.h"

namespace {

class GeneralInfoLayerTest : public legacytest::LegacyTest {
protected:
    // The panel picture's size has to be known before the sheet is built, so it is set ahead of
    // the base set-up.
    void SetUp() override {
        setImageSize(GeneralInfoLayer::kPanelImage, engine::Size(290, 150));
        LegacyTest::SetUp();
        sheet = open(GeneralInfoLayer::create(3001));
        ASSERT_NE(sheet, nullptr);
    }
    // The nearest value label right of caption on its row (captions end
    // with ':'), "(none)" without one.
    static std::string valueAfter(engine::Node* root, const std::string& caption) {
        engine::LabelTTF* label = labelWithText(root, caption);
        if (!label) return "(none)";
        // Only labels that start beyond the caption's right edge can be its value. Caption and
        // candidates share a parent, so their positions compare directly.
        const float end = label->boundingBox().getMaxX();
        engine::LabelTTF* best = nullptr;
        for (engine::Node* c : label->getParent()->getChildren()) {
            auto* l = dynamic_cast<engine::LabelTTF*>(c);
            // The row is matched by exactly equal heights, so a value must be laid out at the very
            // same y as its caption.
            if (!l || l->getPositionY() != label->getPositionY() || l->getPositionX() <= end) continue;
            // Without this a caption that has no value would return the next caption on its row.
            if (l->getString().back() == ':') continue;
            // Several values may stand to the right on one row; the smallest x is the one that
            // belongs to this caption.
            if (!best || l->getPositionX() < best->getPositionX()) best = l;
        }
        return best ? best->getString() : "(none)";
    }
    GeneralInfoLayer* sheet = nullptr;
};

TEST_F(GeneralInfoLayerTest, LabelsFirstThenTheValues) {
    // Opening the sheet asks for the general by the id passed to create().
    EXPECT_EQ(lastArgs(23030), std::vector<std::string>{"3001"});
    ASSERT_EQ(commands(23030).size(), 1u);
    EXPECT_EQ(count(sheet, "image:0008_0023.png"), 1u);
    for (const char* caption : {"星级:", "品阶:", "成长:"}) {
        EXPECT_EQ(count(sheet->getHeader(), caption), 1u) << caption;
        EXPECT_EQ(valueAfter(sheet->getHeader(), caption), "(none)") << caption;
    }
    for (engine::Sprite* panel : {sheet->getUpperPanel(), sheet->getLowerPanel()}) {
        ASSERT_NE(panel, nullptr);
        // A title and eight captions, no values.
        EXPECT_EQ(panel->getChildrenCount(), 9u);
        EXPECT_EQ(valueAfter(panel, "血       量:"), "(none)");
    }
    EXPECT_EQ(count(sheet->getUpperPanel(), "初始属性"), 1u);
    EXPECT_EQ(count(sheet->getLowerPanel(), "当前属性"), 1u);

    // "current" is left short on purpose of six of its eight values, which must then show as 0.
    // The numbers in "init" all differ, so two swapped keys would show up in the rows below.
    replyWith(23030, R"({"m":{"starLv":4,"quality":6,"growthValueType":3,
        "init":{"hp":100,"noAgg":11,"zfAgg":12,"jcAgg":13,"growthValue":5,"noDef":21,"zfDef":22,"jcDef":23},
        "current":{"hp":200,"noAgg":31}}})");
    EXPECT_EQ(valueAfter(sheet->getHeader(), "星级:"), "4星");
    EXPECT_EQ(valueAfter(sheet->getHeader(), "品阶:"), "紫");
    // Quality 6 sets the colour of the label as well as its text.
    EXPECT_EQ(labelWithText(sheet->getHeader(), "紫")->getColor(), (engine::Color3B{177, 101, 255}));
    EXPECT_EQ(valueAfter(sheet->getHeader(), "成长:"), "极品");
    struct Row {
        const char* caption;
        const char* upper;
        const char* lower;
    };
    // Each row pairs a caption with its key: zfAgg 12 belongs to the third caption and jcAgg 13 to
    // the fourth, and the defences follow the same pattern with 22 and 23.
    for (const Row& r : {Row{"血       量:", "100", "200"}, Row{"普通攻击:", "11", "31"}, Row{"技能攻击:", "12", "0"},
                         Row{"法术攻击:", "13", "0"}, Row{"成       长:", "5", "0"}, Row{"普通防御:", "21", "0"},
                         Row{"技能防御:", "22", "0"}, Row{"法术防御:", "23", "0"}}) {
        EXPECT_EQ(valueAfter(sheet->getUpperPanel(), r.caption), r.upper) << r.caption;
        EXPECT_EQ(valueAfter(sheet->getLowerPanel(), r.caption), r.lower) << r.caption;
    }
    // A second reply lays the sheet out again, not over the first.
    replyWith(23030, R"({"m":{"starLv":1}})");
    EXPECT_EQ(count(sheet, "4星"), 0u);
    EXPECT_EQ(count(sheet, "100"), 0u);
    // One title, eight captions and eight values make 17. Values that were not sent still get a
    // label showing 0, and leftovers of the first reply would raise the count.
    EXPECT_EQ(sheet->getUpperPanel()->getChildrenCount(), 17u);

    // Once the sheet is removed, its reply handler must be gone too.
    MainMenuLayer::removeLayer(sheet);
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(23030), nullptr);
}

TEST_F(GeneralInfoLayerTest, UnknownQualitiesAreWhiteAndAnUnknownGrowthShowsNothing) {
    // 0 and 8 have no name of their own and fall back to the white of quality 1.
    for (int quality : {1, 0, 8}) {
        replyWith(23030, R"({"m":{"quality":)" + std::to_string(quality) + R"(,"growthValueType":0}})");
        EXPECT_EQ(valueAfter(sheet->getHeader(), "品阶:"), "白") << quality;
        EXPECT_EQ(labelWithText(sheet->getHeader(), "白")->getColor(), engine::colors::white) << quality;
        // Growth has no such fallback: type 0 leaves out the label itself, so the search finds
        // nothing.
        EXPECT_EQ(valueAfter(sheet->getHeader(), "成长:"), "(none)") << quality;
    }
    // Types 1 and 2 complete the grades; type 3 is covered by the test above.
    for (int grade = 1; grade <= 2; ++grade) {
        replyWith(23030, R"({"m":{"growthValueType":)" + std::to_string(grade) + "}}");
        EXPECT_EQ(valueAfter(sheet->getHeader(), "成长:"), grade == 1 ? "良品" : "优品");
    }
    // Wrong shapes read as zeros.
    replyWith(23030, R"({"m":{"init":[1,2],"current":"x","starLv":[9]}})");
    EXPECT_EQ(valueAfter(sheet->getUpperPanel(), "血       量:"), "0");
    EXPECT_EQ(valueAfter(sheet->getLowerPanel(), "法术防御:"), "0");
    // An array around the number is not unwrapped: [9] gives 0 stars and not 9.
    EXPECT_EQ(valueAfter(sheet->getHeader(), "星级:"), "0星");
}

} // namespace
