/*
 * Lays a label in a scroll view over the engine's edit box and keeps its text and colour in step
 * with the box's state. Engine events arrive here first, because the box is its own engine
 * delegate; most of them refresh the label, and all are then handed to the game's delegate. A
 * handler therefore sees the label already up to date when editing begins or ends.
 */
#include "ui/GameEditBox.h"

#include "engine/base/RetainScope.h"

GameEditBox* GameEditBox::create(const engine::Size& size, engine::Node* background) {
    auto* box = new GameEditBox();
    if (box->initWithSizeAndBackground(size, background)) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

// The engine's box stops editing quietly when it goes away.
GameEditBox::~GameEditBox() = default;

bool GameEditBox::initWithSizeAndBackground(const engine::Size& size, engine::Node* background) {
    if (!EditBox::initWithSizeAndBackground(size, background)) return false;
    // The font follows the box's height: a box 30 high gets a size of 20.4.
    m_label = engine::LabelTTF::create("", "Thonburi", size.height * 0.68f);
    m_view = engine::ScrollView::create(size);
    if (!m_label || !m_view) {
        // A null label tells refreshDisplay that there is nothing to draw on, so it is not left
        // set when the view is missing.
        m_label = nullptr;
        return false;
    }
    m_label->setAnchorPoint(engine::Point(0, 0.5f));
    m_label->setPosition(engine::Point(5, size.height / 2));
    m_view->setContentSize(size);
    m_view->setTouchEnabled(false);
    m_view->addChild(m_label);
    addChild(m_view, kLabelZOrder);
    // The qualified call is needed: this class's own setDelegate would store the box as its game
    // delegate, and passOn would then call the box's handlers without end.
    EditBox::setDelegate(this);
    refreshDisplay();
    return true;
}

std::string GameEditBox::getGameDisplayText() const {
    // Emptiness is tested before the password case, so an empty password box shows its placeholder
    // and not an empty mask.
    if (m_text.empty()) return m_placeHolder;
    if (isPassword()) return getDisplayText();
    // The count is in characters, not bytes. A text of 150 goes through the cut and comes out
    // whole; one of 151 loses its last character.
    if (utf8Length(m_text) > kDisplayChars - 1) return utf8Prefix(m_text, kDisplayChars);
    return m_text;
}

void GameEditBox::refreshDisplay() {
    if (!m_label) return;
    // While typing the label stands in for the platform's own field.
    m_label->setString(isEditing() ? getDisplayText() : getGameDisplayText());
    m_label->setColor(getDisplayColor());
}

void GameEditBox::onDisplayTextChanged() { refreshDisplay(); }

void GameEditBox::setText(const std::string& text) {
    EditBox::setText(text);
    refreshDisplay();
}

void GameEditBox::setText(const char* text) {
    // Building a std::string from null is undefined, hence the test. The explicit std::string
    // picks the other overload and so does not call this one again.
    if (text) setText(std::string(text));
}

void GameEditBox::setPlaceHolder(const char* text) {
    if (text) EditBox::setPlaceHolder(std::string(text));
}

template <class F>
void GameEditBox::passOn(F&& f) {
    // A local copy, so a handler that changes the delegate does not affect the call in progress.
    engine::EditBoxDelegate* d = m_gameDelegate;
    if (!d) return;
    // A delegate that is not a Ref gives null here and is not kept alive; its owner must see to
    // that.
    engine::Ref* ref = dynamic_cast<engine::Ref*>(d);
    engine::RetainScope keepDelegate(ref);
    // The handler may remove the box from the scene, so the box is held until the call returns.
    engine::RetainScope keep(this);
    f(d);
}

void GameEditBox::editBoxEditingDidBegin(engine::EditBox*) {
    refreshDisplay();
    passOn([this](engine::EditBoxDelegate* d) { d->editBoxEditingDidBegin(this); });
}

void GameEditBox::editBoxEditingDidEnd(engine::EditBox*) {
    refreshDisplay();
    passOn([this](engine::EditBoxDelegate* d) { d->editBoxEditingDidEnd(this); });
}

void GameEditBox::editBoxTextChanged(engine::EditBox*, const std::string& text) {
    passOn([this, &text](engine::EditBoxDelegate* d) { d->editBoxTextChanged(this, text); });
}

void GameEditBox::editBoxReturn(engine::EditBox*) {
    refreshDisplay();
    passOn([this](engine::EditBoxDelegate* d) { d->editBoxReturn(this); });
}
