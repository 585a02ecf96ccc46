#pragma once
// What FlipX and FlipY need from their target: a node that can be mirrored
// (the sprite implements it). Other targets ignore the flip actions.

namespace engine {

class Flippable {
public:
    virtual ~Flippable() = default;
    virtual void setFlipX(bool flip) = 0;
    virtual void setFlipY(bool flip) = 0;
};

} // namespace engine
