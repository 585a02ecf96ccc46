// The tap-to-edit field in every form that uses it, and the emoticon picker.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/views/ScrollView.h"
#include "social/AddFriendDialog.h"
#include "social/ExpressionLayer.h"
#include "social/FriendPopUpBox.h"
#include "social/MailWriteLayer.h"
#include "social/NormalChatDialog.h"
#include "social/PowerChatDialog.h"
#include "social/TapEditField.h"
#include "socket/InputMessage.h"
#include "support/EditBoxTyping.h"
#include "ui/GameEditBox.h"
#include "ui/RadioButton.h"
#include "ui/VariableScrollLabel.h"
#include "support/BareSceneTest.h"

namespace {

using engine::Color3B;

// The expected label colours are compared by value, so a change to a form's colours has to be
// repeated in its row below. They must stay defined above kFieldCases, since globals of one file
// are initialised in order of definition and the table copies them.
const Color3B kGrey(166, 166, 166);
const Color3B kWhite(255, 255, 255);
const Color3B kBlack(0, 0, 0);

struct FieldCase {
    // Ends up in the generated test name, so googletest needs it to be unique in the table and
    // made of letters, digits or underscores only.
    const char* name;
    // Builds the owner on the scene and returns its field.
    std::function<TapEditField*(engine::Scene*)> open;
    std::string placeholder;
    // In order: before the first tap, while the box is open, and after return has ended the
    // editing.
    Color3B placeholderColor, editingColor, restingColor;
    // The limit the opened box must report, which is the same number the placeholder text tells
    // the player.
    int maxLength;
};

// Callers read the field from the owner before this call. A null owner is not added and comes with
// a null field, which the test's ASSERT_NE then reports instead of a crash.
TapEditField* addTo(engine::Scene* scene, engine::Node* owner, TapEditField* field) {
    if (owner) scene->addChild(owner);
    return field;
}

// Only the functions are stored here. Each one runs inside the test body, when the harness has a
// scene, so no node is built during static initialisation. A new form needs only a new row.
const FieldCase kFieldCases[] = {
    {"NormalChatDialog",
     [](engine::Scene* s) {
         NormalChatDialog* d = NormalChatDialog::create(nullptr, nullptr, nullptr);
         return addTo(s, d, d ? d->getField() : nullptr);
     },
     "请输入聊天内容(最多60字)", kGrey, kWhite, kWhite, 60},
    {"PowerChatDialog",
     [](engine::Scene* s) {
         PowerChatDialog* d = PowerChatDialog::create(nullptr, nullptr, nullptr);
         // The cast gives this return the same type as the last one. A lambda without a declared
         // return type must deduce one type from all its returns, and a plain nullptr would break
         // that.
         if (!d) return static_cast<TapEditField*>(nullptr);
         s->addChild(d);
         // Before the costs arrive the label is empty; the reply shows the placeholder.
         EXPECT_EQ(d->getInputTxt(), "");
         // The bare scene has no server link, so the reply is built by hand in the shape of a real
         // one, with the data under "m", and passed straight to fadeSp. One cost is enough for the
         // field to show its placeholder.
         Json::Value costs;
         costs["m"]["sendSpeakerNum"] = 1;
         InputMessage* msg = InputMessage::CreateInputMessage(PowerChatDialog::kMsgToolData, costs, 0, 0);
         d->fadeSp(msg);
         // The test drops its own reference only after fadeSp has used the message.
         msg->release();
         return d->getField();
     },
     "请输入聊天内容(最多60字)", kBlack, kGrey, kBlack, 60},
    {"AddFriendDialog",
     [](engine::Scene* s) {
         AddFriendDialog* d = AddFriendDialog::create(nullptr, nullptr, nullptr, false);
         if (!d) return static_cast<TapEditField*>(nullptr);
         s->addChild(d);
         EXPECT_EQ(d->getField(), nullptr) << "no field before the message form";
         // Called directly with the arguments of a button callback, this switches the dialog to
         // its message form. The field exists only from here on, so it must be asked for
         // afterwards.
         d->enterMailLayer(nullptr, 0);
         return d->getField();
     },
     "请输入聊天内容(最多60字)", kGrey, kWhite, kWhite, 60},
    {"MailWriteLayer",
     [](engine::Scene* s) {
         MailWriteLayer* page = MailWriteLayer::create();
         // The page is told to show its writing form before its body field is asked for.
         if (page) page->showWriteMail(nullptr);
         return addTo(s, page, page ? page->getBody() : nullptr);
     },
     "请输入邮件内容(最多500字)", kGrey, kGrey, kWhite, 500},
    {"FriendPopUpBox",
     [](engine::Scene* s) {
         FriendPopUpBox* box = FriendPopUpBox::create();
         // The box is tested on its message page, so that page is added before the field is read.
         if (box) box->addPage(FriendPopUpBox::kMessage);
         return addTo(s, box, box ? box->getField() : nullptr);
     },
     "请输入邮件内容(最多500字)", kGrey, kGrey, kWhite, 500},
};

class TapEditFieldTest : public testsupport::BareSceneTest, public ::testing::WithParamInterface<FieldCase> {
protected:
    // The field's label is a scrolling wrapper; the colour is read from the text label inside it.
    Color3B colour(TapEditField* f) const { return f->getLabel()->getLabel()->getColor(); }
    engine::Point centre(engine::Node* n) const { return testsupport::Harness::worldCentre(n); }
    // A frame passes after the tap, so that the checks see the state once the touch has been
    // handled.
    void tapAt(const engine::Point& p) {
        h.tap(p);
        h.stepFrames(1);
    }
    testsupport::EditBoxTyping keyboard;
};

// Runs once for each form as one chain: untouched, dragged, first tap, typing, return, second tap,
// touch outside, reset. Every stage starts from the state the one before it left, so the steps
// can't be reordered or cut out singly.
TEST_P(TapEditFieldTest, FirstTapClearsThePlaceholderAndTheBoxFollowsTheLabel) {
    const FieldCase& c = GetParam();
    TapEditField* field = c.open(h.scene());
    ASSERT_NE(field, nullptr);
    h.stepFrames(2);
    // Untouched, the field hands on its placeholder.
    EXPECT_EQ(field->getText(), c.placeholder);
    EXPECT_EQ(colour(field), c.placeholderColor);
    EXPECT_TRUE(field->isFirstTap());

    // A drag of 10 points or more inside the area opens nothing.
    const engine::Point middle = centre(field->getArea());
    int finger = h.press(middle);
    // Exactly 10 points is the smallest vertical move that must be refused.
    h.move(finger, engine::Point(middle.x, middle.y + 10));
    h.release(finger);
    h.stepFrames(1);
    EXPECT_EQ(field->getBox(), nullptr);
    EXPECT_EQ(field->getText(), c.placeholder);

    // A tap: the placeholder goes and a box opens where the form wants it, with the keyboard in it.
    finger = h.press(middle);
    // Moves 30 points sideways but only 9 up and still counts as a tap, so only the vertical
    // distance decides, and 9 is the largest whole number accepted.
    h.move(finger, engine::Point(middle.x + 30, middle.y + 9));
    h.release(finger);
    h.stepFrames(1);
    GameEditBox* box = field->getBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isEditing());
    EXPECT_EQ(field->getText(), "");
    EXPECT_EQ(colour(field), c.editingColor);
    EXPECT_EQ(box->getMaxLength(), c.maxLength);
    // The box has a placeholder of its own, one constant for all forms, which is not the form text
    // in c.placeholder.
    EXPECT_EQ(box->getPlaceHolder(), TapEditField::kBoxPlaceholder);
    EXPECT_EQ(box->getPosition(), field->getStyle().boxPosition);

    // Typing shows in the label; the end of editing rests it and drops the box.
    ASSERT_TRUE(keyboard.type("三国"));
    // The label already has the text before return is pressed, so it follows each change and not
    // just the end of the editing.
    EXPECT_EQ(field->getText(), "三国");
    ASSERT_TRUE(keyboard.pressReturn());
    // The resting colour must be there at once, while the box may take up to two more frames to
    // go.
    EXPECT_EQ(colour(field), c.restingColor);
    h.stepFrames(2);
    EXPECT_EQ(field->getBox(), nullptr);

    // A later tap keeps the text and gives it to the new box.
    tapAt(middle);
    ASSERT_NE(field->getBox(), nullptr);
    EXPECT_EQ(field->getText(), "三国");
    EXPECT_EQ(field->getBox()->getText(), "三国");
    // Typing goes on behind the text handed to the box: "三国" and then "演义" give "三国演义".
    ASSERT_TRUE(keyboard.type("演义"));
    EXPECT_EQ(field->getText(), "三国演义");

    // A touch elsewhere closes the box.
    tapAt(engine::Point(5, 5));
    EXPECT_EQ(field->getBox(), nullptr);
    EXPECT_EQ(field->getText(), "三国演义");

    // Back to the starting state: with the first-tap flag set again, the next tap would clear the
    // text once more.
    field->showPlaceholder();
    EXPECT_EQ(field->getText(), c.placeholder);
    EXPECT_TRUE(field->isFirstTap());
}

// The lambda replaces the row's index by its name, so a failure reads
// Forms/TapEditFieldTest.<test>/MailWriteLayer instead of ending in /3.
INSTANTIATE_TEST_SUITE_P(Forms, TapEditFieldTest, ::testing::ValuesIn(kFieldCases),
                         [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

class ExpressionLayerTest : public testsupport::BareSceneTest {
protected:
    // Finds the picker's cell for an emoticon id, or null if there is none. The predicate accepts
    // only RadioButtons, which the static_cast relies on.
    RadioButton* cell(ExpressionLayer* picker, int id) {
        return static_cast<RadioButton*>(testsupport::findFirst(picker, [id](const engine::Node* n) {
            auto* b = dynamic_cast<const RadioButton*>(n);
            return b && b->getID() == id;
        }));
    }
};

// The length is checked before the code is added, so a text of exactly 60 bytes still grows to 64,
// while one of 61 bytes stays as it is.
TEST_F(ExpressionLayerTest, CodesGoOnWhileTheTextIsAtMostSixtyBytes) {
    VariableScrollLabel* label =
        VariableScrollLabel::create("Thonburi", 12, engine::TextHAlignment::Left, engine::Size(200, 40));
    ASSERT_NE(label, nullptr);
    ExpressionLayer* picker = ExpressionLayer::create(label);
    ASSERT_NE(picker, nullptr);
    h.scene()->addChild(picker);
    h.stepFrames(2);
    // Thirty cells, for the ids 0 to 29 that the codes /@00 to /@29 are made from.
    EXPECT_EQ(testsupport::findAllByType(picker, "RadioButton").size(), 30u);
    EXPECT_EQ(picker->getScrollView()->getTouchMode(), engine::TouchMode::OneByOne);
    EXPECT_EQ(picker->getScrollView()->getTouchPriority(), ExpressionLayer::kTouchPriority);

    struct Case {
        std::string before;
        int id;
        std::string after;
    };
    const std::string sixty = std::string(20 * 3 - 0, 'x');
    // Each 汉 takes three bytes in UTF-8, so twenty of them fill 60 bytes. The "a" added in the
    // table makes 61, which shows that bytes are counted: by characters it would be only 21.
    const std::string twentyHan = [] {
        std::string s;
        for (int i = 0; i < 20; ++i) s += "汉";
        return s;
    }();
    // An id is written with two digits, so 7 gives "/@07". The placeholder is replaced, real text
    // is extended, and an empty text becomes just the code.
    const Case cases[] = {
        {ExpressionLayer::kPlaceholder, 7, "/@07"},
        {"/@07", 7, "/@07/@07"},
        {sixty, 29, sixty + "/@29"},
        {twentyHan + "a", 0, twentyHan + "a"},  // 61 bytes: nothing more
        {"", 12, "/@12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        label->setString(c.before);
        // Calling the handler directly also reaches cells that are scrolled out of view and could
        // not be tapped.
        picker->selectExpression(cell(picker, c.id), 0);
        EXPECT_EQ(label->getString(), c.after);
    }
    // The cells themselves append, the same one again and again; the top
    // rows show first.
    label->setString("");
    RadioButton* top = cell(picker, 27);
    ASSERT_NE(top, nullptr);
    // The second tap hits a radio button that is already selected; it must add its code all the
    // same.
    for (int i = 0; i < 2; ++i) {
        h.tapNode(top);
        h.stepFrames(1);
    }
    EXPECT_EQ(label->getString(), "/@27/@27");
    h.tapNode(cell(picker, 3));
    h.stepFrames(1);
    EXPECT_EQ(label->getString(), "/@27/@27") << "the bottom row is out of view";
}

// The picker hangs on the scene and not on the dialog, so it does not go with the dialog by
// itself. Three ways of closing it are checked: the button again, the close notification, and
// removal of the dialog.
TEST_F(ExpressionLayerTest, TheDialogsButtonTogglesThePickerOnTheScene) {
    NormalChatDialog* dialog = NormalChatDialog::create(nullptr, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    h.scene()->addChild(dialog);
    h.stepFrames(1);
    dialog->pressExpressionBtn(nullptr, 0);
    ExpressionLayer* picker = dialog->getExpression();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getParent(), h.scene());
    // It starts 180 points below its place and slides up; 0.6 seconds are enough to arrive.
    EXPECT_EQ(picker->getPositionY(), -180);
    h.step(0.6f);
    EXPECT_EQ(picker->getPosition(), engine::Point(0, 0));
    // An untouched field: the code replaces the placeholder.
    picker->selectExpression(testsupport::findFirstOf<RadioButton>(picker), 0);
    EXPECT_EQ(dialog->getInputTxt(), "/@00");
    // Its first tap keeps a code that is already there.
    h.tapNode(dialog->getInputFrame());
    h.stepFrames(1);
    // The first tap clears only the placeholder. Here the code has already replaced it, so the
    // text must survive.
    EXPECT_EQ(dialog->getInputTxt(), "/@00");

    dialog->pressExpressionBtn(nullptr, 0);
    EXPECT_EQ(dialog->getExpression(), nullptr);
    // Searching the scene proves that the node is really gone, and not merely that the dialog has
    // forgotten its pointer.
    EXPECT_EQ(testsupport::findByType(h.scene(), "ExpressionLayer"), nullptr);

    dialog->pressExpressionBtn(nullptr, 0);
    ASSERT_NE(dialog->getExpression(), nullptr);
    engine::NotificationCenter::getInstance()->postNotification("CloseBaseDialogLayerMsg");
    EXPECT_EQ(dialog->getExpression(), nullptr);
    EXPECT_EQ(dialog->getField()->getBox(), nullptr);
    dialog->pressExpressionBtn(nullptr, 0);
    // The dialog is removed with its picker still open. From here on only the scene is queried,
    // since the dialog may already be destroyed.
    dialog->removeFromParent();
    EXPECT_EQ(testsupport::findByType(h.scene(), "ExpressionLayer"), nullptr);
}

} // namespace
