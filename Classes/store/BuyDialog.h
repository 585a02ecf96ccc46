#pragma once
// The quantity purchase dialog for one item: the player types or steps the
// quantity (at most the maximum given at creation, 99 at the most), sees the
// total in gold and confirms. Confirming sends the purchase, 39302 [prop id,
// quantity] (39402 for kind 1, VIP gift packs), and leaves the dialog open:
// the opener's reply handler receives the answer and removes the dialog.
//
// While the dialog is in the scene it registers the opener's reply handler
// for both purchase ids and holds a reference to the opener, so a reply
// never reaches an opener that went away meanwhile.

#include "base/BaseDialogLayer.h"
#include "engine/base/Selectors.h"
#include "socket/Delegate_OnMessage.h"
#include "socket/MessageRoutes.h"

namespace engine {
class LabelTTF;
}
class AotoEditBoxDelegate;
class GameEditBox;

class BuyDialog : public BaseDialogLayer {
public:
    static constexpr int kBuyMsg = 39302;
    static constexpr int kBuyVipMsg = 39402;
    static constexpr int kVipKind = 1;
    static constexpr int kLargestMax = 99;

    // callback is kept for the caller's signature and never called; target
    // and replyHandler receive the purchase reply. maxCount of 100 or more
    // offers 99, below 1 offers 1. Null when the dialog cannot be made.
    static BuyDialog* create(int propId, int unitPrice, engine::Ref* target, engine::SEL_EventHandler callback,
                             SEL_OnMessage replyHandler, int maxCount, int kind);
    ~BuyDialog() override;

    using BaseDialogLayer::init;
    // Stores the kind and builds the view.
    virtual bool init(engine::Ref* target, engine::SEL_EventHandler callback, int kind);
    void onEnter() override;
    void onExit() override;

    // Confirm: checks the typed quantity (toasts) or sends the purchase.
    void ok(engine::Ref* sender, unsigned int event);
    // Plus and minus.
    void add(engine::Ref* sender, unsigned int event);
    void reduce(engine::Ref* sender, unsigned int event);
    // The box's text changed: clamp it to the maximum and show the total.
    void waitEditBoxChange(engine::Ref* box);
    void waitEditBoxDidBegin(engine::Ref* box);
    void waitEditBoxDidEnd(engine::Ref* box);

    int getPropId() const { return m_propId; }
    int getUnitPrice() const { return m_unitPrice; }
    int getMaxCount() const { return m_maxCount; }
    int getKind() const { return m_kind; }
    int getQuantity() const { return m_quantity; }
    GameEditBox* getQuantityBox() const { return m_box; }
    engine::LabelTTF* getTotalLabel() const { return m_total; }
    BaseButton* getOkButton() const { return m_okBtn; }
    BaseButton* getAddButton() const { return m_addBtn; }
    BaseButton* getReduceButton() const { return m_reduceBtn; }

    std::string typeName() const override { return "BuyDialog"; }

private:
    BuyDialog(int propId, int unitPrice, engine::Ref* target, SEL_OnMessage replyHandler, int maxCount);
    // The leading digits of the box's text; 0 for none.
    int boxNumber() const;
    // The box shows quantity and the total label quantity x unit price.
    void showQuantity(int quantity);
    void showTotal(int quantity);
    BaseButton* addStepButton(const char* normal, const char* pressed, float side, engine::SEL_EventHandler handler);

    int m_propId = 0;
    GameEditBox* m_box = nullptr;          // a child
    int m_quantity = 0;
    int m_unitPrice = 0;
    engine::LabelTTF* m_total = nullptr;   // a child
    engine::Ref* m_replyTarget = nullptr;  // retained while in the scene
    SEL_OnMessage m_replyHandler = nullptr;
    MessageRoutes m_replyRoutes;  // the opener's: both purchase ids to its handler
    int m_maxCount = 1;
    int m_kind = 0;
    bool m_holdsTarget = false;
    AotoEditBoxDelegate* m_boxDelegate = nullptr;  // retained
    MessageRoutes m_boxRoutes;                     // the box's notices, of this box only
    BaseButton* m_okBtn = nullptr;                 // a child
    BaseButton* m_addBtn = nullptr;                // a child
    BaseButton* m_reduceBtn = nullptr;             // a child
};
