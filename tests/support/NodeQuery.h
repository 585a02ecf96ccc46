#pragma once
// Finding nodes in a tree and printing it. Searches are depth-first in child
// order (the draw order), the root included.

#include <functional>
#include <string>
#include <vector>

#include "engine/nodes/Node.h"

namespace testsupport {

using NodePredicate = std::function<bool(const engine::Node*)>;

std::vector<engine::Node*> findAll(engine::Node* root, const NodePredicate& pred);
engine::Node* findFirst(engine::Node* root, const NodePredicate& pred);

engine::Node* findByTag(engine::Node* root, int tag);
std::vector<engine::Node*> findAllByTag(engine::Node* root, int tag);
// Node::typeName(), exactly.
engine::Node* findByType(engine::Node* root, const std::string& typeName);
std::vector<engine::Node*> findAllByType(engine::Node* root, const std::string& typeName);
// Node::queryText(), exactly / containing the text.
engine::Node* findByText(engine::Node* root, const std::string& text);
engine::Node* findByTextContaining(engine::Node* root, const std::string& text);
// From root, getChildByTag for each tag in turn; null when a step is missing.
engine::Node* findByPath(engine::Node* root, const std::vector<int>& tags);

// First node of a C++ type.
template <class T>
T* findFirstOf(engine::Node* root) {
    return static_cast<T*>(findFirst(root, [](const engine::Node* n) { return dynamic_cast<const T*>(n) != nullptr; }));
}

// One line per node, indented two spaces per level (engine::SceneDump):
//   Type tag=1 z=0 pos=(10,20) size=(30x40) visible=1 text="..."
// (text only when queryText() is not empty).
std::string dumpTree(const engine::Node* root);

// The world bounding box of a node (its content rectangle in world space).
engine::Rect worldBoundingBox(const engine::Node* node);

} // namespace testsupport
