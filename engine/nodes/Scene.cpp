/*
 * Sets up the tree's root node, which init() sizes to the director's window size.
 */
#include "engine/nodes/Scene.h"

#include "engine/director/Director.h"

namespace engine {

Scene::Scene() {
    m_ignoreAnchorPointForPosition = true;
    m_anchorPoint = Point(0.5f, 0.5f);
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace engine
