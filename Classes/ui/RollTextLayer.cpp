/*
 * Runs the marquee by passing the texts between two labels. runOn sends a label across with a
 * sequence whose middle step calls nextOnA or nextOnB, and startNext then starts the following
 * text on the other label, so the chain keeps itself going. The list belongs to GlobalData, so it
 * can change between steps; m_index marks the current text and m_queued counts those added by
 * insertAdButtom since it started.
 */
#include "ui/RollTextLayer.h"

#include <algorithm>

#include "base/GlobalData.h"
#include "engine/actions/CallFuncActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"

RollTextLayer* RollTextLayer::create(float y, engine::Array* /*texts*/, const std::string& /*image*/) {
    auto* layer = new RollTextLayer();
    if (layer->initWithY(y)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

RollTextLayer::~RollTextLayer() = default;

engine::Array* RollTextLayer::texts() const { return GlobalData::Instance()->marqueeTexts; }

bool RollTextLayer::initWithY(float y) {
    if (!Node::init()) return false;
    engine::Size win = engine::Director::getInstance()->getWinSize();
    m_winWidth = win.width;
    m_winHeight = win.height;
    m_y = y;

    m_labelA = engine::LabelTTF::create("", "Thonburi", 10);
    m_labelB = engine::LabelTTF::create("", "Thonburi", 10);
    m_container = engine::Layer::create();
    m_scrollView = engine::ScrollView::create(engine::Size(250, m_winHeight));
    if (!m_labelA || !m_labelB || !m_container || !m_scrollView) {
        m_labelA = m_labelB = nullptr;
        return false;
    }
    for (engine::LabelTTF* l : {m_labelA, m_labelB}) {
        // With the anchor at the right end, x is where the text ends. In a window 320 wide a text
        // of 100 is put at x 420, so its left edge is just at the window's edge.
        l->setAnchorPoint(engine::Point(1, 0.5f));
        l->setPosition(engine::Point(m_winWidth + l->getContentSize().width, y));
    }
    m_container->setPosition(engine::Point(0, 0));
    m_container->addChild(m_labelA, 1, kTagLabelA);
    m_container->addChild(m_labelB, 1, kTagLabelB);

    m_scrollView->setContainer(m_container);
    m_scrollView->setPosition(engine::Point(34, 0));
    m_scrollView->setContentSize(engine::Size(300, 60));
    m_container->setContentSize(engine::Size(320, 480));
    m_scrollView->setContentOffset(engine::Point(0, 0), false);
    m_scrollView->setTouchEnabled(false);
    m_scrollView->setDelegate(nullptr);
    addChild(m_scrollView);

    // Comes last because it needs the labels, the window width and m_y.
    start();
    return true;
}

bool RollTextLayer::isRolling() const {
    return m_labelA->numberOfRunningActions() > 0 || m_labelB->numberOfRunningActions() > 0;
}

void RollTextLayer::start() {
    engine::Array* list = texts();
    if (!list || list->empty()) return;
    m_index = 0;
    m_queued = 0;
    auto* text = list->objectAt<engine::String>(0);
    runOn(m_labelA, text ? text->getString() : std::string(), true);
}

// The string is set before the width is read, because the start position depends on it. Dividing
// each distance by kSpeed keeps the speed the same for short and long texts: from x 420 the first
// move takes 270 / 25 = 10.8 seconds, and the second, from 150 to 0, takes 6. During those 6
// seconds both labels can be moving.
void RollTextLayer::runOn(engine::LabelTTF* label, const std::string& text, bool nextOnB) {
    label->stopAllActions();
    label->setString(text);
    m_lastText = text;
    const float x = m_winWidth + label->getContentSize().width;
    label->setPosition(engine::Point(x, m_y));
    std::vector<engine::FiniteTimeAction*> steps{
        engine::MoveTo::create((x - kHandOverX) / kSpeed, engine::Point(kHandOverX, m_y)),
        engine::CallFunc::create(this, nextOnB ? callfunc_selector(RollTextLayer::nextOnB)
                                               : callfunc_selector(RollTextLayer::nextOnA)),
        engine::MoveTo::create(kHandOverX / kSpeed, engine::Point(0, m_y)),
    };
    engine::Sequence* seq = engine::Sequence::create(steps);
    if (!seq) return;
    label->runAction(seq);
}

void RollTextLayer::nextOnA() { startNext(m_labelA, true); }
void RollTextLayer::nextOnB() { startNext(m_labelB, false); }

void RollTextLayer::startNext(engine::LabelTTF* label, bool nextOnB) {
    label->stopAllActions();
    engine::Array* list = texts();
    if (!list) return;
    ++m_index;
    if (m_index >= static_cast<int>(list->count())) m_index = 0;
    m_queued = 0;
    if (m_index >= static_cast<int>(list->count())) return;  // empty: the marquee stalls
    auto* text = list->objectAt<engine::String>(static_cast<std::size_t>(m_index));
    runOn(label, text ? text->getString() : std::string(), nextOnB);
    // The text has already been handed to the label, so its list entry may go. If m_index is 0,
    // the running text itself is removed and the index becomes -1; the next step raises it to 0,
    // which is then the text that followed.
    if (list->count() > kMaxKept) {
        list->removeObjectAtIndex(0);
        // The index keeps pointing at the text now running.
        --m_index;
    }
}

void RollTextLayer::insertAdTop(const std::string& text) {
    engine::Array* list = texts();
    if (!list) return;
    // The limit to count() keeps the place valid when the list is empty or has become shorter than
    // m_index.
    std::size_t at = std::min(static_cast<std::size_t>(m_index + 1), list->count());
    list->insertObject(engine::String::create(text), at);
    if (!isRolling()) start();
}

void RollTextLayer::insertAdButtom(const std::string& text) {
    engine::Array* list = texts();
    if (!list) return;
    if (list->count() >= kMaxQueued) {
        list->removeAllObjects();
        m_queued = 0;
    }
    // Queued texts keep their order: with m_index 4 and two already queued, the new one goes to
    // place 7. After the list has been emptied, count() is 0 and the text goes to place 0,
    // whatever m_index still holds.
    std::size_t at = std::min(static_cast<std::size_t>(m_index + 1 + m_queued), list->count());
    list->insertObject(engine::String::create(text), at);
    ++m_queued;
    if (!isRolling()) start();
}

// Both labels are paused, since around a hand-over two texts are under way at once.
void RollTextLayer::stopAction() {
    m_labelA->pauseSchedulerAndActions();
    m_labelB->pauseSchedulerAndActions();
}

void RollTextLayer::restartAction() {
    m_labelA->resumeSchedulerAndActions();
    m_labelB->resumeSchedulerAndActions();
}
