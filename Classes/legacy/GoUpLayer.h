#pragma once
// The older step-up screen of one general, built from a reply that carries
// it under "m"."general": the main card, two side slots filled through the
// general picker (23006) or by automatic matching (23011), the count of
// blessing stones (23005) and "开始升阶" (23007 with both slots filled). A
// step-up the server confirms plays the result animation (the window
// blocked), then the screen posts "Talent_Layer_General_Promote_Msg" with
// the resulting general's id and removes itself from its parent.

#include <string>

#include "engine/base/RefPtr.h"
#include "legacy/OlderGeneralLayer.h"
#include "socket/InputMessage.h"

class BaseButton;
class MessageRoutes;
namespace engine {
class Layer;
class LabelTTF;
class Sprite;
}

class GoUpLayer : public OlderGeneralLayer {
public:
    static constexpr int kInfoMsg = 23005;
    static constexpr int kPickerMsg = 23006;
    static constexpr int kStepUpMsg = 23007;
    static constexpr int kAutoMsg = 23011;
    static constexpr int kEmptySlot = -1;
    static constexpr const char* kChosenMsg = "GENERAL_UPGRADE_RADIOBTN_MSG";
    static constexpr const char* kSlotPicture = "default.jpg";
    static constexpr const char* kBurst = "wjrh";
    // Tags in the content layer: slot buttons 0-2, their pictures 10-12.
    static constexpr int kSlotPictureTag = 10;
    enum { kAutoId = 2, kStartId = 2 };

    // Built from reply's "m"."general"; sends 23005. Null when building fails.
    static GoUpLayer* create(InputMessage* reply);
    virtual bool init(InputMessage* reply);
    void onEnter() override;
    void onExit() override;

    void enterLayerSendMsg();
    void reflushLayer(InputMessage* msg);       // 23005
    void sureGoUp(InputMessage* msg);           // 23007
    void getMsgAutoSelect(InputMessage* msg);   // 23011
    void getMsgSelectCard(engine::Ref* idText);
    void pressSlot(engine::Ref* sender, unsigned int event);
    void pressAuto(engine::Ref* sender, unsigned int event);
    void pressStart(engine::Ref* sender, unsigned int event);
    void resultAction();
    void close();

    int getGeneralId() const { return m_generalId; }
    int getSlotId(int side) const { return side == 1 ? m_slot1 : side == 2 ? m_slot2 : kEmptySlot; }
    int getChoosing() const { return m_choosing; }
    int getResultId() const { return m_resultId; }
    InputMessage* getBuildingMessage() const { return m_building; }
    engine::Layer* getContent() const { return m_content; }
    engine::LabelTTF* getStoneLabel() const { return m_stones; }
    engine::Sprite* getMainPicture() const { return m_mainPicture; }
    // Slot 0-2's button and picture.
    BaseButton* getSlotButton(int slot) const;
    engine::Sprite* getSlotPicture(int slot) const;
    BaseButton* getAutoButton() const { return m_autoBtn; }
    BaseButton* getStartButton() const { return m_startBtn; }

    std::string typeName() const override { return "GoUpLayer"; }
    ~GoUpLayer() override;

private:
    static const MessageRoutes& routes();
    GoUpLayer() = default;
    void buildCard(const Json::Value& general);
    void buildSlots();
    void buildLegend();
    void openPicker(int choosing, int mask);
    // The side slot's picture (tag 10 or 12) shows the main picture, when
    // there is one.
    void copyMainPicture(int side);
    void resetSlotPicture(int side);

    engine::RefPtr<InputMessage> m_building;
    int m_generalId = 0;
    int m_slot1 = kEmptySlot;
    int m_slot2 = kEmptySlot;
    int m_choosing = 0;
    int m_resultId = 0;
    std::string m_bigPicture;
    engine::Size m_win;
    engine::Layer* m_content = nullptr;  // children
    BaseButton* m_mainCard = nullptr;
    engine::Sprite* m_mainPicture = nullptr;
    engine::LabelTTF* m_stones = nullptr;
    BaseButton* m_autoBtn = nullptr;
    BaseButton* m_startBtn = nullptr;
};
