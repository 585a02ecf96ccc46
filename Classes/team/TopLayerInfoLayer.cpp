/*
 * Builds the page around the window's centre from one podium record and turns its two buttons into
 * messages. The row's challenge goes to the server, while the close button posts page "0" to the
 * leaderboard's main layer, so the page never removes itself. init stores the window size that
 * showPlayerInfo places everything by.
 */
#include "team/TopLayerInfoLayer.h"

#include "engine/director/Director.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "team/AssaultInfoBar.h"
#include "team/AssaultLayer.h"
#include "team/BestboardMainLayer.h"
#include "socket/GameCommand.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"

bool TopLayerInfoLayer::init() {
    if (!engine::Layer::init()) return false;
    m_winSize = engine::Director::getInstance()->getWinSize();
    return true;
}

// Each call adds a new set of children and repoints m_close and m_bar, so one layer serves one
// record.
void TopLayerInfoLayer::showPlayerInfo(engine::Dictionary* record) {
    const float bx = m_winSize.width / 2, by = m_winSize.height / 2 - 40;
    ScreenParts::place(this, engine::Sprite::create("MainView/0026_0013.png"), engine::Point(bx, by));
    m_close = ScreenParts::closeButton(this, event_selector(TopLayerInfoLayer::pressCloseBtn));
    if (m_close) {
        m_close->expansionTouchRect(-20, 0, 23, 15);
        ScreenParts::place(this, m_close, engine::Point(bx + 140, by + 70));
    }
    m_bar = AssaultInfoBar::create();
    if (m_bar) {
        m_bar->addAssaultInfo(record, this, callfuncO_selector(TopLayerInfoLayer::pressAssaultBtn));
        ScreenParts::place(this, m_bar, engine::Point(bx, by + 25));
    }
}

void TopLayerInfoLayer::pressAssaultBtn(engine::Ref* row) {
    // The callback delivers a plain Ref; null or any other type fails the cast and sends nothing.
    auto* bar = dynamic_cast<AssaultInfoBar*>(row);
    if (!bar) return;
    GameCommand::send(AssaultLayer::kChallengeMsg, {GameCommand::unsignedArg(bar->getPlayerID())});
}

void TopLayerInfoLayer::pressCloseBtn(engine::Ref*, unsigned int) {
    engine::NotificationCenter::getInstance()->postNotification(BestboardMainLayer::kPageNotice,
                                                                BestboardMainLayer::pageMessage("0"));
}
