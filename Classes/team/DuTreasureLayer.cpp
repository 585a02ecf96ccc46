/*
 * Runs the treasure shop by asking the server for the list and rebuilding the whole panel from the
 * reply. init sends the first request, getDuJewelsListMsg hands the reply to showInfo, and the
 * refresh notice posted after a purchase sends the request again. The grid therefore changes only
 * when a reply arrives, and replies and notices are heard only between onEnter and onExit.
 */
#include "team/DuTreasureLayer.h"

#include <algorithm>

#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "base/ServerImage.h"
#include "engine/director/Director.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/ScrollView.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "team/DuMainLayer.h"
#include "team/DuTreasureBox.h"
#include "team/TeamNotices.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"

using engine::Point;

DuTreasureLayer* DuTreasureLayer::create() {
    auto* layer = new DuTreasureLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Paired with the destructor, this covers a failed init as well: create then deletes the layer,
// and the flag goes back to true if the dungeon hub still exists.
DuTreasureLayer::DuTreasureLayer() { GlobalData::Instance()->setisBossListOrTeam(false); }

DuTreasureLayer::~DuTreasureLayer() {
    // Only a live dungeon acts on 60029 again: with the hub gone first the
    // flag stays false.
    if (DuMainLayer::getInstance()) GlobalData::Instance()->setisBossListOrTeam(true);
}

bool DuTreasureLayer::init() {
    if (!engine::Layer::init()) return false;
    m_win = engine::Director::getInstance()->getWinSize();
    m_panel = ScreenParts::fileSprite(this, "MainView/0029_0014.jpg", Point(m_win.width / 2, m_win.height / 2 - 20));
    // The route for this reply opens in onEnter, so the layer has to be put on stage right after
    // create.
    GameCommand::send(kMsgList);
    return true;
}

const MessageRoutes& DuTreasureLayer::routes() {
    static const MessageRoutes r{{{kMsgList, msg_selector(DuTreasureLayer::getDuJewelsListMsg)}},
                                 {{TeamNotices::kRefreshJewels, callfuncO_selector(DuTreasureLayer::waitRefreshMsg)}}};
    return r;
}

void DuTreasureLayer::onEnter() {
    engine::Layer::onEnter();
    routes().enter(this);
}

void DuTreasureLayer::onExit() {
    routes().leave(this);
    engine::Layer::onExit();
}

// The grid is looked up by tag because showInfo destroys and rebuilds it, which would leave a
// stored pointer dangling. Null means there is no panel or no list has arrived yet.
engine::ScrollView* DuTreasureLayer::getGrid() const {
    return m_panel ? dynamic_cast<engine::ScrollView*>(m_panel->getChildByTag(kGridTag)) : nullptr;
}

void DuTreasureLayer::waitRefreshMsg(engine::Ref*) { GameCommand::send(kMsgList); }

void DuTreasureLayer::getDuJewelsListMsg(InputMessage* msg) {
    if (!msg) return;
    showInfo(jsonObject(msg->value, "m"));
}

void DuTreasureLayer::showInfo(const Json::Value& m) {
    if (!m_panel) return;
    // The scroll offset has to be read before the children are removed, as it goes with the old
    // grid. On the first reply there is no grid, m_hasOffset stays false and the list opens at its
    // top.
    if (engine::ScrollView* grid = getGrid()) {
        m_offsetY = grid->getContentOffset().y;
        m_hasOffset = true;
    }
    // Close button, points and grid all go, so a repeated reply doesn't stack a second set on the
    // first.
    m_panel->removeAllChildrenWithCleanup(true);
    const engine::Size ps = m_panel->getContentSize();

    if (BaseButton* close = ScreenParts::button(m_panel, "0014_0006.png", "0014_0010.png", Point(ps.width - 3, ps.height - 5),
                                                this, event_selector(DuTreasureLayer::closeBtnPressed))) {
        close->setAnchorPoint(Point(1, 1));
    }
    if (VariableLabelTTF* points = VariableLabelTTF::create()) {
        points->addTTF(ScreenParts::tr("当前积分:"), ScreenParts::kFont, 12, engine::colors::green);
        points->addTTF(std::to_string(jsonInt(m, "score")), ScreenParts::kFont, 12, engine::colors::red);
        points->setPosition(Point(ps.width / 2, ps.height / 2) + Point(-35, 120));
        m_panel->addChild(points);
    }

    const engine::Size viewSize(ps.width, ps.height * 0.88f);
    engine::ScrollView* grid = engine::ScrollView::create(viewSize);
    if (!grid) return;
    grid->setDirection(engine::ScrollViewDirection::Vertical);
    grid->setPosition(0, 5);
    grid->setTag(kGridTag);
    m_panel->addChild(grid);
    // (0, 5) is the grid's position in the panel, here turned into world space for the boxes'
    // touch clip. It is worked out once per reply: a panel moved afterwards would leave the clip
    // behind.
    const Point origin = m_panel->convertToWorldSpace(Point(0, 5));
    const engine::Rect clip(origin.x, origin.y, viewSize.width, viewSize.height);

    const Json::Value& jewels = jsonArray(m, "jewels");
    const int count = static_cast<int>(jewels.size());
    // Rounds up, so a partly filled row counts: 7 jewels give (7 + 2) / 3 = 3 rows, and none give
    // 0.
    const int rows = (count + kColumns - 1) / kColumns;
    // Tall enough for the last row's box, price and button below its top.
    const float contentHeight = std::max(viewSize.height, kRowHeight * rows + 2);
    // Three rows need 85 * 3 + 2 = 257. A list shorter than the window takes the window's height
    // instead, so its first row still sits at the top.
    grid->setContentSize(engine::Size(viewSize.width, contentHeight));
    for (int k = 0; k < count; ++k) {
        const Json::Value& jewel = jewels[k];
        // The box, its popup and the purchase dialog see nothing of the reply but these keys, so a
        // further field shown there has to be added here first.
        engine::Dictionary* record = RecordDict::build(
            jewel, {{"goodsId", RecordDict::Int, nullptr},      {"name", RecordDict::Text, nullptr},
                    {"quality", RecordDict::Int, nullptr},      {"score", RecordDict::Int, nullptr},
                    {"pic", RecordDict::Text, nullptr},         {"equipMainDesc", RecordDict::Text, nullptr},
                    {"attribute", RecordDict::Int, nullptr},    {"upgrade", RecordDict::Int, nullptr}});
        DuTreasureBox* box =
            DuTreasureBox::create(ServerImage::pathOrMissing("ZB/%s.jpg", RecordDict::text(record, "pic")));
        // A box that can't be built leaves a gap, because the others take their place from k and
        // not from the number of boxes added.
        if (!box) continue;
        box->showInfo(record, clip);
        box->setAnchorPoint(Point(0.5f, 1));
        // Boxes hang from their top edge, and y grows upwards, so rows are counted down from
        // contentHeight. For k = 4, column 1 and row 1, x is 50 + 95 = 145 and y is contentHeight
        // - 2 - 85.
        box->setPosition(50 + 95.0f * (k % kColumns), contentHeight - 2 - kRowHeight * (k / kColumns));
        grid->getContainer()->addChild(box);
    }
    // Offset 0 shows the bottom of the content and this value its top: a window 200 high over 257
    // of content gives -57.
    const float top = viewSize.height - contentHeight;
    float y = m_hasOffset ? m_offsetY : top;
    // contentHeight is at least the window's height, so top is at most 0 and the bounds are in the
    // order std::clamp requires. The clamp matters when the list has shrunk: a kept offset of -120
    // becomes -57 instead of showing empty space.
    y = std::clamp(y, top, 0.0f);
    grid->setContentOffset(Point(0, y));
}

void DuTreasureLayer::closeBtnPressed(engine::Ref*, unsigned int) {
    // The notices go out before the layer removes itself, so nothing here runs on it after the
    // removal. The guide notice is added only when getIsCopyGuide isn't 0.
    TeamNotices::post(TeamNotices::kDuMain, "1");
    if (GlobalData::Instance()->getIsCopyGuide() != 0) TeamNotices::post(TeamNotices::kGuide);
    ScreenParts::removeHeld(this);
}
