#pragma once
// Settings the drawing code shares. The content scale is the number of
// pixels per design point: artwork is drawn at twice the design size, so it
// is 2.0 unless the director sets another value at start-up.

namespace engine {

class RenderConfig {
public:
    static constexpr float kDefaultContentScale = 2.0f;

    static float contentScale();
    // Ignores a value that is not a positive finite number (and logs it).
    static void setContentScale(float scale);
};

} // namespace engine
