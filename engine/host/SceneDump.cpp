/*
 * Writes a node tree as text by walking it depth first, appending a line for each node to one
 * shared string before going into its children. Numbers and shown text pass through small helpers
 * that keep them short and on one line. The running scene is dumped through the same walk.
 */
#include "engine/host/SceneDump.h"

#include <cstdio>

#include "engine/director/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

namespace engine {

namespace {
// %g drops trailing zeros and keeps six significant digits: 160.0 gives 160, 0.5 gives 0.5 and
// 1234567 gives 1.23457e+06.
std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Works byte by byte, which leaves UTF-8 intact: the bytes of a multi-byte character are never
// equal to these ASCII characters.
std::string escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

// Needs a non-null node; tree checks only the root. The recursion goes as deep as the tree, and
// depth 3 indents by 6 spaces.
void dump(const Node* n, int depth, std::string& out) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += n->typeName();
    out += " tag=" + std::to_string(n->getTag());
    out += " z=" + std::to_string(n->getZOrder());
    out += " pos=(" + num(n->getPositionX()) + "," + num(n->getPositionY()) + ")";
    out += " size=(" + num(n->getContentSize().width) + "x" + num(n->getContentSize().height) + ")";
    out += std::string(" visible=") + (n->isVisible() ? "1" : "0");
    std::string text = n->queryText();
    if (!text.empty()) out += " text=\"" + escaped(text) + "\"";
    out += "\n";
    for (const Node* c : n->getChildren()) dump(c, depth + 1, out);
}
} // namespace

std::string SceneDump::tree(const Node* root) {
    std::string out;
    if (root) dump(root, 0, out);
    return out;
}

std::string SceneDump::runningScene() { return tree(Director::getInstance()->getRunningScene()); }

} // namespace engine
