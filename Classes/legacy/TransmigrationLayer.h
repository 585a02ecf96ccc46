#pragma once
// The rebirth tab's content: fixed demonstration content only (a general's
// card between "未\n转\n生" and "1\n转", the pill cost and count, preview,
// confirm and help buttons). It sends and receives nothing. The preview
// opens PreviewDialog, the confirm ResultLayer.

#include "base/GameLayer.h"

namespace engine {
class Layer;
}
class BaseButton;

class TransmigrationLayer : public GameLayer {
public:
    enum { kPreviewId = 0, kConfirmId = 1, kHelpId = 2 };
    static constexpr const char* kCardName = "wj_caiyan";

    ENGINE_CREATE_FUNC(TransmigrationLayer)
    bool init() override;

    // The training screen passes its general; nothing uses it yet.
    void sendMsgGetInfo(int generalId);
    // Empties the content layer and fills it with the demonstration content.
    void getMsgInitLayer();
    void mainViewBtnCallback(engine::Ref* sender, unsigned int event);

    engine::Layer* getContent() const { return m_content; }
    BaseButton* getButton(int id) const;

    std::string typeName() const override { return "TransmigrationLayer"; }

private:
    TransmigrationLayer() = default;
    // A button of the two frames with a second, inactive button over it as
    // its caption.
    BaseButton* addCaptionedButton(int id, const char* normal, const char* pressed, const engine::Point& at);

    engine::Layer* m_content = nullptr;  // children
    BaseButton* m_buttons[3] = {};
};
