#pragma once
// Small factories for the pieces screens place one by one: a label, a
// sprite of a sprite frame or of a file, and a captioned button. Each adds
// the piece to its parent (when one is given) and returns it; a picture
// that cannot be loaded gives null and a log line, and the screen goes on
// without it.

#include <string>

#include "engine/base/Selectors.h"
#include "engine/base/Types.h"

namespace engine {
class LabelTTF;
class Node;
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
    // A table view with its lower-left corner at `at`, filled by owner
    // (top-down when asked), added to parent and loaded.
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
    // Removes the node from its parent with clean-up, keeping it alive until
    // the call returns (it may be the caller).
    static void removeHeld(engine::Node* node);
    // Draws the button `scale` times as wide and keeps its caption's width.
    static void squeezeX(BaseButton* button, float scale);
    // A fixed text through the text lookup.
    static std::string tr(const char* text);
};
