#pragma once
// The out-of-stamina panel's confirmation to buy a pill and use it at once:
// 39302 buys, and on success 39303 uses; a toast tells the outcome and the
// dialog closes, after which the panel asks for its new state. While it is
// open it holds the replies of 39302 and 39303; a screen below that holds
// them too gets them back once the dialog has closed.

#include "base/BaseDialogLayer.h"

class InputMessage;
class MessageRoutes;

class WarningLayerDialog : public BaseDialogLayer {
public:
    static constexpr int kBuyMsg = 39302;
    static constexpr int kUseMsg = 39303;

    static WarningLayerDialog* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // type: 1 stamina pill, 2 energy pill, 0 the larger stamina pill.
    void showBuyAndUseDialog(int type, int propId, int price);

    void pressConfirm(engine::Ref* sender, unsigned int event);
    void onBuyMsg(InputMessage* message);
    void onUseMsg(InputMessage* message);
    void waitDeleteMsg(engine::Ref* object);

    int getPillType() const { return m_type; }
    int getPropId() const { return m_propId; }

    std::string typeName() const override { return "WarningLayerDialog"; }

private:
    static const MessageRoutes& routes();
    WarningLayerDialog() = default;
    void send(int id, bool withCount);

    int m_type = 1;
    int m_propId = 0;
    engine::Size m_winSize;
};
