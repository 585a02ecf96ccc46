#pragma once
// The detail page of one podium player: the player's row (as on the
// opponent list, with its challenge button 22006 unless it is the player's
// own) and a close button back to the podium.

#include "engine/base/Types.h"
#include "engine/nodes/Layer.h"

namespace engine {
class Dictionary;
}
class AssaultInfoBar;
class BaseButton;

class TopLayerInfoLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(TopLayerInfoLayer)
    bool init() override;

    void showPlayerInfo(engine::Dictionary* record);
    // The row's challenge: 22006 with its player id.
    void pressAssaultBtn(engine::Ref* row);
    // Back to the podium.
    void pressCloseBtn(engine::Ref* sender, unsigned int event);

    AssaultInfoBar* getBar() const { return m_bar; }
    BaseButton* getCloseButton() const { return m_close; }

    std::string typeName() const override { return "TopLayerInfoLayer"; }

private:
    TopLayerInfoLayer() = default;

    engine::Size m_winSize;
    AssaultInfoBar* m_bar = nullptr;  // children
    BaseButton* m_close = nullptr;
};
