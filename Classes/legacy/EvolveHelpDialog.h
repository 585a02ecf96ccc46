#pragma once
// The older rank-up help: a modal dialog with a text and an OK button
// ("确定"). Its close button is hidden, so it closes through OK or
// "CloseBaseDialogLayerMsg" only.

#include <string>

#include "base/BaseDialogLayer.h"

namespace engine {
class LabelTTF;
}

class EvolveHelpDialog : public BaseDialogLayer {
public:
    static EvolveHelpDialog* create(const char* text);
    using BaseDialogLayer::init;
    virtual bool init(const char* text);
    // OK: removes the dialog.
    void sureCallback(engine::Ref* sender, unsigned int event);

    engine::LabelTTF* getLabel() const { return m_label; }
    BaseButton* getSureButton() const { return m_sure; }

    std::string typeName() const override { return "EvolveHelpDialog"; }

private:
    EvolveHelpDialog() = default;

    engine::LabelTTF* m_label = nullptr;  // children
    BaseButton* m_sure = nullptr;
};
