#pragma once
// The headless engine a fuzzer of game screens runs in: log lines dropped,
// fixed text metrics, a fresh writable folder (removed at exit), the phone
// view of a 320 x 480 design and the connection scene running. Nothing
// reaches the network: no connection is made.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/FixedMetricFontBackend.h"
#include "socket/SocketDataAndLoad.h"

// Everything above but the folder: for a world whose folder is already set.
inline void runFuzzScene() {
    engine::Log::setSink([](const std::string&) {});
    engine::FontBackend::setCurrent(std::make_shared<engine::FixedMetricFontBackend>());
    engine::GLView* view = engine::GLView::sharedView();
    view->setFrameSize(640, 960);
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(view);
    director->setContentScaleFactor(2);
    view->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::ShowAll);
    director->runWithScene(SocketDataAndLoad::Instance());
}

// name: the writable folder's prefix under /tmp. False when it cannot be made.
inline bool startFuzzScene(const std::string& name) {
    static std::string folder;
    folder = "/tmp/" + name + "_XXXXXX";
    if (!mkdtemp(folder.data())) return false;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    engine::FileUtils::getInstance()->setWritablePath(folder);
    runFuzzScene();
    return true;
}
