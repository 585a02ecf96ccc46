#pragma once
// What the newbie guide and the story guides share: the guiding maid's
// portrait, a speech box whose text is typed out one character every
// 0.08 s, and a highlight frame with a jumping arrow over the one control
// the player may press. The overlay swallows every touch (priority -129)
// except one that begins inside the frame, less a thin border, once the
// text is typed; delegates asked earlier (system dialogs, the busy lock)
// still get theirs.
//
// Typing takes each character's length from its UTF-8 lead byte and never
// reads past the end of the text.

#include <string>

#include "base/GameLayer.h"
#include "base/TouchPriority.h"
#include "engine/base/Types.h"

namespace engine {
class LabelTTF;
class Scale9Sprite;
class Sprite;
}

class GuideTalkLayer : public GameLayer {
public:
    static constexpr int kTouchPriority = TouchPriority::kNotice;
    static constexpr float kTypingSeconds = 0.08f;
    static constexpr float kArrowJumpSeconds = 0.6f;
    static constexpr float kArrowJumpHeight = 20;

    // "ShowGuid" and the hide-all steps: all five nodes shown or hidden.
    void showAllNode(engine::Ref* sender = nullptr);
    void hideAllNode();
    // The typing tick.
    void updataGuideTxt(float dt);

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // The frame's box less its border: where a touch may pass once typed.
    engine::Rect openArea() const;

    int getStep() const { return m_step; }
    const std::string& getText() const { return m_text; }
    bool isPassThrough() const { return m_passThrough; }
    bool isTyping() const;
    engine::Sprite* getArrow() const { return m_arrow; }
    engine::Scale9Sprite* getFrame() const { return m_frame; }
    engine::LabelTTF* getLabel() const { return m_label; }
    engine::Sprite* getPortrait() const { return m_portrait; }
    engine::Sprite* getSpeechBox() const { return m_speechBox; }

protected:
    GuideTalkLayer() = default;

    // Builds the five nodes at their first places and the touch filter;
    // false when the frame cannot be made (without it nothing could pass).
    bool buildTalk();
    // Starts typing text from its first character; frame and arrow hidden
    // while typing when hideFrame.
    void startTyping(const char* text, bool hideFrame);
    void setTalkVisible(bool visible, bool withLabel = false);
    void placeFrame(float dx, float dy, float width, float height);
    // Above: the arrow's centre half its height plus gap over the frame's
    // top edge; AboveFlat: gap over the top edge; Below: turned round, half
    // its height plus gap under the bottom edge, jumping downwards. Every
    // placing restarts the endless jump.
    enum class ArrowPlace { Above, AboveFlat, Below };
    void placeArrow(ArrowPlace place, float gap);
    // Removes the overlay, which stays alive until the caller returns.
    void removeSelf();

    int m_step = 0;
    engine::Sprite* m_arrow = nullptr;        // children
    engine::Scale9Sprite* m_frame = nullptr;
    engine::LabelTTF* m_label = nullptr;
    engine::Sprite* m_portrait = nullptr;
    engine::Sprite* m_speechBox = nullptr;
    std::string m_text;
    unsigned int m_typingIndex = 0;
    bool m_passThrough = false;
    // Whether the end of typing shows frame and arrow; back to true after it.
    bool m_showOnTyped = true;
};
