// The divine weapon: the main view of a dormant and an activated weapon,
// the tier stars, the tier-up view with its blessing meter, the attribute
// ticks after an advance, the token purchase, the activation road to the
// gift packs, and the touch band.
#include "pack/WeaponMainLayer.h"

#include "activity/SecretGiftLayer.h"

#include "base/AnimatePacker.h"
#include "engine/input/Touch.h"
#include "engine/labels/LabelTTF.h"
#include "engine/labels/ProgressTimer.h"
#include "game/pack/PackTestSupport.h"
#include "pack/ActivationWarnDialog.h"
#include "ui/CStrokeLabel.h"
#include "ui/GameLabelTTF.h"
#include "ui/GraySprite.h"

namespace {

using packtest::jsonText;

// With no variants the body describes an activated weapon of level 3 with a blessing of 90.5;
// "weapon-new" turns it into a dormant one.
Json::Value weaponFixture(const std::vector<std::string>& variants = {}) {
    return testsupport::fixtureReply(60200, {}, variants);
}

// open puts the screen up and checks its own request, show feeds it a reply, and the helpers below
// read what was built from that reply. Tests fetch buttons by id again after a view change instead
// of holding on to old pointers.
class WeaponTest : public testsupport::FeatureScreenTest {
protected:
    void open() {
        weapon = WeaponMainLayer::create();
        ASSERT_NE(weapon, nullptr);
        MainMenuLayer::addLayer(weapon, false);
        harness().step(0.1f);
        // The screen asks for its data by itself on opening. The log is cleared afterwards, so a
        // count of one in a test means a later refresh.
        EXPECT_EQ(commands(60200).size(), 1u);
        clearSent();
    }
    void show(const Json::Value& body) {
        replyWith(60200, jsonText(body));
        harness().step(0.1f);
    }
    BaseButton* buttonWithId(int id) {
        for (engine::Node* n : testsupport::findAllByType(weapon->getContainer(), "BaseButton")) {
            auto* b = static_cast<BaseButton*>(n);
            // Only direct children of the container count, so a button with the same id nested
            // deeper, for instance in another widget, is passed over.
            if (b->getID() == id && b->getParent() == weapon->getContainer()) return b;
        }
        return nullptr;
    }
    std::vector<float> starXs() {
        std::vector<float> xs;
        for (engine::Node* c : weapon->getContainer()->getChildren()) {
            // Stars are told apart by their image name alone. Their positions come back in child
            // order, so comparing the list checks the order of the stars too.
            if (auto* s = dynamic_cast<engine::Sprite*>(c); s && s->getImageName() == "0003_0001.png")
                xs.push_back(s->getPositionX());
        }
        return xs;
    }
    void toTierUp() {
        BaseButton* tierUp = buttonWithId(WeaponMainLayer::kTierUpId);
        ASSERT_NE(tierUp, nullptr);
        ASSERT_TRUE(harness().tapNode(tierUp));
        harness().step(0.1f);
    }
    WeaponMainLayer* weapon = nullptr;
};

TEST_F(WeaponTest, ADormantWeaponIsGreyAndOffersActivation) {
    open();
    show(weaponFixture({"weapon-new"}));
    EXPECT_GE(testsupport::findAllByType(weapon->getContainer(), "GraySprite").size(), 2u);
    engine::LabelTTF* caption = labelWithText(weapon->getContainer(), "普攻");
    ASSERT_NE(caption, nullptr);
    // The caption is dimmed to 150 while the weapon is dormant; the test of the activated weapon
    // expects 225 for the same caption.
    EXPECT_EQ(caption->getColor().r, 150);
    BaseButton* activate = buttonWithId(WeaponMainLayer::kActivateId);
    ASSERT_NE(activate, nullptr);
    EXPECT_EQ(activate->getImageName(), "0034_0008.png");
    ASSERT_TRUE(harness().tapNode(activate));
    EXPECT_EQ(lastArgs(60201), std::vector<std::string>{"88"});
    replyWith(60201, R"({"m":{"status":1}})");
    EXPECT_EQ(toasts(), std::vector<std::string>{"激活神兵成功！"});
    // open cleared the log, so this single request is the refresh that follows a successful
    // activation.
    EXPECT_EQ(commands(60200).size(), 1u);
}

TEST_F(WeaponTest, AnActivatedWeaponShowsItsAttributesStarsAndTierButton) {
    open();
    show(weaponFixture());
    EXPECT_TRUE(testsupport::findAllByType(weapon->getContainer(), "GraySprite").empty());
    EXPECT_NE(labelWithText(weapon->getContainer(), "+120"), nullptr);
    EXPECT_EQ(labelWithText(weapon->getContainer(), "普攻")->getColor().r, 225);
    EXPECT_NE(buttonWithId(WeaponMainLayer::kTierUpId), nullptr);
    // nameX is 240.5, which puts the three stars at 202.5, 220.5 and 238.5, 18 apart, and the tier
    // label at 250.5.
    const float nameX = 160 + 80.5f;
    EXPECT_EQ(starXs(), (std::vector<float>{nameX - 38, nameX - 20, nameX - 2}));
    engine::LabelTTF* tier = labelWithText(weapon->getContainer(), "(3阶)");
    ASSERT_NE(tier, nullptr);
    EXPECT_FLOAT_EQ(tier->getPositionX(), nameX + 10);

    // Levels of zero and below give neither stars nor a label. Level 25 is capped at kMaxStars for
    // the stars, while the label still tells the real level.
    const struct {
        int level;
        std::size_t stars;
        const char* label;
    } cases[] = {{0, 0, nullptr}, {-2, 0, nullptr}, {25, WeaponMainLayer::kMaxStars, "(25阶)"}};
    for (const auto& c : cases) {
        Json::Value v = weaponFixture();
        v["m"]["shenbing"]["level"] = c.level;
        show(v);
        EXPECT_EQ(starXs().size(), c.stars) << c.level;
        if (c.label) {
            EXPECT_NE(labelWithText(weapon->getContainer(), c.label), nullptr);
        } else {
            // Searches for the end of the label, so a label with any number in it would be found.
            EXPECT_EQ(testsupport::findByTextContaining(weapon->getContainer(), "阶)"), nullptr);
        }
    }
}

TEST_F(WeaponTest, TheAnimationComesFromTheWeaponsOwnPackAndOnlyForABareName) {
    open();
    show(weaponFixture());
    EXPECT_TRUE(AnimatePacker::getInstance()->isLoaded("Base/shenbing01.xml"));
    // The animation has no name to search for; it is recognised as a direct child at z-order 2
    // with scale 2.
    auto animated = [&] {
        for (engine::Node* c : weapon->getContainer()->getChildren())
            if (c->getZOrder() == 2 && c->getScale() == 2) return true;
        return false;
    };
    EXPECT_TRUE(animated());
    Json::Value v = weaponFixture();
    // A name with a directory step in it must not be turned into a path: no animation is added and
    // a log line tells why.
    v["m"]["shenbing"]["image"] = "../shenbing01";
    show(v);
    EXPECT_FALSE(animated());
    EXPECT_TRUE(harness().logContains("no animation for this weapon"));
}

TEST_F(WeaponTest, TheTierUpViewShowsTokensAndTheBlessingMeter) {
    open();
    show(weaponFixture());
    toTierUp();
    // Changing to the tier-up view is local and sends no advance request; only the view flag goes
    // from 0 to 1.
    EXPECT_TRUE(commands(60202).empty());
    EXPECT_EQ(weapon->getViewFlag(), 1);
    std::vector<std::string> texts;
    // The texts are collected with their font markup and in the order of the nodes, so the needed
    // count has to come before the owned one.
    for (engine::Node* n : testsupport::findAllByType(weapon->getContainer(), "GameLabelTTF"))
        texts.push_back(static_cast<GameLabelTTF*>(n)->getText());
    EXPECT_EQ(texts, (std::vector<std::string>{"需要: <font color=\"#ffff00\">[进阶符]: </font>6",
                                                "拥有: <font color=\"#ffff00\">[进阶符]: </font>4"}));
    auto* text = testsupport::findFirstOf<CStrokeLabel>(weapon->getContainer());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->queryText(), "锻造进度: 90.5％");

    auto sparkles = [&] {
        int n = 0;
        // Each comparison adds 0 or 1, counting direct children at z-order 1 with scale 2; the
        // weapon's animation at z-order 2 is left out.
        for (engine::Node* c : weapon->getContainer()->getChildren()) n += c->getZOrder() == 1 && c->getScale() == 2;
        return n;
    };
    // The sparkle needs a blessing above 90: 90.5 has it and 90 does not. The bar is held between
    // 0 and 100, so 150 fills it to 100 and -5 leaves it empty.
    const struct {
        double blessing;
        int sparkle;
        float percent;
    } cases[] = {{90.5, 1, 90.5f}, {90, 0, 90}, {150, 1, 100}, {-5, 0, 0}};
    for (const auto& c : cases) {
        Json::Value v = weaponFixture();
        v["m"]["blessingValue"] = c.blessing;
        show(v);  // the view flag keeps the tier-up view
        EXPECT_EQ(sparkles(), c.sparkle) << c.blessing;
        auto* bar = testsupport::findFirstOf<engine::ProgressTimer>(weapon->getContainer());
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->getPercentage(), c.percent) << c.blessing;
    }
    // The button with id 0 leads back to the main view, which resets the view flag.
    BaseButton* back = buttonWithId(0);
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(harness().tapNode(back));
    EXPECT_EQ(weapon->getViewFlag(), 0);
    EXPECT_NE(buttonWithId(WeaponMainLayer::kTierUpId), nullptr);
}

TEST_F(WeaponTest, SixTicksAfterAnAdvanceBlockBothAdvanceButtons) {
    open();
    show(weaponFixture());
    toTierUp();
    ASSERT_TRUE(harness().tapNode(buttonWithId(WeaponMainLayer::kAdvanceId)));
    EXPECT_EQ(lastArgs(60202), (std::vector<std::string>{"88", "1"}));
    reply(60202);  // status 3
    // The status 3 reply starts the countdown: six ticks, one for each of the captions below.
    EXPECT_EQ(weapon->getAttributeTicks(), 6);
    const char* captions[] = {"普攻", "法攻", "技攻", "普防", "法防", "技防"};
    // Each round takes 0.4 seconds: 0.1 before the taps and 0.3 after them, by which time that
    // tick's caption has to be up. Six rounds make 2.4 seconds, and the 0.1 after the loop brings
    // the counter to 0.
    for (int tick = 0; tick < 6; ++tick) {
        harness().step(0.1f);
        clearSent();
        // Both taps land on their buttons, yet neither may send a request while ticks are left.
        ASSERT_TRUE(harness().tapNode(buttonWithId(WeaponMainLayer::kAdvanceId)));
        ASSERT_TRUE(harness().tapNode(buttonWithId(WeaponMainLayer::kAutoAdvanceId)));
        EXPECT_TRUE(commands(60202).empty()) << tick;
        harness().step(0.3f);
        EXPECT_NE(labelWithText(weapon, captions[tick]), nullptr) << tick;
    }
    harness().step(0.1f);
    EXPECT_EQ(weapon->getAttributeTicks(), 0);
    ASSERT_TRUE(harness().tapNode(buttonWithId(WeaponMainLayer::kAutoAdvanceId)));
    // The automatic advance sends "2" where the single advance above sent "1"; that it is sent at
    // all shows the block has ended.
    EXPECT_EQ(lastArgs(60202), (std::vector<std::string>{"88", "2"}));
    // The floating labels fade away.
    harness().step(2.5f);
    EXPECT_EQ(labelWithText(weapon, "技防"), nullptr);
}

TEST_F(WeaponTest, MissingTokensAreBoughtAndTheTierUpViewIsShownAgain) {
    open();
    show(weaponFixture());
    toTierUp();
    // The reply names the missing token and how many are needed; the purchase request further down
    // has to carry the same 8101 and 3.
    replyWith(60202, R"({"m":{"status":2,"propId":8101,"num":3,"gold":30}})");
    auto* panel = dynamic_cast<ActivationWarnDialog*>(weapon->getChildByTag(WeaponMainLayer::kTokenPanelTag));
    ASSERT_NE(panel, nullptr);
    harness().step(0.1f);
    // Nothing under the panel takes taps.
    ASSERT_TRUE(harness().tapNode(buttonWithId(WeaponMainLayer::kAdvanceId)));
    EXPECT_TRUE(commands(60202).empty());
    ASSERT_TRUE(harness().tapNode(panel->getGetButton()));
    EXPECT_EQ(lastArgs(39302), (std::vector<std::string>{"8101", "3"}));
    // Sending the purchase does not close the panel; it stays until the reply arrives.
    EXPECT_EQ(panel->getParent(), weapon);

    const struct {
        int count;
        const char* toast;
    } cases[] = {{5, "购买成功,获得5个进阶符!"}, {0, "元宝不足!"}};
    // The first case closes the panel, so the second one also shows that a purchase reply is
    // handled with no panel up.
    for (const auto& c : cases) {
        clearSent();
        // Even from the main view, the refresh after a purchase shows the tier-up view.
        weapon->goback();
        replyWith(39302, "{\"m\":{\"count\":" + std::to_string(c.count) + "}}");
        EXPECT_EQ(toasts().back(), c.toast);
        EXPECT_EQ(weapon->getChildByTag(WeaponMainLayer::kTokenPanelTag), nullptr);
        // The weapon is asked for again whether tokens were bought or the gold was short.
        EXPECT_EQ(commands(60200).size(), 1u);
        show(weaponFixture());
        // goback had set the flag to 0, so the 1 comes from the purchase reply and decides which
        // view the refresh shows.
        EXPECT_EQ(weapon->getViewFlag(), 1);
        EXPECT_NE(buttonWithId(WeaponMainLayer::kAdvanceId), nullptr);
    }
}

TEST_F(WeaponTest, AMissingActivationTokenLeadsAwayAndTheScreenCloses) {
    open();
    show(weaponFixture({"weapon-new"}));
    replyWith(60201, R"({"m":{"status":2}})");
    // The panel and the screen are both kept, since the tap below takes them down while the test
    // still refers to them.
    ActivationWarnDialog* panel = keep(testsupport::findFirstOf<ActivationWarnDialog>(weapon));
    ASSERT_NE(panel, nullptr);
    harness().step(0.1f);
    WeaponMainLayer* held = keep(weapon);
    ASSERT_TRUE(harness().tapNode(panel->getGetButton()));
    EXPECT_EQ(held->getParent(), nullptr);
    // The gift packs sell the token.
    EXPECT_NE(dynamic_cast<SecretGiftLayer*>(MainMenuLayer::getTopLayer()), nullptr);
    // A handler left behind would point at a closed screen, so all four message ids must be free
    // again.
    for (int id : {60200, 60201, 60202, 39302}) EXPECT_EQ(SocketDataAndLoad::findMsgObj(id), nullptr) << id;
    // Nothing is asserted after this; the reply has no handler any more, and the test passes if
    // dispatching it does no harm.
    replyWith(60200, jsonText(weaponFixture()));  // late
}

TEST_F(WeaponTest, TheCloseButtonOfThePanelOnlyClosesIt) {
    open();
    show(weaponFixture({"weapon-new"}));
    replyWith(60201, R"({"m":{"status":2}})");
    ActivationWarnDialog* panel = keep(testsupport::findFirstOf<ActivationWarnDialog>(weapon));
    harness().step(0.1f);
    ASSERT_TRUE(harness().tapNode(panel->getCloseButton()));
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_EQ(weapon->getParent(), MainMenuLayer::existing());
    // Unlike status 2, an unknown status opens no panel, and the screen is still there to receive
    // it.
    replyWith(60201, R"({"m":{"status":9}})");
    EXPECT_EQ(testsupport::findFirstOf<ActivationWarnDialog>(weapon), nullptr);
}

// Asks the screen directly, past the touch dispatcher, so no other layer can affect the answer. x
// is fixed because only the height matters here.
bool claims(WeaponMainLayer* weapon, float y) {
    engine::Touch* t = engine::Touch::create(1, engine::Point(100, y));
    return weapon->onTouchBegan(t);
}

TEST_F(WeaponTest, TheScreenTakesTouchesInItsBandOnly) {
    open();
    // Both edges belong to the band: 60 and 380 are taken, 59 and 381 are not.
    EXPECT_TRUE(claims(weapon, 60));
    EXPECT_TRUE(claims(weapon, 380));
    EXPECT_FALSE(claims(weapon, 59));
    EXPECT_FALSE(claims(weapon, 381));
}

class TallWeaponTest : public WeaponTest {
protected:
    float designHeight() const override { return 568; }
};

TEST_F(TallWeaponTest, TheBandMovesUpOnTallScreens) {
    open();
    // The lower edge rises by 38 and the upper by 49, so the band grows as well as moves: it spans
    // 331 here against 320 on the shorter screen.
    EXPECT_TRUE(claims(weapon, 98));
    EXPECT_TRUE(claims(weapon, 429));
    EXPECT_FALSE(claims(weapon, 97));
    EXPECT_FALSE(claims(weapon, 430));
}

} // namespace
