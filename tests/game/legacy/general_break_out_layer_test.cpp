// The older break-out screen: built from a general's reply, the modes and
// bonuses of 23008 (a roll waiting or not), a roll (23009), keeping or
// replacing (23010), the intro box and what leaving tells the screens below.
#include "legacy/GeneralBreakOutLayer.h"

#include "base/GlobalData.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "game/legacy/LegacyScreenTest.h"
#include "legacy/ClickPicButton.h"
#include "ui/BaseButton.h"
#include "ui/RadioButton.h"

namespace {

using engine::Color3B;
using legacytest::jsonText;
using A = GeneralBreakOutLayer::Attribute;
using B = GeneralBreakOutLayer::Button;

// The record the screen is built from. Its 80/90/70 differ from the 100/110/120 of layerReply(),
// so a check can tell which of the two a label came from.
Json::Value general() {
    Json::Value g;
    g["intro"] = "五虎上将之首";
    g["generalid"] = 3001;
    g["onformation"] = 1;
    g["generalname"] = "关羽";
    g["bigPic"] = "guanyu";
    g["tong"] = 80;
    g["yong"] = 90;
    g["zhi"] = 70;
    g["starLv"] = 3;
    g["cnation"] = 7;
    return g;
}

// A 23008 reply: four modes (status per mode), base 100/110/120, bonuses 5/6/7.
Json::Value layerReply(int refreshable, std::vector<int> statuses = {1, 1, 1, 1}) {
    // The new bonuses are always part of the reply, even when no roll is waiting, so the screen
    // has to go by refreshable to decide whether to show them. Pass at most four statuses, since
    // there are four names; fewer give a shorter mode list.
    Json::Value m;
    const char* names[] = {"普通突破", "加强突破", "黄金突破", "无上突破"};
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        Json::Value model;
        model["name"] = names[i];
        model["status"] = statuses[i];
        model["cost"] = "花费" + std::to_string(1000 * (i + 1));
        m["refreshmodel"].append(model);
    }
    m["generaldto"]["baseTong"] = 100;
    m["generaldto"]["baseYong"] = 110;
    m["generaldto"]["baseZhi"] = 120;
    m["generaldto"]["addTong"] = 5;
    m["generaldto"]["addYong"] = 6;
    m["generaldto"]["addZhi"] = 7;
    m["refreshable"] = refreshable;
    // Against the current 5/6/7 the new 4/6/9 are one lower, one equal and one higher, which
    // covers the three colours.
    m["newattr"]["newTong"] = 4;
    m["newattr"]["newYong"] = 6;
    m["newattr"]["newZhi"] = 9;
    Json::Value b;
    b["m"] = m;
    return b;
}

class GeneralBreakOutLayerTest : public legacytest::LegacyTest {
protected:
    // The picture size is set before the base set-up, and gold and copper before the screen opens,
    // because the labels are checked without any further update. The message is released once the
    // screen is built, so the tests hold no reference to it afterwards.
    void SetUp() override {
        setImageSize("b_guanyu.jpg", engine::Size(100, 150));
        LegacyTest::SetUp();
        GlobalData::setUserGold(321);
        GlobalData::setUserCopper(6543);
        Json::Value b;
        b["m"]["general"] = general();
        InputMessage* msg = message(23005, jsonText(b));
        screen = open(GeneralBreakOutLayer::create(msg));
        msg->release();
        ASSERT_NE(screen, nullptr);
    }
    // Every BaseButton captioned text under the screen.
    int buttonsCaptioned(const std::string& caption) {
        // Looks at the direct children of the content only. The tests expect exactly 1 after
        // repeated replies, which catches buttons laid over the old ones.
        int n = 0;
        for (engine::Node* c : screen->getContent()->getChildren()) {
            auto* b = dynamic_cast<BaseButton*>(c);
            n += b && b->getBtnName() && b->getBtnName()->getString() == caption;
        }
        return n;
    }
    // A button that does not exist reads as off.
    bool enabled(B which) { return screen->getButton(which) && screen->getButton(which)->getIsTouch(); }
    // Joins the three labels in the order tong, yong, zhi. Blank labels still leave their
    // separators, so ";;;" means that no bonus is shown.
    std::string bonuses(bool fresh) {
        std::string out;
        for (A a : {GeneralBreakOutLayer::kTong, GeneralBreakOutLayer::kYong, GeneralBreakOutLayer::kZhi})
            out += text(fresh ? screen->getNewBonusLabel(a) : screen->getBonusLabel(a)) + ";";
        return out;
    }
    GeneralBreakOutLayer* screen = nullptr;
};

TEST_F(GeneralBreakOutLayerTest, BuiltFromTheRecordBeforeAnyReply) {
    EXPECT_EQ(lastArgs(23008), std::vector<std::string>{"3001"});
    // The suffix comes with onformation being 1 in the record.
    EXPECT_EQ(text(screen->getTitleName()), "关羽(已上阵)");
    EXPECT_EQ(screen->getPortrait()->getImageName(), "b_guanyu.jpg");
    EXPECT_EQ(count(screen, "image:0008_0010.png"), 1u);
    EXPECT_EQ(count(screen, "image:0003_0001.png"), 3u);
    EXPECT_EQ(text(screen->getGoldLabel()), "321");
    EXPECT_EQ(text(screen->getCopperLabel()), "6543");
    // Until 23008 is answered the values are those of the record; afterwards the base values of
    // the reply take their place.
    EXPECT_EQ(text(screen->getValueLabel(GeneralBreakOutLayer::kTong)), "80");
    EXPECT_EQ(text(screen->getValueLabel(GeneralBreakOutLayer::kZhi)), "70");
    EXPECT_EQ(text(screen->getNewBaseLabel(GeneralBreakOutLayer::kYong)), "0");
    // With no answer yet there is nothing to decide, so only rolling is possible, and the other
    // two buttons are off and greyed.
    EXPECT_TRUE(enabled(GeneralBreakOutLayer::kBreakOutButton));
    EXPECT_FALSE(enabled(GeneralBreakOutLayer::kKeepButton));
    EXPECT_EQ(screen->getButton(GeneralBreakOutLayer::kReplaceButton)->getColor(), Color3B(150, 150, 150));
    EXPECT_EQ(screen->getMode(), GeneralBreakOutLayer::kNormal);
}

TEST_F(GeneralBreakOutLayerTest, TheLayerReplyWithAndWithoutAWaitingRoll) {
    struct Case {
        int refreshable;
        bool deciding;
        std::string newBonuses;
    };
    // Here refreshable 1 means a new roll may be made, and 0 means one is waiting for a decision.
    // Both replies go to the same screen, so the second pass also shows that laying it out again
    // leaves no duplicates.
    for (const Case& c : {Case{1, false, ";;;"}, Case{0, true, "+4;+6;+9;"}}) {
        // Mode 1 (strong) is closed: its button hides, yet it stays the mode.
        replyWith(23008, jsonText(layerReply(c.refreshable, {1, 0, 1, 2})));
        harness().step(0.05f);
        EXPECT_EQ(text(screen->getValueLabel(GeneralBreakOutLayer::kYong)), "110");
        EXPECT_EQ(text(screen->getNewBaseLabel(GeneralBreakOutLayer::kZhi)), "120");
        EXPECT_EQ(bonuses(false), "+5;+6;+7;");
        EXPECT_EQ(bonuses(true), c.newBonuses) << c.refreshable;
        EXPECT_EQ(enabled(GeneralBreakOutLayer::kBreakOutButton), !c.deciding);
        EXPECT_EQ(enabled(GeneralBreakOutLayer::kKeepButton), c.deciding);
        EXPECT_EQ(enabled(GeneralBreakOutLayer::kReplaceButton), c.deciding);
        EXPECT_EQ(buttonsCaptioned("突破"), 1);
        EXPECT_EQ(buttonsCaptioned("维持"), 1);
        // Only status 1 shows a button; 0 and 2 both hide it.
        const bool shown[] = {true, false, true, false};
        for (int mode = 0; mode < 4; ++mode) {
            ASSERT_NE(screen->getModeButton(mode), nullptr);
            EXPECT_EQ(screen->getModeButton(mode)->isVisible(), shown[mode]) << mode;
            // All four buttons hold the same selected id, the hidden ones included. It is one more
            // than the mode's index: 2 for mode 1.
            EXPECT_EQ(screen->getModeButton(mode)->getSelectedId(), 2) << mode;
        }
        EXPECT_EQ(screen->getMode(), GeneralBreakOutLayer::kStrong);
        // The status is kept as sent and not reduced to open or closed.
        EXPECT_EQ(screen->getModeStatus(3), 2);
        EXPECT_NE(labelWithText(screen, "花费4000"), nullptr);
        // The fourth mode's cost stays on screen in yellow although its button is hidden, while
        // the cost of the first mode, with status 1, is white.
        EXPECT_EQ(labelWithText(screen, "花费4000")->getColor(), Color3B(255, 222, 0));
        EXPECT_EQ(labelWithText(screen, "花费1000")->getColor(), Color3B(255, 255, 255));
    }
    // A mode picked by hand is sent with the roll.
    ASSERT_TRUE(tapAfterFrame(screen->getModeButton(2)));
    EXPECT_EQ(screen->getMode(), GeneralBreakOutLayer::kGold);
}

TEST_F(GeneralBreakOutLayerTest, ANewBonusIsColouredAgainstTheCurrentOne) {
    // The first argument is the new bonus and the second the current one: lower is red, equal is
    // white, higher is green.
    EXPECT_EQ(GeneralBreakOutLayer::bonusColor(4, 5), Color3B(255, 0, 0));
    EXPECT_EQ(GeneralBreakOutLayer::bonusColor(6, 6), Color3B(255, 255, 255));
    EXPECT_EQ(GeneralBreakOutLayer::bonusColor(9, 7), Color3B(0, 255, 0));
    // The same rule seen through the labels: 4 against 5, 6 against 6 and 9 against 7.
    replyWith(23008, jsonText(layerReply(0)));
    EXPECT_EQ(screen->getNewBonusLabel(GeneralBreakOutLayer::kTong)->getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(screen->getNewBonusLabel(GeneralBreakOutLayer::kYong)->getColor(), Color3B(255, 255, 255));
    EXPECT_EQ(screen->getNewBonusLabel(GeneralBreakOutLayer::kZhi)->getColor(), Color3B(0, 255, 0));
}

TEST_F(GeneralBreakOutLayerTest, RollThenKeepOrReplace) {
    replyWith(23008, jsonText(layerReply(1)));
    harness().step(0.05f);
    clearSent();
    ASSERT_TRUE(tapAfterFrame(screen->getButton(GeneralBreakOutLayer::kBreakOutButton)));
    ASSERT_EQ(commands(23009).size(), 1u);
    // The roll sends the general's id and the mode counted from 1, so the normal mode goes out as
    // "1".
    EXPECT_EQ(lastArgs(23009), (std::vector<std::string>{"3001", "1"}));
    // A roll reply without new bonuses changes nothing.
    replyWith(23009, R"({"m":{}})");
    EXPECT_TRUE(enabled(GeneralBreakOutLayer::kBreakOutButton));

    // Against 5/6/7 this roll is higher, lower and equal. Replacing changes two of the three
    // values, so it cannot be mistaken for keeping.
    Json::Value roll;
    roll["m"]["newattr"]["newTong"] = 8;
    roll["m"]["newattr"]["newYong"] = 2;
    roll["m"]["newattr"]["newZhi"] = 7;
    struct Case {
        B press;
        const char* decision;
        std::string after;
    };
    // Keep leaves the bonuses; replace takes the new ones (and they are the
    // current ones the next roll is coloured against).
    for (const Case& c : {Case{GeneralBreakOutLayer::kKeepButton, "0", "+5;+6;+7;"},
                          Case{GeneralBreakOutLayer::kReplaceButton, "1", "+8;+2;+7;"}}) {
        // The answer alone brings up the decision; no roll is pressed here. The order of the cases
        // matters: keeping must come first, while the current bonuses are still 5/6/7.
        replyWith(23009, jsonText(roll));
        harness().step(0.05f);
        EXPECT_EQ(bonuses(true), "+8;+2;+7;");
        EXPECT_FALSE(enabled(GeneralBreakOutLayer::kBreakOutButton));
        EXPECT_TRUE(enabled(c.press));
        EXPECT_EQ(buttonsCaptioned("替换"), 1);
        // Changed before the answer arrives, so the label can show 20 only if the screen reads the
        // gold again.
        GlobalData::setUserGold(20);
        ASSERT_TRUE(tapAfterFrame(screen->getButton(c.press)));
        EXPECT_EQ(lastArgs(23010), (std::vector<std::string>{"3001", c.decision}));
        // The answer carries no values, so the screen has to apply the roll it remembered from
        // 23009 according to the button that was pressed.
        replyWith(23010, "{}");
        harness().step(0.05f);
        EXPECT_EQ(bonuses(false), c.after);
        // Either decision uses up the roll: the new bonuses go blank and rolling is possible
        // again.
        EXPECT_EQ(bonuses(true), ";;;");
        EXPECT_EQ(text(screen->getGoldLabel()), "20");
        EXPECT_TRUE(enabled(GeneralBreakOutLayer::kBreakOutButton));
        EXPECT_FALSE(enabled(GeneralBreakOutLayer::kKeepButton));
        EXPECT_EQ(screen->getButton(GeneralBreakOutLayer::kBreakOutButton)->getBtnName()->getColor(),
                  Color3B(255, 255, 255));
    }
    EXPECT_TRUE(screen->getReplaceFlag());
    // The replaced bonus is now the current one, so 8 against 8 is white. Had the old 5 been kept
    // for the comparison, it would be green.
    replyWith(23009, jsonText(roll));
    EXPECT_EQ(screen->getNewBonusLabel(GeneralBreakOutLayer::kTong)->getColor(), Color3B(255, 255, 255));
}

TEST_F(GeneralBreakOutLayerTest, TheIntroBoxClosesOnTheNextTouch) {
    ASSERT_TRUE(tapAfterFrame(screen->getPortrait()));
    ASSERT_NE(screen->getIntroBox(), nullptr);
    EXPECT_NE(labelWithText(screen->getIntroBox(), "五虎上将之首"), nullptr);
    // The portrait has to be off while the box is up, or the touch that closes the box would open
    // another at once.
    EXPECT_FALSE(screen->getPortrait()->getBtnIsWork());
    // The portrait is off: this tap does not open a second box, it closes the first.
    ASSERT_TRUE(tapAfterFrame(screen->getPortrait()));
    EXPECT_EQ(screen->getIntroBox(), nullptr);
    EXPECT_TRUE(screen->getPortrait()->getBtnIsWork());
    EXPECT_EQ(count(screen, "五虎上将之首"), 0u);
}

TEST_F(GeneralBreakOutLayerTest, LeavingAsksTheScreenBelowToRefresh) {
    // Clears the posts made so far, so the single refresh counted below comes from the removal.
    harness().posts().clear();
    MainMenuLayer::removeLayer(screen);
    EXPECT_EQ(postedCount("Talent_Layer_Reflesh_Msg"), 1);
    for (int id : {23008, 23009, 23010}) EXPECT_EQ(SocketDataAndLoad::findMsgObj(id), nullptr) << id;
}

TEST_F(GeneralBreakOutLayerTest, ShortAndMistypedRepliesShowWhatIsThere) {
    // One mode gives one button and no others. Bonuses of the wrong shape read as zero, and with
    // refreshable left out the screen does not take a roll to be waiting.
    replyWith(23008, R"({"m":{"refreshmodel":[{"name":"普通突破","status":1,"cost":"1"}],"generaldto":"x","newattr":5}})");
    EXPECT_NE(screen->getModeButton(0), nullptr);
    EXPECT_EQ(screen->getModeButton(1), nullptr);
    EXPECT_EQ(bonuses(false), "+0;+0;+0;");
    EXPECT_TRUE(enabled(GeneralBreakOutLayer::kBreakOutButton));
    // Here refreshable is sent as 0, so a roll is waiting, but without newattr its bonuses show as
    // +0 and not as blanks.
    replyWith(23008, R"({"m":{"refreshmodel":{},"refreshable":0}})");
    EXPECT_EQ(bonuses(true), "+0;+0;+0;");
    replyWith(23009, R"({"m":{"newattr":[1,2]}})");
    // Even an answer that is not an object ends the decision and blanks the new bonuses.
    replyWith(23010, R"([])");
    EXPECT_EQ(bonuses(true), ";;;");
}

} // namespace
