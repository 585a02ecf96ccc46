/*
 * Builds a moving landscape from two copies of one picture. init lays them end to end and
 * schedules scrollBG, which steps each copy by its own position, so neither needs to know where
 * the other is. addTitle stands apart from the scrolling and puts a title on the screen it is
 * given.
 */
#include "mission/CampaignBackdrop.h"

#include "engine/director/Director.h"
#include "engine/sprites/Sprite.h"

namespace {

engine::Sprite* landscapeCopy(engine::Node* parent, float x, float y) {
    engine::Sprite* copy = engine::Sprite::create(CampaignBackdrop::kLandscape);
    if (!copy) return nullptr;
    copy->setAnchorPoint(engine::Point(0, 0));
    copy->setScaleY(CampaignBackdrop::kScaleY);
    copy->setPosition(x, y);
    parent->addChild(copy);
    return copy;
}

} // namespace

CampaignBackdrop* CampaignBackdrop::create() {
    auto* node = new CampaignBackdrop();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool CampaignBackdrop::init() {
    if (!engine::Node::init()) return false;
    m_y = engine::Director::getInstance()->getWinSize().height / 2 - kBelowCentre;
    m_first = landscapeCopy(this, 0, m_y);
    // The second copy starts at the right edge of the first, or at 0 when the first is missing;
    // one copy is enough for init to succeed.
    m_second = landscapeCopy(this, m_first ? m_first->getContentSize().width : 0, m_y);
    if (!m_first && !m_second) return false;
    schedule(schedule_selector(CampaignBackdrop::scrollBG));
    return true;
}

void CampaignBackdrop::scrollCopy(engine::Sprite* copy) {
    if (!copy) return;
    const float width = copy->getContentSize().width;
    const float x = copy->getPositionX() - kStep;
    // With a width of 640, a copy at -639.5 steps to -640 and jumps to 640 just as its twin
    // arrives at 0, so no gap opens between them.
    copy->setPosition(x <= -width ? width : x, x <= -width ? m_y : copy->getPositionY());
}

void CampaignBackdrop::scrollBG(float) {
    scrollCopy(m_first);
    scrollCopy(m_second);
}

engine::Sprite* CampaignBackdrop::addTitle(engine::Node* screen, const char* frameName) {
    engine::Sprite* title = engine::Sprite::createWithSpriteFrameName(frameName);
    if (!title || !screen) return nullptr;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    title->setPosition(win.width / 2, win.height == 568 ? win.height - 67 : win.height - 22);
    screen->addChild(title, 1);
    return title;
}
