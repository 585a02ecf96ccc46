#pragma once
// One mail of a mail list: its check box, subject, sender and date (grey
// once read). A tap on the row, right of the check box and inside the list,
// opens the mail on a reading page.

#include <string>
#include <vector>

#include "base/TouchPriority.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Selectors.h"
#include "engine/base/Values.h"
#include "engine/input/TouchDelegate.h"
#include "engine/sprites/Sprite.h"

class MultipleButton;

class MailListBar : public engine::Sprite, public engine::TouchDelegate {
public:
    static constexpr int kTouchPriority = TouchPriority::kScreen;
    static constexpr float kCheckArea = 50;
    static constexpr float kTapSlop = 15;

    static MailListBar* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    // Copies the record (all but "read"); the check box (ticked when the
    // mail's id is in selection) calls target->callback(box).
    void addBarInfo(engine::Dictionary* record, const std::vector<int>& selection, engine::Ref* target,
                    engine::SEL_EventHandler callback);
    // Opens the mail on a reading page.
    void pressBarBtn();

    engine::Dictionary* getRecord() const { return m_record.get(); }
    MultipleButton* getCheckBox() const { return m_checkBox; }
    bool isPressed() const { return m_pressed; }

    std::string typeName() const override { return "MailListBar"; }

private:
    MailListBar() = default;
    // The point lies right of the check box on the row and inside the list.
    bool inOpenArea(engine::Touch* touch) const;

    bool m_pressed = false;
    engine::Point m_downPoint;
    engine::RefPtr<engine::Dictionary> m_record;  // a copy
    engine::Rect m_listArea;
    MultipleButton* m_checkBox = nullptr;    // a child
};
