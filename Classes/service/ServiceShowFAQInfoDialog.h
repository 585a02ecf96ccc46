#pragma once
// The game-wide help popup: a decorated frame with a title, a picture and a
// content frame holding one vertically scrolling text and a "确定" button.
// Callers create it, fill it once with showFAQInfo and add it to a parent
// (the running scene, or the FAQ page); "确定", the close button and
// "CloseBaseDialogLayerMsg" each remove it.
//
// The dialog swallows every touch at the dialog priority; the text's scroll
// view registers again at that priority one frame after the text is set, so
// that a drag inside the text, asked first, scrolls it.

#include "base/BaseDialogLayer.h"

namespace engine {
class String;
}
class ScrollTextLabel;

class ServiceShowFAQInfoDialog : public BaseDialogLayer {
public:
    static ServiceShowFAQInfoDialog* create();
    // A new dialog with the text on the running scene, as every help
    // request's reply shows it; null without a scene.
    static ServiceShowFAQInfoDialog* popUp(const std::string& text);
    bool init() override;

    // Puts the text (null counts as empty) and the "确定" button into the
    // content frame.
    void showFAQInfo(engine::String* text);
    // "确定": removes the dialog.
    void pressBtn(engine::Ref* sender, unsigned int event);

    engine::Node* getContentFrame() const { return m_contentFrame; }
    ScrollTextLabel* getTextLabel() const { return m_textLabel; }
    BaseButton* getSureButton() const { return m_sureBtn; }

    std::string typeName() const override { return "ServiceShowFAQInfoDialog"; }

private:
    ServiceShowFAQInfoDialog() = default;
    void registerTextTouches(float dt);

    engine::Node* m_contentFrame = nullptr;      // a child
    ScrollTextLabel* m_textLabel = nullptr;      // a child of the content frame
    BaseButton* m_sureBtn = nullptr;             // a child of the content frame
};
