#pragma once
// Base of the soft guides: a hint that walks the player through a feature
// without forcing anything. A speech bubble with an arrow sits next to one
// control of an ordinary screen; an invisible click button lies exactly
// over that control, so a tap on it both moves the hint on (asked first, at
// -129) and does the control's own job. Only a ring of about 15 points
// around the target takes touches (claimed and swallowed); everywhere else
// the screens below work as if no guide were there.
//
// The overlay lives on the root stack's main layer tagged 9455 (guide 1003:
// 9477). Its last step reports 12007 [number]; the reply removes it, except
// under 9477. Leaving the scene puts the guide state back: IsUnForceGuide
// false, the guide step 0, the subclass's own flag off.
//
// Subclasses are singletons (SoftGuide<T>) given by a SoftGuideScript.

#include "base/GameLayer.h"
#include "base/TouchPriority.h"
#include "engine/base/Types.h"

namespace engine {
class Scale9Sprite;
class Sprite;
}
class BaseButton;
class GameLabelTTF;
class InputMessage;
class MessageRoutes;
struct SoftGuideScript;

class UnForceBaseGuideLayer : public GameLayer {
public:
    static constexpr int kEndMsg = 12007;
    static constexpr int kTouchPriority = TouchPriority::kNotice;
    // Width of the ring around the target that takes touches.
    static constexpr float kRing = 15;

    // Builds the overlay: the click button, the hidden bubble with its label
    // and arrow; false when the layer or its click button cannot be made.
    virtual bool setUp();
    // The next step.
    virtual void ClickNext();

    // A step's bubble: the text (rich-text mark-up), the arrow's side (1 to
    // 4; any other keeps the last arrow), the bubble's top-left corner and
    // the arrow's offset, all in window points.
    void setText(const char* text, int arrowDirection, const engine::Point& bubblePosition,
                 const engine::Point& arrowOffset, bool visible);
    // The click button scaled over a target area centred on centre.
    void setClickArea(const engine::Point& centre, const engine::Size& area);
    // 12007.
    void GuideEnd(InputMessage* reply);

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;

    int getStep() const { return m_step; }
    BaseButton* getClickButton() const { return m_clickButton; }
    engine::Scale9Sprite* getBubble() const { return m_bubble; }
    GameLabelTTF* getLabel() const { return m_label; }
    engine::Sprite* getArrow() const { return m_arrow; }

    std::string typeName() const override { return "UnForceBaseGuideLayer"; }

protected:
    UnForceBaseGuideLayer() = default;

    // Shows the step just reached, or finishes past the last.
    void showCatalogueStep(const SoftGuideScript& script);
    static void setGuideFlag(const SoftGuideScript& script, bool on);
    // The home screen's feature bar held still or free again.
    static void freezeFeatureBar(bool freeze);

private:
    static const MessageRoutes& routes();
    void onClick(engine::Ref* sender, unsigned int event);
    static void reportDone(const char* number);

    BaseButton* m_clickButton = nullptr;  // children
    engine::Size m_baseSize;
    int m_step = 0;
    GameLabelTTF* m_label = nullptr;      // a child of the bubble
    engine::Scale9Sprite* m_bubble = nullptr;
    engine::Sprite* m_arrow = nullptr;    // a child of the bubble
};
