#pragma once
// Base of modal dialogs: a dim layer over the window (tag kDimLayerTag), the
// nine-patch frame "Login/0019_0009.png" at the window centre and a close
// button near the frame's top-right corner. The dialog claims and swallows
// every touch at kTouchPriority, so nothing below it can be touched; its own
// controls sit at that priority or below.
//
// Children of a dialog are added to the dialog and placed in its
// coordinates, which are the window's. The parts live in protected holders
// (engine::RefPtr), so a subclass may resize, move, hide, remove or replace
// them by assigning the holder; a holder may be empty.
//
// While in the scene the dialog closes on kCloseAllMsg. Leaving the scene
// removes the main layer's guide overlay 9455 unless a guide keeps it, and
// the overlay 9477 in any case.

#include "base/GameLayer.h"
#include "base/TouchPriority.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/LayerColor.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "ui/BaseButton.h"

class BaseDialogLayer : public GameLayer {
public:
    static constexpr int kDimLayerTag = 10086;
    static constexpr int kTouchPriority = TouchPriority::kDialog;
    static constexpr const char* kCloseAllMsg = "CloseBaseDialogLayerMsg";
    static constexpr const char* kFrameImage = "Login/0019_0009.png";

    static BaseDialogLayer* create();
    ~BaseDialogLayer() override;

    // Builds the dim layer, the frame and the close button; false when a
    // picture cannot be loaded.
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // Claims every touch that reaches the dialog.
    bool onTouchBegan(engine::Touch* touch) override;

    // Removes the dialog from its parent, with clean-up.
    virtual void closeCallback(engine::Ref* sender, unsigned int event);
    void waitCloseDialogMsg(engine::Ref* object);

    // Replaces the title by the sprite frame, centred on the window's x with
    // its top one point below the frame's top edge.
    void setTitleName(const char* frameName);
    // Places a node centred on the window's x with its top 5 points below
    // the frame's top edge (measured from the window centre) and adds it;
    // null is ignored.
    void setTopNode(engine::Node* node);

    engine::LayerColor* getDimLayer() const { return m_dimLayer; }
    engine::Scale9Sprite* getFrame() const { return m_frame; }
    BaseButton* getCloseButton() const { return m_closeBtn; }
    engine::Sprite* getTitle() const { return m_title; }

    std::string typeName() const override { return "BaseDialogLayer"; }

protected:
    BaseDialogLayer() = default;
    // The frame's centre y and its height (the window centre and 0 without
    // a frame).
    float frameY() const;
    float frameHeight() const;
    float frameWidth() const;
    float frameX() const;
    float frameBottom() const { return frameY() - frameHeight() / 2; }

    engine::RefPtr<engine::LayerColor> m_dimLayer;
    engine::RefPtr<engine::Scale9Sprite> m_frame;
    engine::RefPtr<BaseButton> m_closeBtn;
    engine::RefPtr<engine::Sprite> m_title;
};
