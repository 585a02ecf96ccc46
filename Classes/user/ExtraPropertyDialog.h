#pragma once
// A frame-only dialog: the bonuses title and the panel picture. Nothing
// creates it.

#include "base/BaseDialogLayer.h"

class ExtraPropertyDialog : public BaseDialogLayer {
public:
    bool init() override;

    std::string typeName() const override { return "ExtraPropertyDialog"; }

protected:
    ExtraPropertyDialog() = default;
};
