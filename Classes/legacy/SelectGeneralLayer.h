#pragma once
// The older choice of the first general: the candidates (11092) as a row of
// cards that slides under the finger at half its speed and snaps to the
// nearest card, the centred card's attributes on a panel, and "确定"
// (11101, the centred general) or "听天由命" (11093, the server chooses);
// a success enters the hub and ends the login phase. No screen constructs
// it: there is no create function.

#include <json/json.h>

#include "base/GameLayer.h"
#include "base/TouchPriority.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/Scale9Sprite.h"

class GeneralSprite;
class InputMessage;
class MessageRoutes;

class SelectGeneralLayer : public GameLayer {
public:
    static constexpr int kCandidatesMsg = 11092;
    static constexpr int kServerChoiceMsg = 11093;
    static constexpr int kTakeGeneralMsg = 11101;
    static constexpr int kTouchPriority = TouchPriority::kScreen;
    static constexpr int kButtonPriority = TouchPriority::kDialog;
    static constexpr int kFirstCardTag = 1000;
    static constexpr float kCardStep = 80;
    static constexpr float kSnapSeconds = 0.2f;
    static constexpr int kNoGeneral = -1;

    SelectGeneralLayer();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    void sendSelectInitGeneralListMsg();
    void sendEnsureGeneralMsg(const std::string& gmId);
    void getSelectInitGeneralListMsg(InputMessage* msg);  // 11092
    void getEnsureGeneralMsg(InputMessage* msg);          // 11093, 11101
    void initData();
    void sureCallback(engine::Ref* sender = nullptr, unsigned int event = 0);
    void randomCallback(engine::Ref* sender = nullptr, unsigned int event = 0);
    void reflushProperty(int index);
    void resetPositon(int immediate);
    void rotateAction(float dt) {}

    // The card tagged kFirstCardTag + k (k 0 leftmost), or null.
    GeneralSprite* cardAt(int k) const;
    int getCardCount() const { return static_cast<int>(m_generals.size()); }
    int getSelectedId() const { return m_selectedId; }
    bool isBuilt() const { return m_built; }
    engine::Scale9Sprite* getInfoPanel() const { return m_infoPanel; }

    std::string typeName() const override { return "SelectGeneralLayer"; }

private:
    static const MessageRoutes& routes();
    void styleCard(GeneralSprite* card, float eyeX, float eyeZ, bool lit);

    engine::Size m_winSize;
    engine::RefPtr<engine::Scale9Sprite> m_infoPanel;
    engine::RefPtr<engine::Scale9Sprite> m_underPanel;
    Json::Value m_generals{Json::arrayValue};
    bool m_built = false;
    int m_selectedId = kNoGeneral;
    engine::Point m_lastTouch;
};
