/*
 * Makes one change to the target node per action: its visibility, its mirroring, its position or
 * its place under a parent. The work is done in update, which ignores the time it is given and
 * does nothing when there is no target. Any settings are stored by create, and clone and reverse
 * go through create again, so a copy takes over the setting but not the target.
 */
#include "engine/actions/InstantActions.h"

#include "engine/actions/ActionUtil.h"
#include "engine/actions/Flippable.h"
#include "engine/base/RetainScope.h"
#include "engine/nodes/Node.h"

namespace engine {

using action_util::autoreleased;

Show* Show::create() { return autoreleased(new Show()); }
Show* Show::clone() const { return create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }
void Show::update(float) {
    if (m_target) m_target->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new Hide()); }
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }
void Hide::update(float) {
    if (m_target) m_target->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return autoreleased(new ToggleVisibility()); }
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
// Toggling a second time restores the visibility, so the reverse is another toggle.
ToggleVisibility* ToggleVisibility::reverse() const { return create(); }
void ToggleVisibility::update(float) {
    if (m_target) m_target->setVisible(!m_target->isVisible());
}

FlipX* FlipX::create(bool flip) {
    auto* a = new FlipX();
    a->m_flip = flip;
    return autoreleased(a);
}
FlipX* FlipX::clone() const { return create(m_flip); }
FlipX* FlipX::reverse() const { return create(!m_flip); }
void FlipX::update(float) {
    // The cast gives null both for a null target and for a node that is not Flippable, so one test
    // covers both.
    if (auto* f = dynamic_cast<Flippable*>(m_target)) f->setFlipX(m_flip);
}

FlipY* FlipY::create(bool flip) {
    auto* a = new FlipY();
    a->m_flip = flip;
    return autoreleased(a);
}
FlipY* FlipY::clone() const { return create(m_flip); }
FlipY* FlipY::reverse() const { return create(!m_flip); }
void FlipY::update(float) {
    if (auto* f = dynamic_cast<Flippable*>(m_target)) f->setFlipY(m_flip);
}

Place* Place::create(const Point& position) {
    auto* a = new Place();
    a->m_position = position;
    return autoreleased(a);
}
Place* Place::clone() const { return create(m_position); }
void Place::update(float) {
    if (m_target) m_target->setPosition(m_position);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = new RemoveSelf();
    a->m_cleanup = cleanup;
    return autoreleased(a);
}
RemoveSelf* RemoveSelf::clone() const { return create(m_cleanup); }
void RemoveSelf::update(float) {
    // The removal may stop this action, so the node is held in a local and not read from m_target
    // again.
    Node* node = m_target;
    if (!node) return;
    // The clean-up stops this action and may drop the last other reference.
    RetainScope keep(node);
    node->removeFromParentAndCleanup(m_cleanup);
}

} // namespace engine
