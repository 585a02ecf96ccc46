#pragma once
// The headless engine of the fuzzers that build screens: no log output,
// fixed text metrics, a fresh writable folder (removed at exit), a 640 x 960
// frame showing the 320 x 480 design, and the connection scene running.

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

namespace fuzzengine {

// folderTemplate ends in "XXXXXX" (mkdtemp). False when the folder cannot be made.
inline bool start(const char* folderTemplate) {
    engine::Log::setSink([](const std::string&) {});
    engine::FontBackend::setCurrent(std::make_shared<engine::FixedMetricFontBackend>());
    static std::string folder;
    folder = folderTemplate;
    if (!mkdtemp(folder.data())) return false;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    engine::FileUtils::getInstance()->setWritablePath(folder);
    engine::GLView* view = engine::GLView::sharedView();
    view->setFrameSize(640, 960);
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(view);
    director->setContentScaleFactor(2);
    view->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::ShowAll);
    director->runWithScene(SocketDataAndLoad::Instance());
    return true;
}

} // namespace fuzzengine
