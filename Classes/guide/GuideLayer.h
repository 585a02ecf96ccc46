#pragma once
// The newbie guide: the forced tutorial of a new player, one overlay over the
// hub on the root stack's main layer (no tag, so the soft guides' removal by
// tag never touches it). The server holds the step: it comes with the player
// data, a "GuideMsg" from the screen action the step marks reports it with
// 12005 [step] (locked), and only the 12005 reply moves the guide on. An
// error reply or none leaves the step where it is; the action reports the
// same step again.
//
// After step 26 the guide clears the guide state, opens the login-gift
// dialog on the hub and removes itself.
//
// A singleton: getInstance() builds the guide with its server step on screen;
// the head bar adds it with GameLayerManager::addTopLayer for steps 1 to 26.

#include "guide/GuideTalkLayer.h"
#include "guide/NewbieGuideSteps.h"

class InputMessage;
class MessageRoutes;

class GuideLayer : public GuideTalkLayer {
public:
    static constexpr int kStepMsg = 12005;
    static constexpr int kLastStep = NewbieGuideSteps::kLast;
    static constexpr const char* kActivationPath = "advertizer/activity?";

    // The live guide, or a new one showing the player data's "guideStep";
    // null when that step ends the guide at once (outside 1..26) or the
    // guide cannot be built.
    static GuideLayer* getInstance();
    // The live guide; never makes one.
    static GuideLayer* existing() { return s_instance; }

    bool init() override;
    void onEnter() override;
    void onExit() override;
    ~GuideLayer() override;

    // Shows step n; outside 1..26 the guide ends.
    void setStep(int n);
    // "GuideMsg": reports the step.
    void getGuideMsg(engine::Ref* sender);
    // 12005: the next step.
    void nextStep(InputMessage* reply);

    bool isShowOnTyped() const { return m_showOnTyped; }

    std::string typeName() const override { return "GuideLayer"; }

private:
    static const MessageRoutes& routes();
    GuideLayer() = default;
    void showEntry(int n);
    void end();
    static void reportActivation();

    static GuideLayer* s_instance;
    bool m_ended = false;
};
