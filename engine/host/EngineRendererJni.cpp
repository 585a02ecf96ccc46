// The native side of com.trom.rux.engine.EngineRenderer, the shell's
// renderer. The shell calls every one of these on its rendering thread.

#include <jni.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/host/FrameSource.h"
#include "engine/host/Host.h"
#include "engine/host/JniEntry.h"
#include "engine/host/RecentLog.h"
#include "engine/host/SceneDump.h"
#include "engine/jni/JniHelper.h"
#include "engine/net/BlockingTransfer.h"

namespace engine {

// Process-wide set-up that the entry points below build on: the Java VM pointer for JniHelper, the
// log store that nativeRecentLog reads, and the transfer library.
jint onJniLoad(JavaVM* vm) {
    JniHelper::setJavaVM(vm);
    RecentLog::install();
    // libcurl's process-wide set-up, once, before any transfer can start.
    BlockingTransfer::globalInit();
    // By the JNI convention for library loading, this value tells the VM which interface version
    // the native code needs.
    return JNI_VERSION_1_4;
}

} // namespace engine

namespace {

using engine::Host;
using engine::JniHelper;
using engine::TouchPhase;

// Shared by the four touch entry points, which differ only in phase. It checks the Java arrays,
// copies them to native memory and passes the event on as one call, so fingers reported together
// stay together.
void touches(JNIEnv* env, TouchPhase phase, jintArray ids, jfloatArray xs, jfloatArray ys) {
    // Must come before the length queries, because JNI's GetArrayLength does not accept a null
    // array.
    if (!ids || !xs || !ys) {
        engine::log("EngineRenderer: touch event without ids or positions ignored");
        return;
    }
    jsize n = env->GetArrayLength(ids);
    // The arrays are parallel: ids {0, 1}, xs {10, 20} and ys {30, 40} put finger 1 at (20, 40).
    // With unequal lengths the region reads below would run past the shorter array and leave a
    // Java exception pending, so the whole event is dropped.
    if (env->GetArrayLength(xs) != n || env->GetArrayLength(ys) != n) {
        engine::log("EngineRenderer: touch event with %d ids but %d x and %d y ignored", static_cast<int>(n),
                    static_cast<int>(env->GetArrayLength(xs)), static_cast<int>(env->GetArrayLength(ys)));
        return;
    }
    if (n <= 0) return;
    std::vector<jint> idv(static_cast<std::size_t>(n));
    std::vector<jfloat> xv(static_cast<std::size_t>(n)), yv(static_cast<std::size_t>(n));
    // The Region calls copy into our own buffers, so there are no pinned elements to release
    // afterwards.
    env->GetIntArrayRegion(ids, 0, n, idv.data());
    env->GetFloatArrayRegion(xs, 0, n, xv.data());
    env->GetFloatArrayRegion(ys, 0, n, yv.data());
    // Converted element by element, so Host gets plain int and float arrays and needs no
    // assumption that the JNI types are the same types.
    std::vector<int> idi(idv.begin(), idv.end());
    std::vector<float> xf(xv.begin(), xv.end()), yf(yv.begin(), yv.end());
    Host::touches(phase, static_cast<int>(n), idi.data(), xf.data(), yf.data());
}

} // namespace

extern "C" {

// The symbol spells out the Java package, class and method, which is how the VM finds a native
// method by name; a rename on the Java side needs the same rename here. The jclass parameter marks
// the method as static.
JNIEXPORT jboolean JNICALL Java_com_trom_rux_engine_EngineRenderer_nativeSetWritablePath(JNIEnv*, jclass,
                                                                                        jstring path) {
    return Host::setWritablePath(JniHelper::jstring2string(path)) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_trom_rux_engine_EngineRenderer_nativeSetDeviceToken(JNIEnv*, jclass,
                                                                                       jstring token) {
    return Host::setDeviceToken(JniHelper::jstring2string(token)) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_trom_rux_engine_EngineRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                             jint height) {
    return Host::initSurface(width, height) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_trom_rux_engine_EngineRenderer_nativeRender(JNIEnv*, jclass, jfloat dt) {
    return Host::renderFrame(dt) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_trom_rux_engine_EngineRenderer_nativeTouchesBegin(JNIEnv* env, jclass,
                                                                                 jintArray ids, jfloatArray xs,
                                                                                 jfloatArray ys) {
    touches(env, TouchPhase::Began, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_trom_rux_engine_EngineRenderer_nativeTouchesMove(JNIEnv* env, jclass, jintArray ids,
                                                                                jfloatArray xs, jfloatArray ys) {
    touches(env, TouchPhase::Moved, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_trom_rux_engine_EngineRenderer_nativeTouchesEnd(JNIEnv* env, jclass, jintArray ids,
                                                                               jfloatArray xs, jfloatArray ys) {
    touches(env, TouchPhase::Ended, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_trom_rux_engine_EngineRenderer_nativeTouchesCancel(JNIEnv* env, jclass,
                                                                                  jintArray ids, jfloatArray xs,
                                                                                  jfloatArray ys) {
    touches(env, TouchPhase::Cancelled, ids, xs, ys);
}

JNIEXPORT jboolean JNICALL Java_com_trom_rux_engine_EngineRenderer_nativeKeyBack(JNIEnv*, jclass) {
    return Host::keyBack() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_trom_rux_engine_EngineRenderer_nativeKeyMenu(JNIEnv*, jclass) {
    return Host::keyMenu() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_trom_rux_engine_EngineRenderer_nativeOnPause(JNIEnv*, jclass) { Host::pause(); }

JNIEXPORT void JNICALL Java_com_trom_rux_engine_EngineRenderer_nativeOnResume(JNIEnv*, jclass) { Host::resume(); }

// RGBA rows from the top; size receives width and height. Null when no frame
// has been rendered (size untouched).
JNIEXPORT jbyteArray JNICALL Java_com_trom_rux_engine_EngineRenderer_nativeReadPixels(JNIEnv* env, jclass,
                                                                                     jintArray size) {
    // Checked before the frame is copied, since the size could not be handed back afterwards.
    if (!size || env->GetArrayLength(size) < 2) {
        engine::log("EngineRenderer: readPixels needs an int[2] for the size");
        return nullptr;
    }
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // Fills a native buffer first, so a Java array is made only once there is a frame and its byte
    // count is known.
    if (!engine::FrameSource::copyCurrent(rgba, width, height)) return nullptr;
    // Java array lengths are signed 32-bit, so the cast to jsize below holds only up to this
    // limit. A 1080 x 1920 frame takes 8,294,400 bytes at four per pixel.
    if (rgba.size() > static_cast<std::size_t>(INT32_MAX)) {
        engine::log("EngineRenderer: frame of %zu bytes too large for Java", rgba.size());
        return nullptr;
    }
    jsize n = static_cast<jsize>(rgba.size());
    jbyteArray out = env->NewByteArray(n);
    if (!out) {
        // A failed allocation leaves an OutOfMemoryError pending. Clearing it means the caller
        // sees just the null result, and no further JNI call is made with an exception
        // outstanding.
        JniHelper::clearException(env, "EngineRenderer.readPixels");
        return nullptr;
    }
    // Java bytes are signed, so a channel value of 255 arrives as -1; the caller masks with 0xFF
    // to get it back.
    env->SetByteArrayRegion(out, 0, n, reinterpret_cast<const jbyte*>(rgba.data()));
    jint dims[2] = {width, height};
    // Written last, so each of the null returns above leaves the caller's size array as it was.
    env->SetIntArrayRegion(size, 0, 2, dims);
    return out;
}

JNIEXPORT jboolean JNICALL Java_com_trom_rux_engine_EngineRenderer_nativeInsertText(JNIEnv*, jclass, jstring text) {
    return Host::insertText(JniHelper::jstring2string(text)) ? JNI_TRUE : JNI_FALSE;
}

// Draws the last frame; times receives, in milliseconds, the input before
// it, its step's phases (hooks, timers, actions, visit, drain) and the
// drawing. False before the first frame (times untouched).
JNIEXPORT jboolean JNICALL Java_com_trom_rux_engine_EngineRenderer_nativeFrameTimes(JNIEnv* env, jclass,
                                                                                   jdoubleArray times) {
    constexpr jsize kCount = 7;
    // A longer array is accepted; only its first seven elements are written.
    if (!times || env->GetArrayLength(times) < kCount) {
        engine::log("EngineRenderer: frameTimes needs a double[%d]", static_cast<int>(kCount));
        return JNI_FALSE;
    }
    Host::FrameTimes t;
    // The times are filled by drawing, so this call has the side effect of drawing the frame
    // again, not just reading stored figures.
    if (!Host::drawFrame(t)) return JNI_FALSE;
    // The order is the contract with the Java side, which sees only indices: 0 is input, 1 to 5
    // are the step's phases and 6 is the drawing. A new value belongs at the end, with kCount
    // raised to match.
    const jdouble values[kCount] = {t.input,       t.step.hooks, t.step.timers, t.step.actions,
                                    t.step.render, t.step.drain, t.draw};
    env->SetDoubleArrayRegion(times, 0, kCount, values);
    return JNI_TRUE;
}

JNIEXPORT jstring JNICALL Java_com_trom_rux_engine_EngineRenderer_nativeDumpScene(JNIEnv*, jclass) {
    return JniHelper::string2jstring(engine::SceneDump::runningScene());
}

// The newest log lines, oldest first, one a line.
JNIEXPORT jstring JNICALL Java_com_trom_rux_engine_EngineRenderer_nativeRecentLog(JNIEnv*, jclass) {
    std::string all;
    // Each line gets its own newline, the last one included; with no lines the text stays empty.
    for (const std::string& line : engine::RecentLog::lines()) all += line + "\n";
    return JniHelper::string2jstring(all);
}

// Design points to device pixels: {x, y}.
JNIEXPORT jfloatArray JNICALL Java_com_trom_rux_engine_EngineRenderer_nativeDesignToPixels(JNIEnv* env, jclass,
                                                                                          jfloat x, jfloat y) {
    engine::Point p = Host::designToPixels(engine::Point(x, y));
    jfloatArray out = env->NewFloatArray(2);
    // Handled as in nativeReadPixels: the pending exception is cleared and the caller gets null.
    if (!out) {
        JniHelper::clearException(env, "EngineRenderer.designToPixels");
        return nullptr;
    }
    jfloat values[2] = {p.x, p.y};
    // Copies the two floats into the Java array, so the local buffer may go out of scope on
    // return.
    env->SetFloatArrayRegion(out, 0, 2, values);
    return out;
}

} // extern "C"
