#pragma once
// The director on the phone's shape: a 640 x 960 frame showing the 320 x 480
// design at content scale 2, as the frame benchmarks draw it.

#include "engine/director/Director.h"
#include "engine/director/GLView.h"

inline void usePhoneView() {
    engine::Director* d = engine::Director::getInstance();
    engine::GLView* view = engine::GLView::sharedView();
    view->setFrameSize(640, 960);
    d->setOpenGLView(view);
    d->setContentScaleFactor(2);
    view->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::ShowAll);
}
