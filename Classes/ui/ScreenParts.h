#pragma once
// Small factories for the pieces screens place one by one: a label, a
// sprite of a sprite frame or of a file, a captioned button and the close
// button of dialogs and panels; and the placing of any piece made elsewhere.
// Each adds the piece to its parent (when one is given) and returns it; a
// picture that cannot be loaded gives null and a log line, and the screen
// goes on without it.

#include <initializer_list>
#include <string>

#include "engine/base/Selectors.h"
#include "engine/base/Types.h"
#include "engine/nodes/Node.h"

namespace engine {
class LabelTTF;
class Sprite;
class TableView;
class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;
enum class ScrollViewDirection;
}
class BaseButton;

class ScreenParts {
public:
    static constexpr const char* kFont = "Thonburi";
    static constexpr const char* kBoldFont = "Helvetica-Bold";

    // Puts child at `at` with the anchor and adds it to parent at z; returns
    // the child. A null child gives null; without a parent the child is
    // returned as it came.
    template <class T>
    static T* place(engine::Node* parent, T* child, const engine::Point& at,
                    const engine::Point& anchor = engine::Point(0.5f, 0.5f), int z = 0) {
        if (!child || !parent) return child;
        child->setAnchorPoint(anchor);
        child->setPosition(at);
        parent->addChild(child, z);
        return child;
    }

    // A "Thonburi" label.
    static engine::LabelTTF* label(engine::Node* parent, const std::string& text, float size, const engine::Point& at,
                                   const engine::Color3B& color = engine::colors::white,
                                   const engine::Point& anchor = engine::Point(0.5f, 0.5f), int z = 0);
    static engine::Sprite* frameSprite(engine::Node* parent, const std::string& frame, const engine::Point& at,
                                       int z = 0);
    static engine::Sprite* fileSprite(engine::Node* parent, const std::string& file, const engine::Point& at,
                                      int z = 0);
    // A button of two sprite frames (pressed may be null) with an optional
    // "Thonburi" caption, calling target->handler when a target is given.
    static BaseButton* button(engine::Node* parent, const char* normal, const char* pressed, const engine::Point& at,
                              engine::Ref* target, engine::SEL_EventHandler handler, int id = 0,
                              const std::string& caption = std::string(), float captionSize = 12, int z = 0);
    // The same with a "Helvetica-Bold" caption.
    static BaseButton* boldButton(engine::Node* parent, const char* normal, const char* pressed,
                                  const engine::Point& at, engine::Ref* target, engine::SEL_EventHandler handler,
                                  int id, const std::string& caption, float captionSize, int z = 0);
    // The close button of dialogs and panels ("0001_0012.png", pressed
    // "0001_0013.png") calling target->handler, not yet placed: each caller
    // gives it its place, priority and touch area. Null when the pictures
    // cannot be loaded.
    static BaseButton* closeButton(engine::Ref* target, engine::SEL_EventHandler handler);
    // A node's content size; zero for null.
    static engine::Size sizeOf(const engine::Node* node);
    // The size a sprite frame or an image file is drawn at; zero when it
    // cannot be loaded.
    static engine::Size frameSize(const std::string& frame);
    static engine::Size fileSize(const std::string& file);
    // A table view with its lower-left corner at `at`, filled by owner
    // (top-down when asked), added to parent and loaded. It takes touches
    // one by one at the screens' priority without swallowing them, so it
    // drags inside a screen that claims its whole band.
    template <class Owner>
    static engine::TableView* table(engine::Node* parent, Owner* owner, const engine::Size& size,
                                    const engine::Point& at, engine::ScrollViewDirection direction,
                                    bool topDown = false) {
        return makeTable(parent, owner, owner, size, at, direction, topDown);
    }
    static engine::TableView* makeTable(engine::Node* parent, engine::TableViewDataSource* source,
                                        engine::TableViewDelegate* delegate, const engine::Size& size,
                                        const engine::Point& at, engine::ScrollViewDirection direction, bool topDown);
    // Cuts the table off its data source and delegate (an owner going away
    // before the table); null is ignored.
    static void detachTable(engine::TableView* table);
    // Detaches the table, removes it with clean-up and nulls the pointer.
    static void removeTable(engine::TableView*& table);
    // A cell to fill: a reusable one emptied, or a new one.
    static engine::TableViewCell* emptyCell(engine::TableView* table);
    // The first child of built cell idx (a list's row), null when none.
    static engine::Node* cellContent(const engine::TableView* table, int idx);
    // Removes the node from its parent with clean-up, keeping it alive until
    // the call returns (it may be the caller).
    static void removeHeld(engine::Node* node);
    // Draws the button `scale` times as wide and keeps its caption's width.
    static void squeezeX(BaseButton* button, float scale);
    // Draws the button `scale` times its size and keeps its caption's size.
    static void shrink(BaseButton* button, float scale);
    // A picture button of an image file with the quality frame (Quality.h)
    // as its overlay; null and a log line when the file cannot be loaded.
    static BaseButton* qualityButton(engine::Node* parent, const std::string& file, int quality,
                                     const engine::Point& at, int z = 0);
    // A fixed text through the text lookup.
    static std::string tr(const char* text);
    // A fixed format through the text lookup with its "%s" / "%d" marks
    // replaced by the values in order (a value is never read as a mark).
    static std::string fill(const char* format, std::initializer_list<std::string> values);
};
