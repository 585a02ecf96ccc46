/*
 * Shows the first entry of GlobalData's edictChat on a scroll that unrolls, with a sparkle above
 * it. The constructor loads the sprite sheet, init builds and starts everything, and the
 * destructor takes the sheet's frames out of the cache again.
 */
#include "social/PowerChatPopUpDialog.h"

#include <cstdio>
#include <vector>

#include <json/json.h>

#include "base/GlobalData.h"
#include "engine/actions/Actions.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/ProgressFromTo.h"
#include "engine/labels/ProgressTimer.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/Sprite.h"
#include "social/ChatLine.h"
#include "ui/GameLabelTTF.h"

PowerChatPopUpDialog::PowerChatPopUpDialog() {
    // Done in the constructor because init looks the sparkle's frames up by name in the shared
    // cache.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
}

PowerChatPopUpDialog::~PowerChatPopUpDialog() {
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
}

PowerChatPopUpDialog* PowerChatPopUpDialog::create() {
    auto* dialog = new PowerChatPopUpDialog();
    if (dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    // Deleting a dialog whose init failed also runs the destructor, so the sheet loaded by the
    // constructor is released on this path too.
    delete dialog;
    return nullptr;
}

bool PowerChatPopUpDialog::init() {
    if (!GameLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    engine::Sprite* paper = engine::Sprite::create("MainView/0007_0032.png");
    m_scroll = paper ? engine::ProgressTimer::create(paper) : nullptr;
    if (!m_scroll) return false;
    m_scroll->setType(engine::ProgressTimerType::Bar);
    // The bar is anchored at its right edge and grows to the left, from 10 to 100 percent in 0.2
    // seconds.
    m_scroll->setMidpoint(engine::Point(1, 0));
    m_scroll->setBarChangeRate(engine::Point(1, 0));
    m_scroll->setPosition(win.width / 2, win.height / 2 + 90);
    m_scroll->setPercentage(10);
    m_scroll->runAction(engine::ProgressFromTo::create(0.2f, 10, 100));
    addChild(m_scroll);

    // The sparkle: 22 frames once, then back to its empty first look.
    engine::Sprite* sparkle = engine::Sprite::create();
    sparkle->setPosition(win.width / 2, win.height / 2 + 130);
    sparkle->setScale(2.0f);
    addChild(sparkle);
    engine::Animation* animation = engine::Animation::create();
    // The names run from 150001.png to 150022.png; at 0.05 seconds each, all 22 take 1.1 seconds.
    for (int i = 0; i < 22; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "%d.png", 150001 + i);
        animation->addSpriteFrame(engine::SpriteFrameCache::getInstance()->spriteFrameByName(name));
    }
    animation->setDelayPerUnit(0.05f);
    animation->setRestoreOriginalFrame(true);
    // An animation without frames is not run; the sparkle then stays empty.
    if (!animation->getFrames().empty()) sparkle->runAction(engine::Animate::create(animation));

    const engine::Size scroll = m_scroll->getContentSize();
    engine::Array* edicts = GlobalData::Instance()->edictChat;
    Json::Value line;
    // A null or empty list, or an entry that does not parse, leaves the scroll without text; the
    // dialog still opens.
    if (edicts && edicts->count() > 0 && ChatLine::parse(edicts->objectAtIndex(0), line)) {
        // Sender and message are escaped separately and the colon is joined on afterwards. The
        // text wraps at 200 points.
        m_label = GameLabelTTF::create(GameLabelTTF::escape(ChatLine::sender(line)) + ":" +
                                           GameLabelTTF::escape(ChatLine::message(line)),
                                       "Thonburi", 10, 200);
        if (m_label) {
            const float h = m_label->getContentSize().height;
            // Half the height is subtracted so that the text's top stays 30 points below the
            // scroll's top, however many lines it has: on a scroll 200 high, a label 40 high is
            // centred at 150.
            m_label->setPosition(140, scroll.height - 30 - h / 2);
            m_scroll->addChild(m_label, 1);
        }
    }

    m_roller = engine::Sprite::create("MainView/0007_0039.png");
    if (m_roller) {
        const float half = m_roller->getContentSize().width / 2;
        // The roller is a child of the scroll, so these are the scroll's own coordinates, with 0
        // at its left edge. It ends flush with that edge after 0.5 seconds, later than the paper.
        m_roller->setPosition(scroll.width - 30, scroll.height / 2);
        m_scroll->addChild(m_roller, 2);
        m_roller->runAction(engine::MoveTo::create(0.5f, engine::Point(half, scroll.height / 2)));
    }
    return true;
}
