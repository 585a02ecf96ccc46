/*
 * Steps a guide through a table: a posted message reaches getGuideMsg, which counts m_step up and
 * calls the virtual setStep, where a subclass can lay out that row with showStoryStep. The message
 * routes are entered in onEnter and left in onExit. The base setStep does nothing, so a plain
 * CaseGuide counts but shows no step.
 */
#include "guide/CaseGuide.h"

#include "base/GlobalData.h"
#include "engine/base/Log.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "socket/MessageRoutes.h"

CaseGuide* CaseGuide::s_instance = nullptr;

CaseGuide* CaseGuide::getInstance() {
    // This pointer does not own the guide: create autoreleases it, so it lives on only if
    // something retains it, such as a parent node.
    if (!s_instance) s_instance = create<CaseGuide>();
    return s_instance;
}

CaseGuide::CaseGuide() { GlobalData::Instance()->setguideStep(1); }

CaseGuide::~CaseGuide() {
    // Also when it never entered the scene: a dangling instance would come
    // back from getInstance.
    if (s_instance == this) s_instance = nullptr;
    GlobalData::Instance()->setguideStep(0);
}

bool CaseGuide::init() {
    if (!GameLayer::init() || !buildTalk()) return false;
    m_step = 1;
    return true;
}

bool CaseGuide::initStory() {
    // Named with its class so that a subclass whose init calls initStory does not end up calling
    // itself.
    if (!CaseGuide::init()) return false;
    setStep(m_step);
    return true;
}

void CaseGuide::setStep(int) {}

const MessageRoutes& CaseGuide::routes() {
    static const MessageRoutes r{{},
                                 {{"ShowDuGuideMsg", callfuncO_selector(CaseGuide::getGuideMsg)},
                                  {"ShowGuid", callfuncO_selector(CaseGuide::showAllNode)}}};
    return r;
}

void CaseGuide::onEnter() {
    routes().enter(this);
    GuideTalkLayer::onEnter();
}

void CaseGuide::onExit() {
    routes().leave(this);
    s_instance = nullptr;
    GuideTalkLayer::onExit();
}

void CaseGuide::getGuideMsg(engine::Ref*) {
    ++m_step;
    engine::log("当前第%d步", m_step);
    if (m_label) m_label->setString("");
    setStep(m_step);
}

bool CaseGuide::showStoryStep(const StoryGuideStep* steps, std::size_t count, int n) {
    m_passThrough = true;
    // Steps count from 1: in a table of 3, steps 1 to 3 read rows 0 to 2, and step 4 ends the
    // guide.
    if (n < 1 || static_cast<std::size_t>(n) > count) {
        removeSelf();
        return false;
    }
    const StoryGuideStep& s = steps[n - 1];
    if (m_label) m_label->setString("");
    // The shift is relative to the present place, so two such steps lower the box by 30 together.
    if (s.moveBoxDown) {
        for (engine::Node* node : {static_cast<engine::Node*>(m_label), static_cast<engine::Node*>(m_speechBox)})
            if (node) node->setPositionY(node->getPositionY() - kBoxDrop);
    }
    if (s.movePortrait && m_portrait) m_portrait->setPositionX(m_portrait->getPositionX() + kPortraitShift);
    if (s.text) startTyping(s.text, s.hideFrameWhileTyping);
    StoryTalk talk = s.talk;
    // Default follows the text: a row with text shows the talk, one without leaves it as it was.
    if (talk == StoryTalk::Default) talk = s.text ? StoryTalk::Show : StoryTalk::Leave;
    if (talk != StoryTalk::Leave) setTalkVisible(talk == StoryTalk::Show, s.withLabel);
    placeFrame(s.dx, s.dy, s.width, s.height);
    switch (s.arrow) {
    case StoryArrow::Above:
        placeArrow(ArrowPlace::Above, s.gap);
        break;
    case StoryArrow::AboveFlat:
        placeArrow(ArrowPlace::AboveFlat, s.gap);
        break;
    case StoryArrow::Below:
        placeArrow(ArrowPlace::Below, s.gap);
        break;
    }
    if (s.hideAllAfter) hideAllNode();
    return true;
}
