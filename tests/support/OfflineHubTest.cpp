/*
 * Sets up the game's screens in a harness world and gives tests ways to look at them.
 * startHubScene() is the full road: startScene() makes the world and runs the connection scene,
 * the picture sizes are put back, startHub() places the hub, and the recording hooks go in last.
 * The query helpers then read the live scene, the send queue and the touch dispatcher. Kept nodes
 * and the probe are held by references of this fixture, which TearDown() gives back before the
 * harness goes.
 */
#include "support/OfflineHubTest.h"

#include <algorithm>

#include "AppDelegate.h"
#include "GameLayerManager.h"
#include "engine/input/TouchDelegate.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/MessageBox.h"
#include "engine/render/ImageSizeManifest.h"
#include "engine/render/PlaceholderFactory.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "login/LoginBackLayer.h"
#include "social/ChatBtn.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/BaseButton.h"
#include "ui/GameMessBox.h"

namespace testsupport {

// Below every screen: sees the touches that nobody above swallowed.
class OfflineHubTest::BottomProbe : public engine::Ref, public engine::TouchDelegate {
public:
    // Counts each touch that gets this far; passesThrough() compares the count.
    bool onTouchBegan(engine::Touch*) override {
        ++began;
        return true;
    }
    int began = 0;
};

void OfflineHubTest::TearDown() {
    // The kept nodes and the probe go first: removing the probe needs the harness's dispatcher, so
    // the reset has to come last.
    for (engine::Ref* r : m_kept) r->release();
    m_kept.clear();
    if (m_probe) {
        m_harness->touchDispatcher()->removeDelegate(m_probe);
        engine::safeRelease(m_probe);
    }
    m_harness.reset();
}

void OfflineHubTest::startHarness(const HarnessOptions& options) { m_harness = std::make_unique<Harness>(options); }

void OfflineHubTest::startScene(float designHeight) {
    HarnessOptions options;
    // The frame is twice the design size: a height of 480 gives a 640 x 960 frame over a 320 x 480
    // design.
    options.frameSize = engine::Size(640, designHeight * 2);
    options.designSize = engine::Size(320, designHeight);
    // The scene is started below, after the seams are installed.
    options.runScene = false;
    startHarness(options);
    AppDelegate::installSeams();
    m_harness->director()->runWithScene(SocketDataAndLoad::Instance());
    // These tests drive the stacks by hand: take the login screen away, and
    // the chat button that its clean puts on the scene.
    LoginBackLayer::clean();
    SocketDataAndLoad::Instance()->removeChildByTag(ChatBtnLayer::kTag, true);
}

MainMenuLayer* OfflineHubTest::startHub() {
    MainMenuLayer* menu = MainMenuLayer::getInstance();
    GameLayerManager::addLayer(menu);
    SocketDataAndLoad::unlockMsg(-1);
    return menu;
}

void OfflineHubTest::startHubScene(float designHeight) {
    startScene(designHeight);
    // Has to follow startScene(), which makes a new world, and come before the hub, so that its
    // pictures are laid out with these sizes. setImageSize() writes to the map being walked, but
    // only to a key that is already there, so the loop stays valid.
    for (const auto& [name, size] : m_imageSizes) setImageSize(name, size);
    hub = startHub();
    // Recording begins here, so hooks holds nothing from the building of the hub.
    LinkHooks::install(&hooks);
}

void OfflineHubTest::startTouchProbe() {
    m_probe = new BottomProbe();
    m_harness->touchDispatcher()->addTargetedDelegate(m_probe, 1000, false);
}

// Needs startTouchProbe() first. The count is compared with its value before the tap because it
// runs on over the whole test.
bool OfflineHubTest::passesThrough(const engine::Point& p) {
    const int before = m_probe->began;
    m_harness->tap(p);
    return m_probe->began > before;
}

void OfflineHubTest::forget(engine::Ref* node) {
    auto it = std::find(m_kept.begin(), m_kept.end(), node);
    if (it == m_kept.end()) return;
    // Takes out one entry and releases once, matching one keep(). A node kept twice needs two
    // calls, and TearDown() won't release a forgotten entry again.
    m_kept.erase(it);
    node->release();
}

void OfflineHubTest::setImageSize(const std::string& name, const engine::Size& size) {
    m_imageSizes[name] = size;
    // The packaged sizes first, then this one over them.
    engine::ImageSizeManifest::shared().sizeFor(name);
    engine::ImageSizeManifest::shared().setSize(name, size);
    // Cached frames, textures and placeholders could still carry the old size, so they are dropped
    // and made anew on next use.
    purgeImages();
}

void OfflineHubTest::purgeImages() {
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::PlaceholderFactory::purgeCache();
}

BaseButton* OfflineHubTest::buttonWithCaption(engine::Node* root, const std::string& text) {
    if (!root) return nullptr;
    // Root itself is not tested. Each child is checked before its own subtree, so an outer button
    // wins over one inside it.
    for (engine::Node* c : root->getChildren()) {
        auto* b = dynamic_cast<BaseButton*>(c);
        if (b && b->getBtnName() && b->getBtnName()->getString() == text) return b;
        if (BaseButton* inner = buttonWithCaption(c, text)) return inner;
    }
    return nullptr;
}

engine::LabelTTF* OfflineHubTest::labelWithText(engine::Node* root, const std::string& text) {
    if (!root) return nullptr;
    for (engine::Node* c : root->getChildren()) {
        auto* l = dynamic_cast<engine::LabelTTF*>(c);
        if (l && l->getString() == text) return l;
        if (engine::LabelTTF* inner = labelWithText(c, text)) return inner;
    }
    return nullptr;
}

int OfflineHubTest::priorityOf(const engine::TouchDelegate* d) {
    auto r = harness().touchDispatcher()->registrationOf(d);
    // 12345 is the answer for a delegate that is not registered.
    return r ? r->priority : 12345;
}

bool OfflineHubTest::isRegistered(const engine::TouchDelegate* d) {
    return harness().touchDispatcher()->isRegistered(d);
}

std::vector<std::string> OfflineHubTest::toasts() const {
    std::vector<std::string> out;
    for (engine::Node* c : SocketDataAndLoad::Instance()->getChildren()) {
        auto* box = dynamic_cast<GameMessBox*>(c);
        // Boxes without a label are left out, so the list can be shorter than the number of boxes
        // on the scene.
        if (box && box->getLabel()) out.push_back(box->getLabel()->getString());
    }
    return out;
}

std::size_t OfflineHubTest::queued() { return SocketDataAndLoad::Instance()->getSendQueueLength(); }

std::vector<std::string> OfflineHubTest::assertBoxes() {
    std::vector<std::string> out;
    for (const engine::MessageBoxRecord& r : Harness::messageBoxes()) {
        if (r.title == "Assert error") out.push_back(r.message);
    }
    return out;
}

engine::Layer* OfflineHubTest::mainLayer() const { return GameLayerManager::getMainLayer(); }

} // namespace testsupport
