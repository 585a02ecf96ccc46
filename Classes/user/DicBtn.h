#pragma once
// A guidebook portrait: a picture button drawn in colour when the general
// is collected and in grey otherwise; pressing darkens it like any button.

#include "ui/BaseButton.h"

class DicBtn : public BaseButton {
public:
    // picture is an image file; flag is ignored; lit 0 draws it grey.
    static DicBtn* create(const char* picture, bool flag, int lit);

    // Sets the colour and keeps it as the one a released press returns to.
    void setBtnColor(const engine::Color3B& colour);
    void beganTouchEvent() override;
    void endTouchEvent() override;

    bool isLit() const { return m_lit != 0; }

    std::string typeName() const override { return "DicBtn"; }

private:
    DicBtn() = default;

    engine::Color3B m_colour{255, 255, 255};
    int m_lit = 0;
};
