/*
 * Checks a text box that keeps its real text apart from what its label shows: a placeholder, dots
 * or a shortened copy. The tests set text directly or tap the box and type through the simulated
 * keyboard in keys, then compare shown() with getText(). Others check how the scene rises above
 * the keyboard and which events are reported, and in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/BareSceneTest.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/views/EditBoxDelegate.h"
#include "support/EditBoxTyping.h"
#include "ui/AotoEditBoxDelegate.h"
#include "ui/GameEditBox.h"

using namespace engine;
using testsupport::EditBoxTyping;

namespace {

// One dot stands for one character, whatever its length in bytes.
const std::string kDot = "\u25CF";

// Records the callbacks in order as strings, so a single comparison checks both which events came
// and their sequence.
class Events : public EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox* b) override { log.push_back(b ? "began" : "?"); }
    void editBoxEditingDidEnd(EditBox*) override { log.push_back("ended"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { log.push_back("changed:" + text); }
    void editBoxReturn(EditBox*) override { log.push_back("return"); }
    std::vector<std::string> log;
};

class GameEditBoxTest : public testsupport::BareSceneTest {
protected:
    GameEditBox* addBox(const Point& centre, const Size& size = Size(170, 30)) {
        GameEditBox* box = GameEditBox::create(size, Node::create());
        EXPECT_NE(box, nullptr);
        box->setPosition(centre);
        h.scene()->addChild(box);
        return box;
    }
    // Returns what the player sees, which may differ from getText().
    std::string shown(GameEditBox* box) { return box->getDisplayLabel()->getString(); }
    EditBoxTyping keys;
};

TEST_F(GameEditBoxTest, DisplayLabelSitsInAViewOfTheBoxsSize) {
    GameEditBox* box = addBox(Point(160, 300), Size(170, 30));
    LabelTTF* label = box->getDisplayLabel();
    EXPECT_EQ(label->getFontName(), "Thonburi");
    // The font size follows the box height: 30 * 0.68 = 20.4.
    EXPECT_FLOAT_EQ(label->getFontSize(), 30 * 0.68f);
    EXPECT_EQ(label->getAnchorPoint(), Point(0, 0.5f));
    // Anchored at its left middle, the label starts 5 from the left edge at half the box height.
    EXPECT_EQ(label->getPosition(), Point(5, 15));
    ScrollView* view = box->getDisplayView();
    EXPECT_EQ(view->getViewSize(), Size(170, 30));
    EXPECT_EQ(view->getZOrder(), GameEditBox::kLabelZOrder);
    EXPECT_FALSE(view->isTouchEnabled());
    EXPECT_EQ(box->getTouchPriority(), -127);
}

TEST_F(GameEditBoxTest, PasswordEmptyAndLongTexts) {
    GameEditBox* box = addBox(Point(160, 300));
    box->setPlaceHolder("name");
    box->setPlaceholderFontColor(Color3B(1, 2, 3));
    box->setFontColor(Color3B(200, 100, 50));
    EXPECT_EQ(shown(box), "name");
    EXPECT_EQ(box->getDisplayLabel()->getColor(), Color3B(1, 2, 3));

    box->setInputFlag(EditBoxInputFlag::Password);
    // Masking affects only the label; getText() still returns the real characters.
    box->setText("abc");
    EXPECT_EQ(shown(box), kDot + kDot + kDot);
    EXPECT_EQ(box->getDisplayLabel()->getColor(), Color3B(200, 100, 50));
    EXPECT_EQ(box->getText(), "abc");
    // Two characters of three bytes each give two dots, not six.
    box->setText("\xE4\xBD\xA0\xE5\xA5\xBD");
    EXPECT_EQ(shown(box), kDot + kDot);
    box->setText("");
    EXPECT_EQ(shown(box), "name");
    EXPECT_EQ(box->getDisplayLabel()->getColor(), Color3B(1, 2, 3));

    // Null is ignored.
    box->setText("kept");
    // The cast selects the overload that takes a C string.
    box->setText(static_cast<const char*>(nullptr));
    box->setPlaceHolder(static_cast<const char*>(nullptr));
    EXPECT_EQ(box->getText(), "kept");
    EXPECT_EQ(box->getPlaceHolder(), "name");

    GameEditBox* plain = addBox(Point(160, 200));
    std::string text;
    // Changing letters show which part is kept: the first 150 characters, not the last.
    for (int i = 0; i < 200; ++i) text += static_cast<char>('a' + i % 26);
    plain->setText(text);
    EXPECT_EQ(shown(plain), text.substr(0, 150));
    // Characters, not bytes: 149 Chinese characters stay whole, 150 show, 151 are cut.
    std::string cjk;
    // Each character takes three bytes, so the limit of 150 characters is 450 bytes. A limit
    // counted in bytes would stop after 50 characters.
    for (int i = 0; i < 151; ++i) cjk += "\xE5\xA5\xBD";
    plain->setText(cjk);
    EXPECT_EQ(shown(plain), cjk.substr(0, 150 * 3));
    plain->setText(cjk.substr(0, 149 * 3));
    EXPECT_EQ(shown(plain), cjk.substr(0, 149 * 3));
}

TEST_F(GameEditBoxTest, TypingShowsTheWholeTextAndEndingShowsTheGamesCut) {
    GameEditBox* box = addBox(Point(160, 300));
    Events events;
    box->setDelegate(&events);
    h.tapNode(box);
    ASSERT_EQ(keys.editing(), box);
    std::string text(200, 'q');
    keys.type(text);
    // The limit of 150 does not apply while typing. It returns when editing ends, and even then
    // getText() keeps all 200 characters.
    EXPECT_EQ(shown(box), text);
    EXPECT_TRUE(keys.pressReturn());
    EXPECT_EQ(shown(box), text.substr(0, 150));
    EXPECT_EQ(box->getText(), text);
    // The typed string arrives as one change, and return is reported before the end of editing.
    EXPECT_EQ(events.log, (std::vector<std::string>{"began", "changed:" + text, "return", "ended"}));

    // Ending without the return key shows the game's display too.
    box->setInputFlag(EditBoxInputFlag::Password);
    h.tapNode(box);
    // Deleting 198 of the 200 characters leaves two, which are masked during editing as well as
    // after it.
    keys.backspace(198);
    EXPECT_EQ(shown(box), kDot + kDot);
    keys.cancel();
    EXPECT_EQ(shown(box), kDot + kDot);
    EXPECT_EQ(events.log.back(), "ended");
}

TEST_F(GameEditBoxTest, ABoxUnderTheKeyboardLiftsTheSceneByTheOverlapAndBack) {
    GameEditBox* low = addBox(Point(160, 40), Size(170, 30));  // bottom at 25
    addBox(Point(160, 400));
    h.tapNode(low);
    keys.showKeyboard(Rect(0, 0, 320, 216), 0.25f);
    h.step(0.3f);
    // The keyboard's top is at 216 and the box's bottom at 40 - 15 = 25, so the scene rises by
    // 191. Stepping 0.3 outlasts the 0.25 animation.
    EXPECT_FLOAT_EQ(h.scene()->getPositionY(), 216 - 25);
    EXPECT_FLOAT_EQ(low->getAdjustHeight(), 191);
    keys.hideKeyboard(0.25f);
    h.step(0.3f);
    EXPECT_FLOAT_EQ(h.scene()->getPositionY(), 0);

    // A box above the keyboard moves nothing.
    keys.pressReturn();
    // The high box was added last; its bottom is at 400 - 15 = 385.
    auto* high = dynamic_cast<GameEditBox*>(h.scene()->getChildren().back());
    ASSERT_NE(high, nullptr);
    h.tapNode(high);
    keys.showKeyboard();
    h.step(0.3f);
    EXPECT_FLOAT_EQ(h.scene()->getPositionY(), 0);
}

// Return is pressed, yet only begin, change and end are posted, each with the box as its object.
TEST_F(GameEditBoxTest, NotifyingDelegatePostsEachEventWithTheBox) {
    GameEditBox* box = addBox(Point(160, 300));
    AotoEditBoxDelegate* notify = AotoEditBoxDelegate::create();
    box->setDelegate(notify);
    std::vector<std::pair<std::string, Ref*>> posts;
    NotificationCenter::getInstance()->setPostObserver(
        [&](const std::string& name, Ref* object) { posts.emplace_back(name, object); });
    h.tapNode(box);
    keys.type("hi");
    keys.pressReturn();
    // The observer refers to the local posts, so it is removed before that goes out of scope.
    NotificationCenter::getInstance()->setPostObserver(nullptr);
    EXPECT_EQ(posts, (std::vector<std::pair<std::string, Ref*>>{{"AotoEditBoxDelegateDidBegin_Msg", box},
                                                               {"AotoEditBoxDelegateChanged_Msg", box},
                                                               {"AotoEditBoxDelegateDidEnd_Msg", box}}));
}

// Removal stops the editing without an end event, so the log holds nothing after the start.
TEST_F(GameEditBoxTest, RemovingTheBoxWhileTypingIsQuiet) {
    GameEditBox* box = addBox(Point(160, 40));
    Events events;
    box->setDelegate(&events);
    h.tapNode(box);
    keys.showKeyboard();
    h.step(0.3f);
    box->removeFromParent();
    EXPECT_EQ(keys.editing(), nullptr);
    // No step runs after the removal, so the scene must drop back at once and not by animation.
    EXPECT_FLOAT_EQ(h.scene()->getPositionY(), 0);
    EXPECT_EQ(events.log, std::vector<std::string>{"began"});
}

} // namespace
