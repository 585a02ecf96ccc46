/*
 * Fills a scratch scene in init, which does nearly all the work: it starts the music, then adds a
 * menu item, a button bar, a label and a rolling text. Controls are checked before being added, so
 * one that cannot be created is left out and the layer still loads. The sample texts go into
 * GlobalData's shared list, so they are not tied to this layer's lifetime. The remaining methods
 * are callbacks that toggle the audio or log a message.
 */
#include "legacy/HelloWorld.h"

#include <cstdio>

#include "GameLayerManager.h"
#include "base/GlobalData.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItemImage.h"
#include "engine/nodes/Scene.h"
#include "engine/sprites/Sprite.h"
#include "socket/InputMessage.h"
#include "ui/GlobalUtils.h"
#include "ui/RollTextLayer.h"
#include "ui/ScreenParts.h"
#include "ui/TableViewLayer.h"

namespace {

const char* const kSampleTexts[] = {"阿斯顿发生地方水电费", "qwertyuiop阿斯蒂芬", "水电费水电费第三方", "zxcvbnm是的发送到"};

// format goes straight to the logger, so it must hold exactly one %s. A null message is skipped.
void logJson(const char* format, InputMessage* msg) {
    if (msg) engine::log(format, msg->value.toStyledString().c_str());
}

// Repeats one image name count times, giving the bar an entry for each button; a count of 0 yields
// an empty array.
engine::Array* names(const char* name, int count) {
    engine::Array* out = engine::Array::create();
    for (int i = 0; i < count; ++i) out->addObject(engine::String::create(name));
    return out;
}

} // namespace

engine::Scene* HelloWorld::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (scene) {
        // If the layer cannot be created the scene is still returned, but empty.
        if (HelloWorld* layer = create()) scene->addChild(layer);
    }
    return scene;
}

HelloWorld* HelloWorld::create() {
    auto* layer = new HelloWorld();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool HelloWorld::init() {
    if (!GameLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    GameLayerManager::playFightMusic();
    GameLayerManager::playBackgroundMusic();

    engine::MenuItemImage* close = engine::MenuItemImage::create("CloseNormal.png", "CloseSelected.png", this,
                                                                 menu_selector(HelloWorld::menuCloseCallback));
    if (close) {
        close->setPosition(win.width - 20, 20);
        if (engine::Menu* menu = engine::Menu::createWithItem(close)) {
            // With the menu at the origin, the item's position counts from the window's lower left
            // corner.
            menu->setPosition(0, 0);
            addChild(menu, 1);
        }
    }

    if (TableViewLayer* bar = TableViewLayer::create(engine::Point(30, 40), engine::Size(200, 78), 35, 10,
                                                     names("0000_0120.png", 10), names("0000_0121.png", 10), true, this,
                                                     event_selector(HelloWorld::testPressed),
                                                     engine::Rect(0, 0, 8912, 8912), nullptr, TouchPriority::kScreen))
        addChild(bar, 30);

    // Loaded for its height alone and not added to the layer. A picture 100 high in a window 480
    // high puts the label at 480 - 75 = 405; if it cannot be loaded the height is 0 and the label
    // is centred on the top edge.
    engine::Sprite* probe = engine::Sprite::create("上UI_压缩.jpg");
    const float probeHeight = probe ? probe->getContentSize().height : 0;
    if (engine::LabelTTF* label = ScreenParts::label(this, " ", 22, engine::Point(win.width / 2, win.height - 0.75f * probeHeight),
                                                     engine::colors::white, engine::Point(0.5f, 0.5f), 1))
        std::printf("pLabel:%f\n", static_cast<double>(label->getContentSize().width));

    GlobalData* data = GlobalData::Instance();
    // The list must be filled before createRollText receives it. Each further init appends the
    // four samples again through appendBounded.
    for (const char* text : kSampleTexts) GlobalData::appendBounded(data->marqueeTexts, engine::String::create(text));
    if (RollTextLayer* roll = GlobalUtils::getInstance()->createRollText(10, data->marqueeTexts, "0000_0100.png")) {
        std::printf("rollLayer:%f,%f\n", static_cast<double>(roll->getContentSize().width),
                    static_cast<double>(roll->getContentSize().height));
        addChild(roll);
    }
    return true;
}

void HelloWorld::menuCloseCallback(engine::Ref*) { GameLayerManager::setAudioOpen(!GameLayerManager::isAudioOpen()); }

void HelloWorld::testData(InputMessage* msg) { logJson("testData：%s", msg); }
void HelloWorld::testData1(InputMessage* msg) { logJson("testData1：%s", msg); }
void HelloWorld::testDataDown(InputMessage* msg) { logJson("testDataDown：%s", msg); }
void HelloWorld::testDataDown1(InputMessage* msg) { logJson("testDataDown1：%s", msg); }
