// The general detail: the slots of 23004 (worn items, glow, locked slots and
// the level they open at), the card with its lock (23031), the attribute
// and talent panel, the training buttons' gates, paging, the way through a
// slot's popup and list back to the wear and take-off requests, and what it
// does with bad replies.
#include "general/GeneralEquipmentLayer.h"

#include "GameHeadLayer.h"
#include "base/GlobalData.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/PlaceholderFactory.h"
#include "engine/sprites/Sprite.h"
#include "game/general/GeneralsTestSupport.h"
#include "support/FeatureScreenTest.h"
#include "general/EquipmentListBar.h"
#include "general/EquipmentListLayer.h"
#include "ui/RadioButton.h"
#include "general/EquipmentPopupDialog.h"
#include "general/General.h"
#include "general/GeneralMainLayer.h"
#include "pack/EquipmentInfo.h"
#include "ui/VariableLabelTTF.h"

namespace {

using engine::Point;
using generaltest::fixtureReply;
using generaltest::jsonText;

// A null pointer and a node that is no sprite both give "(none)", so a missing overlay fails a
// comparison and does not crash the test.
std::string imageOf(const engine::Node* n) {
    auto* s = dynamic_cast<const engine::Sprite*>(n);
    return s ? s->getImageName() : "(none)";
}

// Runs the detail screen against recorded replies. Most checks compare the request it sends next,
// since after wearing, taking off, ranking up or closing training the screen asks for its general
// again and does not patch what it shows.
class GeneralEquipmentLayerTest : public testsupport::FeatureScreenTest {
protected:
    void SetUp() override {
        FeatureScreenTest::SetUp();
        // A card as tall as the slot columns, so that the buttons below it
        // do not lie on the slots.
        setImageSize("MainView/0008_0027.png", engine::Size(160, 280));
    }
    // The defaults open the first of three generals. Other tests pass an id from the middle, from
    // an end or from outside the list.
    void open(int id = 3001, std::vector<std::string> ids = {"3001", "3002", "3003"}) {
        detail = GeneralEquipmentLayer::create();
        ASSERT_NE(detail, nullptr);
        // The id and the paging list go in before addLayer(), because the screen sends its first
        // 23004 for that id without a further call.
        detail->setGeneralID(id);
        detail->setAllGeneralID(idArray(ids));
        MainMenuLayer::addLayer(detail, true);
        harness().step(0.05f);
    }
    // The ids are handed over as strings, while getPagingIds() gives them back as numbers.
    static engine::Array* idArray(const std::vector<std::string>& ids) {
        engine::Array* a = engine::Array::create();
        for (const auto& id : ids) a->addObject(engine::String::create(id));
        return a;
    }
    // The fixture 23004 with its "m" changed by edit.
    template <class Edit>
    void replyEdited(Edit edit) {
        // Each call starts from a newly read reply, so in a loop of cases one edit does not carry
        // over into the next.
        Json::Value v = fixtureReply(23004);
        edit(v["m"]);
        replyWith(23004, jsonText(v));
    }
    BaseButton* slot(int n) { return detail->getSlotButton(n); }
    // The glow sprite on a slot button, null without one.
    static engine::Sprite* glowOf(BaseButton* b) {
        // The glow has no accessor. It is taken to be the first child that is neither the overlay
        // picture nor the caption, which holds as long as a slot button gets no other child.
        for (engine::Node* c : b->getChildren()) {
            if (c != b->getTopImg() && c != b->getBtnName()) return dynamic_cast<engine::Sprite*>(c);
        }
        return nullptr;
    }
    GeneralEquipmentLayer* detail = nullptr;
};

TEST_F(GeneralEquipmentLayerTest, SlotsShowWhatIsWornAndGlowByQuality) {
    GlobalData::Instance()->setlevel(30);
    open();
    // Opening alone has sent the request; the slots appear with the reply.
    EXPECT_EQ(lastArgs(23004), std::vector<std::string>{"3001"});
    reply(23004);
    // A row with a null overlay expects the caption of an empty slot, and one with a null glow
    // expects no third child on the button.
    const struct {
        int slot;
        const char* normal;
        const char* overlay;  // null: the caption
        const char* caption;
        const char* glow;     // null: none
    } cases[] = {
        {1, "0008_0091.png", "ZB/qinggangjian.jpg", nullptr, "30001.png"},
        {2, "0008_0034.png", "ZB/yinlinjia.jpg", nullptr, "40001.png"},
        {4, "0008_0034.png", nullptr, "策 书", nullptr},
        {7, "0008_0034.png", nullptr, "帽 子", nullptr},
        // The type-12 treasure fills slot 8.
        {8, "0008_0091.png", "ZB/taipingyaoshu.jpg", nullptr, "30001.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        BaseButton* b = slot(c.slot);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getID(), c.slot);
        EXPECT_EQ(imageOf(b), c.normal);
        if (c.overlay) {
            EXPECT_EQ(imageOf(b->getTopImg()), c.overlay);
        }
        if (c.caption) {
            EXPECT_EQ(b->getBtnName()->getString(), c.caption);
        }
        engine::Sprite* glow = glowOf(b);
        // Comparing the two conditions catches a missing glow as well as one that should not be
        // there.
        EXPECT_EQ(glow != nullptr, c.glow != nullptr);
        if (glow) {
            // One running action is what animates the glow; more than one would mean it was
            // started twice.
            EXPECT_EQ(glow->numberOfRunningActions(), 1u);
            EXPECT_EQ(glow->getPosition(), Point(b->getContentSize().width / 2, b->getContentSize().height / 2));
        }
        EXPECT_EQ(b->getTouchRect(), detail->getVisibleRect());
    }
    // Left column 7, 4, 3, 6 and right column 1, 2, 5, 8, 60 points apart.
    EXPECT_EQ(slot(7)->getPositionY(), -50);
    // Slot 6 is fourth in its column: -50 less 3 times 60 is -230. Slot 5 is third in the other
    // one: -50 less 2 times 60 is -170.
    EXPECT_EQ(slot(6)->getPositionY(), -230);
    EXPECT_EQ(slot(5)->getPositionY(), -170);
    EXPECT_EQ(slot(1)->getPositionX(), slot(8)->getPositionX());
    EXPECT_LT(slot(4)->getPositionX(), slot(2)->getPositionX());

    // Quality 2 shows the plain images and no glow.
    replyEdited([](Json::Value& m) { m["equip"][0]["quality"] = 2; });
    EXPECT_EQ(imageOf(slot(1)), "0008_0034.png");
    // The glow of the first reply must be gone: a new reply rebuilds the slot and leaves nothing
    // of the old one on it.
    EXPECT_EQ(glowOf(slot(1)), nullptr);
}

TEST_F(GeneralEquipmentLayerTest, ALockedSlotIsGreyAndToldTheLevelItOpensAt) {
    open();
    reply(23004);
    EXPECT_EQ(slot(3)->getBtnName()->getString(), "坐 骑");
    // Slots 3 and 4 are both empty and show captions; grey marks the locked one, white the one
    // that can be filled.
    EXPECT_EQ(slot(3)->getBtnName()->getColor(), engine::Color3B(166, 166, 166));
    EXPECT_EQ(slot(4)->getBtnName()->getColor(), engine::colors::white);
    clearSent();
    ASSERT_TRUE(tapAfterFrame(slot(3)));
    EXPECT_EQ(takeToast(), "坐骑30级开放");
    // A locked slot answers from what the last reply brought and asks the server nothing.
    EXPECT_TRUE(hooks.sent.empty());

    // Both texts are lists with one entry per slot, 1 for open and 0 for locked. For slot 7, "1,0"
    // ends before it, so its last entry 0 locks the slot, and "3,9" likewise gives level 9. For
    // slot 5, the lone "1" stands for open and the missing level does not matter.
    const struct {
        const char* expression;
        const char* levels;
        int slot;
        const char* toast;  // null: the slot is open
    } cases[] = {
        {"1,0", "3,9", 7, "帽子9级开放"},         // both lists stand for later slots with their last entry
        {"", "5", 1, "武将5级开放"},               // no flags: every slot locked
        {"0,1,1,1,1,1,1,1", "12", 1, "武将12级开放"},
        {"1,1,1,1,1,1,1,0", "", 8, "宝物级开放"},  // no level to tell
        {"1", "", 5, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression + std::string(" / ") + c.levels);
        replyEdited([&](Json::Value& m) {
            m["expression"] = c.expression;
            m["levelLimit"] = c.levels;
            // Nothing is worn, so an open slot leads straight to the list request; a filled one
            // would open its popup and send nothing yet.
            m["equip"] = Json::Value(Json::arrayValue);
        });
        clearSent();
        ASSERT_TRUE(tapAfterFrame(slot(c.slot)));
        if (c.toast) {
            EXPECT_EQ(takeToast(), c.toast);
            EXPECT_TRUE(hooks.sent.empty());
        } else {
            // The request names the general and the slot pressed.
            EXPECT_EQ(lastArgs(39107), (std::vector<std::string>{"3001", std::to_string(c.slot)}));
        }
    }
    // The sixth slot never reacts, open or not.
    clearSent();
    // Slot 6 gives neither a request nor a toast, so the number of toasts shown so far is compared
    // and none is taken.
    const std::size_t shown = toasts().size();
    ASSERT_TRUE(tapAfterFrame(slot(6)));
    EXPECT_TRUE(hooks.sent.empty());
    EXPECT_EQ(toasts().size(), shown);
}

TEST_F(GeneralEquipmentLayerTest, TheTreasureSlotsPopupTakesTheTreasureOff) {
    GlobalData::Instance()->setguideStep(4);
    open();
    reply(23004);
    // Opening and the first reply may post messages of their own; the count below is for the tap
    // alone.
    harness().posts().clear();
    ASSERT_TRUE(tapAfterFrame(slot(8)));
    EXPECT_EQ(postedCount("GuideMsg"), 1);
    // The slot is remembered at the tap, because the choice comes back later and by another
    // screen.
    EXPECT_EQ(detail->getChangingSlot(), 8);
    auto* popup = dynamic_cast<EquipmentPopupDialog*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(popup, nullptr);
    // The popup's id is the slot, 8, not the treasure's own type 12.
    EXPECT_EQ(popup->getID(), 8);
    EXPECT_EQ(popup->getEquipmentID(), 5010);
    // The popup leaves the hub during its own button's callback; the extra reference lets its
    // parent be read afterwards.
    keep(popup);
    clearSent();
    ASSERT_TRUE(tapAfterFrame(popup->getButton(EquipmentPopupDialog::kUndressId)));
    // Taking off names the general and the item, not the slot.
    EXPECT_EQ(lastArgs(39109), (std::vector<std::string>{"3001", "5010"}));
    EXPECT_EQ(popup->getParent(), nullptr);
    // The detail hears its replies again once the popup is gone.
    clearSent();
    reply(39109);
    // The answer to 39109 empties no slot by itself: the detail asks for 23004 and rebuilds from
    // that.
    EXPECT_EQ(lastArgs(23004), std::vector<std::string>{"3001"});
}

TEST_F(GeneralEquipmentLayerTest, ChangingAnItemGoesThroughTheListAndWearsTheChoice) {
    open();
    reply(23004);
    ASSERT_TRUE(tapAfterFrame(slot(1)));
    auto* popup = keep(dynamic_cast<EquipmentPopupDialog*>(MainMenuLayer::getTopLayer()));
    ASSERT_NE(popup, nullptr);
    clearSent();
    ASSERT_TRUE(tapAfterFrame(popup->getButton(EquipmentPopupDialog::kChangeId)));
    // The popup only reports the button; the detail sends the request for the slot's items, and
    // the popup is closed before the list arrives.
    EXPECT_EQ(lastArgs(39107), (std::vector<std::string>{"3001", "1"}));
    EXPECT_EQ(popup->getParent(), nullptr);
    reply(39107);
    auto* list = dynamic_cast<EquipmentListLayer*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(list, nullptr);
    // The worn sword is the choice when the list opens.
    EXPECT_EQ(list->getSelectedId(), 5001);
    // The selected id moves with the choices, while the current id stays the worn item's. Both
    // start as 5001, which is how the list can tell that nothing was changed.
    EXPECT_EQ(list->getCurrentId(), 5001);
    // The free sword, then confirm: the detail wears it and asks again.
    scrollToCell(list->getTable(), 2, EquipmentListLayer::kCellHeight);
    ASSERT_TRUE(tapAfterFrame(list->rowAt(2)->getChoice()));
    // Dropped here so that the next request seen is the one that confirming causes.
    clearSent();
    keep(list);
    ASSERT_TRUE(tapAfterFrame(list->getEnsureButton()));
    EXPECT_EQ(list->getParent(), nullptr);
    // The list posts the chosen id, and the detail adds its own general to make the wear request.
    EXPECT_EQ(lastArgs(39108), (std::vector<std::string>{"3001", "5012"}));
    clearSent();
    reply(39108);
    EXPECT_EQ(lastArgs(23004), std::vector<std::string>{"3001"});

    // An empty slot asks for its list at once; the list knows the slot is empty.
    reply(23004);
    clearSent();
    ASSERT_TRUE(tapAfterFrame(slot(4)));
    // With nothing worn there is no popup in between; the tap itself asks for the items of slot 4.
    EXPECT_EQ(lastArgs(39107), (std::vector<std::string>{"3001", "4"}));
    replyWith(39107, R"({"m":{"generalName":"赵云","equipdto":[]}})");
    auto* empty = dynamic_cast<EquipmentListLayer*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(empty, nullptr);
    // The list gets no worn id from the detail, so its current id reads kNone.
    EXPECT_EQ(empty->getCurrentId(), EquipmentListLayer::kNone);
    EXPECT_NE(labelWithText(empty, "件策书"), nullptr);
}

// Each screen is removed from inside the callback of its own button. If nothing held it during
// that call, the rest of the callback would run on a deleted object, so this test leaves out the
// keep() the others use.
TEST_F(GeneralEquipmentLayerTest, ThePopupAndTheListRemovedFromTheirOwnButtonsLiveUntilTheCallbackReturns) {
    open();
    reply(23004);
    ASSERT_TRUE(tapAfterFrame(slot(1)));
    // The hub holds the only reference: the callback's removal drops it.
    engine::AutoreleasePool::getInstance()->drain();
    auto* popup = dynamic_cast<EquipmentPopupDialog*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(tapAfterFrame(popup->getButton(EquipmentPopupDialog::kChangeId)));
    // The hub is searched because the popup may be deleted by now and its pointer must not be
    // read.
    EXPECT_EQ(testsupport::findFirstOf<EquipmentPopupDialog>(hub), nullptr);
    reply(39107);
    // Creating the list leaves it a reference in the pool too. Draining drops that one, as was
    // done for the popup.
    engine::AutoreleasePool::getInstance()->drain();
    auto* list = dynamic_cast<EquipmentListLayer*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(list, nullptr);
    clearSent();
    ASSERT_TRUE(tapAfterFrame(list->getEnsureButton()));
    EXPECT_EQ(testsupport::findFirstOf<EquipmentListLayer>(hub), nullptr);
    // The worn sword was still the choice, so confirming closes the list and sends nothing.
    EXPECT_TRUE(hooks.sent.empty());
    EXPECT_EQ(MainMenuLayer::getTopLayer(), detail);
}

TEST_F(GeneralEquipmentLayerTest, TheCardShowsTheGeneralAndTwoLockRepliesLeaveTheLockAsItWas) {
    open();
    reply(23004);
    // The card has no accessor and is found by its background. The searches below start from it,
    // so the same picture elsewhere on the screen would not pass.
    engine::Node* card = testsupport::findByText(detail->getContainer(), "image:MainView/0008_0027.png");
    ASSERT_NE(card, nullptr);
    EXPECT_NE(testsupport::findByText(card, "image:WJ/KP/b_zhaoyun.jpg"), nullptr);
    EXPECT_NE(testsupport::findByText(card, "image:0000_0218.png"), nullptr);  // attack type 1
    EXPECT_NE(testsupport::findByText(card, "image:0004_0010.png"), nullptr);  // quality 5
    EXPECT_NE(testsupport::findByText(card, "image:0008_0006.png"), nullptr);  // in the formation
    for (const char* value : {"1850", "88", "96", "76"})
        EXPECT_NE(labelWithText(detail->getContainer(), value), nullptr) << value;

    BaseButton* lock = detail->getLockButton();
    ASSERT_NE(lock, nullptr);
    EXPECT_FALSE(detail->isLocked());
    // An open lock is a button without an overlay; locking adds the picture and unlocking takes it
    // off again.
    EXPECT_EQ(lock->getTopImg(), nullptr);
    clearSent();
    ASSERT_TRUE(tapAfterFrame(lock));
    // The tap alone changes nothing on the screen; the lock flips when the reply comes.
    EXPECT_EQ(lastArgs(23031), std::vector<std::string>{"3001"});
    reply(23031);
    EXPECT_TRUE(detail->isLocked());
    EXPECT_EQ(imageOf(lock->getTopImg()), "0008_0037.png");
    // The reply's content is not read: any answer flips the lock.
    replyWith(23031, R"({"m":{"status":0}})");
    EXPECT_FALSE(detail->isLocked());
    EXPECT_EQ(lock->getTopImg(), nullptr);
}

TEST_F(GeneralEquipmentLayerTest, ThePanelShowsTheAttackTypesLinesAndTheTalents) {
    open();
    reply(23004);
    // Gathers the attribute lines in the order they hang in the tree and joins the three labels of
    // each: name, value and bonus give "普通攻击: 320(+320)". A line with fewer than three labels
    // would break this.
    auto lines = [&] {
        std::vector<std::string> out;
        for (engine::Node* n : testsupport::findAll(detail->getContainer(), [](const engine::Node* n) {
                 return dynamic_cast<const VariableLabelTTF*>(n) != nullptr;
             })) {
            auto* line = static_cast<VariableLabelTTF*>(n);
            out.push_back(line->getLabelByID(0)->getString() + line->getLabelByID(1)->getString() +
                          line->getLabelByID(2)->getString());
        }
        return out;
    };
    EXPECT_EQ(lines(), (std::vector<std::string>{"生  命  值: 1600(+250)", "普通攻击: 320(+320)", "普通防御: 210(+210)",
                                                 "技能防御: 180(+20)", "法术防御: 170(+20)"}));
    // The second line follows the attack type: 2 and 3 put their own attack there, 4 has none, so
    // the defence moves up and four lines remain. The unlisted type 9 leaves a single line.
    const struct {
        int type;
        std::size_t count;
        const char* second;
    } cases[] = {{2, 5, "技能攻击: 150(+0)"}, {3, 5, "法术攻击: 90(+0)"}, {4, 4, "普通防御: 210(+210)"}, {9, 1, nullptr}};
    for (const auto& c : cases) {
        replyEdited([&](Json::Value& m) { m["general"]["type"] = c.type; });
        const auto shown = lines();
        // This has to be an ASSERT, since reading the second entry of a shorter list would run
        // past its end.
        ASSERT_EQ(shown.size(), c.count) << c.type;
        if (c.second) {
            EXPECT_EQ(shown[1], c.second) << c.type;
        }
    }

    // The last case left an edited general behind; the plain reply puts the recorded one back
    // before the talents are checked.
    reply(23004);
    EXPECT_NE(labelWithText(detail->getContainer(), "白马义从"), nullptr);
    // An active talent's text is white and an inactive one's grey, the same grey as a locked
    // slot's caption.
    engine::LabelTTF* lit = labelWithText(detail->getContainer(), "普通攻击提升10%");
    engine::LabelTTF* dark = labelWithText(detail->getContainer(), "生命低于30%时防御提升20%");
    ASSERT_NE(lit, nullptr);
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(lit->getColor(), engine::colors::white);
    EXPECT_EQ(dark->getColor(), engine::Color3B(166, 166, 166));
    engine::LabelTTF* second = labelWithText(detail->getContainer(), "七进七出:");
    ASSERT_NE(second, nullptr);
    // The talents stand 11 points apart, and each description begins where its name ends, so its
    // place depends on the width of the name.
    EXPECT_EQ(second->getPositionY(), labelWithText(detail->getContainer(), "龙胆:")->getPositionY() - 11);
    EXPECT_EQ(dark->getPositionX(), second->getPositionX() + second->getContentSize().width);

    // No talents: the headers alone.
    replyEdited([](Json::Value& m) { m["general"].removeMember("talentIntro"); });
    EXPECT_EQ(labelWithText(detail->getContainer(), "龙胆:"), nullptr);
    // The header picture shows that the panel was built and merely has no talent rows.
    EXPECT_NE(testsupport::findByText(detail->getContainer(), "image:0008_0040.png"), nullptr);
}

TEST_F(GeneralEquipmentLayerTest, TrainingGates) {
    using Gate = GeneralEquipmentLayer::TrainingGate;
    // A gate of 0 means refused, with the toast to show; otherwise it is the tab to open, 1 to 3,
    // with the tabs to hide. stepUp 0 hides rank-up, and a player level below tuipo hides
    // break-out: at level 30, a tuipo of 30 shows that tab and 31 hides it.
    const struct {
        const char* what;
        int button;
        int stepUp;
        int playerLevel;
        int tuipo;
        Gate gate;
    } cases[] = {
        {"level-up, no rank-up", GeneralEquipmentLayer::kLevelUpId, 0, 30, 30, {1, true, false, ""}},
        {"level-up, break-out not yet", GeneralEquipmentLayer::kLevelUpId, 1, 30, 31, {1, false, true, ""}},
        {"rank-up refused", GeneralEquipmentLayer::kRankUpId, 0, 30, 30, {0, false, false, "还不能升阶"}},
        {"rank-up", GeneralEquipmentLayer::kRankUpId, 1, 30, 31, {2, false, true, ""}},
        {"break-out at its level", GeneralEquipmentLayer::kBreakOutId, 0, 30, 30, {3, true, false, ""}},
        {"break-out too early", GeneralEquipmentLayer::kBreakOutId, 1, 30, 31,
         {0, false, false, "主公，角色31级时可进行武将突破"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The gate is a static function of its arguments, so no screen is opened. The player level
        // goes in twice, and the cases do not tell the two uses apart.
        const Gate g = GeneralEquipmentLayer::trainingGate(c.button, c.stepUp, "还不能升阶", c.playerLevel, c.tuipo,
                                                           c.playerLevel);
        EXPECT_EQ(g.tab, c.gate.tab);
        EXPECT_EQ(g.hideRankUp, c.gate.hideRankUp);
        EXPECT_EQ(g.hideBreakOut, c.gate.hideBreakOut);
        EXPECT_EQ(g.toast, c.gate.toast);
    }
}

TEST_F(GeneralEquipmentLayerTest, TrainingButtonsToastTheirRefusals) {
    GlobalData* data = GlobalData::Instance();
    // The level is set in two places, the player data and the level of GlobalData, and both have
    // to agree for the gates to see one player.
    data->playerData["playerLevel"] = 20;
    data->playerData["tuipo"] = 31;
    data->setlevel(20);
    data->setguideStep(1);
    open();
    // stepUp 0 makes the rank-up button refuse. The player's level 20 against a tuipo of 31 does
    // the same for break-out.
    replyEdited([](Json::Value& m) { m["general"]["stepUp"] = 0; });
    harness().posts().clear();
    ASSERT_TRUE(tapAfterFrame(detail->getTrainingButton(GeneralEquipmentLayer::kRankUpId)));
    EXPECT_EQ(takeToast(), "武将需达到30级才可升阶");
    EXPECT_EQ(postedCount("GuideMsg"), 1);
    ASSERT_TRUE(tapAfterFrame(detail->getTrainingButton(GeneralEquipmentLayer::kBreakOutId)));
    EXPECT_EQ(takeToast(), "主公，角色31级时可进行武将突破");
    EXPECT_EQ(postedCount("ShowDuGuideMsg"), 1);
    // The posts are not cleared between the two taps, so 2 means one GuideMsg for each, and a
    // refused tap still moves the guide on.
    EXPECT_EQ(postedCount("GuideMsg"), 2);
    // The level-up button's hit area reaches 20 points lower and 40 taller.
    BaseButton* levelUp = detail->getTrainingButton(GeneralEquipmentLayer::kLevelUpId);
    const engine::Rect box = levelUp->boundingBox();
    // With a box from y 100 to 150, the hit area runs from 80 to 170: it starts 20 lower, and the
    // 40 of extra height then leave 20 more at the top as well.
    EXPECT_EQ(levelUp->hitBox(), engine::Rect(box.origin.x, box.origin.y - 20, box.size.width, box.size.height + 40));
}

TEST_F(GeneralEquipmentLayerTest, TrainingButtonsOpenTrainingWithTheTabsTheyAllow) {
    // The three flags are the visible tabs in button order, so shown[0] belongs to gate tab 1. In
    // the first case stepUp 0 and a tuipo of 31 at level 30 hide both of the others. In the last
    // one, break-out opens while rank-up stays hidden.
    const struct {
        int button;
        int stepUp;
        int tuipo;
        const char* content;
        bool shown[3];
    } cases[] = {
        {GeneralEquipmentLayer::kLevelUpId, 0, 31, "PromoteLayer", {true, false, false}},
        {GeneralEquipmentLayer::kLevelUpId, 1, 30, "PromoteLayer", {true, true, true}},
        {GeneralEquipmentLayer::kRankUpId, 1, 31, "EvolveLayer", {true, true, false}},
        {GeneralEquipmentLayer::kBreakOutId, 0, 30, "BreakOutLayer", {true, false, true}},
    };
    GlobalData* data = GlobalData::Instance();
    data->playerData["playerLevel"] = 30;
    data->setlevel(30);
    open();
    // One detail serves all the cases, so each round must end with training closed and the detail
    // on top again.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.content) + " stepUp " + std::to_string(c.stepUp));
        // Set before the tap, for the gate is worked out from the player data at that moment.
        data->playerData["tuipo"] = c.tuipo;
        replyEdited([&](Json::Value& m) { m["general"]["stepUp"] = c.stepUp; });
        clearSent();
        ASSERT_TRUE(tapAfterFrame(detail->getTrainingButton(c.button)));
        auto* training = dynamic_cast<GeneralMainLayer*>(MainMenuLayer::getTopLayer());
        ASSERT_NE(training, nullptr);
        EXPECT_EQ(training->getGeneralID(), 3001);
        EXPECT_EQ(training->getContent()->typeName(), c.content);
        EXPECT_FALSE(GameHeadLayer::getInstance()->isVisible());
        for (int id = 0; id < GeneralMainLayer::kTabCount; ++id)
            EXPECT_EQ(training->getTabButton(id)->isVisible(), c.shown[id]) << id;
        // Closing it makes the detail ask for its general again.
        clearSent();
        // Removing training makes the detail reload, so levels gained there show up on it.
        MainMenuLayer::removeLayer(training);
        EXPECT_EQ(lastArgs(23004), std::vector<std::string>{"3001"});
        EXPECT_EQ(MainMenuLayer::getTopLayer(), detail);
    }
}

TEST_F(GeneralEquipmentLayerTest, PagingStopsAtBothEnds) {
    // next is read only when toast is null; in the other rows its 0 is a filler.
    const struct {
        std::vector<std::string> ids;
        int shown;
        int button;
        const char* toast;  // null: shows `next`
        int next;
    } cases[] = {
        {{"1", "2", "3"}, 1, GeneralEquipmentLayer::kPrevId, "已经是第一个了", 0},
        {{"1", "2", "3"}, 3, GeneralEquipmentLayer::kNextId, "已经最后一个了", 0},
        {{"1", "2", "3"}, 2, GeneralEquipmentLayer::kPrevId, nullptr, 1},
        {{"1", "2", "3"}, 2, GeneralEquipmentLayer::kNextId, nullptr, 3},
        {{}, 2, GeneralEquipmentLayer::kPrevId, "已经是第一个了", 0},
        {{}, 2, GeneralEquipmentLayer::kNextId, "已经最后一个了", 0},
        // Not in the list: previous shows the last one, next goes nowhere.
        {{"1", "2", "3"}, 9, GeneralEquipmentLayer::kPrevId, nullptr, 3},
        {{"1", "2", "3"}, 9, GeneralEquipmentLayer::kNextId, "已经最后一个了", 0},
    };
    for (const auto& c : cases) {
        // The trace text relies on kPrevId being 0.
        SCOPED_TRACE(std::to_string(c.shown) + (c.button ? " next" : " previous"));
        open(c.shown, c.ids);
        // The detail takes its id from the reply. The recorded reply names another general, so
        // without this edit the paging would start from the wrong one.
        replyEdited([&](Json::Value& m) { m["general"]["generalid"] = c.shown; });
        clearSent();
        ASSERT_TRUE(tapAfterFrame(detail->getPageButton(c.button)));
        if (c.toast) {
            EXPECT_EQ(takeToast(), c.toast);
            // At an end of the list the general shown stays, and it is not asked for again.
            EXPECT_TRUE(commands(23004).empty());
        } else {
            EXPECT_EQ(detail->getGeneralID(), c.next);
            EXPECT_EQ(lastArgs(23004), std::vector<std::string>{std::to_string(c.next)});
        }
        // Each case opens its own detail. The old one has to leave first, or two of them would be
        // listening for the same replies.
        MainMenuLayer::removeLayer(detail);
    }
}

TEST_F(GeneralEquipmentLayerTest, ARankUpSwapsTheIdAndTrainingClosingReloads) {
    open(3002);
    auto* nc = engine::NotificationCenter::getInstance();
    clearSent();
    nc->postNotification(GeneralEquipmentLayer::kPromotedMsg, engine::String::create("4002"));
    // The new id takes the old one's place, here the middle, so paging goes on from the same
    // position.
    EXPECT_EQ(detail->getPagingIds(), (std::vector<int>{3001, 4002, 3003}));
    EXPECT_EQ(lastArgs(23004), std::vector<std::string>{"4002"});
    // The message says nothing of which general was promoted: it is always the one shown. The same
    // id again therefore changes nothing, and 5000 then replaces 4002, not 3002.
    nc->postNotification(GeneralEquipmentLayer::kPromotedMsg, engine::String::create("4002"));
    nc->postNotification(GeneralEquipmentLayer::kPromotedMsg, engine::String::create("5000"));
    EXPECT_EQ(detail->getPagingIds(), (std::vector<int>{3001, 5000, 3003}));
    clearSent();
    nc->postNotification(GeneralEquipmentLayer::kTrainingClosedMsg);
    // The reload names the id of the last promotion, not the one the screen was opened with.
    EXPECT_EQ(lastArgs(23004), std::vector<std::string>{"5000"});
}

TEST_F(GeneralEquipmentLayerTest, TheScrollHintsFollowTheOffset) {
    open();
    reply(23004);
    engine::ScrollView* view = detail->getScrollView();
    // An offset of -340 shows the top of the panel and 0 its bottom, so a new reply starts at the
    // top.
    EXPECT_EQ(view->getContentOffset(), Point(0, -340));
    EXPECT_EQ(view->getPosition(), Point(0, 70));
    const struct {
        float y;
        bool upper;
        bool lower;
    } cases[] = {{-340, false, true}, {-200, true, true}, {0, true, false}, {-400, false, true}, {20, true, false}};
    // The upper hint shows above -340 and the lower one below 0, so between them both do. At -400
    // and 20 the view is pulled past an end, and the hints stay as they are at that end.
    for (const auto& c : cases) {
        view->setContentOffset(Point(0, c.y));
        EXPECT_EQ(detail->getUpperHint()->isVisible(), c.upper) << c.y;
        EXPECT_EQ(detail->getLowerHint()->isVisible(), c.lower) << c.y;
    }
    // A drag up from the top shows more of the panel.
    view->setContentOffset(Point(0, -340));
    // The finger moves 150 points up in eight steps; the half second after it gives the view time
    // to come to rest.
    harness().drag(Point(160, 200), Point(160, 350), 8);
    harness().step(0.5f);
    EXPECT_GT(view->getContentOffset().y, -340);
    EXPECT_TRUE(detail->getUpperHint()->isVisible());
}

TEST_F(GeneralEquipmentLayerTest, TheLevelUpCaptionAlternatesEverySecond) {
    open();
    reply(23004);
    BaseButton* levelUp = detail->getTrainingButton(GeneralEquipmentLayer::kLevelUpId);
    harness().step(0.05f);
    EXPECT_NE(testsupport::findByText(levelUp, "image:0008_0011.png"), nullptr);
    // The number belongs to the first picture: it is there with 0008_0011.png, gone with
    // 0008_0012.png, and comes back with the next change, so a full round takes two seconds.
    engine::LabelTTF* level = labelWithText(levelUp, "28");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getColor(), engine::colors::green);
    harness().step(1.0f);
    EXPECT_NE(testsupport::findByText(levelUp, "image:0008_0012.png"), nullptr);
    EXPECT_EQ(labelWithText(levelUp, "28"), nullptr);
    harness().step(1.0f);
    EXPECT_NE(testsupport::findByText(levelUp, "image:0008_0011.png"), nullptr);
}

TEST_F(GeneralEquipmentLayerTest, LeavingTellsTheListAndLetsGoOfEverything) {
    open();
    reply(23004);
    mainLayer()->addChild(engine::Node::create(), 0, 9455);
    harness().posts().clear();
    MainMenuLayer::removeLayer(detail);
    EXPECT_EQ(postedCount(General::kReloadMsg), 1);
    EXPECT_EQ(mainLayer()->getChildByTag(9455), nullptr);
    // None of the five message ids may still have a receiver, or a late reply would be handed to a
    // screen that is gone.
    for (int id : {23004, 23031, 39107, 39108, 39109}) EXPECT_EQ(SocketDataAndLoad::findMsgObj(id), nullptr) << id;
}

TEST_F(GeneralEquipmentLayerTest, WithoutPicturesTheScreensShowTheirTexts) {
    // Both steps are needed: without placeholders a missing picture gives no sprite, and purging
    // drops the images already loaded, which would otherwise still be found.
    engine::PlaceholderFactory::setEnabled(false);
    purgeImages();
    open();
    reply(23004);
    // No slot, card or panel picture: the texts hang on bare nodes, nothing null is added.
    EXPECT_EQ(slot(1), nullptr);
    // The talent texts do not depend on the panel's picture, so they must appear although the slot
    // buttons could not be made.
    EXPECT_NE(labelWithText(detail->getContainer(), "白马义从"), nullptr);
    EXPECT_NE(labelWithText(detail->getContainer(), "七进七出:"), nullptr);
    // Walks the whole tree for a null among the children, which would be a failed sprite added
    // without a check.
    EXPECT_EQ(testsupport::findFirst(detail, [](const engine::Node* n) {
                  for (engine::Node* c : n->getChildren())
                      if (!c) return true;
                  return false;
              }),
              nullptr);
    General* list = General::create();
    ASSERT_NE(list, nullptr);
    MainMenuLayer::addLayer(list, false);
    reply(23001);
    // The cell count comes from the reply and not from what could be drawn: seven cells, although
    // row 0 could not be built.
    EXPECT_EQ(list->getTable()->numberOfCells(), 7);
    EXPECT_EQ(list->rowAt(0), nullptr);
}

TEST_F(GeneralEquipmentLayerTest, BadRepliesShowWhatTheyCan) {
    GlobalData::Instance()->setlevel(25);
    open();
    harness().posts().clear();
    // Types outside 1-13 fill no slot; a reply without its general keeps the one asked for.
    replyWith(23004, R"({"m":{"equip":[{"equiptype":14,"equipId":1,"pic":"a"},{"equiptype":0,"pic":"b"},
        {"equiptype":"3","equipId":7,"pic":"c","quality":"4"},"x"],"expression":"1","levelLimit":7}})");
    // The message goes out even for a reply this broken.
    EXPECT_EQ(postedCount("ShowDuGuideMsg"), 1);
    EXPECT_EQ(detail->getGeneralID(), 3001);
    for (int n = 1; n <= 8; ++n) {
        // Slot 3 is the one filled. Its type, "3", and its quality, "4", come as strings and are
        // still read as numbers, while types 14 and 0 and the bare "x" fill nothing.
        if (n == 3) continue;
        EXPECT_EQ(slot(n)->getTopImg(), nullptr) << n;
    }
    EXPECT_EQ(imageOf(slot(3)->getTopImg()), "ZB/c.jpg");
    EXPECT_EQ(imageOf(slot(3)), "0008_0090.png");
    // Three wrong shapes: no "m" at all, a number for "m", and an "m" whose members have the wrong
    // types. The slots and the lock button must be built from each, so the screen stays usable.
    for (const char* body : {"{}", R"({"m":7})", R"({"m":{"general":[],"init":3,"equip":{"a":1}}})"}) {
        replyWith(23004, body);
        ASSERT_NE(slot(1), nullptr) << body;
        EXPECT_NE(detail->getLockButton(), nullptr) << body;
    }
}

} // namespace
