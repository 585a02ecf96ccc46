#pragma once
// The soft guides by the number the game server names in its 12006 reply:
// the hub's guide source (MainMenuLayer::setGuideSource, installed at
// start-up). 1001 to 1016 without 1007; FormatGuideLayer has no number.

namespace engine {
class Node;
}

class SoftGuideSource {
public:
    // That guide's instance (built on first use), or null for any other
    // number or a guide that cannot be built.
    static engine::Node* guideFor(int guideNum);
};
