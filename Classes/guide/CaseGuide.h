#pragma once
// Base of the story guides: short talks of the guiding maid that lead the
// player to one feature, looking like the newbie guide but talking to no
// server. Each "ShowDuGuideMsg", whatever control posted it, shows the next
// step; the post after the last step removes the guide. "ShowGuid" shows
// every node again.
//
// A story guide exists with the guide step at 1 (so screens behave as
// during the newbie guide): its constructor sets 1, its destructor 0.
// Subclasses give their steps as a table of StoryGuideStep and show them
// with showStoryStep.

#include <cstddef>

#include "guide/GuideTalkLayer.h"
#include "guide/StoryGuideStep.h"

class MessageRoutes;

class CaseGuide : public GuideTalkLayer {
public:
    static constexpr float kPortraitShift = 60;
    static constexpr float kBoxDrop = 15;

    // Allocates, constructs and initialises a story guide (autoreleased),
    // or null.
    template <class Guide>
    static Guide* create() {
        auto* guide = new Guide();
        if (!guide->init()) {
            delete guide;
            return nullptr;
        }
        guide->autorelease();
        return guide;
    }
    // A base-class guide, made on first use; it shows nothing.
    static CaseGuide* getInstance();

    CaseGuide();
    ~CaseGuide() override;

    // The five nodes at their first places, step 1; nothing shown.
    bool init() override;
    // Shows step n; the base has no steps.
    virtual void setStep(int n);
    void onEnter() override;
    void onExit() override;

    // "ShowDuGuideMsg": the next step.
    void getGuideMsg(engine::Ref* sender);

    std::string typeName() const override { return "CaseGuide"; }

protected:
    // CaseGuide::init, then step 1 shown through setStep.
    bool initStory();
    // Shows step n of the table; outside it the guide removes itself and
    // false comes back.
    bool showStoryStep(const StoryGuideStep* steps, std::size_t count, int n);
    template <std::size_t N>
    bool showStoryStep(const StoryGuideStep (&steps)[N], int n) {
        return showStoryStep(steps, N, n);
    }

private:
    static const MessageRoutes& routes();
    static CaseGuide* s_instance;
};
