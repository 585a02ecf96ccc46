#pragma once
// One finger on the screen. Locations are in design points, origin
// bottom-left, y up; the GL view converts from device pixels.

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Touch : public Ref {
public:
    static Touch* create(int id, const Point& location);

    int getId() const { return m_id; }
    const Point& getLocation() const { return m_location; }
    const Point& getPreviousLocation() const { return m_previous; }
    const Point& getStartLocation() const { return m_start; }
    // location - previous location
    Point getDelta() const { return m_location - m_previous; }

    // The finger moved: the current location becomes the previous one.
    void moveTo(const Point& location);

private:
    Touch(int id, const Point& location)
        : m_id(id), m_location(location), m_previous(location), m_start(location) {}
    int m_id;
    Point m_location;
    Point m_previous;
    Point m_start;
};

} // namespace engine
