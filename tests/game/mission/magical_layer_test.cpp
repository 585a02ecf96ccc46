// The extra challenge: its two pages of opponents, an opponent's card and
// the fight from it, the rules, and closing.
#include <gtest/gtest.h>

#include "engine/labels/LabelAtlas.h"
#include "engine/labels/LabelTTF.h"
#include "game/mission/MissionTestSupport.h"
#include "mission/MagicalInfoLayer.h"
#include "mission/MagicalLayer.h"
#include "service/ServiceShowFAQInfoDialog.h"
#include "ui/ScrollTextLabel.h"

namespace missiontest {
namespace {

using Sent = std::vector<std::vector<std::string>>;

// Drives the extra challenge screen by feeding it server replies and checking the commands it
// sends, the notices it posts and the nodes it builds. SetUp opens a screen in the hub, which
// sends the list request. A list reply then fills the pages, and a tap on a portrait asks for that
// opponent's card, which opens as a layer of its own in the hub. The tests share the screen
// pointer, which stops being usable once the screen is closed, so closing is checked through
// lookups in the hub.
class MagicalLayerTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        // Recording has to be on before the screen is opened: the list request goes out during
        // opening, and the first test reads it with no further action.
        recordCommands();
        // The id 10302 comes back as the first argument of the list, card and fight commands.
        screen = MagicalLayer::create(10302);
        ASSERT_NE(screen, nullptr);
        // With this tag the closing tests can ask the hub whether the screen is still there
        // without touching the pointer.
        screen->setTag(MagicalLayer::kHubTag);
        MainMenuLayer::addLayer(screen, false);
    }
    // Drops entries from the end of the fixture's list until at most n remain. A list that is
    // already short enough comes back unchanged; it is never padded.
    Json::Value opponents(int n) {
        Json::Value reply = fixtureReply(20016);
        Json::Value& datas = reply["m"]["datas"];
        while (static_cast<int>(datas.size()) > n) datas.removeIndex(datas.size() - 1, nullptr);
        return reply;
    }
    // The gmIds of the portraits shown, in order.
    std::vector<int> shown() const {
        std::vector<int> ids;
        engine::Node* page = screen->getChildByTag(MagicalLayer::kPageTag);
        // No page and a page without portraits both give an empty list, so the first test also
        // checks pagePictures() to tell them apart.
        if (!page) return ids;
        for (engine::Node* n : page->getChildren())
            if (dynamic_cast<BaseButton*>(n)) ids.push_back(n->getTag() - MagicalLayer::kPortraitTagBase);
        return ids;
    }
    // Counts the pictures of either page over the whole screen, not just the page node, so an old
    // picture left behind by a page turn would make the count 2.
    int pagePictures() const {
        return static_cast<int>(testsupport::findAll(screen, [](const engine::Node* n) {
                                    const std::string t = n->queryText();
                                    return t == "image:MainView/0004_0096.jpg" || t == "image:MainView/0004_0097.jpg";
                                }).size());
    }

    MagicalLayer* screen = nullptr;
};

TEST_F(MagicalLayerTest, TenOpponentsOnTwoPages) {
    EXPECT_EQ(sent(MagicalLayer::kListMsg), (Sent{{"10302"}}));
    // Nine is one short of the ten that the pages need; the tries label is filled in all the same.
    deliver(MagicalLayer::kListMsg, opponents(9));
    EXPECT_EQ(screen->getTriesLabel()->getString(), "3次");
    EXPECT_TRUE(shown().empty()) << "fewer than ten: no page";
    EXPECT_EQ(pagePictures(), 0);

    // Ten opponents.
    screen->removeFromParent();
    screen = MagicalLayer::create(10302);
    MainMenuLayer::addLayer(screen, false);
    deliver(MagicalLayer::kListMsg, fixtureReply(20016));
    EXPECT_EQ(shown(), (std::vector<int>{21, 22, 23, 24, 25}));
    engine::Node* page = screen->getChildByTag(MagicalLayer::kPageTag);
    engine::Node* first = page->getChildByTag(21 + MagicalLayer::kPortraitTagBase);
    // The last two numbers of each sum are a shift from the opponent's slot. The slot is (40, 115)
    // from the centre; the portrait sits at (-2, +17) from it and the level number at (-23, -20).
    EXPECT_EQ(first->getPosition(), engine::Point(w() / 2 + 40 - 2, h() / 2 + 115 + 17));
    EXPECT_EQ(first->queryText(), "image:WJ/TJ/tj_tx_zhangjiao.png");
    auto* level = testsupport::findFirstOf<engine::LabelAtlas>(page);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getString(), "20");
    EXPECT_EQ(level->getPosition(), engine::Point(w() / 2 + 40 - 23, h() / 2 + 115 - 20));

    // Cleared here so that the count of 2 further down covers just the two page turns.
    harness().posts().clear();
    screen->nextBut(nullptr, 0);
    EXPECT_EQ(shown(), (std::vector<int>{26, 27, 28, 29, 30}));
    // The page is looked up again because a turn may have replaced the node found earlier.
    page = screen->getChildByTag(MagicalLayer::kPageTag);
    EXPECT_EQ(page->getChildByTag(30 + MagicalLayer::kPortraitTagBase)->getPosition(),
              engine::Point(w() / 2 + 90 - 2, h() / 2 - 85 + 17));
    EXPECT_EQ(screen->getPagePicture()->queryText(), "image:MainView/0004_0097.jpg");
    // Two pages wrap round: next from the second page leads back to the first.
    screen->nextBut(nullptr, 0);
    EXPECT_EQ(shown(), (std::vector<int>{21, 22, 23, 24, 25}));
    EXPECT_EQ(pagePictures(), 1) << "a page turn replaces the page picture";
    EXPECT_EQ(postedCount("ShowDuGuideMsg"), 2);

    // Leaving and entering again keeps the list.
    screen->retain();
    // The extra reference keeps the screen alive while no parent holds it. It can be released once
    // the hub has the screen again.
    hub->removeChild(screen, false);
    MainMenuLayer::addLayer(screen, false);
    screen->release();
    screen->nextBut(nullptr, 0);
    EXPECT_EQ(shown(), (std::vector<int>{26, 27, 28, 29, 30}));
    // Still ten rather than twenty: entering again must not append the opponents a second time.
    EXPECT_EQ(screen->getOpponents()->count(), 10u);
}

TEST_F(MagicalLayerTest, AnOpponentsCardAndItsFight) {
    deliver(MagicalLayer::kListMsg, fixtureReply(20016));
    // Portrait tags are kPortraitTagBase plus the gmId. The command below carries 25, so 10111
    // belongs to the last portrait of the first page.
    auto* portrait = dynamic_cast<BaseButton*>(testsupport::findByTag(screen, 10111));
    ASSERT_NE(portrait, nullptr);
    harness().stepFrames(1);
    ASSERT_TRUE(harness().tapNode(portrait));
    EXPECT_EQ(sent(MagicalLayer::kCardMsg), (Sent{{"10302", "25"}}));

    harness().posts().clear();
    deliver(MagicalLayer::kCardMsg, fixtureReply(20017));
    auto* card = testsupport::findFirstOf<MagicalInfoLayer>(hub);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(postedCount("ShowDuGuideMsg"), 1);
    // Checked both through the getter and by tag, so a dim layer that is attached but not
    // remembered by the card would be noticed too.
    EXPECT_EQ(card->getDimLayer(), nullptr);
    EXPECT_EQ(card->getChildByTag(BaseDialogLayer::kDimLayerTag), nullptr);
    std::vector<std::string> ratings;
    // The ratings are compared in tree order, so swapping two of them fails even if the numbers
    // are right.
    for (engine::Node* n : testsupport::findAllByType(card, "LabelAtlas"))
        ratings.push_back(static_cast<engine::LabelAtlas*>(n)->getString());
    EXPECT_EQ(ratings, (std::vector<std::string>{"78", "85", "62"}));
    EXPECT_NE(testsupport::findByText(card, "image:0004_0110.png"), nullptr);
    EXPECT_NE(testsupport::findByText(card, "image:WJ/TJ/tj_wj_zhangmancheng.png"), nullptr);

    harness().posts().clear();
    card->goButton(nullptr, 0);
    // The fight repeats the two arguments of the card request: the screen's id, then the
    // opponent's gmId.
    EXPECT_EQ(sent(MagicalInfoLayer::kFightMsg), (Sent{{"10302", "25"}}));
    EXPECT_EQ(postedCount("ShowDuGuideMsg"), 1);

    // The back button closes the card only.
    card->retain();
    // Closing takes the card out of the hub, so the test holds its own reference to read
    // getParent() afterwards.
    card->closeCallback(card->getBackButton(), 0);
    EXPECT_EQ(card->getParent(), nullptr);
    EXPECT_EQ(screen->getParent(), hub);
    card->release();

    // The close button closes both, with one guide notice.
    deliver(MagicalLayer::kCardMsg, fixtureReply(20017));
    card = testsupport::findFirstOf<MagicalInfoLayer>(hub);
    ASSERT_NE(card, nullptr);
    harness().posts().clear();
    card->closeCallback1(card->getCloseButton(), 0);
    // Neither card nor screen is held by the test at this point, so the checks search the hub
    // instead of using the old pointers.
    EXPECT_EQ(testsupport::findFirstOf<MagicalInfoLayer>(hub), nullptr);
    EXPECT_EQ(hub->getChildByTag(MagicalLayer::kHubTag), nullptr);
    EXPECT_EQ(postedCount("ShowDuGuideMsg"), 1);
    // Closing must also end the registration for card replies, or a late reply would still find a
    // receiver.
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(MagicalLayer::kCardMsg), nullptr);
}

TEST_F(MagicalLayerTest, TheRulesInTheHelpPopup) {
    screen->helpBut(nullptr, 0);
    // The inner braces stand for one command with no arguments, not for no command at all.
    EXPECT_EQ(sent(MagicalLayer::kHelpMsg), (Sent{{}}));
    deliver(MagicalLayer::kHelpMsg, fixtureReply(20020));
    // The search starts at the scene because the popup hangs there directly, outside the hub.
    auto* help = testsupport::findFirstOf<ServiceShowFAQInfoDialog>(harness().scene());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getParent(), harness().scene());
    ASSERT_NE(help->getTextLabel(), nullptr);
    EXPECT_NE(testsupport::findByTextContaining(help, "每日可挑战3次"), nullptr);
    // Its own close button leaves the screen with one guide notice.
    help->pressBtn(nullptr, 0);
    // Clearing after the popup has closed leaves only the notice from closing the screen itself to
    // be counted.
    harness().posts().clear();
    screen->closeBtnPressed(nullptr, 0);
    EXPECT_EQ(hub->getChildByTag(MagicalLayer::kHubTag), nullptr);
    EXPECT_EQ(postedCount("ShowDuGuideMsg"), 1);
}

TEST_F(MagicalLayerTest, NoOpponentsShowsTheFrameOnly) {
    // An empty list takes the same route as one of fewer than ten: no portraits appear, while the
    // frame picture is there regardless of the list.
    deliver(MagicalLayer::kListMsg, fixtureReply(20016, {}, {"campaign-empty"}));
    EXPECT_EQ(screen->getTriesLabel()->getString(), "0次");
    EXPECT_TRUE(shown().empty());
    EXPECT_NE(testsupport::findByText(screen, "image:0004_0066.png"), nullptr);
}

} // namespace
} // namespace missiontest
