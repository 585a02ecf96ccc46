/*
 * Plays a table of tutorial steps with the nodes and touch filter of GuideTalkLayer. setStep is
 * the one entry to a step: it clears the old text and either ends the guide or lets showEntry
 * apply the table's entry. m_ended tells getInstance that the guide was over before it was ever
 * shown. The new-guide flag in GlobalData is up from init until end, or until a failed build.
 */
#include "guide/GuideLayer.h"

#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/labels/LabelTTF.h"
#include "guide/LoginGiftGuideDialog.h"
#include "guide/NewbieGuideSteps.h"
#include "platform/PlatformHelper.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/LoginHttp.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"

// Not an owner: the autorelease pool and then the parent keep the guide alive, so end and the
// destructor must clear this.
GuideLayer* GuideLayer::s_instance = nullptr;

GuideLayer* GuideLayer::getInstance() {
    if (s_instance) return s_instance;
    auto* guide = new GuideLayer();
    // A step outside the table ends the guide inside its initialisation:
    // nothing would be left to advance a swallowing overlay.
    if (!guide->init() || guide->m_ended) {
        delete guide;
        return nullptr;
    }
    // Until the caller adds the guide to a parent, only the pool holds it, so that has to happen
    // before the pool drains.
    guide->autorelease();
    s_instance = guide;
    return guide;
}

// end clears the pointer before the object dies, so another guide may be registered by now; hence
// the comparison.
GuideLayer::~GuideLayer() {
    if (s_instance == this) s_instance = nullptr;
}

bool GuideLayer::init() {
    if (!GameLayer::init()) return false;
    GlobalData* data = GlobalData::Instance();
    // Raised before the first step, because setStep below may call end, which lowers it. Raised
    // afterwards, it would stay up for a guide already over.
    data->setIsNewGuide(1);
    if (!buildTalk()) {
        data->setIsNewGuide(0);
        return false;
    }
    m_step = jsonInt(data->playerData, "guideStep");
    setStep(m_step);
    return true;
}

const MessageRoutes& GuideLayer::routes() {
    static const MessageRoutes r{{{kStepMsg, msg_selector(GuideLayer::nextStep)}},
                                 {{"GuideMsg", callfuncO_selector(GuideLayer::getGuideMsg)},
                                  {"ShowGuid", callfuncO_selector(GuideLayer::showAllNode)}}};
    return r;
}

void GuideLayer::onEnter() {
    routes().enter(this);
    GuideTalkLayer::onEnter();
}

void GuideLayer::onExit() {
    routes().leave(this);
    GuideTalkLayer::onExit();
}

void GuideLayer::setStep(int n) {
    if (m_label) m_label->setString("");
    // A step without text can be pressed at once; startTyping closes the frame again for a step
    // that has text.
    m_passThrough = true;
    m_step = n;
    if (!NewbieGuideSteps::step(n)) {
        end();
        return;
    }
    showEntry(n);
}

// The order matters: startTyping hides frame and arrow, the arrow is measured from the placed
// frame, and hiding everything comes last so that it overrides the talk setting.
void GuideLayer::showEntry(int n) {
    using NewbieGuideSteps::End;
    using NewbieGuideSteps::Talk;
    const NewbieGuideSteps::Step* s = NewbieGuideSteps::step(n);
    if (!s) return;
    if (s->reportsActivation) reportActivation();
    if (s->text) startTyping(s->text, true);
    if (s->holdFrame) m_showOnTyped = false;
    if (s->talk != Talk::Leave) setTalkVisible(s->talk == Talk::Show);
    placeFrame(s->dx, s->dy, s->width, s->height);
    if (s->textArrow) {
        placeArrow(ArrowPlace::Above, 3);
    } else {
        placeArrow(ArrowPlace::AboveFlat, 25);
    }
    if (s->end == End::RunOn) {
        // The next entry follows without a server reply, so the next report carries n + 1. Going
        // past setStep keeps the text already being typed.
        m_step = n + 1;
        showEntry(m_step);
    } else if (s->end == End::HideAll) {
        hideAllNode();
    }
}

void GuideLayer::getGuideMsg(engine::Ref*) {
    GameCommand::send(kStepMsg, {std::to_string(m_step)});
    engine::log("完成第%d步", m_step);
}

// The reply is not read; the guide counts on from its own m_step.
void GuideLayer::nextStep(InputMessage*) {
    ++m_step;
    engine::log("当前第%d步", m_step);
    setStep(m_step);
}

void GuideLayer::end() {
    m_ended = true;
    GlobalData* data = GlobalData::Instance();
    data->setguideStep(0);
    data->setIsNewGuide(0);
    MainMenuLayer::addLayer(LoginGiftGuideDialog::create(), false);
    // Ended inside its initialisation the guide has no parent yet, and
    // getInstance lets it go.
    if (getParent()) removeSelf();
    // removeSelf puts off the release, so the members can still be used here.
    if (s_instance == this) s_instance = nullptr;
}

// The device's address for the publisher's install count: the value the
// platform already gets with the server list and the game login, and only
// the platform's base address; the reply is not read.
void GuideLayer::reportActivation() {
    engine::Dictionary* form = engine::Dictionary::create();
    form->setObject(engine::String::create(SocketDataAndLoad::MACAddress()), "mac");
    LoginHttp::RegisterHttpMsg(nullptr, nullptr, platformBaseUrl()->getString() + kActivationPath, form);
}
