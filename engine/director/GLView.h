#pragma once
// The device surface: its frame size in device pixels, the design
// resolution the game lays out in, and the host's touch input.
//
// Show-all policy: the whole design area is visible without distortion,
// scale = min(frameW / designW, frameH / designH), centred, with borders on
// two sides when the aspects differ. Visible size is the design size and the
// visible origin (0, 0).
//
// Coordinates: the host gives device pixels with the origin at the top-left
// of the frame, y down. Design points have the origin at the bottom-left of
// the design area, y up. Until a design resolution is set the design size is
// the frame size at scale 1.

#include <map>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Touch;

enum class ResolutionPolicy { ShowAll };

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class GLView : public Ref {
public:
    static GLView* create();
    // The process's own view, for hosts (never destroyed).
    static GLView* sharedView();
    ~GLView() override;

    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return m_frameSize; }

    // Ignored (with a log line) for a size that is not positive.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    bool hasDesignResolution() const { return m_hasDesign; }
    // The design size; the frame size while none is set.
    Size getDesignResolutionSize() const;
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }

    // Design points to device pixels.
    float getScaleX() const { return m_scale; }
    float getScaleY() const { return m_scale; }
    // Where the design area lies in the frame, in device pixels, origin
    // bottom-left.
    Rect getViewPortRect() const;
    Size getVisibleSize() const { return getDesignResolutionSize(); }
    Point getVisibleOrigin() const { return Point(); }

    // Device pixels (top-left origin) to design points (bottom-left) and back.
    Point convertToDesign(const Point& pixel) const;
    Point convertToPixels(const Point& design) const;

    // Host input in device pixels. An id that is already down is ignored at
    // began; unknown ids are ignored at the other phases.
    void handleTouches(TouchPhase phase, int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]) {
        handleTouches(TouchPhase::Began, count, ids, xs, ys);
    }
    void handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]) {
        handleTouches(TouchPhase::Moved, count, ids, xs, ys);
    }
    void handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]) {
        handleTouches(TouchPhase::Ended, count, ids, xs, ys);
    }
    void handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]) {
        handleTouches(TouchPhase::Cancelled, count, ids, xs, ys);
    }
    // The same with locations already in design points (the test harness).
    void handleTouchesInPoints(TouchPhase phase, int count, const int ids[], const Point points[]);

    // Fingers down now.
    std::size_t activeTouchCount() const { return m_touches.size(); }
    // Forgets the fingers down without telling anyone.
    void clearTouches();
    // Back to a fresh view: no frame, no design resolution, no touches.
    void reset();

private:
    GLView() = default;
    void updateScale();

    Size m_frameSize;
    Size m_designSize;
    bool m_hasDesign = false;
    ResolutionPolicy m_policy = ResolutionPolicy::ShowAll;
    float m_scale = 1.0f;
    std::map<int, Touch*> m_touches;  // retained
};

} // namespace engine
