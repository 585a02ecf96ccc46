/*
 * Switches the test harness to the benchmarks' drawing and logging setup, and provides the frame
 * step, blank-frame check and reply builder they share. The harness member is constructed before
 * the constructor body runs, so the settings made there come after its own.
 */
#include "BenchWorld.h"

#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/Canvas.h"
#include "engine/render/ImageSizeManifest.h"
#include "engine/renderer/SceneRenderer.h"
#include "engine/text/FontBackend.h"
#include "socket/InputMessage.h"

BenchWorld::BenchWorld() {
    // The harness's captures would grow with every iteration.
    engine::Log::setSink([](const std::string&) {});
    engine::NotificationCenter::getInstance()->setPostObserver(nullptr);
    engine::FontBackend::setCurrent(nullptr);
    engine::ImageSizeManifest::shared().loadFromFile(engine::ImageSizeManifest::defaultPath());
    engine::Canvas::setThreadCount(kCanvasThreads);
    engine::SceneRenderer::install();
}

void BenchWorld::frame() {
    engine::Director::getInstance()->mainLoop(testsupport::Harness::kFrame);
    // Uses the frame's pixels as a result, so the compiler cannot discard the work as unused.
    benchmark::DoNotOptimize(engine::SceneRenderer::getInstance()->getFrame().getData());
}

bool BenchWorld::drewSomething() {
    const engine::SceneRenderer::Pixels px = engine::SceneRenderer::getInstance()->lastFramePixels();
    if (!px.rgba) return false;
    const engine::Color4B clear = engine::SceneRenderer::getInstance()->getClearColor();
    // Widened before multiplying, so the pixel count is not computed in int.
    const std::size_t n = static_cast<std::size_t>(px.width) * px.height;
    for (std::size_t i = 0; i < n; ++i) {
        const uint8_t* p = px.rgba + 4 * i;
        // Alpha is not compared. One differing pixel ends the scan, so only a blank frame is read
        // in full.
        if (p[0] != clear.r || p[1] != clear.g || p[2] != clear.b) return true;
    }
    return false;
}

InputMessage* BenchWorld::reply(int id, Json::Value m) {
    Json::Value body;
    body["m"] = std::move(m);
    return InputMessage::CreateInputMessage(id, std::move(body), 0, 0);
}
