/*
 * Searches node trees by predicate. The finders by tag, type and text only supply a predicate;
 * findAll() and findFirst() pass it to one recursive walk, while findByPath() goes down by child
 * tags without it. A null root gives an empty result throughout the searches.
 */
#include "support/NodeQuery.h"

#include "engine/host/SceneDump.h"

namespace testsupport {

using engine::Node;

namespace {
// Adds a node before its children, which makes the order of out parent first. With firstOnly, out
// doubles as the stop signal: once it holds a node, each level of the recursion returns.
void collect(Node* n, const NodePredicate& pred, std::vector<Node*>& out, bool firstOnly) {
    if (pred(n)) {
        out.push_back(n);
        if (firstOnly) return;
    }
    for (Node* c : n->getChildren()) {
        collect(c, pred, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

} // namespace

std::vector<Node*> findAll(Node* root, const NodePredicate& pred) {
    std::vector<Node*> out;
    if (root) collect(root, pred, out, false);
    return out;
}

Node* findFirst(Node* root, const NodePredicate& pred) {
    std::vector<Node*> out;
    if (root) collect(root, pred, out, true);
    return out.empty() ? nullptr : out.front();
}

Node* findByTag(Node* root, int tag) {
    return findFirst(root, [tag](const Node* n) { return n->getTag() == tag; });
}

std::vector<Node*> findAllByTag(Node* root, int tag) {
    return findAll(root, [tag](const Node* n) { return n->getTag() == tag; });
}

Node* findByType(Node* root, const std::string& typeName) {
    // Capturing by reference is enough, since the search ends before this function returns.
    return findFirst(root, [&typeName](const Node* n) { return n->typeName() == typeName; });
}

std::vector<Node*> findAllByType(Node* root, const std::string& typeName) {
    return findAll(root, [&typeName](const Node* n) { return n->typeName() == typeName; });
}

Node* findByText(Node* root, const std::string& text) {
    return findFirst(root, [&text](const Node* n) { return n->queryText() == text; });
}

Node* findByTextContaining(Node* root, const std::string& text) {
    return findFirst(root, [&text](const Node* n) {
        std::string t = n->queryText();
        // Nodes without text are left out, so searching for an empty string finds the first node
        // that has some text.
        return !t.empty() && t.find(text) != std::string::npos;
    });
}

// An empty list of tags gives root itself.
Node* findByPath(Node* root, const std::vector<int>& tags) {
    Node* n = root;
    for (int tag : tags) {
        if (!n) return nullptr;
        n = n->getChildByTag(tag);
    }
    return n;
}

std::string dumpTree(const Node* root) { return engine::SceneDump::tree(root); }

engine::Rect worldBoundingBox(const Node* node) {
    if (!node) return engine::Rect();
    // The rectangle starts at (0, 0) in the node's own space; the transform brings in its position
    // and its parents'.
    const engine::Size& s = node->getContentSize();
    return node->nodeToWorldTransform().applyRect(engine::Rect(0, 0, s.width, s.height));
}

} // namespace testsupport
