#pragma once
// The divine weapon: its animation, six attributes and tier stars in the
// main view, with "激活" (60201) for a weapon not activated yet or "升阶"
// for the tier-up view; the tier-up view shows the tokens needed and owned,
// "进阶" and "自动进阶" (60202) and the blessing meter. Missing tokens are
// offered through an ActivationWarnDialog (39302 buys advancement tokens;
// the activation token comes with the gift packs). The server decides every
// outcome; the screen redraws from its 60200 reply.

#include <json/json.h>

#include "base/GameLayer.h"
#include "engine/base/RefPtr.h"

class InputMessage;
class MessageRoutes;

class WeaponMainLayer : public GameLayer {
public:
    static constexpr int kDataMsg = 60200;
    static constexpr int kActivateMsg = 60201;
    static constexpr int kAdvanceMsg = 60202;
    static constexpr int kBuyTokensMsg = 39302;
    enum { kActivateId = 1, kTierUpId = 2, kAdvanceId = 3, kAutoAdvanceId = 4 };
    static constexpr int kAdvanceTag = 100;
    static constexpr int kAutoAdvanceTag = 101;
    static constexpr int kTokenPanelTag = 101;
    static constexpr int kAttributeTicks = 6;
    static constexpr float kTickSeconds = 0.4f;
    // More stars do not fit beside the name; the label keeps the tier.
    static constexpr int kMaxStars = 10;
    static constexpr const char* kSheet = "Base/sbhyt.plist";

    // Sends 60200.
    ENGINE_CREATE_FUNC(WeaponMainLayer)
    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;

    void getWeaponData(InputMessage* msg);    // 60200
    void activationWeapon(InputMessage* msg); // 60201
    void jinjieWeapon(InputMessage* msg);     // 60202
    void reflushLayer(InputMessage* msg);     // 39302
    void enterMainLayer();
    void enterShengjieLayer();
    void unifBtnCallback(engine::Ref* sender, unsigned int event);
    void goback(engine::Ref* sender = nullptr, unsigned int event = 0);
    // Opens the gift packs (they sell the activation token) and closes this screen.
    void gotoGetActionFu();
    // 39302 [token prop id, token count].
    void gotoGetJinjieFu();
    void createSpriteAct(float dt);

    // The band x 0..W, y 60..380 (98..429 at a height of 568).
    static engine::Rect touchBand(const engine::Size& window);

    engine::Node* getContainer() const { return m_container; }
    const Json::Value& getRecord() const { return m_record; }
    int getViewFlag() const { return m_viewFlag; }
    int getAttributeTicks() const { return m_ticks; }

    std::string typeName() const override { return "WeaponMainLayer"; }
    ~WeaponMainLayer() override;

private:
    static const MessageRoutes& routes();
    WeaponMainLayer() = default;
    void addWeaponAnimation();
    // The name picture, the stars and the tier label; returns the name's place.
    engine::Point addNameAndTier();
    void addBlessingMeter(float autoButtonY);
    int weaponId() const;
    void setAdvanceButtonsOn(bool on);

    engine::RefPtr<engine::Node> m_container;
    Json::Value m_record;
    int m_viewFlag = 0;
    int m_ticks = 0;
    int m_tokenPropId = 0;
    int m_tokenCount = 0;
    bool m_sheetLoaded = false;
};
