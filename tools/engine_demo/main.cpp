// A few frames of the engine on a virtual clock: a node moved by a per-frame
// timer, a repeating timer that logs, and the tree printed at the end.

#include <cstdio>
#include <string>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"

using namespace engine;

namespace {

class Walker : public Node {
public:
    ENGINE_CREATE_FUNC(Walker)
    std::string typeName() const override { return "Walker"; }

    void onEnter() override {
        Node::onEnter();
        schedule(schedule_selector(Walker::walk));
        schedule(schedule_selector(Walker::report), 0.25f);
    }

private:
    // 60 points a second to the right.
    void walk(float dt) { setPositionX(getPositionX() + 60 * dt); }
    void report(float dt) { log("walker at x=%.1f (%.3f s since the last report)", getPositionX(), dt); }
};

void printTree(const Node* n, int depth) {
    std::printf("%*s%s tag=%d z=%d pos=(%g,%g) size=(%gx%g)%s\n", depth * 2, "", n->typeName().c_str(),
                n->getTag(), n->getZOrder(), static_cast<double>(n->getPositionX()),
                static_cast<double>(n->getPositionY()), static_cast<double>(n->getContentSize().width),
                static_cast<double>(n->getContentSize().height), n->isVisible() ? "" : " hidden");
    for (const Node* c : n->getChildren()) printTree(c, depth + 1);
}

} // namespace

int main() {
    // Log lines and the tree in one stream, in order.
    Log::setSink([](const std::string& line) { std::printf("%s\n", line.c_str()); });
    GLView* view = GLView::sharedView();
    view->setFrameSize(640, 960);
    Director* director = Director::getInstance();
    director->setOpenGLView(view);
    director->setContentScaleFactor(2.0f);
    view->setDesignResolutionSize(320, 480, ResolutionPolicy::ShowAll);

    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 100)), 0, 10086);
    Walker* walker = Walker::create();
    walker->setContentSize(Size(20, 20));
    walker->setPosition(40, 240);
    scene->addChild(walker, 1, 7);
    director->runWithScene(scene);

    const int frames = 60;
    for (int i = 0; i < frames; ++i) director->mainLoop(1.0f / 60);

    std::printf("after %llu frames (%.3f s of virtual time):\n",
                static_cast<unsigned long long>(director->getTotalFrames()), director->getTotalTime());
    printTree(director->getRunningScene(), 1);
    director->reset();
    AutoreleasePool::getInstance()->drain();
    return 0;
}
