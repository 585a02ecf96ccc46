#pragma once
// The content of the singleton bag: the capacity with a way to buy one
// more slot (39102, 39103), nine equipment-type tabs, and the equipment of
// the chosen type (39100) as a grid of five picture buttons a row, at least
// three rows, opening the equipment popup.

#include "base/BaseDialogLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Layer.h"

namespace engine {
class LabelTTF;
class ScrollView;
}
class InputMessage;
class MessageRoutes;

class UserPackInfoLayer : public engine::Layer {
public:
    static constexpr int kColumns = 5;
    static constexpr int kMinRows = 3;
    static constexpr float kRowHeight = 85;
    static constexpr int kPopupZ = 5;

    // Requests type 0.
    ENGINE_CREATE_FUNC(UserPackInfoLayer)
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void sendPackData(int type);
    void getPackData(InputMessage* msg);     // 39100
    void radioUIBtnCallBack(engine::Ref* sender, unsigned int event);
    void pressed(engine::Ref* sender, unsigned int event);
    void sendMsgNeedGold(engine::Ref* sender = nullptr, unsigned int event = 0);
    void getMsgNeedGold(InputMessage* msg);  // 39102
    void senMsgBuyPack(engine::Ref* sender = nullptr, unsigned int event = 0);
    void getMsgBuyPack(InputMessage* msg);   // 39103

    // max(3, ceiling(n / 5)) rows for n pieces.
    static int rowCount(int pieces);

    int getType() const { return m_type; }
    engine::LabelTTF* getCapacityLabel() const { return m_capacity; }
    engine::ScrollView* getGrid() const { return m_grid; }
    BaseDialogLayer* getSlotDialog() const { return m_slotDialog; }

    std::string typeName() const override { return "UserPackInfoLayer"; }
    ~UserPackInfoLayer() override;

private:
    static const MessageRoutes& routes();
    UserPackInfoLayer() = default;

    engine::LabelTTF* m_capacity = nullptr;  // children
    engine::ScrollView* m_grid = nullptr;
    int m_type = 0;
    engine::RefPtr<BaseDialogLayer> m_slotDialog;
};
