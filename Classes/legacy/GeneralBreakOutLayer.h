#pragma once
// The older break-out screen of one general, built from a reply that
// carries the general under "m"."general": the portrait with its stars and
// badge, the player's gold and copper, the current attributes 统 勇 智 with
// their bonuses, the four break-out modes of 23008 and three buttons:
// break out (23009, a new roll), keep or replace the bonuses (23010).
//
// Two states: choosing (break out enabled, keep and replace disabled) and
// deciding (the other way round). Buttons change state by being made anew
// in place. The portrait opens the general's intro box; the next touch that
// ends on the screen closes it. Leaving the scene posts
// "Talent_Layer_Reflesh_Msg".

#include <json/json.h>

#include "legacy/OlderGeneralLayer.h"

class InputMessage;
class BaseButton;
class ClickPicButton;
class MessageRoutes;
class RadioButton;

class GeneralBreakOutLayer : public OlderGeneralLayer {
public:
    static constexpr int kInfoMsg = 23008;
    static constexpr int kBreakOutMsg = 23009;
    static constexpr int kDecideMsg = 23010;
    static constexpr int kModeCount = 4;
    enum Mode { kNormal = 0, kStrong = 1, kGold = 2, kEndless = 3 };
    enum Button { kBreakOutButton = 0, kKeepButton = 1, kReplaceButton = 2 };
    enum Attribute { kTong = 0, kYong = 1, kZhi = 2 };

    // Built from reply's "m"."general"; sends 23008. Null when building fails.
    static GeneralBreakOutLayer* create(InputMessage* reply);
    virtual bool init(InputMessage* reply);
    void onEnter() override;
    void onExit() override;
    void onTouchEnded(engine::Touch* touch) override;

    void sendMsgLayerMsg();
    void getLayerMsg(InputMessage* msg);      // 23008
    void getBreakOutMsg(InputMessage* msg);   // 23009
    void getMsgChange(InputMessage* msg);     // 23010
    void clickBreakOutBtn(engine::Ref* sender, unsigned int event);
    void clickKeepBtn(engine::Ref* sender, unsigned int event);
    void clickReplace(engine::Ref* sender, unsigned int event);
    void selectNormal(engine::Ref* sender, unsigned int event);
    void selectStrong(engine::Ref* sender, unsigned int event);
    void selectGold(engine::Ref* sender, unsigned int event);
    void selectEndless(engine::Ref* sender, unsigned int event);
    // The portrait's callback: opens the intro box unless it is open.
    void popupDialog(engine::Ref* sender, unsigned int event);

    // A new bonus against the current one: lower red, higher green, equal white.
    static engine::Color3B bonusColor(int newBonus, int currentBonus);

    unsigned int getGeneralId() const { return m_generalId; }
    int getMode() const { return m_mode; }
    int getModeStatus(int mode) const;
    bool getReplaceFlag() const { return m_replace; }
    engine::Node* getIntroBox() const { return m_introBox; }
    ClickPicButton* getPortrait() const { return m_portrait; }
    BaseButton* getButton(Button which) const { return m_buttons[which]; }
    RadioButton* getModeButton(int mode) const;
    engine::LabelTTF* getGoldLabel() const { return m_gold; }
    engine::LabelTTF* getCopperLabel() const { return m_copper; }
    engine::LabelTTF* getValueLabel(Attribute a) const { return m_value[a]; }
    engine::LabelTTF* getBonusLabel(Attribute a) const { return m_bonus[a]; }
    engine::LabelTTF* getNewBaseLabel(Attribute a) const { return m_newBase[a]; }
    engine::LabelTTF* getNewBonusLabel(Attribute a) const { return m_newBonus[a]; }
    engine::Node* getContent() const { return m_content; }

    std::string typeName() const override { return "GeneralBreakOutLayer"; }
    ~GeneralBreakOutLayer() override;

private:
    static const MessageRoutes& routes();
    GeneralBreakOutLayer() = default;
    void buildPortrait(const Json::Value& general);
    void buildColumn(const Json::Value& general);
    // An attribute row at the cursor: caption, value, empty bonus.
    float addAttributeRow(float x, float top, const char* caption, const std::string& value,
                          engine::LabelTTF** valueLabel, engine::LabelTTF** bonusLabel);
    void buildModes(const Json::Value& models);
    // Makes the button anew in its place: enabled with a white caption, or
    // disabled and tinted with its caption.
    void makeButton(Button which, bool enabled);
    void showNewBonuses(const Json::Value& newattr);
    void placeAfter(engine::LabelTTF* label, const engine::LabelTTF* before);
    void showCurrency();
    void closeIntroBox();

    unsigned int m_generalId = 0;
    int m_mode = kNormal;
    int m_modeStatus[kModeCount] = {};
    bool m_replace = false;
    std::string m_intro;
    bool m_justOpened = false;
    int m_currentBonus[3] = {};
    int m_shownNewBonus[3] = {};
    engine::Node* m_introBox = nullptr;  // children
    engine::Layer* m_content = nullptr;
    engine::Node* m_modes = nullptr;     // in the content layer, rebuilt by 23008
    ClickPicButton* m_portrait = nullptr;
    engine::LabelTTF* m_gold = nullptr;
    engine::LabelTTF* m_copper = nullptr;
    engine::LabelTTF* m_value[3] = {};
    engine::LabelTTF* m_bonus[3] = {};
    engine::LabelTTF* m_newBase[3] = {};
    engine::LabelTTF* m_newBonus[3] = {};
    BaseButton* m_buttons[3] = {};
    engine::Point m_buttonAt[3];
    RadioButton* m_modeButtons[kModeCount] = {};
};
