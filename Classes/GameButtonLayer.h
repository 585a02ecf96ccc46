#pragma once
// The back-key layer: an empty screen on the scene whose keypad input asks
// whether to quit (back) or only logs (menu).

#include "base/GameLayer.h"

class GeneralNotioceDialog;

class GameButtonLayer : public GameLayer {
public:
    static constexpr int kQuitDialogTag = 8889;
    static constexpr int kQuitDialogZ = 10;

    static GameButtonLayer* create();
    bool init() override;

    // Replaces a quit dialog still open with a fresh one.
    void onKeyBack() override;
    void onKeyMenu() override;
    // The quit dialog's confirm button: ends the director, so the program.
    void pressExitBtn(engine::Ref* sender, unsigned int event);

    std::string typeName() const override { return "GameButtonLayer"; }

private:
    GameButtonLayer() = default;
    // The quit dialog opened last; it may be gone already (not owned).
    GeneralNotioceDialog* m_dialog = nullptr;
};
