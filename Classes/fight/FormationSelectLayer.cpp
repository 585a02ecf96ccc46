/*
 * Lists the formations the server sends and opens the detail screen for a tapped one. init asks
 * for the list, reflushMsg keeps the reply in m_lastReply, and reloadMainLayer builds tab, hint
 * and table from it. While the detail screen is open m_reloadAllowed is false, so replies are
 * stored but not drawn, and goBack draws the latest one without asking again. m_savedOffset
 * carries the scroll position from one table to the next.
 */
#include "fight/FormationSelectLayer.h"

#include "GameLayerManager.h"
#include "MainMenuLayer.h"
#include "base/SharedTags.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/views/TableViewCell.h"
#include "fight/FormationSprite.h"
#include "guide/ChangeFormatGuideLayer.h"
#include "socket/GameCommand.h"
#include "socket/MessageRoutes.h"
#include "ui/BaseButton.h"
#include "ui/RadioButton.h"
#include "ui/RadioGroup.h"
#include "ui/ScreenParts.h"

using engine::Point;

FormationSelectLayer::~FormationSelectLayer() = default;

bool FormationSelectLayer::init() {
    if (!GameBackLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_cellSize = engine::Size(win.width, kCellHeight);

    if (m_panel) {
        const engine::Size s = m_panel->getContentSize();
        // Growing by 65 around the centre while moving up 17 raises the top edge by 49.5 and
        // lowers the bottom edge by 15.5.
        m_panel->setContentSize(engine::Size(s.width, s.height + 65));
        m_panel->setPositionY(m_panel->getPositionY() + 17);
    }
    if (m_titleBar) {
        if (engine::Sprite* title = engine::Sprite::createWithSpriteFrameName("0008_0021.png")) {
            title->setPosition(m_titleBar->getPositionX(),
                               m_titleBar->getPositionY() + title->getContentSize().height / 2 + 5);
            addChild(title, 1);
        }
    }
    if (m_panel) {
        ScreenParts::fileSprite(
            this, "MainView/0008_0044.png",
            Point(m_panel->getPositionX(), m_panel->getPositionY() + m_panel->getContentSize().height / 2 - 30), 1);
    }
    m_container = engine::Node::create();
    addChild(m_container, 1);
    GameCommand::send(kListMsg);
    return true;
}

const MessageRoutes& FormationSelectLayer::routes() {
    static const MessageRoutes r{{{kListMsg, msg_selector(FormationSelectLayer::reflushMsg)},
                                  {kActivateMsg, msg_selector(FormationSelectLayer::formationIsWork)}}};
    return r;
}

void FormationSelectLayer::onEnter() {
    GameBackLayer::onEnter();
    routes().enter(this);
}

void FormationSelectLayer::onExit() {
    routes().leave(this);
    GameBackLayer::onExit();
}

void FormationSelectLayer::reflushMsg(InputMessage* msg) {
    // Stored even when drawing is held back, because goBack builds the list from this reply.
    m_lastReply = msg;
    if (m_reloadAllowed) reloadMainLayer(msg);
}

void FormationSelectLayer::formationIsWork(InputMessage* msg) {
    // An activation changes nothing here by itself; the new state is drawn from the list asked for
    // now.
    if (jsonInt(msg->value, {"m", "status"}) == 1) GameCommand::send(kListMsg);
}

// The offset has to be read before the children go, since the table is one of them. m_table is
// then cleared so that it doesn't point at a removed node.
void FormationSelectLayer::clearList() {
    if (m_table) m_savedOffset = m_table->getContentOffset().y;
    m_container->removeAllChildren();
    m_table = nullptr;
}

void FormationSelectLayer::reloadMainLayer(InputMessage* msg) {
    if (!msg) return;
    if (!m_container->getChildren().empty()) clearList();
    const Json::Value& m = jsonObject(msg->value, "m");
    GlobalData* data = GlobalData::Instance();
    if (jsonInt(m, "isGuide") != 0 && !data->getIsChangeFormatGuideLayer()) {
        if (ChangeFormatGuideLayer* guide = ChangeFormatGuideLayer::getInstance()) {
            // The guide is one shared instance that may already be on show from an earlier reply,
            // so it is added just when it has no parent.
            if (!guide->getParent()) GameLayerManager::addTopLayer(guide);
            guide->setTag(SharedTags::kGuideOverlay);
        }
    }
    // Both are set before the table is made, because the table asks this object for its count and
    // cells. Keeping the records in a member lets cells be built later, while scrolling.
    m_formations = jsonArray(m, "formations");
    m_count = static_cast<int>(m_formations.size());

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const Point panel = m_panel ? m_panel->getPosition() : Point(win.width / 2, win.height / 2);
    const engine::Size panelSize = m_panel ? m_panel->getContentSize() : engine::Size(300, 367);
    float tabY = panel.y + panelSize.height / 2 - 18;
    if (RadioButton* tab = RadioButton::create("0014_0045.png", "0014_0044.png", true,
                                               RadioGroup::kFormationSelectLayer)) {
        tab->setID(0);
        tab->setBtnName(ScreenParts::tr("阵  型"), ScreenParts::kFont, 12);
        tab->setPosition(panel.x - panelSize.width / 2 + 55, tabY);
        tab->recoverBtnDisFrame();
        m_container->addChild(tab);
    } else {
        engine::log("FormationSelectLayer: no tab button");
    }
    ScreenParts::label(m_container, ScreenParts::tr("点击阵型图标可以进入布阵界面！"), 12, Point(win.width / 2, tabY - 25),
                       engine::colors::green);

    m_table = ScreenParts::table(m_container.get(), this, engine::Size(299, 313),
                                 Point(panel.x - panelSize.width / 2 + 7, win.height / 2 - 163),
                                 engine::ScrollViewDirection::Vertical);
    if (!m_table) return;
    // kNoOffset means that no table has been cleared yet, so the first list keeps the table's own
    // starting position.
    if (m_savedOffset != kNoOffset) m_table->setContentOffset(Point(0, m_savedOffset));
    // The list stays still when it has too few records to scroll, and also during the guide.
    if (m_count < kMinScrollingCount || data->getIsChangeFormatGuideLayer()) m_table->setTouchEnabled(false);
}

engine::Size FormationSelectLayer::cellSizeForTable(engine::TableView*) { return m_cellSize; }

int FormationSelectLayer::numberOfCellsInTableView(engine::TableView*) { return m_count; }

engine::TableViewCell* FormationSelectLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = ScreenParts::emptyCell(table);
    // Cell 0 is at the bottom: the first record of the reply goes on top.
    const int record = m_count - 1 - idx;
    if (record < 0 || record >= m_count) return cell;
    FormationSprite* sprite =
        FormationSprite::create(this, m_formations[static_cast<Json::ArrayIndex>(record)],
                                event_selector(FormationSelectLayer::enterDetailLayer),
                                event_selector(FormationSelectLayer::makeWork));
    if (sprite) {
        sprite->setPosition(table->getViewSize().width / 2, m_cellSize.height / 2);
        cell->addChild(sprite);
    } else {
        engine::log("FormationSelectLayer: no cell picture %s", FormationSprite::kImage);
    }
    return cell;
}

void FormationSelectLayer::makeWork(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    engine::log("激活按钮");
    engine::NotificationCenter::getInstance()->postNotification("ShowDuGuideMsg");
    GameCommand::send(kActivateMsg, {std::to_string(button->getID())});
}

void FormationSelectLayer::enterDetailLayer(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    // A second tap while a detail screen is still attached is ignored, so two of them can't lie on
    // each other.
    if (!button || (m_detail && m_detail->getParent())) return;
    engine::log("进入阵型详细界面");
    engine::NotificationCenter::getInstance()->postNotification("ShowDuGuideMsg");
    if (m_closeButton) m_closeButton->setVisible(false);
    if (m_table) clearList();
    FormationDetailLayer* detail =
        FormationDetailLayer::create(this, button->getID(), callfunc_selector(FormationSelectLayer::goBack));
    if (detail) {
        m_detail = detail;
        MainMenuLayer::addLayer(detail, false);
    }
    // From here on a list reply is just kept in m_lastReply, so no table appears under the detail
    // screen.
    m_reloadAllowed = false;
}

void FormationSelectLayer::goBack() {
    engine::log("返回");
    if (m_closeButton) m_closeButton->setVisible(true);
    if (m_detail) {
        FormationDetailLayer* detail = m_detail;
        // The extra reference keeps the screen alive until removeLayer has finished, even if the
        // scene held the last one. m_detail is cleared first, so nothing called during the removal
        // finds the old screen there.
        detail->retain();
        m_detail = nullptr;
        MainMenuLayer::removeLayer(detail);
        detail->release();
    }
    // Uses the last stored reply, which includes one that came while the detail screen was open,
    // such as after a formation was put to use. If none ever came, reloadMainLayer returns at
    // once.
    m_reloadAllowed = true;
    reloadMainLayer(m_lastReply);
}
