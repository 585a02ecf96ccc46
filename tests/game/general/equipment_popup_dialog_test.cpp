// The popup of a filled slot: the worn item's texts, the three buttons, and
// "强化" into the equipment popup or, without the item's record, a toast.
#include "general/EquipmentPopupDialog.h"

#include "base/EquipRecords.h"
#include "base/GlobalData.h"
#include "engine/labels/LabelTTF.h"
#include "game/general/GeneralsTestSupport.h"
#include "support/FeatureScreenTest.h"
#include "pack/EquipmentInfo.h"

namespace {

using engine::Point;
using generaltest::fixtureReply;

// The opener records the sender of each event it gets. That separates the button the popup hands
// on to its opener from the one it deals with itself.
class EquipmentPopupDialogTest : public testsupport::FeatureScreenTest {
protected:
    // The popup of the fixture detail's worn sword, over an opener.
    void open(const Json::Value& record) {
        opener = testsupport::Opener::create();
        hub->addChild(opener);
        const Json::Value m = fixtureReply(23004)["m"];
        // The two arguments come separately: the row supplies the worn item, while the record is
        // the list in which the popup looks for that item's own entry. A test can therefore spoil
        // the second and keep the first.
        popup = EquipmentPopupDialog::create(EquipRecords::wornEquipRow(m["equip"][0]), record);
        ASSERT_NE(popup, nullptr);
        popup->setTouchEvent(opener, event_selector(testsupport::Opener::onEvent));
        // The id is the slot number, as the detail screen sets it; an opener can read it back from
        // the sender.
        popup->setID(1);
        MainMenuLayer::addLayer(popup, false);
        keep(popup);
        harness().step(0.05f);
    }
    testsupport::Opener* opener = nullptr;
    EquipmentPopupDialog* popup = nullptr;
};

TEST_F(EquipmentPopupDialogTest, TheWornItemAndItsButtons) {
    open(fixtureReply(23004)["m"]["equip"]);
    EXPECT_EQ(popup->getID(), 1);
    // The category is -1 until a button is pressed; then it holds that button's id, as the press
    // on kChangeId below shows.
    EXPECT_EQ(popup->getCategoryID(), -1);
    EXPECT_EQ(popup->getEquipmentID(), 5001);
    EXPECT_EQ(popup->getEquipmentRecord()["intro"].asString(), "削铁如泥的宝剑。");
    engine::LabelTTF* limit = labelWithText(popup, "限制:武将6级可穿戴");
    engine::LabelTTF* level = labelWithText(popup, "级别:12级");
    engine::LabelTTF* bonus = labelWithText(popup, "属性:普通攻击+320");
    ASSERT_NE(limit, nullptr);
    ASSERT_NE(level, nullptr);
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(level->getPositionX(), limit->getPositionX());
    // The three lines are 18 points apart, 15 and a gap of 3: the level stands above the limit and
    // the bonus below it.
    EXPECT_EQ(level->getPositionY(), limit->getPositionY() + 15 + 3);
    EXPECT_EQ(bonus->getPositionY(), limit->getPositionY() - 15 - 3);
    EXPECT_NE(testsupport::findByText(popup, "image:ZB/qinggangjian.jpg"), nullptr);
    EXPECT_NE(testsupport::findByText(popup, "image:0002_0014.png"), nullptr);
    const struct {
        int id;
        const char* caption;
        float dx;
    } buttons[] = {{EquipmentPopupDialog::kUpgradeId, "强化", -90},
                   {EquipmentPopupDialog::kChangeId, "更换", 0},
                   {EquipmentPopupDialog::kUndressId, "卸下", 90}};
    // The offsets are measured from x 160, so the buttons stand at 70, 160 and 250.
    for (const auto& b : buttons) {
        BaseButton* button = popup->getButton(b.id);
        ASSERT_NE(button, nullptr) << b.caption;
        EXPECT_EQ(button->getBtnName()->getString(), b.caption);
        EXPECT_EQ(button->getPositionX(), 160 + b.dx);
        EXPECT_FLOAT_EQ(button->getScale(), 0.7f);
        EXPECT_EQ(button->getTouchPriority(), -128);
    }

    ASSERT_TRUE(tapAfterFrame(popup->getButton(EquipmentPopupDialog::kChangeId)));
    ASSERT_EQ(opener->senders.size(), 1u);
    // The event carries the popup itself, and its category must already be set by then, since that
    // is how the opener learns which button was pressed.
    EXPECT_EQ(opener->senders[0], popup);
    EXPECT_EQ(popup->getCategoryID(), EquipmentPopupDialog::kChangeId);
    // The opener closes it; until then it stays.
    EXPECT_EQ(popup->getParent(), hub);
}

TEST_F(EquipmentPopupDialogTest, StrengtheningOpensTheEquipmentPopupWithTheWornRecord) {
    GlobalData::Instance()->setguideStep(2);
    open(fixtureReply(23004)["m"]["equip"]);
    // Messages from opening the popup would otherwise count towards the one GuideMsg expected of
    // the button.
    harness().posts().clear();
    ASSERT_TRUE(tapAfterFrame(popup->getButton(EquipmentPopupDialog::kUpgradeId)));
    EXPECT_EQ(postedCount("GuideMsg"), 1);
    EXPECT_EQ(popup->getParent(), nullptr);
    // Strengthening never reaches the opener: the popup closes and puts the equipment popup on top
    // by itself.
    EXPECT_TRUE(opener->senders.empty());
    auto* info = dynamic_cast<EquipmentInfo*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getKind(), 1);
    // The worn id 5001 selects the entry of the record list, and that entry is passed on whole, so
    // the new popup needs no request for it.
    EXPECT_EQ(info->getRecord()["id"].asInt(), 5001);
    EXPECT_NE(labelWithText(info, "削铁如泥的宝剑。"), nullptr);
}

TEST_F(EquipmentPopupDialogTest, WithoutTheItemsRecordStrengtheningOnlyToasts) {
    // Four ways to have no entry for item 5001: an empty list, a list holding just item 9, an
    // object in place of a list, and null.
    for (const char* record : {"[]", R"([{"equipId":9}])", "{}", "null"}) {
        Json::Value v;
        jsonParse(record, v);
        open(v);
        EXPECT_TRUE(popup->getEquipmentRecord().isNull()) << record;
        ASSERT_TRUE(tapAfterFrame(popup->getButton(EquipmentPopupDialog::kUpgradeId)));
        EXPECT_EQ(takeToast(), "强化数据异常") << record;
        // The popup closes in this case too, so the toast is all that remains on screen. Each
        // round then opens a fresh popup over a new opener.
        EXPECT_EQ(popup->getParent(), nullptr) << record;
        EXPECT_EQ(testsupport::findFirstOf<EquipmentInfo>(hub), nullptr) << record;
    }
}

} // namespace
