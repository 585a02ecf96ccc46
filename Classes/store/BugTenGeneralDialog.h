#pragma once
// The ten-draw result: ten cards around the window centre, uncovered one by
// one (every 0.1 s), then their covers play the reveal and go. A card's
// head opens TenGeneralInfoDialog with that general. A reply with fewer than
// ten generals toasts "十连刷失败" and shows no card.

#include <json/json.h>

#include "base/BaseDialogLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"

class BugTenGeneralDialog : public BaseDialogLayer {
public:
    static constexpr int kCards = 10;
    static constexpr int kLowerCoverTag = 1001;
    static constexpr int kUpperCoverTag = 1002;
    static constexpr const char* kFailedText = "十连刷失败";

    static BugTenGeneralDialog* create();
    bool init() override;

    // The whole 70105 reply.
    void showInfo(const Json::Value& reply);
    // A card's head button.
    void openGeneral(engine::Ref* sender, unsigned int event);

    // One general of a draw as the dialogs keep it: its texts, integers as
    // decimal text.
    static engine::Dictionary* drawnRecord(const Json::Value& general);
    // The dim full-window look of both draw dialogs: no frame, a black layer
    // of the opacity, the close button over it at the window's top-right.
    static void darken(BaseDialogLayer* dialog, uint8_t opacity);

    engine::Array* getRecords() const { return m_records; }
    engine::Array* getShownCards() const { return m_shown; }
    engine::Array* getWaitingCards() const { return m_waiting; }

    std::string typeName() const override { return "BugTenGeneralDialog"; }

private:
    BugTenGeneralDialog() = default;
    engine::Node* makeCard(int index, const engine::Point& at);
    void showNextCard(float dt);
    void revealCovers(float dt);
    void removeCovers(float dt);

    engine::RefPtr<engine::Array> m_waiting;
    engine::RefPtr<engine::Array> m_records;
    engine::RefPtr<engine::Array> m_shown;
};
