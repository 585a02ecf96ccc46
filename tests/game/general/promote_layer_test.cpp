// The level-up tab: the general of 23020 (experience bar and label, level
// digits, portrait), the cards chosen in the picker and the preview of
// 23022, the warning before feeding, and the feeding reply 23023 with its
// animation and result dialog.
#include "general/PromoteLayer.h"

#include "base/RecordDict.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "game/general/TrainingTestSupport.h"
#include "general/GeneralUpgradeLayer.h"
#include "general/GeneralUpgradeListBar.h"
#include "general/SuccessDialog.h"
#include "socket/InputMessage.h"
#include "ui/GeneralNotioceDialog.h"
#include "ui/VariableLabelTTF.h"

namespace {

using engine::Point;
using generaltest::rowText;
using trainingtest::fixtureReply;
using trainingtest::jsonText;

// Every test starts on the level-up tab with the fixture's general 3001 already shown. Commands
// and posts made during SetUp() are therefore on record before a test begins, which is why some
// tests clear them before counting.
class PromoteLayerTest : public trainingtest::TrainingTest {
protected:
    // The tab has to be open before its reply is handed over, as the reply goes to the layer that
    // asked. A missing layer is a fatal failure, which ends SetUp() and skips the test body.
    void SetUp() override {
        TrainingTest::SetUp();
        open(1);
        layer = tab<PromoteLayer>();
        ASSERT_NE(layer, nullptr);
        reply(23020);
    }
    // The picker's answer, as it posts it.
    static void answer(std::vector<std::string> ids) {
        // The ids travel as an array of strings in the notification's object. An empty list still
        // posts an array, not null, and that is how a choice is withdrawn.
        engine::Array* a = engine::Array::create();
        for (const auto& id : ids) a->addObject(engine::String::create(id));
        engine::NotificationCenter::getInstance()->postNotification(GeneralUpgradeLayer::kMultipleAnswerMsg, a);
    }
    // Three cards chosen and previewed (the fixture warns).
    void choose() {
        // The order matters: the answer makes the layer ask for the preview, and the reply then
        // fills the gain, the cost, the pictures and the warning flag.
        answer({"3004", "3005", "3010"});
        reply(23022);
    }
    std::string expText() const { return rowText(layer->getExpLabel()); }
    // Lists the pictures in slot order, so one comparison checks both the chosen cards and the
    // empty frames behind them.
    std::vector<std::string> slotImages() const {
        std::vector<std::string> out;
        for (int i = 0; i < PromoteLayer::kSlotCount; ++i) out.push_back(imageOf(layer->getSlotPicture(i)));
        return out;
    }
    SuccessDialog* resultDialog() const { return onScene<SuccessDialog>(); }
    PromoteLayer* layer = nullptr;
};

TEST_F(PromoteLayerTest, TheGeneralOfTheReply) {
    // SetUp() caused this request: opening the tab asks for the general by its id before anything
    // is shown.
    EXPECT_EQ(commands(23020).back().args, std::vector<std::string>{"3001"});
    EXPECT_EQ(expText(), "1200 (+0) /3000");
    // 1200 of 3000 is 40 percent.
    EXPECT_FLOAT_EQ(layer->getExpBar()->getPercentage(), 40);
    // One picture per digit, counted up from 0008_0062.png for 0: level 28 gives 62 + 2 = 64 and
    // 62 + 8 = 70.
    EXPECT_EQ(layer->levelDigits(), "0008_0064.png 0008_0070.png");
    ASSERT_NE(layer->getPortrait(), nullptr);
    EXPECT_EQ(imageOf(layer->getPortrait()), "WJ/KP/b_zhaoyun.jpg");
    // The cost belongs to a preview, so it stays 0 until cards have been chosen.
    EXPECT_EQ(layer->getCopperLabel()->getString(), "0");
    EXPECT_EQ(postedCount(GeneralMainLayer::kRefreshCoinMsg), 1);
    // The record keeps these values as text, numbers included. The result dialog is later built
    // from it, so a key dropped here would be missing there.
    const std::vector<std::pair<const char*, const char*>> record = {
        {"ming", "1850"}, {"tong", "88"}, {"yong", "96"}, {"zhi", "76"}, {"name", "赵云"}, {"level", "28"}, {"type", "1"}};
    for (const auto& [key, value] : record) EXPECT_EQ(RecordDict::text(layer->getRecord(), key), value) << key;
    // With no cards chosen there is nothing to feed, so the button takes no touch.
    EXPECT_FALSE(layer->getPromoteButton()->getIsTouch());
    EXPECT_EQ(slotImages(), std::vector<std::string>(8, "0008_0052.png"));
}

// The percentage is exp / next * 100 held between 0 and 100: 50 of 100 gives 50, 300 of 100 stops
// at 100 and -5 of 100 at 0. Levels up to 999 have digits; 1000 shows none.
TEST_F(PromoteLayerTest, LevelDigitsAndTheBar) {
    const struct {
        int level;
        double exp, next;
        const char* digits;
        float percent;
    } cases[] = {
        {0, 0, 100, "0008_0062.png", 0},
        {9, 50, 100, "0008_0071.png", 50},
        {10, 100, 100, "0008_0063.png 0008_0062.png", 100},
        {100, 10, 0, "0008_0063.png 0008_0062.png 0008_0062.png", 100},  // nothing needed: full
        {999, 300, 100, "0008_0071.png 0008_0071.png 0008_0071.png", 100},
        {1000, -5, 100, "", 0},
    };
    // The cases run on the same layer one after another, so digits left over from the previous
    // level would show up too: 1000 follows the three nines and must give an empty list.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        replyEdited(23020, [&](Json::Value& m) {
            m["general"]["generallevel"] = c.level;
            m["general"]["exp"] = c.exp;
            m["general"]["nextExp"] = c.next;
        });
        EXPECT_EQ(layer->levelDigits(), c.digits);
        EXPECT_FLOAT_EQ(layer->getExpBar()->getPercentage(), c.percent);
    }
    // Three digits stand a digit's width apart around the badge.
    replyEdited(23020, [](Json::Value& m) { m["general"]["generallevel"] = 100; });
    std::vector<float> xs;
    // The digits are found by their tag on the content layer. Exactly three also proves that those
    // of the earlier replies were removed.
    for (engine::Node* c : layer->getContent()->getChildren())
        if (c->getTag() == 62) xs.push_back(c->getPositionX());
    ASSERT_EQ(xs.size(), 3u);
    const float badge = layer->getLevelBadge()->getPositionX();
    EXPECT_GT(xs[1] - xs[0], 0);
    // The middle digit sits on the badge's centre and the outer two at equal distances from it, so
    // the number as a whole is centred.
    EXPECT_FLOAT_EQ(xs[1], badge);
    EXPECT_FLOAT_EQ(xs[2] - xs[1], xs[1] - xs[0]);
}

TEST_F(PromoteLayerTest, AReplyWithoutAGeneralShowsZerosAndTheEmptyFrame) {
    replyWith(23020, R"({"m":{}})");
    EXPECT_EQ(expText(), "0 (+0) /0");
    EXPECT_EQ(layer->getPortrait(), nullptr);
    EXPECT_EQ(layer->levelDigits(), "0008_0062.png");
    // A missing general reads as zeros, and needing zero experience counts as full, not as a
    // division by zero.
    EXPECT_FLOAT_EQ(layer->getExpBar()->getPercentage(), 100);
    EXPECT_EQ(RecordDict::text(layer->getRecord(), "name"), "");
    // A picture name that is not bare shows no portrait either.
    replyEdited(23020, [](Json::Value& m) { m["general"]["bigPic"] = "../zhaoyun"; });
    // The name holds a path, "../", so it is dropped before a file name is built from it.
    EXPECT_EQ(layer->getPortrait(), nullptr);
}

TEST_F(PromoteLayerTest, CardsChosenInThePickerArePreviewed) {
    // A slot press only sends the request; the picker opens when the reply to 23021 arrives.
    ASSERT_TRUE(tapAfterFrame(layer->getSlotButton(3)));
    ASSERT_EQ(commands(23021).size(), 1u);
    EXPECT_EQ(commands(23021)[0].args, std::vector<std::string>{"3001"});
    reply(23021);
    auto* picker = dynamic_cast<GeneralUpgradeLayer*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getMode(), GeneralUpgradeLayer::kMultiple);
    EXPECT_EQ(picker->getShownCount(), 4);
    EXPECT_TRUE(picker->getChosenIds().empty());
    // Ticked in the picker, confirmed.
    for (int idx : {0, 1, 3}) {
        // A row has to be in view to be tapped, so the table is scrolled before each tick. Row 2
        // is left out to show that the ids follow the ticks and not the first rows.
        scrollToCell(picker->getTable(), idx, GeneralUpgradeLayer::kCellHeight);
        ASSERT_TRUE(tapAfterFrame(picker->rowAt(idx)->getChoice()));
    }
    ASSERT_TRUE(tapAfterFrame(picker->getEnsureButton()));
    EXPECT_EQ(MainMenuLayer::getTopLayer(), training);
    // The ids are joined by commas in row order, and this same text is the single argument of the
    // preview request.
    EXPECT_EQ(layer->getChosenText(), "3004,3005,3010");
    EXPECT_EQ(commands(23022).back().args, std::vector<std::string>{"3004,3005,3010"});
    EXPECT_TRUE(layer->getPromoteButton()->getIsTouch());
    // The button is ready as soon as cards are chosen, but the gain stays 0 until the server's
    // preview comes.
    EXPECT_EQ(expText(), "1200 (+0) /3000");

    reply(23022);
    EXPECT_EQ(expText(), "1200 (+900) /3000");
    EXPECT_EQ(layer->getCopperLabel()->getString(), "2700");
    // The bar shows the experience already owned. Counting the 900 to come would make it 2100 of
    // 3000, or 70 percent.
    EXPECT_FLOAT_EQ(layer->getExpBar()->getPercentage(), 40);
    std::vector<std::string> expected = {"WJ/TX/s_zhangfei.jpg", "WJ/TX/s_huangzhong.jpg", "WJ/TX/s_lvbu.jpg"};
    // Three cards fill the first three slots and the other five keep the empty frame.
    expected.resize(8, "0008_0052.png");
    EXPECT_EQ(slotImages(), expected);
    EXPECT_EQ(layer->getWarn(), 1);

    // The picker comes back with the choice ticked.
    ASSERT_TRUE(tapAfterFrame(layer->getSelectButton()));
    reply(23021);
    picker = dynamic_cast<GeneralUpgradeLayer*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(picker, nullptr);
    // The layer holds the ids as text and the picker as numbers, so this also checks the way back
    // from one to the other.
    EXPECT_EQ(picker->getChosenIds(), (std::vector<int>{3004, 3005, 3010}));
    EXPECT_EQ(rowText(picker->getChosenLabel()), "已选择3个");
}

TEST_F(PromoteLayerTest, AnswersAndPreviewsOutsideTheUsualShape) {
    // Ten pictures fill the eight slots only; a name that is not bare is a missing picture.
    answer({"1", "2"});
    // Entry 1 of the ten is "a/b", a name with a path in it; the others are p0 and p2 to p9.
    replyEdited(23022, [](Json::Value& m) {
        m["pics"] = Json::Value(Json::arrayValue);
        for (int i = 0; i < 10; ++i) m["pics"].append(i == 1 ? "a/b" : "p" + std::to_string(i));
    });
    const std::vector<std::string> images = slotImages();
    EXPECT_EQ(images[0], "WJ/TX/s_p0.jpg");
    // Only the path built from the raw name is ruled out. The entry still takes up its slot, so
    // the pictures after it do not move up.
    EXPECT_NE(images[1], "WJ/TX/s_a/b.jpg");
    EXPECT_EQ(images[7], "WJ/TX/s_p7.jpg");
    // A ninth slot would carry this tag.
    EXPECT_EQ(layer->getChildByTag(PromoteLayer::kFirstSlotId + 8), nullptr);
    // More than eight ids keep the first eight; an empty answer forgets the choice.
    answer({"1", "2", "3", "4", "5", "6", "7", "8", "9"});
    EXPECT_EQ(layer->getChosenText(), "1,2,3,4,5,6,7,8");
    EXPECT_EQ(layer->getChosenIds()->count(), 8u);
    answer({});
    // Forgetting the choice leaves no array at all, so users of getChosenIds() have to expect null
    // as well as a list.
    EXPECT_EQ(layer->getChosenIds(), nullptr);
    EXPECT_EQ(layer->getChosenText(), "");
    EXPECT_FALSE(layer->getPromoteButton()->getIsTouch());
}

TEST_F(PromoteLayerTest, ARedQualityCardAsksFirst) {
    choose();
    clearSent();
    ASSERT_TRUE(tapAfterFrame(layer->getPromoteButton()));
    auto* dialog = dynamic_cast<GeneralNotioceDialog*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(labelWithText(dialog, "升级所选包含红色以上品质的武将，确认要用于升级消耗吗？"), nullptr);
    // While the question is open nothing may have been sent, since feeding uses up the chosen
    // cards.
    EXPECT_TRUE(commands(23023).empty());
    // Cancel only closes it.
    ASSERT_TRUE(tapAfterFrame(dialog->getCancelButton()));
    EXPECT_EQ(MainMenuLayer::getTopLayer(), training);
    EXPECT_TRUE(commands(23023).empty());

    // Cancelling kept the choice: the same three ids go out once the second question is confirmed.
    ASSERT_TRUE(tapAfterFrame(layer->getPromoteButton()));
    dialog = dynamic_cast<GeneralNotioceDialog*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(tapAfterFrame(dialog->getSureButton()));
    EXPECT_EQ(MainMenuLayer::getTopLayer(), training);
    ASSERT_EQ(commands(23023).size(), 1u);
    // First the general who gains the level, then the cards fed to him, joined as in the preview.
    EXPECT_EQ(commands(23023)[0].args, (std::vector<std::string>{"3001", "3004,3005,3010"}));

    // Without the warning it feeds at once.
    replyEdited(23022, [](Json::Value& m) { m["warn"] = 0; });
    ASSERT_TRUE(tapAfterFrame(layer->getPromoteButton()));
    EXPECT_EQ(commands(23023).size(), 2u);
    // The count of 2 comes from this press going straight out, with no dialog in between.
    EXPECT_EQ(onScene<GeneralNotioceDialog>(), nullptr);
}

TEST_F(PromoteLayerTest, FeedingWithoutALevelReloadsWithTheSoundOnly) {
    choose();
    clearSent();
    harness().posts().clear();
    // Equal hp before and after is what marks a feeding without a level gained; the other values
    // of the reply are left as they are.
    replyEdited(23023, [](Json::Value& m) { m["after"]["hp"] = m["before"]["hp"]; });
    // The reload is asked for at once, and the choice is dropped with it: the button is off and
    // all the slots are empty again before the new data arrives.
    EXPECT_EQ(commands(23020).back().args, std::vector<std::string>{"3001"});
    EXPECT_EQ(effectCount("Music/gUp.ogg"), 1u);
    EXPECT_EQ(postedCount("GENERAL_UPGRADE_MSG"), 1);
    EXPECT_FALSE(layer->isBusy());
    EXPECT_FALSE(layer->getPromoteButton()->getIsTouch());
    EXPECT_EQ(slotImages(), std::vector<std::string>(8, "0008_0052.png"));
    // Time passes so that a result dialog opened late would be caught as well.
    harness().step(2);
    EXPECT_EQ(resultDialog(), nullptr);
    // The picker opens with nothing ticked.
    ASSERT_TRUE(tapAfterFrame(layer->getSelectButton()));
    reply(23021);
    auto* picker = dynamic_cast<GeneralUpgradeLayer*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->getChosenIds().empty());
    // "status" 0: nothing happened.
    MainMenuLayer::removeLayer(picker);
    clearSent();
    replyEdited(23023, [](Json::Value& m) { m["status"] = 0; });
    // No reload and no second sound. The sound count is still the 1 from the first feeding,
    // because clearSent() covers the commands only.
    EXPECT_TRUE(hooks.sent.empty());
    EXPECT_EQ(effectCount("Music/gUp.ogg"), 1u);
}

TEST_F(PromoteLayerTest, ALevelGainedPlaysTheAnimationThenShowsTheResult) {
    choose();
    clearSent();
    // Taken before the reply, so the checks below see just the message that the animation holds on
    // to.
    const long live = InputMessage::liveCount();
    reply(23023);
    // The show carries the reply past its dispatch.
    EXPECT_EQ(InputMessage::liveCount(), live + 1);
    EXPECT_TRUE(layer->isBusy());
    // The reload does not wait for the animation, so its reply can arrive while the show is still
    // playing.
    EXPECT_EQ(commands(23020).size(), 1u);
    // Slot presses wait for the show.
    ASSERT_TRUE(tapAfterFrame(layer->getSlotButton(0)));
    EXPECT_TRUE(commands(23021).empty());
    engine::Sprite* show = nullptr;
    // The show is a direct child of the layer and is known by its z-order of 100.
    for (engine::Node* c : layer->getChildren())
        if (c->getZOrder() == 100) show = dynamic_cast<engine::Sprite*>(c);
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->getPosition(), layer->getPortrait()->getPosition());
    EXPECT_EQ(show->getScale(), 2);
    // The reload empties the content layer, not the show.
    reply(23020);
    // If the show stood on the content layer, the reload would destroy it halfway and the result
    // dialog would never come.
    EXPECT_EQ(show->getParent(), layer);
    EXPECT_EQ(resultDialog(), nullptr);

    // The whole length of the animation, frames times delay, plus a tenth of a second so that its
    // last step has surely run.
    harness().step(PromoteLayer::kAnimationFrames * PromoteLayer::kFrameDelay + 0.1f);
    SuccessDialog* dialog = resultDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(layer->isBusy());
    // The count is back where it began, so the message was released when the show ended and does
    // not leak.
    EXPECT_EQ(InputMessage::liveCount(), live);
    EXPECT_NE(labelWithText(dialog, "赵云"), nullptr);
    EXPECT_NE(labelWithText(dialog, "29"), nullptr);
    // A row holds a value and its gain, as in 1850 +70. The general is of type 1, so the one
    // attack row is the normal attack.
    EXPECT_EQ(dialog->getRows(), (std::vector<std::string>{"血量:  1850 +70", "普通攻击: 640 +22", "普通防御: 420 +14",
                                                            "技能防御: 200 +7", "法术防御: 190 +6"}));
    ASSERT_TRUE(tapAfterFrame(dialog->getCloseButton()));
    EXPECT_EQ(resultDialog(), nullptr);
    // The same press that was ignored during the show now sends its request.
    ASSERT_TRUE(tapAfterFrame(layer->getSlotButton(0)));
    EXPECT_EQ(commands(23021).size(), 1u);
}

TEST_F(PromoteLayerTest, DuringTheGuideFeedingShowsNoAnimation) {
    // Set before the feeding, because the guide step is what decides here: the reply below is the
    // same one that plays the animation in the test above.
    GlobalData::Instance()->setguideStep(3);
    choose();
    harness().posts().clear();
    replyEdited(23022, [](Json::Value& m) { m["warn"] = 0; });
    ASSERT_TRUE(tapAfterFrame(layer->getPromoteButton()));
    // While the guide runs, the press itself reports to it; the posts were cleared before, so this
    // is the first.
    EXPECT_EQ(postedCount("GuideMsg"), 1);
    reply(23023);
    EXPECT_FALSE(layer->isBusy());
    harness().step(2);
    EXPECT_EQ(resultDialog(), nullptr);
    ASSERT_TRUE(tapAfterFrame(layer->getSelectButton()));
    // The select button reports too, which makes two with the promote button's.
    EXPECT_EQ(postedCount("GuideMsg"), 2);
}

// The type picks the single attack row: 1 normal, 2 skill, 3 spell. Type 4 has no attack row but
// keeps the defences, and a type outside these, such as 9, gives no rows at all.
TEST_F(PromoteLayerTest, TheResultRowsFollowTheAttackType) {
    const struct {
        int type;
        std::vector<std::string> rows;
    } cases[] = {
        {2, {"血量:  1850 +70", "技能攻击: 150 +5", "普通防御: 420 +14", "技能防御: 200 +7", "法术防御: 190 +6"}},
        {3, {"血量:  1850 +70", "法术攻击: 90 +3", "普通防御: 420 +14", "技能防御: 200 +7", "法术防御: 190 +6"}},
        {4, {"血量:  1850 +70", "普通防御: 420 +14", "技能防御: 200 +7", "法术防御: 190 +6"}},
        {9, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The type reaches the dialog through the layer's record, so it is changed in the
        // general's reply and not in the feeding reply.
        replyEdited(23020, [&](Json::Value& m) { m["general"]["type"] = c.type; });
        InputMessage* msg = testsupport::makeMessage(23023, jsonText(fixtureReply(23023)));
        SuccessDialog* dialog = SuccessDialog::create(layer->getRecord(), msg);
        // The test gives up its reference right after create(), and the rows are still read below,
        // so the dialog must not lean on its caller to keep the message alive.
        msg->release();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getRows(), c.rows);
        // With no attack row to fill the place beside the hp, the normal defence moves up into it
        // and the skill defence starts the next line, 20 lower.
        if (c.type == 4) {
            // "普通防御:" on the first line, beside "血量: ", in the middle column.
            engine::LabelTTF* hp = labelWithText(dialog, "血量: ");
            engine::LabelTTF* def = labelWithText(dialog, "普通防御:");
            ASSERT_NE(hp, nullptr);
            ASSERT_NE(def, nullptr);
            EXPECT_EQ(def->getPositionY(), hp->getPositionY());
            EXPECT_EQ(def->getPositionX(), engine::Director::getInstance()->getWinSize().width / 2);
            EXPECT_EQ(labelWithText(dialog, "技能防御:")->getPositionY(), hp->getPositionY() - 20);
        }
    }
}

} // namespace
