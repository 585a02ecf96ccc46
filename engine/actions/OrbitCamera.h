#pragma once
// Moves the target's camera eye on a sphere around the camera's centre.
// Angles are degrees: angle Z is measured from the z axis (0 looks straight
// at the node), angle X turns about the z axis from the x axis. With angle X
// 0, going from angle Z 0 to 90 turns the view about the vertical axis. The
// values change linearly from (radius, angleZ, angleX) by the deltas.

#include "engine/actions/Action.h"

namespace engine {

class OrbitCamera : public ActionInterval {
public:
    static OrbitCamera* create(float duration, float radius, float deltaRadius, float angleZ,
                               float deltaAngleZ, float angleX, float deltaAngleX);
    OrbitCamera* clone() const override;
    // From the end values back to the start values.
    OrbitCamera* reverse() const override;
    void update(float t) override;

protected:
    OrbitCamera() = default;
    float m_radius = 0, m_deltaRadius = 0;
    float m_angleZ = 0, m_deltaAngleZ = 0;
    float m_angleX = 0, m_deltaAngleX = 0;
};

} // namespace engine
