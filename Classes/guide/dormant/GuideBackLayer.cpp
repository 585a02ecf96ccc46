/*
 * Builds a fixed picture once in init: two sprites centred in the window and an empty label for
 * callers to reach through getLabel.
 */
#include "guide/dormant/GuideBackLayer.h"

#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "ui/ScreenParts.h"

bool GuideBackLayer::init() {
    // On failure nothing has been added yet, so m_label is still null.
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Point centre(win.width / 2, win.height / 2);
    ScreenParts::fileSprite(this, "MainView/0017_0000.png", centre, 1);
    ScreenParts::fileSprite(this, "MainView/0017_0001.png", centre, 2);
    m_label = ScreenParts::label(this, "", 12, engine::Point(0, 0), engine::colors::white, engine::Point(0, 0.5f), 3);
    return true;
}

void GuideBackLayer::setLayerInfo(engine::String*) {}
