#pragma once
// One step of a story guide (CaseGuide and its subclasses): the text the
// maid types, the frame over the control to press, and what the step does
// with the portrait, speech box and arrow. The frame centre is an offset
// from the window's middle.

enum class StoryTalk {
    Default,  // shown on a typed step, left as they are otherwise
    Leave,
    Show,
    Hide,
};

enum class StoryArrow {
    Above,      // half its height plus gap over the frame's top edge
    AboveFlat,  // gap over the frame's top edge
    Below,      // turned round under the frame, jumping downwards
};

struct StoryGuideStep {
    const char* text = nullptr;  // typed out; null for none
    float dx = 0, dy = 0;
    float width = 0, height = 0;
    StoryTalk talk = StoryTalk::Default;
    bool withLabel = false;            // the label shows and hides with portrait and box
    bool movePortrait = false;         // the portrait first moves 60 points right
    bool moveBoxDown = false;          // label and box first move 15 points down
    bool hideFrameWhileTyping = false;
    StoryArrow arrow = StoryArrow::Above;
    float gap = 3;
    bool hideAllAfter = false;         // every node hidden until "ShowGuid"
};
