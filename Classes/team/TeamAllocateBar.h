#pragma once
// One member row of the slot allotment: the radio button that chooses the
// member, the name, the places already allotted and the "阵容" link; a press
// elsewhere on the row opens the member's line-up.

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"
#include "ui/BaseButton.h"

namespace engine {
class LabelTTF;
}
class RadioButton;

class TeamAllocateBar : public BaseButton {
public:
    static constexpr const char* kRadioGroup = "TeamAllocateBar_RadioMsg";

    static TeamAllocateBar* create();
    // A copy of the member record with the place index and the team id.
    void showInfo(const engine::Dictionary* record, int index, const std::string& teamId, const engine::Rect& clip);
    // The radio button: posts TeamAllocateBar_Msg [team id, player id, index].
    void pressBtn(engine::Ref* sender, unsigned int event);

    // Opens the line-up itself, without a callback.
    bool acts() const override { return true; }
    void runTouchEvent() override;
    void beganTouchEvent() override;
    void endTouchEvent() override;

    engine::Dictionary* getRecord() const { return m_record; }
    RadioButton* getRadio() const { return m_radio; }
    engine::LabelTTF* getLineUpLabel() const { return m_lineUp; }

    std::string typeName() const override { return "TeamAllocateBar"; }

private:
    TeamAllocateBar() = default;

    engine::RefPtr<engine::Dictionary> m_record;
    RadioButton* m_radio = nullptr;         // children, or null
    engine::LabelTTF* m_lineUp = nullptr;
    engine::LabelTTF* m_underline = nullptr;
};
