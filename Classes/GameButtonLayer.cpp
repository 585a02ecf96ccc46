/*
 * Handles the device's back and menu keys. Back puts a fresh quit dialog on the running scene, and
 * the dialog's button calls back into this layer to end the director; menu is merely logged.
 */
#include "GameButtonLayer.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Scene.h"
#include "ui/GeneralNotioceDialog.h"

GameButtonLayer* GameButtonLayer::create() {
    auto* layer = new GameButtonLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool GameButtonLayer::init() {
    if (!GameLayer::init()) return false;
    setKeypadEnabled(true);
    engine::log("---*** GameButtonLayer ***---");
    m_dialog = nullptr;
    return true;
}

void GameButtonLayer::onKeyBack() {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    if (!scene) return;
    // Found by tag, not through m_dialog, which may point at a dialog already destroyed.
    if (engine::Node* old = scene->getChildByTag(kQuitDialogTag)) scene->removeChild(old, true);

    GeneralNotioceDialog* dialog = GeneralNotioceDialog::create();
    // Stored before the null check, so a failed create leaves null here and not the dialog just
    // removed.
    m_dialog = dialog;
    if (!dialog) return;
    dialog->addBtn(this, event_selector(GameButtonLayer::pressExitBtn));
    const engine::Size win = director->getWinSize();
    if (engine::LabelTTF* label = engine::LabelTTF::create("是否退出游戏？", "Thonburi", 14)) {
        label->setPosition(win.width / 2, win.height / 2 + 10);
        dialog->addTTF(label);
    }
    // Hangs on the scene, not on this layer, under the tag the next back press looks for.
    scene->addChild(dialog, kQuitDialogZ, kQuitDialogTag);
    engine::log("---*** 按下返回按钮 ***---");
}

void GameButtonLayer::onKeyMenu() { engine::log("---*** 按下菜单按钮 ***---"); }

void GameButtonLayer::pressExitBtn(engine::Ref* sender, unsigned int event) { engine::Director::getInstance()->end(); }
