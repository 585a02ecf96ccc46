#pragma once
// The break-out tab of training: re-rolls a general's bonuses to 统, 勇 and
// 智. 23008 shows the base values, the current bonuses and the four roll
// modes (one free with a daily allowance, three for gold); "开始突破" rolls
// (23009) and the new bonuses are shown beside the current ones, blinking
// at the cap (the general's level + 20); "维持" keeps and "替换" takes them
// (23010). A roll left pending comes back with the next 23008. The help
// button asks for its text (23012).

#include <string>

#include "base/GameLayer.h"
#include "engine/base/Types.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "socket/InputMessage.h"

namespace Json {
class Value;
}
class BaseButton;
class MessageRoutes;
class RadioButton;

class BreakOutLayer : public GameLayer {
public:
    static constexpr int kInfoMsg = 23008;
    static constexpr int kRollMsg = 23009;
    static constexpr int kSettleMsg = 23010;
    static constexpr int kHelpMsg = 23012;
    static constexpr int kModeCount = 4;
    static constexpr int kAttributeCount = 3;  // 统, 勇, 智
    static constexpr int kCapAboveLevel = 20;
    static constexpr int kFirstCaptionTag = 1000;
    enum { kRollId = 0, kKeepId = 1, kReplaceId = 2 };
    enum Choice { kKeep = 0, kReplace = 1 };

    ENGINE_CREATE_FUNC(BreakOutLayer)
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Stores the general and requests 23008.
    void sendMsgGetInfo(int generalId);

    void initLayerData(InputMessage* msg);        // 23008
    void getMsgBreakOutScan(InputMessage* msg);   // 23009
    void getMsgSureBreakOut(InputMessage* msg);   // 23010
    void getBreakOutInfoMsg(InputMessage* msg);   // 23012

    // "开始突破", "维持" and "替换".
    void btnCallback(engine::Ref* sender, unsigned int event);
    // A mode button: its id becomes the mode.
    void pressModeBtn(engine::Ref* sender, unsigned int event);
    void pressHelpBtn(engine::Ref* sender, unsigned int event);

    // Equal yellow, lower red, higher green.
    static engine::Color3B decideTxtColor(int newValue, int currentValue);

    int getGeneralID() const { return m_generalId; }
    int getCap() const { return m_cap; }
    int getMode() const { return m_mode; }
    int getChoice() const { return m_choice; }
    int getCurrentBonus(int i) const { return m_current[i]; }
    int getNewBonus(int i) const { return m_new[i]; }
    engine::LabelTTF* getCurrentLabel(int i) const { return m_currentLabels[i]; }
    engine::LabelTTF* getNewLabel(int i) const { return m_newLabels[i]; }
    engine::LabelTTF* getPercentLabel(int i) const { return m_percentLabels[i]; }
    engine::Sprite* getCapMarker(int i) const { return m_markers[i]; }
    engine::LabelTTF* getFreeLabel() const { return m_freeLabel; }
    engine::Sprite* getPicture() const { return m_picture; }
    BaseButton* getButton(int id) const;
    RadioButton* getModeButton(int mode) const { return mode >= 0 && mode < kModeCount ? m_modes[mode] : nullptr; }
    BaseButton* getHelpButton() const { return m_helpBtn; }

    std::string typeName() const override { return "BreakOutLayer"; }
    ~BreakOutLayer() override;

private:
    static const MessageRoutes& routes();
    BreakOutLayer() = default;
    // New bonuses of "newattr" beside the current ones, coloured, blinking
    // at the cap.
    void showRoll(const Json::Value& newattr);
    void setRollPending(bool pending);
    void clearRoll();
    // "(+bonus)+half％".
    static std::string bonusText(int bonus);

    int m_generalId = 0;
    int m_cap = 0;
    int m_mode = 1;
    int m_choice = kKeep;
    int m_current[kAttributeCount] = {};
    int m_new[kAttributeCount] = {};
    engine::Size m_win;
    engine::Point m_picturePlace;
    // Children; the reply's nodes sit in m_replyNode, rebuilt with each 23008.
    engine::Node* m_replyNode = nullptr;
    engine::Sprite* m_picture = nullptr;
    engine::LabelTTF* m_currentLabels[kAttributeCount] = {};
    engine::LabelTTF* m_newLabels[kAttributeCount] = {};
    engine::LabelTTF* m_percentLabels[kAttributeCount] = {};
    engine::Sprite* m_markers[kAttributeCount] = {};
    engine::LabelTTF* m_freeLabel = nullptr;
    BaseButton* m_rollBtn = nullptr;
    BaseButton* m_keepBtn = nullptr;
    BaseButton* m_replaceBtn = nullptr;
    BaseButton* m_helpBtn = nullptr;
    RadioButton* m_modes[kModeCount] = {};
};
