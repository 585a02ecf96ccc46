/*
 * Turns device pixels into design points and tracks which fingers are down. The frame and design
 * sizes feed updateScale, whose cached scale all the conversions share, so code that changes
 * either size must call it again. Touch events run from handleTouches through convertToDesign to
 * handleTouchesInPoints, which filters them against m_touches, dispatches the rest, and then
 * forgets ended or cancelled fingers.
 */
#include "engine/director/GLView.h"

#include <algorithm>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {

GLView* GLView::create() {
    auto* v = new GLView();
    v->autorelease();
    return v;
}

GLView* GLView::sharedView() {
    static GLView* view = new GLView();
    return view;
}

GLView::~GLView() { clearTouches(); }

void GLView::setFrameSize(float width, float height) {
    // With 0 as the first argument std::max also turns a NaN into 0, not just a negative size.
    m_frameSize = Size(std::max(0.0f, width), std::max(0.0f, height));
    updateScale();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // The negated comparisons catch NaN as well as zero and negatives; the earlier design size and
    // scale stay in force.
    if (!(width > 0) || !(height > 0)) {
        log("GLView: design resolution %.1f x %.1f ignored", width, height);
        return;
    }
    m_designSize = Size(width, height);
    m_policy = policy;
    m_hasDesign = true;
    updateScale();
}

Size GLView::getDesignResolutionSize() const { return m_hasDesign ? m_designSize : m_frameSize; }

void GLView::updateScale() {
    if (!m_hasDesign || m_frameSize.width <= 0 || m_frameSize.height <= 0) {
        // 1 rather than 0, because convertToDesign divides by the scale.
        m_scale = 1.0f;
        return;
    }
    // A 1080 x 1920 frame with a 640 x 960 design gives min(1.6875, 2) = 1.6875.
    m_scale = std::min(m_frameSize.width / m_designSize.width, m_frameSize.height / m_designSize.height);
}

Rect GLView::getViewPortRect() const {
    Size d = getDesignResolutionSize();
    float w = d.width * m_scale;
    float h = d.height * m_scale;
    // For that frame the area is 1080 x 1620 at (0, 150), leaving a border of 150 pixels above and
    // below.
    return Rect((m_frameSize.width - w) / 2, (m_frameSize.height - h) / 2, w, h);
}

Point GLView::convertToDesign(const Point& pixel) const {
    Rect vp = getViewPortRect();
    // Flip y before removing the border, as the viewport origin is measured from the bottom. Pixel
    // (540, 960) becomes (320, 480); touches on a border give points outside the design area.
    float yUp = m_frameSize.height - pixel.y;
    return Point((pixel.x - vp.origin.x) / m_scale, (yUp - vp.origin.y) / m_scale);
}

Point GLView::convertToPixels(const Point& design) const {
    Rect vp = getViewPortRect();
    float yUp = design.y * m_scale + vp.origin.y;
    return Point(design.x * m_scale + vp.origin.x, m_frameSize.height - yUp);
}

void GLView::handleTouches(TouchPhase phase, int count, const int ids[], const float xs[], const float ys[]) {
    if (count <= 0 || !ids || !xs || !ys) return;
    std::vector<Point> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) points.push_back(convertToDesign(Point(xs[i], ys[i])));
    handleTouchesInPoints(phase, count, ids, points.data());
}

void GLView::handleTouchesInPoints(TouchPhase phase, int count, const int ids[], const Point points[]) {
    if (count <= 0 || !ids || !points) return;
    std::vector<Touch*> touches;
    for (int i = 0; i < count; ++i) {
        auto it = m_touches.find(ids[i]);
        if (phase == TouchPhase::Began) {
            // This also catches an id repeated within one call, since the first occurrence is
            // already in the map.
            if (it != m_touches.end()) {
                log("GLView: touch %d is already down; began ignored", ids[i]);
                continue;
            }
            Touch* t = Touch::create(ids[i], points[i]);
            // This reference belongs to m_touches, and is dropped at the end of the touch or by
            // clearTouches.
            t->retain();
            m_touches[ids[i]] = t;
            touches.push_back(t);
        } else {
            // A finger still down after clearTouches lands here, so its later moves and end reach
            // no listener.
            if (it == m_touches.end()) continue;
            it->second->moveTo(points[i]);
            touches.push_back(it->second);
        }
    }
    if (touches.empty()) return;
    // The touches stay alive for the dispatch even if the view forgets them.
    for (Touch* t : touches) t->retain();
    TouchDispatcher* d = Director::getInstance()->getTouchDispatcher();
    switch (phase) {
    case TouchPhase::Began: d->touchesBegan(touches); break;
    case TouchPhase::Moved: d->touchesMoved(touches); break;
    case TouchPhase::Ended: d->touchesEnded(touches); break;
    case TouchPhase::Cancelled: d->touchesCancelled(touches); break;
    }
    // Removal waits until after the dispatch, so handlers still see these fingers counted as down.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        for (Touch* t : touches) {
            auto it = m_touches.find(t->getId());
            // A handler may have cleared the view or begun a new touch under the same id, so look
            // up again and release only if the map still holds this very touch.
            if (it != m_touches.end() && it->second == t) {
                m_touches.erase(it);
                t->release();
            }
        }
    }
    for (Touch* t : touches) t->release();
}

void GLView::clearTouches() {
    std::map<int, Touch*> old;
    // Emptying the member first means that code run by a release finds no half-released entries in
    // it.
    old.swap(m_touches);
    for (auto& kv : old) kv.second->release();
}

void GLView::reset() {
    clearTouches();
    m_frameSize = Size();
    m_designSize = Size();
    m_hasDesign = false;
    m_policy = ResolutionPolicy::ShowAll;
    m_scale = 1.0f;
}

} // namespace engine
