#pragma once
// The saved publisher accounts: five slots in the user defaults, slot i
// being "user" + i (the name) and "key" + i (the password, kept protected
// like "pwd"); a slot is in use when both hold text. The drop-down of the
// log-in dialog shows one row per slot in use; a row posts kSelectMsg with
// the slot, its delete button drops the slot and closes the gap.
//
// The drop-down swallows the touches that begin on it at kTouchPriority and
// lets the others pass.

#include <string>

#include "base/TouchPriority.h"
#include "engine/input/TouchDelegate.h"
#include "engine/sprites/Sprite.h"

namespace engine {
class Array;
class Dictionary;
}
class MoreAccountBar;

class MoreAccountLayer : public engine::Sprite, public engine::TouchDelegate {
public:
    static constexpr int kSlotCount = 5;
    static constexpr int kTouchPriority = TouchPriority::kDialog;
    static constexpr const char* kSelectMsg = "MoreAccountLayerMsg";
    static constexpr const char* kImage = "MainView/0014_0012.jpg";

    // ---- slots ------------------------------------------------------------------
    // Slot i: "user", "pwd" (the two values), "userkey", "pwdkey" (the key
    // names); an empty dictionary for a slot not in use or out of range.
    static engine::Dictionary* readUserAndPwd(int i);
    // The slots in use, in slot order.
    static engine::Array* readAllUserAndPwd();
    // Into the first slot holding this user or empty; slot 0 when all five
    // hold others. Flushes.
    static void writeUserAndPwd(const std::string& user, const std::string& password);
    // Clears slot i and moves the slots in use down to 0, 1, ...; flushes.
    static void deleteUserAndPwd(int i);
    static std::string userKey(int i);
    static std::string passwordKey(int i);

    // ---- the drop-down ------------------------------------------------------------
    static MoreAccountLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;

    // Rebuilds the rows from the slots.
    void refleshList();
    void pressBarBtn(engine::Ref* sender, unsigned int event);
    void pressDelBtn(engine::Ref* sender, unsigned int event);

    engine::Node* getRows() const { return m_rows; }

    std::string typeName() const override { return "MoreAccountLayer"; }

private:
    MoreAccountLayer() = default;
    using engine::Sprite::init;

    engine::Node* m_rows = nullptr;  // a child
};
