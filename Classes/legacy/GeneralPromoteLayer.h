#pragma once
// The older level-up screen of one general (23020): portrait, level,
// experience bar and attributes, and a preview of what the chosen cards
// give. "选卡" (23021) opens the general picker in multiple mode; its answer
// asks the preview (23022) and enables "升级" (23023). A level-up that the
// server confirms plays the result animation (the whole window blocked for
// 3 s) and loads the general again. Leaving the scene posts
// "Talent_Layer_Reflesh_Msg".

#include <string>

#include "engine/base/RefPtr.h"
#include "legacy/OlderGeneralLayer.h"
#include "socket/InputMessage.h"

class BaseButton;
class ClickPicButton;
class MessageRoutes;
class VariableLabelTTF;
namespace engine {
class ProgressTimer;
}

class GeneralPromoteLayer : public OlderGeneralLayer {
public:
    static constexpr int kInfoMsg = 23020;
    static constexpr int kCardsMsg = 23021;
    static constexpr int kPreviewMsg = 23022;
    static constexpr int kLevelUpMsg = 23023;
    static constexpr const char* kChosenMsg = "GENERAL_UPGRADE_MULTIPLEBTN_MSG";
    static constexpr const char* kBurst = "wjsj";
    enum { kCardsId = 0, kLevelUpId = 1 };

    // Empty until showGeneralPromoteInfo.
    ENGINE_CREATE_FUNC(GeneralPromoteLayer)
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Remembers the general and sends 23020.
    void showGeneralPromoteInfo(int generalId);
    void refleshGeneralPromoteMsg();

    void getGeneralPromoteMsg(InputMessage* msg);  // 23020
    void addInfo(InputMessage* msg);
    void getCardsMsg(InputMessage* msg);           // 23021
    void getPreviewMsg(InputMessage* msg);         // 23022
    void getLevelUpMsg(InputMessage* msg);         // 23023
    void pressBtn(engine::Ref* sender, unsigned int event);
    void waitSelectedCards(engine::Ref* ids);
    void pressPortrait(engine::Ref* sender, unsigned int event);
    void playAction();
    void removeSprite();

    int getGeneralId() const { return m_generalId; }
    const std::string& getSelectedIds() const { return m_selectedIds; }
    engine::Node* getContent() const { return m_content; }
    ClickPicButton* getPortrait() const { return m_portrait; }
    BaseButton* getCardsButton() const { return m_cardsBtn; }
    BaseButton* getLevelUpButton() const { return m_levelUpBtn; }
    engine::ProgressTimer* getBar() const { return m_bar; }
    VariableLabelTTF* getNeededRow() const { return m_neededRow; }
    VariableLabelTTF* getCopperRow() const { return m_copperRow; }
    VariableLabelTTF* getCountRow() const { return m_countRow; }
    VariableLabelTTF* getGainRow() const { return m_gainRow; }
    const std::string& getBigPicturePath() const { return m_bigPicture; }

    std::string typeName() const override { return "GeneralPromoteLayer"; }
    ~GeneralPromoteLayer() override;

private:
    static const MessageRoutes& routes();
    GeneralPromoteLayer() = default;
    void buildRows(const Json::Value& general);
    void makeLevelUpButton(bool enabled);
    // Replaces *row by a green caption-and-value row at `at`.
    void replaceRow(VariableLabelTTF** row, const char* caption, const std::string& value, const engine::Point& at);

    engine::Size m_win;
    int m_generalId = -1;
    std::string m_intro;
    std::string m_bigPicture;
    std::string m_selectedIds;
    engine::Node* m_content = nullptr;  // children
    ClickPicButton* m_portrait = nullptr;
    BaseButton* m_cardsBtn = nullptr;
    BaseButton* m_levelUpBtn = nullptr;
    engine::ProgressTimer* m_bar = nullptr;
    VariableLabelTTF* m_neededRow = nullptr;
    VariableLabelTTF* m_copperRow = nullptr;
    VariableLabelTTF* m_countRow = nullptr;
    VariableLabelTTF* m_gainRow = nullptr;
};
