#pragma once
// The second confirm for a timed bonus that would replace one still
// running: "确    定" sends 39502 [prop id] and closes; the frame's close
// button only closes it.

#include <string>

#include "base/BaseDialogLayer.h"

class TwiceEnsureDialog : public BaseDialogLayer {
public:
    static constexpr int kReplaceMsg = 39502;

    static TwiceEnsureDialog* create();
    bool init() override;
    void showInfo(const char* text, int propId);
    void pressBtn(engine::Ref* sender, unsigned int event);

    int getPropId() const { return m_propId; }
    BaseButton* getSureButton() const { return m_sure; }

    std::string typeName() const override { return "TwiceEnsureDialog"; }

private:
    TwiceEnsureDialog() = default;
    int m_propId = 0;
    BaseButton* m_sure = nullptr;  // a child
};
