#pragma once
// The rank-up tab of training: the main card, two sacrifice slots filled one
// by one through the picker (which receives 23006) or by the server's match
// (23011), the blessing stones held and needed (23005), and "开始升阶"
// (23007). A rank-up that succeeds plays the merge show over a touch
// blocker on the scene and then closes the training screen; one that fails
// is toasted and changes nothing.
//
// The picker's answer reaches every observer, so the tab takes one only
// after one of its own slot buttons opened a picker.

#include <string>

#include "base/GameLayer.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "socket/InputMessage.h"

class BaseButton;
class MessageRoutes;

class EvolveLayer : public GameLayer {
public:
    static constexpr int kInfoMsg = 23005;
    static constexpr int kSacrificesMsg = 23006;
    static constexpr int kEvolveMsg = 23007;
    static constexpr int kMatchMsg = 23011;
    static constexpr int kBlockerTag = 10087;
    static constexpr int kEmpty = -1;
    static constexpr float kShowSeconds = 4.5f;
    static constexpr const char* kEmptySlot = "0008_0052.png";
    static constexpr const char* kHelpText =
        "1.武将品质由低到高分别为白->绿->蓝->黄->红->紫，武将升阶是从低品质往高品质的提升。\n"
        "2.提升品质成功后，所有装备在武将身上的装备都会被卸下。\n"
        "3.升阶需要两张和主卡品质相同名称的武将作为祭品。\n"
        "4.黄色品质以上的武将升阶需要消耗一定数量的祝福石。。";
    enum { kSlot1Id = 1, kSlot2Id = 2, kMatchId = 3, kStartId = 4, kHelpId = 5 };

    ENGINE_CREATE_FUNC(EvolveLayer)
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Stores the main card and requests 23005.
    void sendMsgGetInfo(int generalId);

    void initLayer(InputMessage* msg);         // 23005
    void getMsgAutoSelect(InputMessage* msg);  // 23011
    void isEvolveSuccess(InputMessage* msg);   // 23007
    // The picker's answer: the chosen id as text.
    void getMsgSelectCard(engine::Ref* idText);

    // A slot button: the picker for it, without the other slot's general.
    void popUpSelect(engine::Ref* sender, unsigned int event);
    // "自动匹配".
    void autoCallback(engine::Ref* sender, unsigned int event);
    // "开始升阶".
    void startCallback(engine::Ref* sender, unsigned int event);
    void helpCallback(engine::Ref* sender, unsigned int event);
    // The show with the card image: blocker, card, merge animations.
    void resultAction(const std::string& image);
    // The show's end: the blocker and the training screen go.
    void close();
    // The merge animation plays once more and fades (object: its sprite).
    void replayMerge(engine::Ref* sprite);

    int getGeneralID() const { return m_generalId; }
    const std::string& getMainPicture() const { return m_mainPicture; }
    int getSlotId(int slot) const { return slot == 1 ? m_slot1 : slot == 2 ? m_slot2 : kEmpty; }
    int getCurrentSlot() const { return m_currentSlot; }
    bool bothFilled() const { return m_slot1 >= 1 && m_slot2 >= 1; }
    engine::Sprite* getMainPictureSprite() const { return m_mainSprite; }
    engine::Sprite* getSlotPicture(int slot) const { return slot == 1 ? m_slot1Sprite : slot == 2 ? m_slot2Sprite : nullptr; }
    engine::LabelTTF* getStoneLabel() const { return m_stoneLabel; }
    engine::LabelTTF* getNeededLabel() const { return m_neededLabel; }
    BaseButton* getButton(int id) const;

    std::string typeName() const override { return "EvolveLayer"; }
    ~EvolveLayer() override;

private:
    static const MessageRoutes& routes();
    EvolveLayer() = default;
    // Puts a new picture at `at` in place of *sprite: the main card's
    // portrait, or the empty frame.
    void replacePicture(engine::Sprite** sprite, const engine::Point& at, bool portrait);
    void setSlot(int slot, int id);
    void showStartState();

    int m_generalId = 0;
    std::string m_mainPicture;
    int m_slot1 = kEmpty;
    int m_slot2 = kEmpty;
    int m_currentSlot = 0;
    engine::Size m_win;
    engine::Point m_mainPlace, m_slot1Place, m_slot2Place;
    // Children.
    engine::Sprite* m_mainSprite = nullptr;
    engine::Sprite* m_slot1Sprite = nullptr;
    engine::Sprite* m_slot2Sprite = nullptr;
    engine::LabelTTF* m_stoneLabel = nullptr;
    engine::LabelTTF* m_neededLabel = nullptr;  // on the stone picture
    BaseButton* m_slot1Btn = nullptr;
    BaseButton* m_slot2Btn = nullptr;
    BaseButton* m_matchBtn = nullptr;
    BaseButton* m_startBtn = nullptr;
    BaseButton* m_helpBtn = nullptr;
};
