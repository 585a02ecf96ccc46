// The ticket form against the fake site: the checks, the type picker, the
// text area with its edit box, and the post or delayed multipart upload.
#include "service/ServiceSubmitFAQ.h"

#include "engine/labels/LabelTTF.h"
#include "engine/platform/FileUtils.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "game/service/ServiceTestSupport.h"
#include "service/FullScreenImageLayer.h"
#include "service/ServicePlatform.h"
#include "service/ServiceQuetionTypeLayer.h"
#include "service/ServiceSubmitFAQMainLayer.h"
#include "service/ServiceTTFBtn.h"
#include "support/EditBoxTyping.h"
#include "ui/GameEditBox.h"
#include "ui/VariableScrollLabel.h"

namespace servicetest {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Every test here starts on the ticket form with the fake site already running. The helpers go
// through taps on the form, so a submit or a type choice takes the same path as a player's.
class ServiceFormsTest : public ServiceTest {
protected:
    // The class pointers name the newest stack and form, so they are read only after the ticket
    // tab is pressed. A fatal failure in SetUp keeps googletest from running the test body, which
    // is why the tests use form without a null check.
    void SetUp() override {
        ServiceTest::SetUp();
        startSite();
        centre = openCentre(1);
        ASSERT_NE(centre, nullptr);
        centre->pressRadioButton(buttonWithCaption(centre, "提交问题"), 32);
        stack = ServiceSubmitFAQMainLayer::getInstance();
        form = ServiceSubmitFAQ::getInstance();
        ASSERT_NE(form, nullptr);
        harness().stepFrames(2);
    }
    // Older toasts must be gone before the tap: the tests compare the whole list from toasts(),
    // and a leftover message would show up as a second entry. The ASSERT leaves this helper only,
    // not the calling test.
    void submit() {
        waitToastsGone();
        ASSERT_TRUE(tap(buttonWithCaption(form, "提交")));
    }
    // Taps the type field and picks the type of the row (top row 0).
    void chooseType(int row) {
        waitToastsGone();
        harness().tap(harness().worldCentre(form->getTypeLabel()));
        harness().stepFrames(1);
        auto* picker = dynamic_cast<ServiceQuetionTypeLayer*>(stack->getTopPage());
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(stack->getDepth(), 2);
        EXPECT_FALSE(form->isVisible());
        // The title box is taken down while the picker covers the form. A test must ask the form
        // for it again after chooseType and not hold on to an earlier pointer.
        EXPECT_EQ(form->getTitleBox(), nullptr);
        // Cells are numbered from the bottom, rows here from the top. With nine types, row 2 is
        // index 9 - 1 - 2 = 6 and row 8 is index 0.
        const int idx = picker->getRowCount() - 1 - row;
        // The lowest rows show once the list is scrolled down.
        if (!picker->getTable()->cellAtIndex(idx)) picker->getTable()->setContentOffset(engine::Point(0, 0));
        // Looked up a second time because the scroll may only now have built the cell; index 0,
        // the lowest row, has no cell while the list stands at its top.
        engine::TableViewCell* cell = picker->getTable()->cellAtIndex(idx);
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(tap(testsupport::findFirstOf<ServiceTTFBtn>(cell)));
        // The tap on the row is enough to pop the picker: the depth falls from 2 to 1 without a
        // call from here.
        EXPECT_EQ(stack->getDepth(), 1);
        EXPECT_TRUE(form->isVisible());
    }
    std::string labelText() const { return form->getContentLabel()->getString(); }
    // Puts the bytes where a picture chosen on the device would arrive. They are copied by range,
    // so zero bytes inside a PNG survive.
    void pick(const std::string& bytes) {
        ServicePlatform::storePickedImage(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }

    ServiceMainLayer* centre = nullptr;
    ServiceSubmitFAQMainLayer* stack = nullptr;
    ServiceSubmitFAQ* form = nullptr;
};

// Each refused submit is followed by filling just the field it named, so the three messages prove
// the order title, content, type.
TEST_F(ServiceFormsTest, TheFieldsAreCheckedInOrderAndATicketIsPosted) {
    submit();
    EXPECT_EQ(toasts(), std::vector<std::string>{"请输入标题"});
    form->getTitleBox()->setText("充值未到账");
    submit();
    EXPECT_EQ(toasts(), std::vector<std::string>{"请输入内容"});
    // Blanks are text: only an empty one is refused.
    form->getContentLabel()->setString(" ");
    submit();
    // The message has moved on to the type, which shows that the single blank got through the
    // content check.
    EXPECT_EQ(toasts(), std::vector<std::string>{"选择问题类型"});
    form->getContentLabel()->setString("昨天充的");
    EXPECT_EQ(site.count("question/saveQuestion"), 0u);

    // Row 2 carries the id 227 + 2 = 229, which must come back as questionType in the post.
    chooseType(2);
    EXPECT_EQ(form->getTypeLabel()->getString(), "充值问题");
    EXPECT_EQ(form->getTypeId()->getString(), "229");
    // The title typed before the picker is back.
    ASSERT_NE(form->getTitleBox(), nullptr);
    EXPECT_EQ(form->getTitleBox()->getText(), "充值未到账");

    site.setReply("question/saveQuestion", R"({"r": 1})");
    submit();
    ASSERT_TRUE(replied("question/saveQuestion"));
    const auto sent = site.requests("question/saveQuestion").at(0);
    EXPECT_FALSE(sent.multipart);
    // The pairs are compared as a list, so their order counts as well as their values.
    EXPECT_EQ(sent.fields, (Fields{{"playerId", "1024"}, {"title", "充值未到账"}, {"content", "昨天充的"},
                                   {"source", "2"}, {"questionType", "229"}}));
    EXPECT_TRUE(hasToast("提交问题成功"));
    // Cleared for the next ticket.
    EXPECT_EQ(form->getTitleBox()->getText(), "");
    EXPECT_EQ(form->getTypeLabel()->getString(), "点击选择问题类型");
    // The id goes back to null together with the caption, so the next ticket starts with no type
    // chosen.
    EXPECT_EQ(form->getTypeId(), nullptr);
    EXPECT_EQ(form->getContentText(), "");

    // A refusal shows its text and clears the form all the same.
    form->getTitleBox()->setText("t");
    form->getContentLabel()->setString("c");
    chooseType(0);
    site.setReply("question/saveQuestion", R"({"r": 0, "info": "今天提交太多了"})");
    submit();
    // The site counts requests over the whole test: the refused ticket is the second one and sits
    // at index 1.
    ASSERT_TRUE(replied("question/saveQuestion", 2));
    EXPECT_EQ(site.requests("question/saveQuestion").at(1).field("questionType"), "227");
    EXPECT_TRUE(hasToast("今天提交太多了"));
    EXPECT_EQ(form->getTitleBox()->getText(), "");
}

// The text is typed and then deleted so that a form restoring the last non-empty title would bring
// back "x" and fail. Row 8 also takes chooseType through its scrolling branch.
TEST_F(ServiceFormsTest, ADeletedTitleStaysEmptyAcrossThePicker) {
    form->getTitleBox()->setText("x");
    form->getTitleBox()->setText("");
    chooseType(8);
    EXPECT_EQ(form->getTypeLabel()->getString(), "其他问题");
    EXPECT_EQ(form->getTitleBox()->getText(), "");
}

TEST_F(ServiceFormsTest, TheTextAreaOpensItsBoxOnATapAndTakesFiveHundredCharacters) {
    engine::Scale9Sprite* area = form->getContentArea();
    EXPECT_EQ(area->getContentSize(), engine::Size(240, 130));
    const engine::Point inside(100, 200), outside(300, 120);

    // A drag of 10 points or more opens nothing.
    int finger = harness().press(inside);
    // 12 points is just past the limit of 10, so the release ends a drag and not a tap.
    harness().move(finger, inside + engine::Point(0, 12));
    harness().release(finger, inside + engine::Point(0, 12));
    EXPECT_EQ(form->getContentEditBox(), nullptr);

    harness().tap(inside);
    GameEditBox* box = form->getContentEditBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getPosition(), engine::Point(160, 290));
    EXPECT_EQ(box->getMaxLength(), 500);
    EXPECT_EQ(form->getContentLabel()->getLabel()->getColor(), engine::Color3B(166, 166, 166));

    harness().stepFrames(1);
    harness().tap(harness().worldCentre(box));
    testsupport::EditBoxTyping keyboard;
    ASSERT_EQ(keyboard.editing(), box);
    std::string text;
    // The sentence has 11 characters, so 60 of them make 660, well over the limit. The cut at 500
    // is in characters: in UTF-8 the kept text is 1500 bytes long.
    for (int i = 0; i < 60; ++i) text += "问题描述很长的一段话。";
    keyboard.type(text);
    EXPECT_EQ(engine::EditBox::utf8Length(box->getText()), 500u);
    // The label follows the box while typing goes on, not only when the box closes.
    EXPECT_EQ(labelText(), box->getText());

    // A tap outside closes the box; the label is white again.
    keyboard.cancel();
    harness().tap(outside);
    EXPECT_EQ(form->getContentEditBox(), nullptr);
    EXPECT_EQ(form->getContentLabel()->getLabel()->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(engine::EditBox::utf8Length(labelText()), 500u);

    // Opened again, the box holds the text written so far.
    harness().tap(inside);
    // The form let go of the first box when it closed, so the reopened one is fetched from the
    // form and the old pointer is left alone.
    ASSERT_NE(form->getContentEditBox(), nullptr);
    EXPECT_EQ(form->getContentEditBox()->getText(), labelText());
}

// With a picture the submit runs in two steps: the toast and the lock come at once, the multipart
// request only after a delay. One upload succeeds and one fails, and both must end unlocked and
// cleared.
TEST_F(ServiceFormsTest, WithAScreenshotTheTicketIsUploadedAfterTheToast) {
    const std::string shot = pngBytes(5, 7);
    pick(shot);
    ASSERT_NE(form->getViewButton(), nullptr);
    EXPECT_EQ(form->getViewButton()->getPosition(), engine::Point(240, 150));
    EXPECT_FLOAT_EQ(form->getViewButton()->getScaleX(), 0.5f);

    // "查看" shows it; the title box goes while the viewer is up.
    form->getTitleBox()->setText("截图");
    waitToastsGone();
    ASSERT_TRUE(tap(form->getViewButton()));
    auto viewers = testsupport::findAllByType(SocketDataAndLoad::Instance(), "FullScreenImageLayer");
    ASSERT_EQ(viewers.size(), 1u);
    EXPECT_EQ(form->getTitleBox(), nullptr);
    harness().step(1.1f);
    harness().tap(engine::Point(160, 240));
    harness().step(1.1f);
    EXPECT_EQ(testsupport::findAllByType(SocketDataAndLoad::Instance(), "FullScreenImageLayer").size(), 0u);
    // The box is back with its text, as after the picker, though here it was the viewer that
    // displaced it.
    ASSERT_NE(form->getTitleBox(), nullptr);
    EXPECT_EQ(form->getTitleBox()->getText(), "截图");

    form->getContentLabel()->setString("看图");
    chooseType(3);
    site.setReply("question/saveQuestion", R"({"r": 1})");
    submit();
    EXPECT_TRUE(hasToast("正在上传，请稍等 ... ..."));
    EXPECT_TRUE(formLocked());
    EXPECT_TRUE(form->isUploadPending());
    // The delay is pinned from both sides: nothing is sent by 1.4 s, and at 1.4 + 0.2 = 1.6 s the
    // request is there.
    harness().step(1.4f);
    EXPECT_EQ(site.count("question/saveQuestion"), 0u);
    harness().step(0.2f);
    // No waiting is needed here: the upload runs to its end inside the step, so the request, the
    // reply and the cleared form can be checked straight away.
    ASSERT_EQ(site.count("question/saveQuestion"), 1u);
    const auto sent = site.requests("question/saveQuestion")[0];
    EXPECT_TRUE(sent.multipart && sent.parsed);
    EXPECT_EQ(sent.fields, (Fields{{"playerId", "1024"}, {"title", "截图"}, {"content", "看图"}, {"source", "2"},
                                   {"questionType", "230"}}));
    ASSERT_TRUE(sent.file.has_value());
    EXPECT_EQ(*sent.file, shot);
    EXPECT_FALSE(formLocked());
    EXPECT_TRUE(hasToast("提交问题成功"));
    EXPECT_EQ(form->getViewButton(), nullptr);
    EXPECT_EQ(form->getPictureButton()->getBtnName()->getString(), "点击选择图片");

    // A failed upload: the failure text, the lock gone, the form cleared.
    pick(shot);
    form->getTitleBox()->setText("t");
    form->getContentLabel()->setString("c");
    // The earlier success cleared every field and dropped the picture, so all of them are set
    // again before the failing upload.
    chooseType(1);
    site.setMode("question/saveQuestion", testsupport::FakeServiceSite::Mode::Close);
    submit();
    harness().step(1.6f);
    EXPECT_TRUE(hasToast("网络延迟，提交数据失败"));
    EXPECT_FALSE(formLocked());
    EXPECT_EQ(form->getViewButton(), nullptr);
}

} // namespace
} // namespace servicetest
