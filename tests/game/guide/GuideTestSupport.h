#pragma once
// Tests of the tutorial guides: the hub up on the connection scene (no
// server), commands recorded with their lock, replies handed to the newest
// handler of their id, and a probe control under the overlays that counts
// the taps it gets.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "GameLayerManager.h"
#include "GameMainLayer.h"
#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "base/SharedTags.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/platform/NotificationCenter.h"
#include "guide/GuideLayer.h"
#include "support/FeatureScreenTest.h"
#include "support/NodeQuery.h"
#include "ui/BaseButton.h"

namespace guidetest {

// A window-sized button on the hub at the screen priority: what a control
// below an overlay gets.
class TouchProbe : public BaseButton {
public:
    static TouchProbe* create() {
        auto* p = new TouchProbe();
        if (!p->init()) {
            delete p;
            return nullptr;
        }
        p->autorelease();
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        p->setContentSize(win);
        p->setPosition(win.width / 2, win.height / 2);
        p->setTouchEvent(p, event_selector(TouchProbe::onTap));
        return p;
    }
    void onTap(engine::Ref*, unsigned int) {
        ++taps;
        if (onTapped) onTapped();
    }
    std::string typeName() const override { return "TouchProbe"; }

    int taps = 0;
    std::function<void()> onTapped;
};

class GuideTest : public testsupport::FeatureScreenTest {
protected:
    static engine::Point middle() {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        return engine::Point(win.width / 2, win.height / 2);
    }
    static engine::Point at(float dx, float dy) { return engine::Point(middle().x + dx, middle().y + dy); }

    // The head bar's player data with this guide step.
    void playerDataWithStep(int step) {
        replyWith(11102, R"({"m":{"playerName":"本地主公","playerLevel":3,"guideStep":)" + std::to_string(step) + "}}");
    }
    // The newbie guide the head bar started, or null.
    GuideLayer* startNewbie(int step) {
        playerDataWithStep(step);
        GuideLayer* guide = GuideLayer::existing();
        if (guide) {
            EXPECT_EQ(guide->getParent(), mainLayer());
        }
        return guide;
    }

    // A probe on the hub (its own frame to register).
    TouchProbe* addProbe() {
        TouchProbe* probe = TouchProbe::create();
        hub->addChild(probe);
        harness().stepFrames(1);
        return probe;
    }

    // Steps until the guide has no text left to type (at most `seconds`).
    void typeOut(const GuideTalkLayer* guide, float seconds = 10) {
        for (float t = 0; t < seconds && guide->isTyping(); t += testsupport::Harness::kFrame)
            harness().stepFrames(1);
    }

    // Every text the label shows while the guide types, from the one it
    // shows now (at most `seconds`).
    std::vector<std::string> typedTexts(const GuideTalkLayer* guide, float seconds = 20) {
        std::vector<std::string> texts{guide->getLabel()->getString()};
        for (float t = 0; t < seconds && guide->isTyping(); t += testsupport::Harness::kFrame) {
            harness().stepFrames(1);
            if (guide->getLabel()->getString() != texts.back()) texts.push_back(guide->getLabel()->getString());
        }
        return texts;
    }

    // The recorded commands of an id, as their arguments.
    std::vector<std::vector<std::string>> argsOf(int id) const {
        std::vector<std::vector<std::string>> out;
        for (const auto& c : commands(id)) out.push_back(c.args);
        return out;
    }
    bool lockedFor(int id) const { return std::count(hooks.locks.begin(), hooks.locks.end(), id) > 0; }

    static bool shown(const engine::Node* node) { return node && node->isVisible(); }
    static std::size_t characters(const std::string& text) {
        std::size_t n = 0;
        for (unsigned char c : text) n += (c & 0xC0) != 0x80;
        return n;
    }
    template <class T>
    static std::vector<T*> allOnMain() {
        std::vector<T*> out;
        if (engine::Node* main = GameLayerManager::getMainLayer())
            for (engine::Node* c : main->getChildren())
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    static void post(const char* name) { engine::NotificationCenter::getInstance()->postNotification(name); }
};

} // namespace guidetest
