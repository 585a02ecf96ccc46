// The old store hub and its pages: the recruit hall's refresh buttons and
// card, the item and gift lists that reopen where they stood, the rows'
// purchase road, the old recharge page and the old VIP privilege page.
#include "legacy/StoreLayer.h"

#include "GameHeadLayer.h"
#include "base/GlobalData.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/views/TableViewCell.h"
#include "support/FeatureScreenTest.h"
#include "legacy/GeneralStoreItem.h"
#include "legacy/RechargeAtOnce.h"
#include "legacy/RechargeItem.h"
#include "legacy/VipGiftLayer.h"
#include "legacy/VipPowerLayer.h"
#include "store/MoneyNoticeLayer.h"
#include "ui/CountDownLabel.h"
#include "ui/RadioButton.h"
#include "ui/VariableLabelTTF.h"
#include "ui/WarnDialog.h"

namespace {

using testsupport::FeatureScreenTest;

// Builds a goods reply with n rows whose propIds run from 501 to 500 + n. With n = 0 the array is
// empty but present. buyLimit marks a row as limited per day and buyLimitCount is what is left of
// that allowance, so goods(1, 1, 2) is one limited row with two purchases to go.
std::string goods(int n, int buyLimit = 0, int buyLimitCount = 0) {
    std::string items;
    for (int i = 1; i <= n; ++i) {
        // The comma goes in front of every row but the first, which is why items is tested for
        // being empty before the row is appended.
        items += (items.empty() ? "" : ",") + std::string("{\"propId\":") + std::to_string(500 + i) +
                 ",\"image\":\"g" + std::to_string(i) + "\",\"propName\":\"物品" + std::to_string(i) +
                 "\",\"intro\":\"说明\",\"cost\":50,\"nowCost\":40,\"count\":3,\"buyLimit\":" + std::to_string(buyLimit) +
                 ",\"buyLimitCount\":" + std::to_string(buyLimitCount) + "}";
    }
    return "{\"m\":{\"goods\":[" + items + "]}}";
}

// Builds a recruit reply. Only the free refresh gets a waiting time from the caller; the three
// paid ones are always ready. A test can pass its own general to leave keys out or give them odd
// values.
std::string recruit(int freeSeconds, const std::string& general = R"({"id": 7, "image": "zy", "name": "赵云", "level": 10,
        "troopName": null, "zhanFaName": "龙胆", "quality": 6, "growthValueType": 3})") {
    return R"({"m": {"data": {"general": )" + general + R"(, "freeNextSecond": )" + std::to_string(freeSeconds) +
           R"(, "yuanbaoGold": 20, "yuanbaoFreeNextSecond": 0, "baijinGold": 50, "baijinFreeNextSecond": 0,
           "zhizhuenGold": 100, "zhizhuenFreeNextSecond": 0}}})";
}

class StoreLayerTest : public FeatureScreenTest {
protected:
    // Opens the store on page 3 and steps a moment so that the first request goes out. The panel
    // is not there yet: it appears once a test answers kRecruitListMsg, so freeButton must not be
    // called before that.
    StoreLayer* open() {
        StoreLayer* s = StoreLayer::create(3);
        EXPECT_NE(s, nullptr);
        MainMenuLayer::addLayer(s, true);
        harness().step(0.1f);
        return s;
    }
    static BaseButton* freeButton(StoreLayer* s) {
        return dynamic_cast<BaseButton*>(s->getPanel()->getChildByTag(StoreLayer::kFreeButtonTag));
    }
    // Searches the tree below root each time. Call it again after every goods reply, since the
    // reply builds new rows.
    static std::vector<GeneralStoreItem*> rows(engine::Node* root) { return all<GeneralStoreItem>(root); }
};

TEST_F(StoreLayerTest, TheRecruitHallAsksFirstAndItsFreeButtonComesBackOnceByItsCountdown) {
    StoreLayer* s = open();
    // Comparing the whole list also shows that opening the store sends this one request and no
    // other.
    EXPECT_EQ(sentIds(), std::vector<int>{StoreLayer::kRecruitListMsg});
    EXPECT_EQ(GameHeadLayer::getInstance()->getTitle()->getImageName(), "0005_0001.png");
    EXPECT_EQ(s->getPage(), 3);
    replyWith(StoreLayer::kRecruitListMsg, recruit(3));
    ASSERT_NE(s->getPanel(), nullptr);
    BaseButton* free = freeButton(s);
    ASSERT_NE(free, nullptr);
    harness().stepFrames(1);
    // Three seconds are left in the reply, so the button starts switched off.
    EXPECT_FALSE(free->getIsTouch());
    // Just over the three seconds, so the countdown has run out and switches the button on by
    // itself.
    harness().step(3.1f);
    EXPECT_TRUE(free->getIsTouch());
    // This flag remembers that the countdown has already done so once, and it decides how the next
    // countdown ends.
    EXPECT_TRUE(s->wasFreeButtonEnabled());
    // A refresh answer with time left turns it off; its countdown does not turn it on again.
    replyWith(StoreLayer::kRefreshMsg, recruit(2));
    harness().stepFrames(1);
    EXPECT_FALSE(free->getIsTouch());
    // Two seconds were left and 2.5 have passed, yet the button stays off because the countdown's
    // single turn is used up. The pointer from the first reply is still read here: a refresh
    // answer changes the button in place.
    harness().step(2.5f);
    EXPECT_FALSE(free->getIsTouch());
    // From now on only the server can open the free refresh again, by sending a remaining time of
    // 0.
    replyWith(StoreLayer::kRefreshMsg, recruit(0));
    harness().stepFrames(1);
    EXPECT_TRUE(free->getIsTouch()) << "a reply with no time left turns it on";
}

TEST_F(StoreLayerTest, RefreshButtonsSendTheirKindAndThePaidOnesCoolTogether) {
    StoreLayer* s = open();
    replyWith(StoreLayer::kRecruitListMsg, recruit(0));
    // Drops the request sent on opening, so that the list below holds just the refreshes.
    hooks.sent.clear();
    // The guide has to stand at step 3 before the free refresh, which then posts GuideMsg once to
    // move it along.
    GlobalData::Instance()->setguideStep(3);
    s->reflushGeneral(freeButton(s), 0);
    EXPECT_EQ(postedCount("GuideMsg"), 1);
    BaseButton* gold = s->getPaidButton(0);
    ASSERT_NE(gold, nullptr);
    s->reflushGeneral(gold, 0);
    // The free button sends kind 1 and the first paid one kind 2, each as a single argument in the
    // order pressed.
    EXPECT_EQ(sentArgs(StoreLayer::kRefreshMsg), (std::vector<std::vector<std::string>>{{"1"}, {"2"}}));
    harness().stepFrames(1);
    // One paid button was pressed, but all three go off, so that a second paid refresh cannot
    // follow at once by way of a neighbour.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(s->getPaidButton(i)->getIsTouch()) << i;
    harness().step(1.4f);
    EXPECT_FALSE(s->getPaidButton(2)->getIsTouch());
    // Together with the 1.4 seconds above this makes 1.6. The pair of steps places the end of the
    // pause between those two times without fixing it to a single frame.
    harness().step(0.2f);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(s->getPaidButton(i)->getIsTouch()) << i;
    // An ID that belongs to none of the refresh buttons must send nothing, so the count stays at
    // the two requests from above.
    BaseButton other;
    other.setID(9);
    s->reflushGeneral(&other, 0);
    EXPECT_EQ(sentArgs(StoreLayer::kRefreshMsg).size(), 2u);
}

TEST_F(StoreLayerTest, TheCardShowsTheGeneralAndRecruitingNeedsOne) {
    StoreLayer* s = open();
    replyWith(StoreLayer::kRecruitListMsg, recruit(0));
    engine::Sprite* card = s->getCard();
    ASSERT_NE(card, nullptr);
    EXPECT_NE(labelWithText(card, "赵云(10级)"), nullptr);
    EXPECT_NE(labelWithText(card, "无"), nullptr) << "a null troop";
    EXPECT_NE(labelWithText(card, "龙胆"), nullptr);
    ASSERT_NE(labelWithText(card, "紫"), nullptr);
    // The colour word and the grade word are both drawn in the colour of the general's quality,
    // here purple for quality 6.
    EXPECT_EQ(labelWithText(card, "紫")->getColor(), engine::Color3B(177, 101, 255));
    ASSERT_NE(labelWithText(card, "极品"), nullptr);
    EXPECT_EQ(labelWithText(card, "极品")->getColor(), engine::Color3B(177, 101, 255));
    EXPECT_TRUE(hasImage(card, "s_zy.jpg"));
    EXPECT_EQ(s->getGeneralId(), 7);
    hooks.sent.clear();
    s->zhaomuBtn();
    EXPECT_EQ(sentArgs(StoreLayer::kRecruitMsg), (std::vector<std::vector<std::string>>{{"7"}}));
    replyWith(StoreLayer::kRecruitMsg, "{}");
    // The answer to a recruit carries no new general, so the page asks for the whole list again
    // instead of changing the card itself.
    EXPECT_EQ(sentIds().back(), StoreLayer::kRecruitListMsg);

    // No general, a picture name that is not bare: nothing to recruit, the stand-in picture.
    replyWith(StoreLayer::kRefreshMsg, recruit(0, R"({"image": "../x", "quality": 9, "growthValueType": null})"));
    // The reply has no id, and -1 stands for no general. Quality 9 lies outside the known range
    // and falls back to white and its word.
    EXPECT_EQ(s->getGeneralId(), -1);
    // A name with a path in it is not used to build a file name; the card shows error.png instead.
    EXPECT_TRUE(hasImage(s->getCard(), "error.png"));
    EXPECT_EQ(labelWithText(s->getCard(), "白")->getColor(), engine::colors::white);
    hooks.sent.clear();
    // With the id at -1 the button must stay silent, or the server would be asked to recruit a
    // general that does not exist.
    s->zhaomuBtn();
    EXPECT_TRUE(sentArgs(StoreLayer::kRecruitMsg).empty());
    EXPECT_EQ(StoreLayer::returnColorName(1), "白");
    EXPECT_EQ(StoreLayer::returnColorName(7), "橙");
    EXPECT_EQ(StoreLayer::returnPingzhiName(2), "良品");
    // Grade 0 already has a word of its own, while the lowest colour checked here is 1, so the two
    // tables do not start at the same number.
    EXPECT_EQ(StoreLayer::returnPingzhiName(0), "凡品");

    s->helpBtn();
    // The content holds a backslash and an n as two characters, and the help page turns them into
    // a line break before showing the text.
    replyWith(StoreLayer::kHelpMsg, R"({"m": {"content": "第一行\\n第二行"}})");
    auto* help = dynamic_cast<BaseDialogLayer*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getTitle()->getImageName(), "0051_0000.png");
    EXPECT_NE(labelWithText(help, "第一行\n第二行"), nullptr);
}

TEST_F(StoreLayerTest, TheItemListShowsTheFirstAtTheTopAndAUseReopensItWhereItStood) {
    StoreLayer* s = open();
    s->sendGoodsMsg();
    replyWith(StoreLayer::kGoodsMsg, goods(4));
    std::vector<GeneralStoreItem*> r = rows(s->getContent());
    ASSERT_EQ(r.size(), 4u);
    const float rowHeight = r[0]->getContentSize().height;
    engine::ScrollView* list = s->getItemScroll();
    ASSERT_NE(list, nullptr);
    // Four rows with three gaps of 10 between them. With rows 100 high this gives 3 * 110 + 100 =
    // 430.
    const float height = 3 * (rowHeight + 10) + rowHeight;
    EXPECT_FLOAT_EQ(list->getContentSize().height, height);
    // The view is 225 high and offset 0 shows the bottom of the list, so 430 points of content
    // have to start at -205 for the first row to be visible.
    EXPECT_FLOAT_EQ(list->getContentOffset().y, -(height - 225));
    GeneralStoreItem* first = nullptr;
    for (GeneralStoreItem* row : r)
        if (row->getPropId() == 501) first = row;
    ASSERT_NE(first, nullptr);
    // Rows are placed from the top down, so the first item of the reply must have the greatest y
    // of all.
    for (GeneralStoreItem* row : r) EXPECT_LE(row->getPositionY(), first->getPositionY());

    // Moves the list away from its starting place, so that the offset found after the reload can
    // only come from the saved one.
    list->setContentOffset(engine::Point(0, -20));
    hooks.sent.clear();
    // The use reply does three things: it shows the message, saves the current offset and asks for
    // the goods again. The offset has to be saved before the new list replaces the old one.
    replyWith(StoreLayer::kUseMsg, R"({"m": {"message": "使用成功"}})");
    auto* warn = dynamic_cast<WarnDialog*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(warn, nullptr);
    EXPECT_EQ(warn->getTitle()->getImageName(), "0002_0022.png");
    EXPECT_EQ(sentIds(), std::vector<int>{StoreLayer::kGoodsMsg});
    EXPECT_FLOAT_EQ(s->getSavedItemOffset(), -20);
    replyWith(StoreLayer::kGoodsMsg, goods(4));
    // The scroll view is fetched again rather than taken from list, because the goods reply has
    // rebuilt the content in between.
    EXPECT_FLOAT_EQ(s->getItemScroll()->getContentOffset().y, -20);
    // The dialog must go first, or the next check for a dialog on top would find this one.
    MainMenuLayer::removeLayer(warn);
    // A use reply without a message shows nothing; the recruit tab forgets the place.
    replyWith(StoreLayer::kUseMsg, R"({"m": {}})");
    EXPECT_EQ(dynamic_cast<WarnDialog*>(MainMenuLayer::getTopLayer()), nullptr);
    s->createGeneral();
    // kNoOffset means that no place is remembered, so the next list starts at its first row.
    EXPECT_FLOAT_EQ(s->getSavedItemOffset(), StoreLayer::kNoOffset);

    replyWith(StoreLayer::kGoodsMsg, goods(0));
    EXPECT_TRUE(rows(s->getContent()).empty());
    // The height sum used above would give -1 * (rowHeight + 10) + rowHeight = -10 for no rows, so
    // the empty list needs a case of its own.
    EXPECT_FLOAT_EQ(s->getItemScroll()->getContentSize().height, 0) << "an empty list, not a negative one";
}

TEST_F(StoreLayerTest, TheGiftTabReopensAtItsPlaceAfterAUse) {
    StoreLayer* s = open();
    s->sendMsgVipGift();
    EXPECT_EQ(sentIds().back(), StoreLayer::kGiftsMsg);
    replyWith(StoreLayer::kGiftsMsg, goods(3));
    auto* gifts = dynamic_cast<VipGiftLayer*>(s->getContent());
    ASSERT_NE(gifts, nullptr);
    std::vector<GeneralStoreItem*> r = rows(gifts);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0]->getKind(), GeneralStoreItem::kGiftKind);
    // An offset other than the starting one, so that finding it again later proves it was carried
    // over.
    gifts->getScrollView()->setContentOffset(engine::Point(0, -7));
    EXPECT_FLOAT_EQ(gifts->getScrollViewOffsetY(), -7);
    replyWith(StoreLayer::kUseGiftMsg, R"({"m": {"message": "领取成功"}})");
    EXPECT_EQ(sentIds().back(), StoreLayer::kGiftsMsg);
    replyWith(StoreLayer::kGiftsMsg, goods(3));
    auto* again = dynamic_cast<VipGiftLayer*>(s->getContent());
    ASSERT_NE(again, nullptr);
    // The reply builds a new page instead of refilling the old one. The offset therefore has to be
    // read from the old page before it is dropped and then handed to the new one.
    EXPECT_NE(again, gifts);
    EXPECT_FLOAT_EQ(again->getScrollViewOffsetY(), -7);
    replyWith(StoreLayer::kGiftsMsg, goods(0));
    auto* empty = dynamic_cast<VipGiftLayer*>(s->getContent());
    ASSERT_NE(empty, nullptr);
    EXPECT_FLOAT_EQ(empty->getScrollView()->getContentSize().height, 0);
}

TEST_F(StoreLayerTest, ARowsPurchaseRoadAndItsDailyAllowance) {
    StoreLayer* s = open();
    // The goods reply builds the list even though the test never asked for it. The row is limited
    // and its allowance is 0, so buying is off from the start while using stays possible.
    replyWith(StoreLayer::kGoodsMsg, goods(1, 1, 0));
    GeneralStoreItem* limited = rows(s->getContent()).at(0);
    harness().stepFrames(1);
    EXPECT_TRUE(limited->isLimited());
    EXPECT_FALSE(limited->getBuyButton()->getIsTouch()) << "nothing left today";
    EXPECT_EQ(limited->getAllowanceLabel()->getTag(), GeneralStoreItem::kAllowanceTag);
    EXPECT_EQ(limited->getUseButton()->getID(), 2);
    EXPECT_FLOAT_EQ(limited->getUseButton()->getScaleX(), 0.6f);
    hooks.sent.clear();
    // Using an item needs no dialog: the row sends its propId straight away and does not look at
    // the sender, which is null here.
    limited->useBtnCallback(nullptr, 0);
    EXPECT_EQ(sentArgs(GeneralStoreItem::kUseMsg), (std::vector<std::vector<std::string>>{{"501"}}));

    replyWith(StoreLayer::kGoodsMsg, goods(1, 1, 2));
    GeneralStoreItem* row = rows(s->getContent()).at(0);
    row->buyCallback(nullptr, 0);
    BuyDialog* dialog = row->getBuyDialog();
    ASSERT_NE(dialog, nullptr);
    // For a limited row the allowance of 2 is the most the dialog offers.
    EXPECT_EQ(dialog->getMaxCount(), 2);
    EXPECT_EQ(dialog->getKind(), 0);
    // Status 2 is a refusal for too low a VIP rank and ends in a toast. The dialog stays open, so
    // the further replies below still reach it.
    replyWith(BuyDialog::kBuyMsg, R"({"m": {"status": 2}})");
    EXPECT_EQ(toasts().back(), "vip等级不足");
    // Status 3 opens the money notice on top, which is taken away again before the successful
    // reply is played.
    replyWith(BuyDialog::kBuyMsg, R"({"m": {"status": 3}})");
    EXPECT_NE(dynamic_cast<MoneyNoticeLayer*>(MainMenuLayer::getTopLayer()), nullptr);
    MainMenuLayer::removeLayer(MainMenuLayer::getTopLayer());
    // Status 1 is success. The reply carries the new totals, and the row takes both from it
    // instead of counting for itself.
    replyWith(BuyDialog::kBuyMsg, R"({"m": {"status": 1, "count": 9, "buyLimitCount": 0}})");
    harness().stepFrames(1);
    EXPECT_EQ(row->getBuyDialog(), nullptr);
    EXPECT_EQ(row->getOwnedLabel()->getString(), "9");
    EXPECT_EQ(row->getAllowanceLabel()->getString(), "0");
    EXPECT_FALSE(row->getBuyButton()->getIsTouch()) << "the allowance is spent";

    // Unlimited: 999 offered, the dialog caps it; a purchase keeps the button on.
    replyWith(StoreLayer::kGoodsMsg, goods(1));
    GeneralStoreItem* open = rows(s->getContent()).at(0);
    EXPECT_EQ(open->getMaxCount(), GeneralStoreItem::kUnlimited);
    open->buyCallback(nullptr, 0);
    // The row offers 999, and the dialog cuts this down to its own upper limit of 99.
    EXPECT_EQ(open->getBuyDialog()->getMaxCount(), 99);
    // The reply again says that 0 are left, but this row has no daily limit, so the number must
    // not switch its button off.
    replyWith(BuyDialog::kBuyMsg, R"({"m": {"status": 1, "count": 4, "buyLimitCount": 0}})");
    harness().stepFrames(1);
    EXPECT_TRUE(open->getBuyButton()->getIsTouch());
}

TEST_F(StoreLayerTest, TheOldRechargePageShowsTheNextRankTheGiftsAndTheAmountsTopDown) {
    StoreLayer* s = open();
    s->createRechargeLayer();
    auto* page = dynamic_cast<RechargeAtOnce*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(page, nullptr);
    harness().step(0.1f);
    // One request with an empty argument list, which is not the same as no request at all.
    EXPECT_EQ(sentArgs(RechargeAtOnce::kListMsg), (std::vector<std::vector<std::string>>{{}}));
    replyWith(RechargeAtOnce::kListMsg, R"({"m": {"vip": {"vipLevel": 9, "nextgold": 3000}, "isFirst": 1,
        "firstCharge": {"desc": "首充双倍", "gifts": [{"pic": "p1", "desc1": "武将", "desc2": "x1"},
                        {"pic": "p2", "desc1": "a", "desc2": "b"}, {"pic": "p3", "desc1": "c", "desc2": "d"}]},
        "chargeList": [{"id": 1, "rmb": 10, "gold": 100, "present": 0}, {"id": 2, "rmb": 50, "gold": 500, "present": 50},
                       {"id": 3, "rmb": 100, "gold": 1000, "present": 150}]}})");
    // The rank named is the one after the current, 9 + 1 = 10.
    EXPECT_EQ(page->getProgressLabel()->getString(), "再充值3000元宝，可成为尊贵的VIP10");
    EXPECT_EQ(page->getOfferLabel()->getString(), "首充双倍");
    EXPECT_EQ(page->getFirstChargeFlag(), 1);
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* gift = spriteWithImage(page, "p" + std::to_string(i + 1) + ".jpg");
        ASSERT_NE(gift, nullptr) << i;
        // The gifts line up by their right edges, each 5 points short of a quarter mark: 320 *
        // 0.95 / 4 = 76, so the marks are at 76, 152 and 228.
        EXPECT_FLOAT_EQ(gift->getPositionX() + gift->getContentSize().width / 2 + 5, 320 * 0.95f / 4 * (i + 1)) << i;
    }
    engine::TableView* table = page->getTable();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->numberOfCells(), 3);
    std::vector<int> topDown;
    // The table counts its cells from the bottom, so the highest index is the top row and the loop
    // runs downwards to read them in the order seen on screen.
    for (int idx = 2; idx >= 0; --idx) {
        engine::TableViewCell* cell = table->cellAtIndex(idx);
        // The table may return no cell for an index. Such a row is left out of topDown, and the
        // comparison below then fails instead of crashing.
        if (auto* row = cell ? testsupport::findFirstOf<RechargeItem>(cell) : nullptr) topDown.push_back(row->getRechargeId());
    }
    EXPECT_EQ(topDown, (std::vector<int>{1, 2, 3}));

    replyWith(RechargeAtOnce::kListMsg, R"({"m": {"vip": {"vipLevel": 12, "nextgold": 0}, "chargeList": []}})");
    // Rank 12 would give VIP13, but the name stops at VIP10, the highest rank. The same reply has
    // no amounts, so the three old rows must be gone too.
    EXPECT_EQ(page->getProgressLabel()->getString(), "再充值0元宝，可成为尊贵的VIP10");
    EXPECT_EQ(page->getTable()->numberOfCells(), 0);

    page->createVipPowerLayer();
    EXPECT_NE(dynamic_cast<VipPowerLayer*>(MainMenuLayer::getTopLayer()), nullptr);
}

TEST_F(StoreLayerTest, TheOldVipPageReadsTopDownAndTheTopRankHasItsOwnSentence) {
    auto* page = VipPowerLayer::create();
    ASSERT_NE(page, nullptr);
    MainMenuLayer::addLayer(page, false);
    harness().step(0.1f);
    EXPECT_EQ(sentIds(), std::vector<int>{VipPowerLayer::kPowerMsg});
    replyWith(VipPowerLayer::kPowerMsg, R"({"m": {"vip": {"vipLevel": 2, "nextgold": 80},
        "vips": [{"vipLevel": 1, "vipDesc": ["甲", "乙"]}, {"vipLevel": 2, "vipDesc": ["丙"]}]}})");
    auto lines = all<VariableLabelTTF>(page);
    ASSERT_EQ(lines.size(), 1u);
    std::vector<std::string> runs;
    // The sentence is one label made of separate runs, so that rank and amount can have their own
    // look. The test reads the runs in order by their ID.
    for (int i = 0; i < lines[0]->getLabelCount(); ++i) runs.push_back(lines[0]->getLabelByID(i)->getString());
    EXPECT_EQ(runs, (std::vector<std::string>{"您是", "VIP2", ",再充值", "80", "元宝可成为", "VIP3"}));
    // The line is centred on x = 160 by its total width, which is known only after all runs are
    // filled in.
    EXPECT_FLOAT_EQ(lines[0]->getPositionX(), 160 - lines[0]->getTotalWidth() / 2);
    // Top-down: header 1, 1.甲, 2.乙, header 2, 1.丙; a short list starts at the top of the view.
    std::vector<std::pair<float, std::string>> byHeight;
    for (engine::Node* n : page->getContainer()->getChildren())
        if (auto* l = dynamic_cast<engine::LabelTTF*>(n)) byHeight.emplace_back(-l->getPositionY(), l->getString());
    // The heights were stored negated, so sorting in ascending order puts the highest line first.
    std::sort(byHeight.begin(), byHeight.end());
    std::vector<std::string> order;
    for (const auto& [y, text] : byHeight) order.push_back(text);
    // The numbers in front of the privileges start again at 1 below each header.
    EXPECT_EQ(order, (std::vector<std::string>{"VIP1拥有以下特权:", "1.甲", "2.乙", "VIP2拥有以下特权:", "1.丙"}));
    engine::LabelTTF* top = labelWithText(page->getContainer(), "VIP1拥有以下特权:");
    EXPECT_FLOAT_EQ(top->boundingBox().getMaxY(), VipPowerLayer::kViewSize);
    // Five lines are shorter than the view, so the content is stretched to the view's height.
    // Without that the list would hang at the bottom.
    EXPECT_FLOAT_EQ(page->getScrollView()->getContentSize().height, VipPowerLayer::kViewSize);

    auto* topRank = VipPowerLayer::create();
    MainMenuLayer::addLayer(topRank, false);
    harness().step(0.1f);
    std::string many;
    // Ten ranks with a header and three privileges each make 40 lines, which is more than the view
    // can hold.
    for (int i = 1; i <= 10; ++i) many += (many.empty() ? "" : ",") + std::string(R"({"vipLevel": )") + std::to_string(i) +
                                         R"(, "vipDesc": ["a", "b", "c"]})";
    replyWith(VipPowerLayer::kPowerMsg, R"({"m": {"vip": {"vipLevel": 10, "nextgold": 0}, "vips": [)" + many + "]}}");
    // At rank 10 there is nothing left to reach, so the line made of runs is not built and one
    // plain sentence takes its place.
    EXPECT_TRUE(all<VariableLabelTTF>(topRank).empty());
    EXPECT_NE(labelWithText(topRank, "您已成为VIP10，享有所有VIP权限"), nullptr);
    const float height = topRank->getScrollView()->getContentSize().height;
    EXPECT_GT(height, VipPowerLayer::kViewSize);
    EXPECT_FLOAT_EQ(topRank->getScrollView()->getContentOffset().y, -(height - VipPowerLayer::kViewSize));
}

} // namespace
