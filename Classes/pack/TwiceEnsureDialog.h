#pragma once
// The second confirm for a timed bonus that would replace one still
// running: "确    定" sends 39502 [prop id] and closes; the frame's close
// button only closes it.

#include "pack/PackConfirmDialog.h"

class TwiceEnsureDialog : public PackConfirmDialog {
public:
    static constexpr int kReplaceMsg = 39502;

    ENGINE_CREATE_FUNC(TwiceEnsureDialog)
    void showInfo(const char* text, int propId);

    int getPropId() const { return m_propId; }

    std::string typeName() const override { return "TwiceEnsureDialog"; }

private:
    TwiceEnsureDialog() = default;
    void confirm() override;
    int m_propId = 0;
};
