#pragma once
// The newbie guide's 26 steps: what each one says, where its frame lies
// over the control the player must press next, and how it ends. The frame
// centre is an offset from the window's middle.

#include <cstddef>

namespace NewbieGuideSteps {

constexpr int kFirst = 1;
constexpr int kLast = 26;

// What a step does with the portrait and the speech box.
enum class Talk { Leave, Show, Hide };
// next: waits for its report; run on: the next step follows at once, with
// no report; hide all: every node hidden until the battle's "ShowGuid".
enum class End { Next, RunOn, HideAll };

struct Step {
    const char* text;         // typed out; null for none
    Talk talk;
    float dx, dy;             // frame centre from the window's middle
    float width, height;      // frame size
    bool textArrow;           // arrow over the frame's top by its own height, else 25 points flat
    End end;
    bool holdFrame;           // frame and arrow stay hidden when the next typing ends
    bool reportsActivation;   // the platform's activation report goes first
};

// The step's entry; null outside kFirst..kLast.
const Step* step(int n);

} // namespace NewbieGuideSteps
