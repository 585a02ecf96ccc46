// The text field: typed text only while attached, the delegate's say over
// each piece, one taker of the keyboard at a time, and nothing kept after
// the field leaves the scene.
#include "engine/views/TextFieldTTF.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/host/TextInput.h"
#include "engine/views/EditBox.h"
#include "engine/views/TextFieldDelegate.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// Stands in for the game's delegate. It records each piece before judging it, so refused text
// appears in offered as well; "no" is the one piece it turns down.
class Owner : public Ref, public TextFieldDelegate {
public:
    bool onTextFieldInsertText(TextFieldTTF*, const std::string& text) override {
        offered.push_back(text);
        return text != "no";
    }
    std::vector<std::string> offered;
};

// Members are destroyed in reverse order, so owner goes before h and its scene. The tests
// therefore empty the scene at their end, while the delegate the fields were given still exists.
class TextFieldTest : public ::testing::Test {
protected:
    TextFieldTTF* addField() {
        TextFieldTTF* f = TextFieldTTF::create("  ", Size(100, 20), TextHAlignment::Center, "Thonburi", 13);
        f->setDelegate(&owner);
        h.scene()->addChild(f);
        return f;
    }
    testsupport::Harness h;
    Owner owner;
};

TEST_F(TextFieldTest, TakesTypedTextOnlyWhileAttachedAndAsTheDelegateAllows) {
    TextFieldTTF* field = addField();
    EXPECT_EQ(field->getString(), "  ") << "the placeholder while empty";
    EXPECT_FALSE(TextInput::insertText("lost"));
    ASSERT_TRUE(field->attachWithIME());
    EXPECT_TRUE(TextInput::insertText("关"));
    // True means that the field took the piece from the keyboard, not that it was added: the
    // delegate refuses "no" and the text below lacks it.
    EXPECT_TRUE(TextInput::insertText("no"));
    // Calling the field directly passes through the delegate too, as offered shows.
    EXPECT_TRUE(field->insertText("羽"));
    EXPECT_EQ(field->getText(), "关羽");
    EXPECT_EQ(field->getString(), "关羽");
    EXPECT_EQ(owner.offered, (std::vector<std::string>{"关", "no", "羽"}));
    // Removes one whole character, though "羽" is three bytes in UTF-8; dropping a single byte
    // would leave broken text.
    EXPECT_TRUE(field->deleteBackward());
    EXPECT_EQ(field->getText(), "关");
    field->detachWithIME();
    EXPECT_FALSE(TextInput::insertText("x"));
    EXPECT_FALSE(field->insertText("x"));
    EXPECT_EQ(field->getText(), "关");
    h.scene()->removeAllChildrenWithCleanup(true);
}

TEST_F(TextFieldTest, OneTakerOfTheKeyboardAndNoneAfterLeavingTheScene) {
    TextFieldTTF* first = addField();
    TextFieldTTF* second = addField();
    EditBox* box = EditBox::create(Size(100, 20));
    h.scene()->addChild(box);
    box->openKeyboard();
    ASSERT_TRUE(first->attachWithIME());
    // The keyboard passes between different kinds of view, so attaching a field must also end an
    // edit box's editing.
    EXPECT_FALSE(box->isEditing());
    ASSERT_TRUE(second->attachWithIME());
    EXPECT_FALSE(first->isAttached());
    EXPECT_EQ(TextFieldTTF::getAttachedField(), second);
    // The field is removed while still attached and without a detach call, so leaving the scene
    // has to give up the keyboard by itself.
    second->removeFromParentAndCleanup(true);
    EXPECT_EQ(TextFieldTTF::getAttachedField(), nullptr);
    EXPECT_FALSE(TextInput::insertText("gone"));
    TextFieldTTF* loose = TextFieldTTF::create("", Size(10, 10), TextHAlignment::Left, "Thonburi", 13);
    EXPECT_FALSE(loose->attachWithIME()) << "not in the scene";
    h.scene()->removeAllChildrenWithCleanup(true);
}

} // namespace
