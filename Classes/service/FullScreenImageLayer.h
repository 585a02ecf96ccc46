#pragma once
// The picture viewer: slides a picture up from below the window until it
// fills the window (stretched to the window's size, whatever its aspect),
// and back down on a tap, then removes itself. It swallows every touch
// while it is on the scene; taps while the picture moves do nothing.
//
// Bytes that are missing, larger than Service::kMaxPictureBytes or not a
// picture close the viewer at once; closing always posts kExitMsg, so the
// forms get their title box back.

#include <cstddef>
#include <cstdio>
#include <string>

#include "base/TouchPriority.h"
#include "engine/nodes/Layer.h"

namespace engine {
class Sprite;
}

class FullScreenImageLayer : public engine::Layer {
public:
    static constexpr int kTouchPriority = TouchPriority::kDialog;
    static constexpr float kSlideSeconds = 1.0f;
    static constexpr const char* kEnterMsg = "FullScreenImageLayer_enter_msg";
    static constexpr const char* kExitMsg = "FullScreenImageLayer_exit_msg";

    static FullScreenImageLayer* create();
    ~FullScreenImageLayer() override;
    bool init() override;

    // The whole file, then createSprite.
    void createSpriteByFilePath(const std::string& path);
    // The whole open file from its start; the file is closed.
    void createSpriteByFILE(std::FILE* file);
    void createSpriteByData(const unsigned char* data, std::size_t length);
    // Decodes the picture (PNG or JPEG, told by its bytes) and slides it in.
    void createSprite(const unsigned char* data, std::size_t length);
    // Posts kExitMsg and leaves the parent.
    void removeSelf();
    void moveEnd();

    engine::Sprite* getPicture() const { return m_picture; }
    bool isMoving() const { return m_moving; }

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    std::string typeName() const override { return "FullScreenImageLayer"; }

private:
    FullScreenImageLayer() = default;

    engine::Size m_winSize;
    engine::Sprite* m_picture = nullptr;  // a child
    bool m_moving = false;
    bool m_closed = false;
};
