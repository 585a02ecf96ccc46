/*
 * Small helpers that screens use to build and take down their parts. The makers create a node, set
 * it up and place it through putAt; they return null when creation fails, so callers must check
 * before using the result. Tables are configured before their first load and are cut off from
 * their source and delegate before removal. The last helpers fit button captions to a scaled
 * button and fill in translated texts.
 */
#include "ui/ScreenParts.h"

#include "base/GameLanguageString.h"
#include "base/TouchPriority.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "ui/BaseButton.h"
#include "ui/Quality.h"

namespace {
// Without a parent the node is only positioned, and the caller has to add it. The node itself must
// not be null, so the makers check it first.
void putAt(engine::Node* parent, engine::Node* node, const engine::Point& at, int z) {
    node->setPosition(at);
    if (parent) parent->addChild(node, z);
}
} // namespace

engine::LabelTTF* ScreenParts::label(engine::Node* parent, const std::string& text, float size, const engine::Point& at,
                                     const engine::Color3B& color, const engine::Point& anchor, int z) {
    engine::LabelTTF* l = engine::LabelTTF::create(text, kFont, size);
    if (!l) return nullptr;
    l->setColor(color);
    l->setAnchorPoint(anchor);
    putAt(parent, l, at, z);
    return l;
}

engine::Sprite* ScreenParts::frameSprite(engine::Node* parent, const std::string& frame, const engine::Point& at,
                                         int z) {
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(frame);
    if (!s) {
        engine::log("ScreenParts: no sprite frame %s", frame.c_str());
        return nullptr;
    }
    putAt(parent, s, at, z);
    return s;
}

engine::Sprite* ScreenParts::fileSprite(engine::Node* parent, const std::string& file, const engine::Point& at, int z) {
    engine::Sprite* s = engine::Sprite::create(file);
    if (!s) {
        engine::log("ScreenParts: no picture %s", file.c_str());
        return nullptr;
    }
    putAt(parent, s, at, z);
    return s;
}

BaseButton* ScreenParts::button(engine::Node* parent, const char* normal, const char* pressed, const engine::Point& at,
                                engine::Ref* target, engine::SEL_EventHandler handler, int id,
                                const std::string& caption, float captionSize, int z) {
    BaseButton* b = BaseButton::create(normal, pressed, true);
    if (!b) {
        engine::log("ScreenParts: no button %s", normal ? normal : "");
        return nullptr;
    }
    b->setID(id);
    if (!caption.empty()) b->setBtnName(caption, kFont, captionSize);
    // A handler needs an object to be called on, so it is set only when both are given.
    if (target && handler) b->setTouchEvent(target, handler);
    putAt(parent, b, at, z);
    return b;
}

BaseButton* ScreenParts::boldButton(engine::Node* parent, const char* normal, const char* pressed,
                                    const engine::Point& at, engine::Ref* target, engine::SEL_EventHandler handler,
                                    int id, const std::string& caption, float captionSize, int z) {
    // The caption is held back from button(), which would set it in kFont; it is then set once, in
    // kBoldFont.
    BaseButton* b = button(parent, normal, pressed, at, target, handler, id, std::string(), captionSize, z);
    if (b && !caption.empty()) b->setBtnName(caption, kBoldFont, captionSize);
    return b;
}

BaseButton* ScreenParts::closeButton(engine::Ref* target, engine::SEL_EventHandler handler) {
    BaseButton* b = BaseButton::create("0001_0012.png", "0001_0013.png", true);
    if (b) b->setTouchEvent(target, handler);
    return b;
}

engine::Size ScreenParts::sizeOf(const engine::Node* node) { return node ? node->getContentSize() : engine::Size(); }

engine::Size ScreenParts::frameSize(const std::string& frame) {
    // The sprite is made only to read its size and is never added to a parent. A missing frame
    // gives a default Size through sizeOf.
    return sizeOf(engine::Sprite::createWithSpriteFrameName(frame));
}

engine::Size ScreenParts::fileSize(const std::string& file) { return sizeOf(engine::Sprite::create(file)); }

engine::TableView* ScreenParts::makeTable(engine::Node* parent, engine::TableViewDataSource* source,
                                          engine::TableViewDelegate* delegate, const engine::Size& size,
                                          const engine::Point& at, engine::ScrollViewDirection direction,
                                          bool topDown) {
    engine::TableView* t = engine::TableView::create(source, size);
    if (!t) return nullptr;
    t->setDirection(direction);
    if (topDown) t->setVerticalFillOrder(engine::TableViewVerticalFillOrder::TopDown);
    t->setDelegate(delegate);
    // Asked before the screen's own claim on its band, which swallows, and
    // never swallowing itself, so that the rows' buttons still see taps.
    t->setTouchMode(engine::TouchMode::OneByOne);
    t->setSwallowsTouches(false);
    t->setTouchPriority(TouchPriority::kScreen);
    t->setPosition(at);
    if (parent) parent->addChild(t);
    // Loading comes after the direction, fill order and delegate are set, so the first rows are
    // laid out with them. The source can be asked for rows before makeTable returns, so it must be
    // ready by then.
    t->reloadData();
    return t;
}

// For a table that may outlive its screen: with both pointers cleared it can't call an object that
// is gone.
void ScreenParts::detachTable(engine::TableView* table) {
    if (!table) return;
    table->setDataSource(nullptr);
    table->setDelegate(nullptr);
}

// Takes the pointer by reference and sets it to null, so a second call does nothing. Detaching
// first keeps the removal from calling back into the screen.
void ScreenParts::removeTable(engine::TableView*& table) {
    if (!table) return;
    detachTable(table);
    table->removeFromParentAndCleanup(true);
    table = nullptr;
}

engine::TableViewCell* ScreenParts::emptyCell(engine::TableView* table) {
    if (engine::TableViewCell* cell = table ? table->dequeueCell() : nullptr) {
        // A reused cell still holds the previous row's nodes, which would show beneath the new
        // ones.
        cell->removeAllChildren();
        return cell;
    }
    return engine::TableViewCell::create();
}

engine::Node* ScreenParts::cellContent(const engine::TableView* table, int idx) {
    engine::TableViewCell* cell = table ? table->cellAtIndex(idx) : nullptr;
    // Only the first child counts as the content, so a row has to put its whole content into one
    // node, added first. Null means no table, no cell for idx or an empty cell.
    return cell && !cell->getChildren().empty() ? cell->getChildren().front() : nullptr;
}

// The parent may hold the last reference, so the extra one keeps the node alive until its removal
// has finished. It may be destroyed by release(), so the caller must not use it afterwards unless
// it holds a reference of its own.
void ScreenParts::removeHeld(engine::Node* node) {
    if (!node) return;
    node->retain();
    node->removeFromParentAndCleanup(true);
    node->release();
}

// The caption is a child and inherits the button's scale, so it gets the inverse: 0.8 on the
// button and 1.25 on the caption give 1. Call this after the caption is set, since a later one
// would not be corrected. A scale of 0 is refused because of the division.
void ScreenParts::squeezeX(BaseButton* button, float scale) {
    if (!button || scale <= 0) return;
    button->setScaleX(scale);
    if (button->getBtnName()) button->getBtnName()->setScaleX(1 / scale);
}

// The same correction on both axes: a button at 0.5 has its caption at 2.
void ScreenParts::shrink(BaseButton* button, float scale) {
    if (!button || scale <= 0) return;
    button->setScale(scale);
    if (button->getBtnName()) button->getBtnName()->setScale(1 / scale);
}

BaseButton* ScreenParts::qualityButton(engine::Node* parent, const std::string& file, int quality,
                                       const engine::Point& at, int z) {
    BaseButton* picture = BaseButton::create(file.c_str(), nullptr, false);
    if (!picture) {
        engine::log("ScreenParts: no picture %s", file.c_str());
        return nullptr;
    }
    // A missing frame is not an error here: the picture is returned without one.
    if (engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName(qualityFrameName(quality)))
        picture->setTopImg(frame);
    putAt(parent, picture, at, z);
    return picture;
}

std::string ScreenParts::tr(const char* text) {
    engine::String* s = GameLanguageString::localization(text);
    // A text with no translation is shown as it is, and a null text gives an empty string.
    return s ? s->getString() : std::string(text ? text : "");
}

// Replaces "%s" and "%d" in order, without regard to which of the two it is. Values left over are
// dropped, and placeholders left over stay in the text.
std::string ScreenParts::fill(const char* format, std::initializer_list<std::string> values) {
    std::string text = tr(format);
    std::size_t from = 0;
    for (const std::string& value : values) {
        std::size_t at = text.find('%', from);
        // Passes over a "%" that starts no placeholder, as in "100% of %s".
        while (at != std::string::npos && at + 1 < text.size() && text[at + 1] != 's' && text[at + 1] != 'd')
            at = text.find('%', at + 1);
        if (at == std::string::npos || at + 1 >= text.size()) break;
        text.replace(at, 2, value);
        // Searching on after the inserted value keeps a "%" inside it from being filled: "%s x%d"
        // with "%d" and "2" becomes "%d x%d" and then "%d x2".
        from = at + value.size();
    }
    return text;
}
