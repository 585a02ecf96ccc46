#pragma once
// Keeps an object alive until the end of the enclosing scope, however the
// scope is left (an early return included). A callback that may drop the
// last reference to its own node, or to the target it calls, holds one:
//
//   void Dialog::close(engine::Ref*, unsigned int) {
//       engine::RetainScope keep(this);
//       removeFromParentAndCleanup(true);  // `this` stays valid to the end
//   }
//
// Null holds nothing. Neither copied nor moved: it belongs to its scope.

#include "engine/base/Ref.h"

namespace engine {

class RetainScope {
public:
    explicit RetainScope(Ref* object) : m_object(object) {
        if (m_object) m_object->retain();
    }
    ~RetainScope() {
        if (m_object) m_object->release();
    }
    RetainScope(const RetainScope&) = delete;
    RetainScope& operator=(const RetainScope&) = delete;

private:
    Ref* const m_object;
};

} // namespace engine
