/*
 * Drives EditBox through a Harness, which supplies the scene, the clock and the touches, while
 * EditBoxTyping plays the part of the keyboard. A tap on a box starts editing, typed text then
 * goes to that box, and an Events delegate logs what it hears as strings, so both content and
 * order can be compared. The later tests show and hide a keyboard through IMEDispatcher and check
 * how far the scene is lifted to keep the edited box in view. Positions and durations are chosen
 * so that the expected numbers can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/views/EditBox.h"
#include "engine/views/EditBoxDelegate.h"
#include "engine/views/IMEDelegate.h"
#include "engine/views/IMEDispatcher.h"
#include "support/EditBoxTyping.h"
#include "engine/host/TextInput.h"
#include "support/Harness.h"

using namespace engine;
using testsupport::EditBoxTyping;
using testsupport::Harness;

namespace {

// U+25CF takes three bytes in UTF-8, so expected masks are built by joining whole strings, one for
// each character hidden.
const std::string kDot = "\u25CF";

// The name is put before each entry, which lets a test with two boxes tell whose event it was. A
// box is given a plain pointer to this object, so the tests keep it as a local and read the log
// directly.
class Events : public EditBoxDelegate {
public:
    explicit Events(std::string name = "") : name(std::move(name)) {}
    void editBoxEditingDidBegin(EditBox*) override { log.push_back(name + "began"); }
    void editBoxEditingDidEnd(EditBox*) override { log.push_back(name + "ended"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { log.push_back(name + "changed:" + text); }
    void editBoxReturn(EditBox*) override { log.push_back(name + "return"); }
    std::string name;
    std::vector<std::string> log;
};

class EditBoxTest : public ::testing::Test {
protected:
    // The position is the centre of the box: at (160, 240) the default 170 x 30 size covers x
    // 75..245 and y 225..255. Tests pick their tap points from that rectangle.
    EditBox* addBox(const Point& centre, const Size& size = Size(170, 30)) {
        EditBox* box = EditBox::create(size, Node::create());
        box->setPosition(centre);
        h.scene()->addChild(box);
        return box;
    }

    Harness h;
    EditBoxTyping keys;
};

// One box is reused for all cases, so each case also shows that nothing is left over from the one
// before, such as the placeholder colour after an empty text.
TEST_F(EditBoxTest, DisplayShowsPlaceholderMasksPasswordsAndKeepsTheRealText) {
    EditBox* box = addBox(Point(160, 240));
    box->setPlaceHolder("请输入");
    box->setFontColor(colors::yellow);
    box->setPlaceholderFontColor(Color3B(166, 166, 166));
    struct Case {
        const char* title;
        EditBoxInputFlag flag;
        std::string text;
        std::string shown;
        bool placeholder;
    };
    // Far wider than the 170 point box, to show that the display text is not shortened to fit.
    const std::string longText(200, 'a');
    for (const Case& c : {
             Case{"empty", EditBoxInputFlag::InitialCapsSentence, "", "请输入", true},
             Case{"empty password", EditBoxInputFlag::Password, "", "请输入", true},
             Case{"password", EditBoxInputFlag::Password, "abc", kDot + kDot + kDot, false},
             Case{"Chinese password", EditBoxInputFlag::Password, "密码", kDot + kDot, false},
             Case{"plain", EditBoxInputFlag::Sensitive, "张三 abc", "张三 abc", false},
             Case{"long", EditBoxInputFlag::InitialCapsSentence, longText, longText, false},
         }) {
        SCOPED_TRACE(c.title);
        box->setInputFlag(c.flag);
        box->setText(c.text);
        EXPECT_EQ(box->getText(), c.text);
        EXPECT_EQ(box->getDisplayText(), c.shown);
        // Queries give the masked or placeholder text as well; getText() alone returns what was
        // really entered.
        EXPECT_EQ(box->queryText(), c.shown);
        EXPECT_EQ(box->isShowingPlaceholder(), c.placeholder);
        EXPECT_EQ(box->getDisplayColor(), c.placeholder ? Color3B(166, 166, 166) : colors::yellow);
    }
}

TEST_F(EditBoxTest, DisplayHookFollowsEveryChange) {
    // Records the display text at the moment of each hook call, so a missing or doubled call
    // changes the list.
    struct Counting : EditBox {
        void onDisplayTextChanged() override { shown.push_back(getDisplayText()); }
        std::vector<std::string> shown;
    };
    // Made with new because EditBox::create would build a plain EditBox without the hook. The init
    // and autorelease steps therefore have to be done here.
    auto* box = new Counting();
    ASSERT_TRUE(box->initWithSizeAndBackground(Size(100, 30), nullptr));
    box->autorelease();
    box->setPosition(160, 240);
    h.scene()->addChild(box);
    // Drops whatever setting up the box recorded, so the list starts with the placeholder.
    box->shown.clear();
    box->setPlaceHolder("name");
    box->setText("ab");
    box->setInputFlag(EditBoxInputFlag::Password);
    h.tap(Point(160, 240));
    keys.type("c");
    keys.backspace();
    // One entry for each step that changes the display: placeholder, text, masking, the typed "c"
    // and the backspace. The tap that opens the box adds none.
    EXPECT_EQ(box->shown, (std::vector<std::string>{"name", "ab", kDot + kDot, kDot + kDot + kDot, kDot + kDot}));
}

TEST_F(EditBoxTest, MaximumLengthCountsCharactersAndCutsTypedTextAtABoundary) {
    EditBox* box = addBox(Point(160, 240));
    box->setMaxLength(5);
    h.tap(Point(160, 240));
    ASSERT_EQ(keys.editing(), box);
    EXPECT_TRUE(keys.type("ab"));
    // Two of the five places are taken, so the fourth character is dropped. The call still returns
    // true because part of the text went in; the result is 5 characters but 2 + 3 * 3 = 11 bytes.
    EXPECT_TRUE(keys.type("你好世界"));  // only 3 fit
    EXPECT_EQ(box->getText(), "ab你好世");
    EXPECT_EQ(EditBox::utf8Length(box->getText()), 5u);
    // With no place left nothing is inserted, and the return value says so.
    EXPECT_FALSE(keys.type("x"));
    EXPECT_EQ(box->getText(), "ab你好世");
    // Deleting takes a whole character.
    EXPECT_TRUE(keys.backspace());
    EXPECT_EQ(box->getText(), "ab你好");
    EXPECT_FALSE(keys.typeEach("界啊吗"));  // the first fits, the rest not
    EXPECT_EQ(box->getText(), "ab你好界");
    // One backspace for each of the five characters, whatever their byte length; one more on the
    // empty text returns false.
    keys.backspace(5);
    EXPECT_EQ(box->getText(), "");
    EXPECT_FALSE(keys.backspace());
    // Text set by code is not cut.
    box->setText("一二三四五六七");
    EXPECT_EQ(box->getText(), "一二三四五六七");
}

TEST_F(EditBoxTest, DelegateHearsBeganChangedReturnEnded) {
    EditBox* box = addBox(Point(160, 240));
    Events ev;
    box->setDelegate(&ev);
    EXPECT_FALSE(keys.type("x"));  // nothing is being edited
    h.tap(Point(160, 240));
    EXPECT_TRUE(box->isEditing());
    keys.type("李");
    keys.type("四");
    // Return both reports itself and closes the box, with "return" before "ended".
    EXPECT_TRUE(keys.pressReturn());
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(keys.editing(), nullptr);
    EXPECT_EQ(ev.log, (std::vector<std::string>{"began", "changed:李", "changed:李四", "return", "ended"}));

    // Closing the keyboard without return: ended alone.
    ev.log.clear();
    h.tap(Point(160, 240));
    EXPECT_TRUE(keys.cancel());
    EXPECT_EQ(ev.log, (std::vector<std::string>{"began", "ended"}));

    // Text set by code sends nothing.
    ev.log.clear();
    box->setText("x");
    EXPECT_TRUE(ev.log.empty());
}

TEST_F(EditBoxTest, OnlyATapInsideAVisibleBoxOpensTheKeyboard) {
    EditBox* box = addBox(Point(160, 240));  // x 75..245, y 225..255
    Events ev;
    box->setDelegate(&ev);
    h.tap(Point(160, 270));
    h.tap(Point(60, 240));
    // The press alone is not enough: the finger starts on the box but lifts at y 300, above its
    // top edge at 255.
    h.drag(Point(160, 240), Point(160, 300));  // ends outside
    EXPECT_FALSE(box->isEditing());
    box->setVisible(false);
    h.tap(Point(160, 240));
    EXPECT_FALSE(box->isEditing());
    EXPECT_TRUE(ev.log.empty());
    box->setVisible(true);
    // One point inside the lower left corner (75, 225).
    h.tap(Point(76, 226));
    EXPECT_TRUE(box->isEditing());
}

TEST_F(EditBoxTest, TouchPriorityDefaultsToMinus127AndSwallows) {
    EditBox* box = addBox(Point(160, 240));
    auto reg = h.touchDispatcher()->registrationOf(box);
    ASSERT_TRUE(reg.has_value());
    EXPECT_TRUE(reg->targeted);
    EXPECT_TRUE(reg->swallowsTouches);
    EXPECT_EQ(reg->priority, -127);
    box->setTouchPriority(-128);
    EXPECT_EQ(h.touchDispatcher()->registrationOf(box)->priority, -128);
    // Leaving the scene must also take the box out of the touch dispatcher.
    box->removeFromParent();
    EXPECT_FALSE(h.touchDispatcher()->isRegistered(box));
}

TEST_F(EditBoxTest, OpeningAnotherBoxEndsTheFirst) {
    EditBox* a = addBox(Point(160, 300));
    EditBox* b = addBox(Point(160, 200));
    Events ea("a."), eb("b.");
    a->setDelegate(&ea);
    b->setDelegate(&eb);
    h.tap(Point(160, 300));
    keys.type("1");
    h.tap(Point(160, 200));
    keys.type("2");
    EXPECT_EQ(a->getText(), "1");
    EXPECT_EQ(b->getText(), "2");
    // The first box hears "ended" although nobody closed it; the second is still open, so its log
    // has no end.
    EXPECT_EQ(ea.log, (std::vector<std::string>{"a.began", "a.changed:1", "a.ended"}));
    EXPECT_EQ(eb.log, (std::vector<std::string>{"b.began", "b.changed:2"}));
}

TEST_F(EditBoxTest, TheDevicesTypingReachesTheBoxBeingEditedOnly) {
    EditBox* a = addBox(Point(160, 300));
    EditBox* b = addBox(Point(160, 200));
    EXPECT_FALSE(TextInput::insertText("none"));
    h.tap(Point(160, 300));
    EXPECT_TRUE(TextInput::insertText("关羽"));
    h.tap(Point(160, 200));
    EXPECT_TRUE(TextInput::insertText("张飞"));
    EXPECT_EQ(a->getText(), "关羽");
    EXPECT_EQ(b->getText(), "张飞");
    b->closeKeyboard();
    EXPECT_FALSE(TextInput::insertText("lost"));
    h.tap(Point(160, 300));
    // Removal while editing cuts off the device's typing just as closeKeyboard() does.
    a->removeFromParent();
    EXPECT_FALSE(TextInput::insertText("lost"));
    EXPECT_EQ(a->getText(), "关羽");
}

TEST_F(EditBoxTest, LeavingTheSceneStopsEditingQuietly) {
    EditBox* box = addBox(Point(160, 50));
    Events ev;
    box->setDelegate(&ev);
    h.tap(Point(160, 50));
    keys.showKeyboard();
    h.step(0.3f);
    // Makes sure the keyboard really lifted the scene; otherwise the check for its return to (0,
    // 0) would prove nothing.
    EXPECT_NE(h.scene()->getPositionY(), 0);
    ev.log.clear();
    box->removeFromParent();
    EXPECT_EQ(keys.editing(), nullptr);
    EXPECT_TRUE(ev.log.empty());
    // No time is stepped after the removal, so the scene has to be back at once.
    EXPECT_EQ(h.scene()->getPosition(), Point(0, 0));
    EXPECT_FALSE(IMEDispatcher::getInstance()->isRegistered(box));
}

// Keeps a copy of the latest info for checks after the event. onShow runs inside the callback,
// which lets a test change the dispatcher's list while it is being walked.
class KeyboardObserver : public IMEDelegate {
public:
    void keyboardWillShow(IMEKeyboardNotificationInfo& info) override {
        events.push_back("show");
        last = info;
        if (onShow) onShow();
    }
    void keyboardWillHide(IMEKeyboardNotificationInfo& info) override {
        events.push_back("hide");
        last = info;
    }
    std::vector<std::string> events;
    IMEKeyboardNotificationInfo last;
    std::function<void()> onShow;
};

TEST_F(EditBoxTest, KeyboardEventsReachObserversWithRectangleAndDuration) {
    KeyboardObserver first, second;
    IMEDispatcher* d = IMEDispatcher::getInstance();
    d->addDelegate(&first);
    d->addDelegate(&second);
    d->addDelegate(&first);  // once only
    EXPECT_EQ(d->delegateCount(), 2u);

    // The first observer removes the second during the event: it is not called.
    first.onShow = [&] { d->removeDelegate(&second); };
    // The observers are called in the order they were added, so first gets to remove second before
    // its turn.
    keys.showKeyboard(Rect(0, 0, 320, 250), 0.3f);
    EXPECT_EQ(first.events, (std::vector<std::string>{"show"}));
    EXPECT_TRUE(second.events.empty());
    EXPECT_EQ(first.last.end, Rect(0, 0, 320, 250));
    // The keyboard slides in from just below the screen: same size, y at minus its height of 250.
    EXPECT_EQ(first.last.begin, Rect(0, -250, 320, 250));
    EXPECT_FLOAT_EQ(first.last.duration, 0.3f);
    EXPECT_TRUE(d->isKeyboardShown());
    EXPECT_EQ(d->getKeyboardRect(), Rect(0, 0, 320, 250));

    first.onShow = nullptr;
    keys.hideKeyboard(0.2f);
    EXPECT_EQ(first.events, (std::vector<std::string>{"show", "hide"}));
    EXPECT_EQ(first.last.begin, Rect(0, 0, 320, 250));
    EXPECT_FLOAT_EQ(first.last.duration, 0.2f);
    EXPECT_FALSE(d->isKeyboardShown());
    // The observers are locals and must be out of the dispatcher before the test returns; second
    // already left during the show event.
    d->removeDelegate(&first);
    EXPECT_EQ(d->delegateCount(), 0u);
}

TEST_F(EditBoxTest, BoxUnderTheKeyboardMovesTheSceneUpByTheOverlapAndBack) {
    EditBox* low = addBox(Point(160, 50));    // y 35..65
    EditBox* high = addBox(Point(160, 400));  // y 385..415
    struct Case {
        const char* title;
        EditBox* box;
        float lift;
    };
    // The lift is the keyboard's top minus the box's lower edge, 216 - 35 = 181, and 0 when the
    // box is already clear, as with 385 above 216.
    for (const Case& c : {Case{"low box", low, 216 - 35}, Case{"high box", high, 0}}) {
        SCOPED_TRACE(c.title);
        h.tapNode(c.box);
        ASSERT_TRUE(c.box->isEditing());
        keys.showKeyboard(Rect(0, 0, 320, 216), 0.5f);
        EXPECT_EQ(c.box->getAdjustHeight(), c.lift);
        h.step(0.25f);
        // Halfway through the 0.5 s the low box's scene stands at 90.5.
        EXPECT_NEAR(h.scene()->getPositionY(), c.lift / 2, 0.01);
        h.step(0.25f);
        EXPECT_FLOAT_EQ(h.scene()->getPositionY(), c.lift);
        // Only the box being edited moves the view.
        EditBox* other = c.box == low ? high : low;
        EXPECT_EQ(other->getAdjustHeight(), 0);
        keys.pressReturn();
        // Return ends the editing; the scene then comes down over the duration of the hide event.
        keys.hideKeyboard(0.25f);
        h.step(0.25f);
        EXPECT_FLOAT_EQ(h.scene()->getPositionY(), 0);
        EXPECT_EQ(c.box->getAdjustHeight(), 0);
    }
}

TEST_F(EditBoxTest, ATallerKeyboardLiftsTheSceneToTheNewOverlapOnly) {
    EditBox* box = addBox(Point(160, 50));
    h.tapNode(box);
    keys.showKeyboard(Rect(0, 0, 320, 216), 0);
    EXPECT_FLOAT_EQ(h.scene()->getPositionY(), 181);
    keys.showKeyboard(Rect(0, 0, 320, 250), 0);
    // The overlap counts from the box's unlifted place, 250 - 35 = 215. Adding it to the first
    // lift would give 181 + 215 = 396. With a duration of 0 the scene moves without a clock step.
    EXPECT_FLOAT_EQ(h.scene()->getPositionY(), 215);
    keys.hideKeyboard(0);
    EXPECT_FLOAT_EQ(h.scene()->getPositionY(), 0);
}

} // namespace
