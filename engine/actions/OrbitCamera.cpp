/*
 * Places the eye of the target's camera at each step from a radius and two angles. The start
 * values come from create and not from the camera, so where the eye was before has no influence.
 * That is why nothing is read when the action starts.
 */
#include "engine/actions/OrbitCamera.h"

#include <cmath>
#include <numbers>

#include "engine/actions/ActionUtil.h"
#include "engine/nodes/Node.h"

namespace engine {

using action_util::autoreleased;

OrbitCamera* OrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ,
                                 float deltaAngleZ, float angleX, float deltaAngleX) {
    auto* a = new OrbitCamera();
    a->initWithDuration(duration);
    a->m_radius = radius;
    a->m_deltaRadius = deltaRadius;
    a->m_angleZ = angleZ;
    a->m_deltaAngleZ = deltaAngleZ;
    a->m_angleX = angleX;
    a->m_deltaAngleX = deltaAngleX;
    return autoreleased(a);
}

OrbitCamera* OrbitCamera::clone() const {
    return create(m_duration, m_radius, m_deltaRadius, m_angleZ, m_deltaAngleZ, m_angleX, m_deltaAngleX);
}

OrbitCamera* OrbitCamera::reverse() const {
    // Radius 100 with delta 50 reverses to 150 with delta -50.
    return create(m_duration, m_radius + m_deltaRadius, -m_deltaRadius, m_angleZ + m_deltaAngleZ,
                  -m_deltaAngleZ, m_angleX + m_deltaAngleX, -m_deltaAngleX);
}

void OrbitCamera::update(float t) {
    if (!m_target) return;
    constexpr double kRad = std::numbers::pi / 180.0;
    const double r = m_radius + m_deltaRadius * t;
    const double z = (m_angleZ + m_deltaAngleZ * t) * kRad;
    const double x = (m_angleX + m_deltaAngleX * t) * kRad;
    Camera& cam = m_target->getCamera();
    // The centre is read anew at each step, so the orbit follows it. With r 100, angle Z 90 and
    // angle X 0 the eye is at centre x plus 100.
    cam.eyeX = static_cast<float>(cam.centerX + r * std::sin(z) * std::cos(x));
    cam.eyeY = static_cast<float>(cam.centerY + r * std::sin(z) * std::sin(x));
    cam.eyeZ = static_cast<float>(cam.centerZ + r * std::cos(z));
    cam.isDirty = true;
}

} // namespace engine
