#pragma once
// Recoloured copies of a sprite's picture, read back through a render
// texture so that frames of sheets work too.

#include <string>

namespace engine {
class Sprite;
class Texture2D;
}

class SpriteRecolour {
public:
    enum Mode {
        kGrey,   // 0.2 R + 0.4 G + 0.3 B
        kLight,  // +50 on every colour channel, at most 255
    };
    // The picture of `source` as drawn at anchor (0, 0), recoloured; null
    // for a null or empty sprite. `source` is moved to the origin.
    static engine::Texture2D* texture(engine::Sprite* source, Mode mode, const std::string& name);
    // A new sprite of the source's picture (its texture rectangle, unscaled),
    // recoloured; `source` keeps its place. Null for a null or empty sprite.
    static engine::Sprite* copy(engine::Sprite* source, Mode mode);
};
