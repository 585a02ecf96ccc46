#pragma once
// The old notice screen: a modal panel with a title, a close button and a
// scrolling text area. Nothing fills it (reflushData has no caller), so it
// shows an empty area.

#include "base/GameLayer.h"
#include "base/TouchPriority.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Layer.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/ScrollView.h"
#include "ui/BaseButton.h"

class InputMessage;

class NoticeLayer : public GameLayer {
public:
    static constexpr int kTouchPriority = TouchPriority::kScreen;
    static constexpr float kTextWidth = 320;
    static constexpr float kTextHeight = 310;

    static NoticeLayer* create();
    ~NoticeLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override { return true; }

    void closeBtnPressed(engine::Ref* sender = nullptr, unsigned int event = 0);
    // "m"."content" (backslash-n pairs as line breaks) and "m"."version";
    // empty values for a null message.
    void reflushData(InputMessage* msg);

    BaseButton* getCloseButton() const { return m_closeBtn; }
    engine::Layer* getTextContainer() const { return m_container; }
    engine::ScrollView* getScrollView() const { return m_scrollView; }
    engine::Sprite* getBackground() const { return m_background; }

    std::string typeName() const override { return "NoticeLayer"; }

private:
    NoticeLayer() = default;

    engine::RefPtr<BaseButton> m_closeBtn;
    engine::RefPtr<engine::Layer> m_container;
    engine::RefPtr<engine::ScrollView> m_scrollView;
    engine::RefPtr<engine::Sprite> m_background;
};
