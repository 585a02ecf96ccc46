#pragma once
// The library's load entry. The game's JNI_OnLoad calls onJniLoad and
// returns its result:
//
//   extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
//       engine::Application::setFactory([] { return new AppDelegate(); });
//       return engine::onJniLoad(vm);
//   }
//
// onJniLoad lives in the same object file as the native methods of the
// shell's renderer class (com.trom.rux.engine.EngineRenderer), so calling it
// is also what keeps those exports in a library linked from the engine's
// static archive.

#include <jni.h>

namespace engine {

// Stores the VM for JniHelper, makes the log keep its newest lines for the
// shell (RecentLog), sets libcurl up for the process (BlockingTransfer) and
// returns the JNI version the library needs (1.4).
jint onJniLoad(JavaVM* vm);

} // namespace engine
