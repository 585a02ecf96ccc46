#pragma once
// One ticket row of the ticket list: a check box, the title, the state and
// the date. A tap on the row (outside the check box) opens the ticket.

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Selectors.h"
#include "engine/sprites/Sprite.h"

namespace engine {
class Dictionary;
class String;
}
class MultipleButton;

class ServiceQuestionListBar : public engine::Sprite {
public:
    static ServiceQuestionListBar* create();
    ~ServiceQuestionListBar() override;
    bool init() override;

    // Builds the row of the ticket ("title", "update_time", "id", "ev",
    // "status") for the filter; the box is ticked when the id is in ticked.
    void showMsg(const std::vector<int>& ticked, engine::Dictionary* ticket, int type);
    // The row's callback gets (this row, the event code); the check box's
    // gets (the check box, the event code) after it toggled.
    void setTouchEventBar(engine::Ref* target, engine::SEL_EventHandler callback);
    void setTouchEventBtn(engine::Ref* target, engine::SEL_EventHandler callback);
    void pressTTFBtn(engine::Ref* button, unsigned int event);

    engine::String* getOrdierID() const { return m_id; }
    engine::String* getEV() const { return m_ev; }
    engine::String* getStatus() const { return m_status; }
    int getType() const { return m_type; }
    engine::Point getCenterPoint() const;
    MultipleButton* getCheckBox() const { return m_checkBox; }

    std::string typeName() const override { return "ServiceQuestionListBar"; }

private:
    ServiceQuestionListBar() = default;

    engine::Rect m_touchRect;
    engine::Ref* m_barTarget = nullptr;  // not retained: the list holds its rows
    engine::SEL_EventHandler m_barCallback = nullptr;
    engine::Ref* m_boxTarget = nullptr;
    engine::SEL_EventHandler m_boxCallback = nullptr;
    int m_type = 0;
    engine::RefPtr<engine::String> m_id;
    engine::RefPtr<engine::String> m_ev;
    engine::RefPtr<engine::String> m_status;
    MultipleButton* m_checkBox = nullptr;  // a child
};
