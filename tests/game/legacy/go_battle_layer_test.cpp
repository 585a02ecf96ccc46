// The older formation placement: the seats, choose buttons and portraits of
// a formation reply (20011 or the pushed 20006), dragging a portrait to
// another seat or off the formation (20008), the picker's answer, and the
// band a drag may begin in.
#include "legacy/GoBattleLayer.h"

#include "base/GlobalData.h"
#include "engine/platform/NotificationCenter.h"
#include "game/legacy/LegacyScreenTest.h"
#include "general/GeneralUpgradeLayer.h"
#include "ui/Quality.h"

namespace {

using engine::Point;
using legacytest::jsonText;

// Seats 1, 3, 5 and 7 open (5 with a flag of 2); generals on seats 1 and 5.
Json::Value formation(std::vector<int> seats = {1, 5}) {
    // Each general's numbers follow from its seat: the one on seat 5 has the id 3005 and the name
    // "将5", so a test can tell from a request which portrait was meant.
    Json::Value m;
    // The seat flags belong in the second element of formationdto, so an empty object fills the
    // first.
    m["formationdto"].append(Json::Value(Json::objectValue));
    const int open[] = {1, 0, 1, 0, 2, 0, 1, 0, 0};
    // The keys run from p1 to p9 while the array starts at 0, hence the + 1.
    for (int s = 0; s < 9; ++s) m["formationdto"][1]["p" + std::to_string(s + 1)] = open[s];
    for (int seat : seats) {
        Json::Value g;
        g["pic"] = "g" + std::to_string(seat);
        g["location"] = seat;
        g["generalname"] = "将" + std::to_string(seat);
        g["quality"] = 5;
        g["generalid"] = 3000 + seat;
        m["formation"]["generals"].append(g);
    }
    // The count label is drawn from these two values, "2/5" for the default seats.
    m["formation"]["size"] = static_cast<int>(seats.size());
    m["formation"]["maxSize"] = 5;
    m["formation"]["intro"] = "鱼鳞阵";
    Json::Value b;
    b["m"] = m;
    return b;
}

// Tests begin with formation 9 opened and its 20011 request unanswered: the seats are placed, but
// they have no buttons or portraits until a test replies.
class GoBattleLayerTest : public legacytest::LegacyTest {
protected:
    void SetUp() override {
        LegacyTest::SetUp();
        // Made before the screen, because create takes it as the target of the back button. It
        // records each sender it is called with.
        back = testsupport::Opener::create();
        keep(back);
        screen = open(GoBattleLayer::create(back, 9, event_selector(testsupport::Opener::onEvent)));
        ASSERT_NE(screen, nullptr);
    }
    // Read from the screen's own seat nodes, so drags stay on the seats if the layout moves.
    Point seat(int s) { return screen->getSeat(s)->getPosition(); }
    // Presses, moves through the halfway point to the target and releases there. With moves false
    // no move event is sent at all, which makes it a plain tap.
    void drag(const Point& from, const Point& to, bool moves = true) {
        const int id = harness().press(from);
        if (moves) harness().move(id, Point((from.x + to.x) / 2, (from.y + to.y) / 2));
        if (moves) harness().move(id, to);
        harness().release(id, to);
        harness().step(0.05f);
        // A release over a choose button is also its tap: the picker it opens
        // would take the next drag.
        while (auto* picker = dynamic_cast<GeneralUpgradeLayer*>(MainMenuLayer::getTopLayer()))
            MainMenuLayer::removeLayer(picker);
    }
    // Adds up the children of the nine seat nodes. Portraits are not among them: seats 1 and 5
    // hold generals and still have one child each, the button.
    int chooseButtons() {
        int n = 0;
        for (int s = 1; s <= 9; ++s) n += static_cast<int>(screen->getSeat(s)->getChildrenCount());
        return n;
    }
    testsupport::Opener* back = nullptr;
    GoBattleLayer* screen = nullptr;
};

TEST_F(GoBattleLayerTest, TheFormationReplyDrawsSeatsButtonsAndPortraits) {
    EXPECT_EQ(lastArgs(20011), std::vector<std::string>{"9"});
    // Until the first reply the labels show the screen's built-in texts.
    EXPECT_EQ(text(screen->getCountLabel()), "0/9");
    EXPECT_EQ(text(screen->getTextLabel()), "角色升级到40级可以上阵4人");
    // Seats run row by row from the top left, 73 points apart: seat 9 is two columns right and two
    // rows down, 87 + 146 = 233 and 294 - 146 = 148.
    EXPECT_EQ(seat(1), Point(87, 294));
    EXPECT_EQ(seat(9), Point(233, 148));
    EXPECT_EQ(chooseButtons(), 0);

    replyWith(20011, jsonText(formation()));
    // Flags 1 and 2 both count as open and give one button each. The five seats with flag 0 get
    // none.
    for (int s : {1, 3, 5, 7}) EXPECT_EQ(screen->getSeat(s)->getChildrenCount(), 1u) << s;
    EXPECT_EQ(chooseButtons(), 4);
    engine::Node* portrait = screen->getPortrait(5);
    ASSERT_NE(portrait, nullptr);
    // A portrait sits 5 points above its seat's position, the home that the drag test expects it
    // to return to.
    EXPECT_EQ(portrait->getPosition(), Point(seat(5).x, seat(5).y + 5));
    EXPECT_EQ(portrait->getZOrder(), 10);
    EXPECT_EQ(GoBattleLayer::portraitGeneral(portrait), 3005);
    EXPECT_EQ(labelWithText(portrait, "将5")->getColor(), qualityColor(5));
    EXPECT_EQ(count(portrait, "image:" + qualityFrameName(5)), 1u);
    EXPECT_EQ(text(screen->getCountLabel()), "2/5");
    EXPECT_EQ(text(screen->getTextLabel()), "鱼鳞阵");

    // Later replies redraw every portrait once; the buttons stay as they were.
    Json::Value closed = formation({3});
    // Seat 1 is now closed in the data, yet the button count below is still four: buttons come
    // from the first reply alone. Repeating 20006 shows that portraits do not pile up.
    closed["m"]["formationdto"][1]["p1"] = 0;
    for (int id : {20006, 20006, 20011}) replyWith(id, jsonText(closed));
    EXPECT_EQ(screen->getPortraitCount(), 1u);
    EXPECT_EQ(screen->getPortrait(1), nullptr);
    EXPECT_EQ(count(screen, "将3"), 1u);
    EXPECT_EQ(chooseButtons(), 4);
    EXPECT_NE(screen->getLastReply(), nullptr);
}

TEST_F(GoBattleLayerTest, DropsOnSeatsAndOutside) {
    replyWith(20011, jsonText(formation()));
    // A from of 0 stands for a press off the grid. The sent list is the formation, a seat and a
    // general's id, or -1 in its place to take the general off.
    struct Case {
        const char* what;
        int from;
        Point to;
        bool moves;
        std::vector<std::string> sent;  // empty: nothing
    };
    // Dropping on open seat 3 names the target seat and the general carried, while dropping on
    // closed seat 2 names the seat it came from with -1. A drop outside every seat sends nothing
    // and does not remove the general.
    const Case cases[] = {
        {"its own open seat", 1, Point(87, 294), true, {}},
        {"another open seat", 1, Point(233, 294), true, {"9", "3", "3001"}},
        {"a closed seat", 5, Point(160, 294), true, {"9", "5", "-1"}},
        {"outside every seat", 1, Point(20, 300), true, {}},
        {"a tap without moving", 1, Point(87, 294), false, {}},
        {"from an empty seat", 3, Point(160, 294), true, {}},
        {"from outside the grid", 0, Point(160, 294), true, {}},
    };
    // No 20008 is answered inside the loop, so the generals stay on seats 1 and 5 and each case
    // starts from the same formation.
    for (const Case& c : cases) {
        clearSent();
        const Point from = c.from ? seat(c.from) : Point(20, 200);
        drag(from, c.to, c.moves);
        if (c.sent.empty())
            EXPECT_TRUE(commands(20008).empty()) << c.what;
        else
            EXPECT_EQ(lastArgs(20008), c.sent) << c.what;
        // Every portrait is back home, under its own tag.
        for (int s : {1, 5}) {
            // The portrait goes home on release without waiting for the server, and only a new
            // formation reply shows it elsewhere. The tag matters because getPortrait finds it by
            // seat.
            ASSERT_NE(screen->getPortrait(s), nullptr) << c.what;
            EXPECT_EQ(screen->getPortrait(s)->getPosition(), Point(seat(s).x, seat(s).y + 5)) << c.what;
        }
        // The flag has to be down after a plain tap as well, or the next touch would start as a
        // drag.
        EXPECT_FALSE(screen->isMoved()) << c.what;
    }
    // The answer asks for the formation again.
    clearSent();
    // An empty body is enough: the placement reply is used as a signal, and the new seats come
    // from the 20011 that follows.
    replyWith(20008, "{}");
    EXPECT_EQ(lastArgs(20011), std::vector<std::string>{"9"});
}

TEST_F(GoBattleLayerTest, ADragBeginsOnlyInsideTheBand) {
    struct Case {
        float y, height;
        bool in;
    };
    // Both edges belong to the band. The upper one lies 40 below the top, 440 of 480 and 528 of
    // 568, while the lower one changes with the height, 60 and 98.
    for (const Case& c : {Case{59, 480, false}, Case{60, 480, true}, Case{440, 480, true}, Case{441, 480, false},
                          Case{97, 568, false}, Case{98, 568, true}, Case{528, 568, true}, Case{529, 568, false}})
        EXPECT_EQ(GoBattleLayer::inBand(c.y, engine::Size(320, c.height)), c.in) << c.y << " of " << c.height;
    // A touch below the band is not taken: the menu strip under it still is.
    replyWith(20011, jsonText(formation()));
    // The press at y 30 is under the band, so carrying it on to open seat 3 places nobody.
    const int id = harness().press(Point(87, 30));
    harness().move(id, Point(233, 294));
    harness().release(id, Point(233, 294));
    EXPECT_TRUE(commands(20008).empty());
}

TEST_F(GoBattleLayerTest, AChooseButtonPlacesThePickersAnswer) {
    replyWith(20011, jsonText(formation()));
    // At this guide step the tap on a choose button must also post the guide notice, once.
    GlobalData::Instance()->setguideStep(3);
    harness().posts().clear();
    clearSent();
    // Seat 7 is open and empty, and its only child is the choose button.
    auto* button = dynamic_cast<BaseButton*>(screen->getSeat(7)->getChildren().front());
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(tapAfterFrame(button));
    ASSERT_EQ(commands(20015).size(), 1u);
    EXPECT_TRUE(lastArgs(20015).empty());
    EXPECT_EQ(postedCount("GuideMsg"), 1);
    auto* picker = dynamic_cast<GeneralUpgradeLayer*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getMode(), GeneralUpgradeLayer::kSingle);
    // The picker is taken away by hand, and the test posts the answers itself in its place.
    MainMenuLayer::removeLayer(picker);

    auto answer = [](const char* id) {
        engine::NotificationCenter::getInstance()->postNotification(GoBattleLayer::kChosenMsg, engine::String::create(id));
    };
    // An answer of "-1" places nobody and does not forget the seat: the next answer still goes to
    // seat 7.
    answer("-1");
    EXPECT_TRUE(commands(20008).empty());
    answer("3008");
    EXPECT_EQ(lastArgs(20008), (std::vector<std::string>{"9", "7", "3008"}));
    EXPECT_EQ(screen->getChosenGeneral(), 3008);
    EXPECT_EQ(effects("Music/Generals_1.ogg"), 1u);
}

TEST_F(GoBattleLayerTest, TheBackButtonCallsTheCreatorAndLeavingTellsTheList) {
    ASSERT_TRUE(tapAfterFrame(screen->getBackButton()));
    // The creator is called with the button as sender. The screen is then removed by the test.
    ASSERT_EQ(back->senders.size(), 1u);
    EXPECT_EQ(back->senders[0], screen->getBackButton());
    harness().posts().clear();
    MainMenuLayer::removeLayer(screen);
    EXPECT_EQ(postedCount("GENERAL_REFLESH_MSG"), 1);
    // Once the screen has gone it must not be registered for these replies, or a late one would
    // reach a deleted object.
    for (int id : {20006, 20008, 20011}) EXPECT_EQ(SocketDataAndLoad::findMsgObj(id), nullptr) << id;
}

TEST_F(GoBattleLayerTest, UnknownSeatsAndMissingListsDrawNothingOfThem) {
    // Locations 0 and 10 fall just outside 1 to 9, one location is text and one record is a bare
    // number. The seat flag sits in the first element, where it is not read, and the unusable size
    // and absent maxSize both show as 0.
    replyWith(20011, R"({"m":{"formation":{"generals":[{"location":0,"generalid":1},{"location":10,"generalid":2},
                         {"location":"x"},5],"size":"a"},"formationdto":[{"p1":1}]}})");
    EXPECT_EQ(screen->getPortraitCount(), 0u);
    EXPECT_EQ(chooseButtons(), 0);
    EXPECT_EQ(text(screen->getCountLabel()), "0/0");
    // An array where an object is expected leaves the text empty instead of keeping the old one.
    replyWith(20006, R"({"m":[]})");
    EXPECT_EQ(text(screen->getTextLabel()), "");
}

} // namespace
