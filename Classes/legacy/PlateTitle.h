#pragma once
// The older pages' screen title: a sprite frame centred on the window with
// its lower edge 5 points above the title plate's base.

namespace engine {
class Node;
class Sprite;
}

class PlateTitle {
public:
    // Added to screen at z 1; null when the frame is missing. Without a
    // plate the base is where GameBackLayer puts it.
    static engine::Sprite* add(engine::Node* screen, const engine::Node* plate, const char* frameName);
};
