#pragma once
// What the screen fuzzers share: no log output, fixed text metrics,
// placeholders for the missing artwork and the 320 x 480 design on a
// 640 x 960 frame, set up once.

#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/render/PlaceholderFactory.h"
#include "engine/text/FixedMetricFontBackend.h"
#include "engine/text/FontBackend.h"

inline void fuzzScreenSetUp() {
    static const bool done = [] {
        engine::Log::setSink([](const std::string&) {});
        engine::FontBackend::setCurrent(std::make_shared<engine::FixedMetricFontBackend>());
        engine::PlaceholderFactory::setEnabled(true);
        engine::GLView* view = engine::GLView::sharedView();
        view->setFrameSize(640, 960);
        engine::Director::getInstance()->setOpenGLView(view);
        view->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::ShowAll);
        return true;
    }();
    (void)done;
}
