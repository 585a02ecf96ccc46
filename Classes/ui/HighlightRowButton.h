#pragma once
// A list row that shows its picture only while it is pressed: fully
// transparent at rest, opaque from touch-down to release. Its children
// (texts, marks) keep their own opacity. Taps within 25 x 25 points.

#include "ui/BaseButton.h"

class HighlightRowButton : public BaseButton {
public:
    static constexpr float kTolerance = 25;

    void beganTouchEvent() override;
    void endTouchEvent() override;

    std::string typeName() const override { return "HighlightRowButton"; }

protected:
    // picture: an image file, or null for a row without one (its content
    // size is then set by the subclass); line: a sprite frame centred on the
    // bottom edge, or null.
    bool initRow(const char* picture, const char* line);
};
