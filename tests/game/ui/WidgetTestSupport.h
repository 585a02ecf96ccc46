#pragma once
// Fixture for the button, bar, dialog and toast tests: the widget fixture
// (harness and its world, fixed metrics, placeholders, clean caches), the
// harness's record of every notification posted, and a callback target
// that counts calls.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Values.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Layer.h"
#include "support/BareSceneTest.h"
#include "ui/BaseButton.h"

namespace widgettest {

using Post = testsupport::PostRecord;

// Receives widget callbacks and records them.
class Target : public engine::Layer {
public:
    static Target* create() {
        auto* t = new Target();
        t->init();
        t->autorelease();
        return t;
    }
    void onEvent(engine::Ref* sender, unsigned int event) {
        auto* b = dynamic_cast<BaseButton*>(sender);
        ids.push_back(b ? b->getID() : -1000);
        events.push_back(event);
        if (action) action(sender);
    }
    engine::SEL_EventHandler selector() const { return event_selector(Target::onEvent); }
    int calls() const { return static_cast<int>(ids.size()); }

    std::vector<int> ids;
    std::vector<unsigned int> events;
    std::function<void(engine::Ref*)> action;
};

class WidgetTest : public testsupport::BareSceneTest {
protected:
    void SetUp() override {
        testsupport::BareSceneTest::SetUp();
        target = Target::create();
        target->retain();
    }
    void TearDown() override {
        // The scene first, while the target is still there.
        h.scene()->removeAllChildrenWithCleanup(true);
        engine::safeRelease(target);
        testsupport::BareSceneTest::TearDown();
    }

    int postCount(const std::string& name) const { return h.postCount(name); }
    const Post* lastPost(const std::string& name) const {
        for (auto it = posts.rbegin(); it != posts.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
    engine::TouchDispatcher* touches() const { return h.touchDispatcher(); }
    bool registered(const engine::TouchDelegate* d) const { return touches()->isRegistered(d); }
    int priorityOf(const engine::TouchDelegate* d) const {
        auto r = touches()->registrationOf(d);
        return r ? r->priority : 12345;
    }

    std::vector<Post>& posts = h.posts();
    Target* target = nullptr;
};

} // namespace widgettest
