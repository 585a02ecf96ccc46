#pragma once
// An hours:minutes:seconds countdown ("01:02:05"; hours may take more than
// two digits: "100:00:00"), one "Thonburi" label centred on the node,
// falling by one every second. At zero it shows 00:00:00 and, when a
// callback is set, stops and calls it once with the countdown.

#include "engine/base/RefPtr.h"
#include "engine/base/Selectors.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Node.h"

class CountDownLabel : public engine::Node {
public:
    // target is not retained; it must outlive the countdown or clear it.
    static CountDownLabel* create(int seconds, engine::Ref* target, engine::SEL_CallFuncO member, int fontSize);
    ~CountDownLabel() override;
    bool initWithSeconds(int seconds, engine::Ref* target, engine::SEL_CallFuncO member, int fontSize);

    // The remaining time; the count goes on from it, and starts again when
    // it had stopped at zero.
    void setCountDownLabel(int seconds);
    int getRemainingSeconds() const { return m_remaining; }
    // The text label, for anchoring, colour and opacity.
    engine::LabelTTF* getLabel() const { return m_label; }
    bool isCounting() const { return m_counting; }

    // "H:MM:SS" with every part at least two digits; below 1 s "00:00:00".
    static std::string format(int seconds);

    std::string typeName() const override { return "CountDownLabel"; }

private:
    CountDownLabel() = default;
    void tick(float dt);
    void redraw();
    void startTicking();

    engine::RefPtr<engine::LabelTTF> m_label;
    int m_remaining = 0;
    engine::Ref* m_target = nullptr;
    engine::SEL_CallFuncO m_member = nullptr;
    int m_fontSize = 0;
    bool m_counting = false;
};
