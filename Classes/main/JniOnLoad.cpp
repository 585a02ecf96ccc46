// The library's load entry. The shell's renderer natives (its first start
// included) are the engine's host glue; they make the application through
// the factory registered here. The shell may call the game's natives before
// its first frame launches the application, so the seams they go through
// are installed from the load on (launch installs them again).

#include "AppDelegate.h"
#include "engine/host/Application.h"
#include "engine/host/JniEntry.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved) {
    engine::Application::setFactory([]() -> engine::Application* { return new AppDelegate(); });
    AppDelegate::installSeams();
    return engine::onJniLoad(vm);
}
