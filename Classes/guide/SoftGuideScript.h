#pragma once
// A soft guide's script: its steps (text, arrow, bubble, click area) and
// how it finishes. Places are offsets from the window's middle: the
// bubble's top-left corner and the click area's centre.

class GlobalData;

struct SoftGuideStep {
    const char* text;
    int arrow;               // 1 top edge, 2 under the bottom, 3 out of the left, 4 out of the right
    float arrowX, arrowY;    // arrow offset
    float bubbleX, bubbleY;
    float clickX, clickY;
    float clickWidth, clickHeight;
    // Per home formation seat past the first (GlobalData PlaceGuideFlag).
    float seatBubbleX = 0, seatClickX = 0;
};

enum class SoftGuideFinish {
    Report,      // every step past the last sends 12007 [report] again
    RemoveSelf,  // the step past the last removes the overlay, sending nothing
    Nothing,     // the guide stays on its last step until something drops it
};

struct SoftGuideScript {
    const char* report;                  // 12007's argument
    void (GlobalData::*flag)(bool);      // the guide's own flag; null for none
    const SoftGuideStep* steps;
    int firstStep;
    int stepCount;
    SoftGuideFinish finish = SoftGuideFinish::Report;
    int reportWhenShown = 0;             // a step that reports as it shows; 0 for none
    bool freezesBar = false;             // the home screen's feature bar holds still meanwhile
    bool skipsFirstStep = false;         // step 1 goes straight on to step 2
};
