#pragma once
// The older detail of one general (23004): portrait with badge and stars,
// name and formation state, level and experience, troop, skill, life,
// command, valour, intellect and the scrolling list of talents. Its buttons
// open the formation list, the attribute sheet (GeneralInfoLayer) and
// toggle the general's protection (23031); the portrait opens the
// description popup. Each reply rebuilds the whole page. The creator picks
// the general with showTalentInfo after create. Leaving the scene posts
// "GENERAL_REFLESH_MSG".

#include <string>

#include "engine/base/RefPtr.h"
#include "legacy/OlderGeneralLayer.h"
#include "socket/InputMessage.h"

namespace engine {
class Layer;
class ScrollView;
}
class BaseButton;
class ClickPicButton;
class MessageRoutes;

class TalentLayer : public OlderGeneralLayer {
public:
    static constexpr int kDetailMsg = 23004;
    static constexpr int kProtectMsg = 23031;
    static constexpr int kNoGeneral = -1;
    static constexpr float kTalentWidth = 293;
    static constexpr float kTalentViewHeight = 64;
    enum { kFormationId = 0, kLevelUpId, kBreakOutId, kStepUpId, kInfoId, kProtectId, kButtonCount };

    ENGINE_CREATE_FUNC(TalentLayer)
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Stores the general and sends 23004.
    void showTalentInfo(int generalId);
    void addInfo(InputMessage* msg);             // 23004
    void getProtectMsg(InputMessage* msg);       // 23031
    // 23004 for the current general (-1 before one is set).
    void refleshGeneralTalentMsg(engine::Ref* object = nullptr);
    void waitGeneralPromoteMsg(engine::Ref* idText);
    void pressedBtn(engine::Ref* sender, unsigned int event);
    void pressedGenerallBtn(engine::Ref* sender = nullptr, unsigned int event = 0);

    int getGeneralId() const { return m_generalId; }
    InputMessage* getLastReply() const { return m_reply; }
    const std::string& getDescription() const { return m_description; }
    engine::Node* getContent() const { return m_content; }
    ClickPicButton* getPortrait() const { return m_portrait; }
    BaseButton* getButton(int id) const { return id >= 0 && id < kButtonCount ? m_buttons[id] : nullptr; }
    engine::ScrollView* getTalentView() const { return m_talentView; }

    std::string typeName() const override { return "TalentLayer"; }
    ~TalentLayer() override;

private:
    static const MessageRoutes& routes();
    TalentLayer() = default;
    void buildGeneral(const Json::Value& general);
    void buildButtons(const Json::Value& general);
    void buildTalents(const Json::Value& talents);

    int m_generalId = kNoGeneral;
    engine::RefPtr<InputMessage> m_reply;
    std::string m_description;
    engine::Size m_win;
    engine::Node* m_content = nullptr;  // children
    ClickPicButton* m_portrait = nullptr;
    BaseButton* m_buttons[kButtonCount] = {};
    engine::ScrollView* m_talentView = nullptr;
};
