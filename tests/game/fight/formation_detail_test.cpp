// The formation detail: the grid from 20011, dragging generals between
// places and off the formation, the picker's answer, taking all down,
// putting the formation to use, the strip, and what it does with bad
// replies.
#include "fight/FormationDetailLayer.h"

#include "base/GlobalData.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/views/TableViewCell.h"
#include "fight/FormationSelectLayer.h"
#include "general/GeneralUpgradeLayer.h"
#include "support/FeatureScreenTest.h"

namespace {

using engine::Point;
using testsupport::FeatureScreenTest;
using testsupport::jsonText;

// Opens a FormationSelectLayer, lets it enter the detail of formation 9 and then plays the server:
// reply() hands over the fixture of a command, replyWith() a body written in the test, while
// lastArgs() and commands() read back what the layers sent. After SetUp the 20011 request is out
// but unanswered, so a test that needs the grid must call reply(20011) first. The two pointers
// hold no reference; a test that closes the detail has to keep() it before looking at it again.
class FormationDetailTest : public FeatureScreenTest {
protected:
    void SetUp() override {
        FeatureScreenTest::SetUp();
        list = FormationSelectLayer::create();
        ASSERT_NE(list, nullptr);
        MainMenuLayer::addLayer(list, true);
        BaseButton* icon = BaseButton::create();
        icon->setID(9);
        // Going in through the list, with a button whose ID is the formation, leaves the list
        // alive under the detail. The tests on going back and on the 20010 refresh depend on that.
        list->enterDetailLayer(icon);
        detail = list->getDetail();
        ASSERT_NE(detail, nullptr);
        harness().step(0.1f);
    }
    static Json::Value fixture() { return testsupport::fixtureReply(20011); }
    Point placeAt(int place) { return detail->getCell(place)->getPosition(); }
    // Counts direct children of the container that are BaseButtons; each true cast adds 1.
    // Portraits do not count: the fixture shows three of them and the result is still 5.
    int placeButtons() {
        int n = 0;
        for (engine::Node* c : detail->getContainer()->getChildren()) n += dynamic_cast<BaseButton*>(c) != nullptr;
        return n;
    }
    // Counts the playEffect calls whose first argument is this file name. The check for empty args
    // must come before args[0] is read.
    std::size_t effects(const std::string& name) {
        std::size_t n = 0;
        for (const auto& c : engine::SimpleAudioEngine::getInstance()->getCalls())
            n += c.name == "playEffect" && !c.args.empty() && c.args[0] == name;
        return n;
    }
    FormationSelectLayer* list = nullptr;
    FormationDetailLayer* detail = nullptr;
};

TEST_F(FormationDetailTest, TheReplyDrawsUsablePlacesPortraitsAndTheCount) {
    EXPECT_EQ(lastArgs(20011), std::vector<std::string>{"9"});
    reply(20011);
    // Places 1, 3, 5, 7 and 9 are usable: their buttons are tagged 1 to 5 in place order.
    const int usable[] = {1, 3, 5, 7, 9};
    // Tag and place are different numbers: tag 2 looks up usable[1], which is 3, so that button
    // must sit where cell 3 sits. Tags run without gaps although places 2, 4, 6 and 8 have no
    // button.
    for (int tag = 1; tag <= 5; ++tag) {
        auto* b = dynamic_cast<BaseButton*>(detail->getContainer()->getChildByTag(tag));
        ASSERT_NE(b, nullptr) << tag;
        EXPECT_EQ(b->getPosition(), placeAt(usable[tag - 1]));
        EXPECT_EQ(b->getBtnName()->getString(), "选择武将");
    }
    EXPECT_EQ(placeButtons(), 5);
    for (int place : {1, 5, 9}) {
        engine::Node* p = detail->getPortrait(place);
        ASSERT_NE(p, nullptr) << place;
        EXPECT_EQ(p->getPosition(), Point(placeAt(place).x, placeAt(place).y + 5));
    }
    // Place 3 is usable but holds no general, so it has a button and no portrait. The count 3/5
    // below is therefore generals placed over usable places.
    EXPECT_EQ(detail->getPortrait(3), nullptr);
    auto* name = dynamic_cast<engine::LabelTTF*>(labelWithText(detail->getPortrait(5), "诸葛亮"));
    ASSERT_NE(name, nullptr);
    // The name label carries the general's id as its tag; the portrait on place 5 is general 3002.
    EXPECT_EQ(name->getTag(), 3002);
    EXPECT_EQ(detail->getCountLabel()->getString(), "3/5");
    // The formation in use: its button is off.
    EXPECT_EQ(detail->getUseButton()->getBtnName()->getString(), "当前使用阵型");
    EXPECT_FALSE(detail->getUseButton()->getIsTouch());
}

// Drags the portrait of place 1, general 3001, to five kinds of target without answering in
// between, so the grid is the same for each case. A placement sends formation, target place and
// general; a drop on an unusable place sends the general's own place with -1, which takes it off,
// as in "9", "1", "-1".
TEST_F(FormationDetailTest, DroppingAGeneralSendsWhatTheDropMeans) {
    reply(20011);
    const Point from = placeAt(1);
    const struct {
        const char* what;
        Point to;
        std::vector<std::string> sent;  // empty: no 20008
    } cases[] = {
        {"its own place", Point(from.x + 3, from.y - 3), {}},
        {"an empty usable place", placeAt(3), {"9", "3", "3001"}},
        {"an occupied usable place", placeAt(5), {"9", "5", "3001"}},
        {"a place that is not usable", placeAt(2), {"9", "1", "-1"}},
        {"outside the grid", Point(300, 420), {}},
    };
    for (const auto& c : cases) {
        // Without this, lastArgs(20008) could return the move sent by the case before.
        clearSent();
        harness().drag(from, c.to);
        harness().step(0.1f);
        if (c.sent.empty())
            EXPECT_TRUE(commands(20008).empty()) << c.what;
        else
            EXPECT_EQ(lastArgs(20008), c.sent) << c.what;
        // Nothing moves before the server answers.
        EXPECT_EQ(detail->getPortrait(1)->getPosition(), Point(from.x, from.y + 5)) << c.what;
        // A sent move forgets the pick; a drop that sends nothing keeps it for the picker.
        EXPECT_EQ(detail->getPickedGeneral(), c.sent.empty() ? 3001 : FormationDetailLayer::kNoGeneral) << c.what;
        // A drop that ends as a tap also reaches the place's button: the picker opens over the detail.
        if (auto* picker = onScene<GeneralUpgradeLayer>()) MainMenuLayer::removeLayer(picker);
    }
    clearSent();
    // The answer to a move carries no grid, and even an empty one makes the detail ask for 20011
    // again. That second reply is what moves the portraits.
    replyWith(20008, R"({"m":{}})");
    EXPECT_EQ(lastArgs(20011), std::vector<std::string>{"9"});
}

// Follows one choice from button to sound. The detail remembers the place when the button is
// tapped, and the picker's notification brings nothing but a general's id, so the two must come in
// this order.
TEST_F(FormationDetailTest, APlaceButtonOpensThePickerAndItsAnswerFillsThatPlace) {
    reply(20011);
    GlobalData::Instance()->setguideStep(3);
    ASSERT_TRUE(harness().tapNode(detail->getContainer()->getChildByTag(2)));  // place 3
    EXPECT_EQ(lastArgs(20015), std::vector<std::string>{"9"});
    // The picker, single choice, over the detail and holding 20015 before the request went.
    auto* picker = onScene<GeneralUpgradeLayer>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getMode(), GeneralUpgradeLayer::kSingle);
    EXPECT_EQ(MainMenuLayer::getTopLayer(), picker);
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(20015), picker);
    EXPECT_EQ(postedCount("GuideMsg"), 1);
    EXPECT_EQ(detail->getPickedPlace(), 3);

    auto* nc = engine::NotificationCenter::getInstance();
    // An answer of -1 sends nothing and leaves the picked place alone: the 3004 that follows still
    // goes to place 3.
    nc->postNotification(FormationDetailLayer::kPickedMsg, engine::String::create("-1"));
    EXPECT_TRUE(commands(20008).empty());
    nc->postNotification(FormationDetailLayer::kPickedMsg, engine::String::create("3004"));
    EXPECT_EQ(lastArgs(20008), (std::vector<std::string>{"9", "3", "3004"}));
    // The redraw after a placement plays the sound, once.
    reply(20011);
    // The second redraw has no placement behind it. It shows that the first one used up the
    // pending sound, so the count stays at 1.
    reply(20011);
    EXPECT_EQ(effects("Music/Generals_1.ogg"), 1u);
}

// A press and release on a portrait must count as a tap, not as a drop on its own place: one 20015
// goes out, no 20008, and place 5 becomes the picked place.
TEST_F(FormationDetailTest, TappingAPortraitOpensThePickerForItsPlace) {
    reply(20011);
    ASSERT_TRUE(harness().tapNode(detail->getPortrait(5)));
    EXPECT_EQ(commands(20015).size(), 1u);
    EXPECT_TRUE(commands(20008).empty());
    EXPECT_EQ(detail->getPickedPlace(), 5);
    // Choosing the general already there changes nothing.
    engine::NotificationCenter::getInstance()->postNotification(FormationDetailLayer::kPickedMsg,
                                                                engine::String::create("3002"));
    EXPECT_TRUE(commands(20008).empty());
}

TEST_F(FormationDetailTest, PuttingTheFormationToUseUpdatesThePlayerAndTheListBelow) {
    Json::Value v = fixture();
    // The fixture has this formation in use, which turns the button off, so the flag is cleared to
    // get a button that can be tapped.
    v["m"]["formation"]["isUsing"] = 0;
    replyWith(20011, jsonText(v));
    EXPECT_EQ(detail->getUseButton()->getBtnName()->getString(), "使用此阵出战");
    harness().step(0.1f);
    // Taken as a baseline, since the message may have been posted before the tap.
    const int guides = postedCount("ShowDuGuideMsg");
    ASSERT_TRUE(harness().tapNode(detail->getUseButton()));
    EXPECT_EQ(postedCount("ShowDuGuideMsg"), guides + 1);
    EXPECT_EQ(lastArgs(20014), std::vector<std::string>{"9"});
    clearSent();
    replyWith(20014, R"({"m":{"status":1}})");
    EXPECT_EQ(GlobalData::Instance()->getCurFormationID(), 9);
    // Exactly two requests in this order: the detail's own grid first, then the list underneath.
    // Clearing the sent commands beforehand makes the size check exact.
    ASSERT_EQ(hooks.sent.size(), 2u);
    EXPECT_EQ(hooks.sent[0].id, 20011);
    EXPECT_EQ(hooks.sent[1].id, 20010);
    reply(20010);
    EXPECT_NE(list->getLastReply(), nullptr);
    // With the detail still open the list stores the new reply but builds no table from it.
    EXPECT_EQ(list->getTable(), nullptr);
}

TEST_F(FormationDetailTest, AllDownAsksAgainOnlyWhenItWorked) {
    reply(20011);
    ASSERT_TRUE(harness().tapNode(detail->getAllDownButton()));
    EXPECT_EQ(lastArgs(20013), std::vector<std::string>{"9"});
    // Drops the 20011 that SetUp caused, so that the counts below come from the two 20013 answers
    // alone.
    clearSent();
    replyWith(20013, R"({"m":{"status":0}})");
    EXPECT_TRUE(commands(20011).empty());
    replyWith(20013, R"({"m":{"status":1}})");
    EXPECT_EQ(commands(20011).size(), 1u);
}

TEST_F(FormationDetailTest, TheStripShowsEveryFormationAndSwitchesToAnother) {
    reply(20011);
    engine::TableView* strip = detail->getStrip();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->numberOfCells(), 4);
    EXPECT_TRUE(strip->isTouchEnabled());
    // A strip cell wraps its button, so the lookup takes the first BaseButton found inside the
    // cell.
    auto iconOf = [&](int idx) { return testsupport::findFirstOf<BaseButton>(strip->cellAtIndex(idx)); };
    ASSERT_NE(iconOf(0), nullptr);
    EXPECT_FALSE(iconOf(0)->getIsTouch());  // the formation shown
    harness().step(0.1f);
    ASSERT_TRUE(harness().tapNode(iconOf(1)));
    EXPECT_EQ(lastArgs(20011), std::vector<std::string>{"10"});
    // The id changes on the tap, before any reply has come.
    EXPECT_EQ(detail->getFormationId(), 10);

    Json::Value three = fixture();
    // Cut from four formations to three, the strip stops scrolling. The strip pointer from the
    // first reply is used again here, so a redraw has to reuse the same table.
    three["m"]["formationdto"].resize(3);
    replyWith(20011, jsonText(three));
    EXPECT_FALSE(strip->isTouchEnabled());
}

// Places run from 1 to 9. The locations 0, 10 and "x" fall outside and put up no portrait, while
// the five buttons stay because they come from the formation's usable places, not from its
// generals.
TEST_F(FormationDetailTest, BadIndicesPlaceNothingAndMissingKeysShowWhatTheyCan) {
    Json::Value v = fixture();
    v["m"]["formation"]["generals"][0]["location"] = 0;
    v["m"]["formation"]["generals"][1]["location"] = 10;
    v["m"]["formation"]["generals"][2]["location"] = "x";
    replyWith(20011, jsonText(v));
    for (int place = 1; place <= 9; ++place) EXPECT_EQ(detail->getPortrait(place), nullptr) << place;
    EXPECT_EQ(placeButtons(), 5);

    // A formation the server's list does not hold has no usable place.
    BaseButton* other = BaseButton::create();
    other->setID(99);
    detail->selectFormation(other);
    reply(20011);
    EXPECT_EQ(placeButtons(), 0);
    // The generals in the reply are still drawn when no place is usable; the two come from
    // different parts of it.
    EXPECT_NE(detail->getPortrait(1), nullptr);

    // Both keys have the wrong type here, an array for the object and an object for the array.
    // They read as empty, giving 0/0 and a strip without cells.
    replyWith(20011, R"({"m":{"formation":[],"formationdto":{"p1":1}}})");
    EXPECT_EQ(detail->getCountLabel()->getString(), "0/0");
    EXPECT_EQ(detail->getStrip()->numberOfCells(), 0);
    replyWith(20011, R"({"m":7})");
    replyWith(20011, R"([])");
    EXPECT_EQ(placeButtons(), 0);
}

TEST_F(FormationDetailTest, LeavingTellsTheGeneralsAndDropsEveryHandler) {
    // Going back releases the detail, so the test needs its own hold to ask for the parent
    // afterwards.
    FormationDetailLayer* held = keep(detail);
    list->goBack();
    EXPECT_EQ(held->getParent(), nullptr);
    EXPECT_EQ(postedCount(FormationDetailLayer::kLeaveMsg), 1);
    for (int id : {20011, 20013, 20014, 20008}) EXPECT_EQ(SocketDataAndLoad::findMsgObj(id), nullptr) << id;
    // The list keeps its own.
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(20010), list);
    engine::NotificationCenter::getInstance()->postNotification(FormationDetailLayer::kPickedMsg,
                                                                engine::String::create("3004"));
    // The held object still exists at this point, so silence here means that it stopped listening,
    // not that it is gone.
    EXPECT_TRUE(commands(20008).empty());
}

} // namespace
