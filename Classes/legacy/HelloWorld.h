#pragma once
// The project's start-up test scene: battle music then the background
// music, a close item that toggles the game's audio switch, a bar of ten
// buttons, a probe label and a marquee of sample texts. Nothing opens it.

#include "base/GameLayer.h"

namespace engine {
class Scene;
}
class InputMessage;

class HelloWorld : public GameLayer {
public:
    // A new scene holding a new HelloWorld.
    static engine::Scene* scene();
    static HelloWorld* create();
    bool init() override;

    // The close item: the audio switch flips.
    void menuCloseCallback(engine::Ref* sender);
    void testPressed(engine::Ref* sender, unsigned int event) {}
    // Handlers nothing registers: each logs the message's JSON.
    void testData(InputMessage* msg);
    void testData1(InputMessage* msg);
    void testDataDown(InputMessage* msg);
    void testDataDown1(InputMessage* msg);

    std::string typeName() const override { return "HelloWorld"; }

private:
    HelloWorld() = default;
};
