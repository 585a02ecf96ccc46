#pragma once
// The not-enough-gold prompt: the first-recharge gifts and the buttons
// "取  消" and "充   值". Openers push it with MainMenuLayer::addLayer(prompt,
// true), or add it to the running scene.

#include <json/json.h>

#include "base/BaseDialogLayer.h"
#include "engine/base/RefPtr.h"

namespace engine {
class Array;
class Sprite;
}

class MoneyNoticeLayer : public BaseDialogLayer {
public:
    enum ButtonId { kCancel = 0, kRecharge = 1 };

    static MoneyNoticeLayer* create();
    bool init() override;
    ~MoneyNoticeLayer() override;

    // Cancel closes the prompt; recharge closes it too and posts
    // "WarningLayer_delete_Msg" (the stamina panel closes on it).
    void pressBtn(engine::Ref* sender, unsigned int event);

    // The gift sprites, in the player data's order (retained).
    engine::Array* getGiftSprites() const { return m_gifts; }

    // ---- shared with the first-recharge overlay ----------------------------------------
    // One gift of the player data's "gifts": its picture "SC/<pic>.jpg" scaled
    // 0.7 with desc1 + desc2 hanging under it. Null for a picture name that is
    // not a bare file name, or a picture that cannot be loaded.
    static engine::Sprite* createGiftSprite(const Json::Value& gift);
    // Every gift sprite of the player data into out, in order.
    static void createGiftSprites(engine::Array* out);
    // The sprites on one row at y, spread evenly over [centre - span/2,
    // centre + span/2]; a single sprite sits at the centre.
    static void layOutGifts(engine::Array* sprites, float centre, float span, float y);

    std::string typeName() const override { return "MoneyNoticeLayer"; }

private:
    MoneyNoticeLayer() = default;
    // Off the hub or the running scene, whichever holds it, then what any
    // closing hub screen does (head bar shown, home entered again).
    void close();

    engine::Size m_winSize;
    engine::RefPtr<engine::Array> m_gifts;
};
