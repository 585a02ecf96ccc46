// A stage's detail dialog: what it shows and how it unrolls.
#include <gtest/gtest.h>

#include "engine/labels/LabelTTF.h"
#include "engine/views/ScrollView.h"
#include "game/mission/MissionTestSupport.h"
#include "mission/MissionInfoDialog.h"
#include "ui/VariableLabelTTF.h"

namespace missiontest {
namespace {

// Shows one stage record in the detail dialog, then steps frame by frame through its opening. The
// first half checks the texts, colours and places inside the scroll view's container, which are
// complete before the unrolling starts. The second half follows the view's width and the roller
// until the dialog is fully open and the roller is gone.
class MissionInfoDialogTest : public CampaignTest {};

TEST_F(MissionInfoDialogTest, ShowsTheStageAndUnrollsOnFrame21) {
    Json::Value a = army(7, 1, 0);
    a["armynum"] = 2;
    a["armymaxnum"] = 3;
    a["strength"] = 6;
    a["copper"] = 1500;
    a["exp"] = 320;
    a["intro"] = "黄巾余党";
    MissionInfoDialog* dialog = MissionInfoDialog::create();
    ASSERT_NE(dialog, nullptr);
    dialog->showInfo(StageRecords::stageRecord(Json::Value(), a));
    harness().scene()->addChild(dialog);

    // The placeholder frame is 40 x 40: the dialog's centre is (20, 20).
    const engine::Size d = dialog->getDialogSize();
    // Every place and width below is worked out from this size, so a different one ends the test
    // here.
    ASSERT_EQ(d, engine::Size(40, 40));
    engine::Node* box = dialog->getContainer();
    auto* tries = testsupport::findFirstOf<VariableLabelTTF>(box);
    ASSERT_NE(tries, nullptr);
    // The tries are three labels in a row, joined here to compare them as one text.
    EXPECT_EQ(tries->getLabelByID(0)->getString() + tries->getLabelByID(1)->getString() +
                  tries->getLabelByID(2)->getString(),
              "2/3");
    // From the centre (20, 20) this is 60 to the right and 30 down; the cost stands 20 higher.
    EXPECT_EQ(tries->getPosition(), engine::Point(80, -10));
    auto* cost = dynamic_cast<engine::LabelTTF*>(testsupport::findByText(box, "6"));
    ASSERT_NE(cost, nullptr);
    EXPECT_EQ(cost->getPosition(), engine::Point(80, 10));
    EXPECT_EQ(cost->getColor(), engine::Color3B(10, 10, 10));
    auto* silver = dynamic_cast<engine::LabelTTF*>(testsupport::findByText(box, "1500"));
    ASSERT_NE(silver, nullptr);
    EXPECT_EQ(silver->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_NE(testsupport::findByText(box, "320"), nullptr);
    EXPECT_NE(testsupport::findByText(box, "黄巾余党"), nullptr);
    EXPECT_NE(testsupport::findByText(box, "image:WJ/JT/t_t7.jpg"), nullptr);
    // The button belongs to the container like the other content, so its place is measured there
    // and not on the screen.
    EXPECT_EQ(dialog->getCloseButton()->getParent(), box);
    EXPECT_EQ(dialog->getCloseButton()->getPosition(), engine::Point(240, 260));

    // Nothing shows at first; the width grows by a twentieth each frame.
    engine::ScrollView* view = dialog->getScrollView();
    EXPECT_EQ(view->getViewSize().width, 0);
    EXPECT_EQ(view->getPosition(), engine::Point(w() / 2 - 20, h() / 2 - 20));
    // The roller stops 1.4 dialog widths short of the right edge: w() / 2 + 20 - 56, which is w()
    // / 2 - 36.
    const float rollerEnd = w() / 2 + 20 - 1.4f * 40;
    for (int frame = 1; frame <= 22; ++frame) {
        harness().stepFrames(1);
        SCOPED_TRACE(frame);
        if (frame <= 21) {
            // The first frame still has width 0, so the share lags one frame behind: frame 2 gives
            // 0.05 and a width of 2, frame 11 gives 0.5 and 20, frame 21 gives 1 and the full 40.
            const float a = (frame - 1) * 0.05f;
            EXPECT_NEAR(view->getViewSize().width, a * d.width, 1e-4);
            ASSERT_NE(dialog->getRoller(), nullptr);
            // The roller runs 18 ahead of its share of the way and is held at its end point once
            // that lead would carry it past.
            EXPECT_NEAR(dialog->getRoller()->getPositionX(), std::min(rollerEnd * a + 18, rollerEnd), 1e-3);
        }
    }
    EXPECT_EQ(view->getViewSize(), d);
    // It was still there on frame 21, so it is the 22nd frame that takes it away.
    EXPECT_EQ(dialog->getRoller(), nullptr);
    EXPECT_EQ(dialog->getProgress(), 0);
    // Progress is back at 0, so these frames make sure that the unrolling does not start over and
    // shrink the view.
    harness().stepFrames(3);
    EXPECT_EQ(view->getViewSize(), d);
}

} // namespace
} // namespace missiontest
