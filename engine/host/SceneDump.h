#pragma once
// The node tree as text, for the shell's scripted runs and for a person
// looking at what is on screen. One line per node, children indented two
// spaces below their parent, in child order (the draw order):
//
//   Scene tag=-1 z=0 pos=(0,0) size=(320x480) visible=1
//     Label tag=5 z=1 pos=(160,240) size=(80x16) visible=1 text="开始"
//
// text="..." appears only when the node shows text; a quote, a backslash
// and line breaks in it are escaped (\" \\ \n \r) so each node stays on one
// line.

#include <string>

namespace engine {

class Node;

class SceneDump {
public:
    // Empty for a null root.
    static std::string tree(const Node* root);
    // The director's running scene; empty when none runs.
    static std::string runningScene();
};

} // namespace engine
