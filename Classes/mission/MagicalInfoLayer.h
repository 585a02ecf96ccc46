#pragma once
// An opponent's card of the extra challenge, on the hub above the challenge
// screen: the general, its three ratings, its kind and trait, and the fight
// button (20018 [stage id, gmId]). The back button closes the card; the close
// button closes the challenge screen too.

#include "base/BaseDialogLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"

class MagicalInfoLayer : public BaseDialogLayer {
public:
    static constexpr int kFightMsg = 20018;

    // card: the opponent card (StageRecords::opponentCard), kept.
    static MagicalInfoLayer* create(engine::Dictionary* card, int stageId);
    using BaseDialogLayer::init;
    virtual bool init(engine::Dictionary* card, int stageId);

    void goButton(engine::Ref* sender, unsigned int event);
    // Posts "CloseCallback" (the challenge screen closes), then closes.
    void closeCallback1(engine::Ref* sender, unsigned int event);

    engine::Dictionary* getCard() const { return m_card; }
    BaseButton* getBackButton() const { return m_backBtn; }
    BaseButton* getFightButton() const { return m_fightBtn; }

    std::string typeName() const override { return "MagicalInfoLayer"; }

private:
    MagicalInfoLayer() = default;
    BaseButton* addButton(const char* normal, const char* pressed, float dx, float dy, engine::SEL_EventHandler action);

    int m_stageId = 0;
    engine::RefPtr<engine::Dictionary> m_card;
    BaseButton* m_backBtn = nullptr;   // a child
    BaseButton* m_fightBtn = nullptr;  // a child
};
