// The library's load entry. The shell's renderer natives (its first start
// included) are the engine's host glue; they make the application through
// the factory registered here.

#include "AppDelegate.h"
#include "engine/host/Application.h"
#include "engine/host/JniEntry.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved) {
    engine::Application::setFactory([]() -> engine::Application* { return new AppDelegate(); });
    return engine::onJniLoad(vm);
}
