/*
 * Shows one formation of a team as a 3 by 3 grid under a strip of formations, and lets the player
 * drag a general to another open cell. What is drawn comes from the server: requestState() asks
 * for m_formationId, reflushLayer() rebuilds the contents, and a reply to a move only leads to
 * another request. A drag changes nothing locally, so the portrait returns to its cell until a new
 * state arrives. The cell sprites outlast these rebuilds and give the coordinates for drawing and
 * hit tests. m_closed keeps the different ways of closing from removing the layer twice.
 */
#include "team/TeamFormationLayer.h"

#include "MainMenuLayer.h"
#include "base/GeneralRecords.h"
#include "base/JsonRead.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "team/TeamInviteLayer.h"
#include "team/TeamNotices.h"
#include "ui/Quality.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
constexpr const char* kUseCaption = "使用此阵出战";
constexpr const char* kInUseCaption = "当前使用阵型";
constexpr float kListCell = 62;

// "p1".."p9": 1 is an open position, anything else a closed cell.
bool isOpen(const Json::Value& entry, int cell) { return jsonInt(entry, ("p" + std::to_string(cell)).c_str()) == 1; }
} // namespace

TeamFormationLayer* TeamFormationLayer::create(int formationId, const std::string& teamId) {
    auto* layer = new TeamFormationLayer();
    if (layer->initWithIds(formationId, teamId)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// The table was given this layer to call back for its cells, so the tie is cut before the layer
// goes. m_list is still null when no state reply ever came.
TeamFormationLayer::~TeamFormationLayer() { ScreenParts::detachTable(m_list); }

bool TeamFormationLayer::initWithIds(int formationId, const std::string& teamId) {
    if (!GameBackLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_formationId = formationId;
    m_teamId = engine::String::create(teamId);
    // Holds what each state reply replaces. The grid cells are children of the layer itself, so
    // emptying this node leaves them alone, and order 1 draws it above them.
    m_content = engine::Node::create();
    addChild(m_content, 1);

    if (auto* panel = dynamic_cast<engine::Scale9Sprite*>(m_panel.get())) {
        const engine::Size s = panel->getContentSize();
        panel->setPreferredSize(engine::Size(s.width, s.height + 65));
    }
    if (m_panel) m_panel->setPositionY(m_panel->getPositionY() + 17);
    addTitle("0028_0001.png");

    // Stands in when no cell sprite can be made, so that the grid's rectangle and the button below
    // still get a usable place.
    engine::Size cs(60, 60);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            engine::Sprite* cell = engine::Sprite::createWithSpriteFrameName("0008_0020.png");
            if (!cell) continue;
            cs = cell->getContentSize();
            // Rows count from the top while y grows upwards, hence the minus for r. The tag is the
            // cell number from 1 to 9: row 1, column 2 gives 3 * 1 + 2 + 1 = 6, the right cell of
            // the middle row. getCell() finds the sprite by it.
            cell->setPosition(win.width / 2 - cs.width - 3 + c * (cs.width + 3),
                              win.height / 2 + cs.height - 16 - r * (cs.height + 3));
            addChild(cell, 0, 3 * r + c + 1);
        }
    }
    // Cell 7 (row 2, column 0) is the lower left one, and its lower left corner is the origin of
    // the drop area. With 60 point cells the area is 189 wide: three cells, the two gaps of 3 and
    // one more gap at the right edge.
    const Point cell7(win.width / 2 - cs.width - 3, win.height / 2 + cs.height - 16 - 2 * (cs.height + 3));
    const Point corner = cell7 - Point(cs.width / 2, cs.height / 2);
    m_gridRect = engine::Rect(corner.x, corner.y, 3 * (cs.width + 3), 3 * (cs.height + 3));

    m_useButton = ScreenParts::button(this, "0008_0060.png", "0008_0061.png", Point(win.width / 2, corner.y - 15), this,
                                      event_selector(TeamFormationLayer::sendMsgUseFormation), 0,
                                      ScreenParts::tr(kUseCaption), 12, 1);
    if (m_useButton) {
        // The height is known only once the button exists, so it is moved down by half of it here.
        // At a height of 40 it ends up 35 below the grid's lower edge.
        m_useButton->setPositionY(corner.y - 15 - m_useButton->getContentSize().height / 2);
        ScreenParts::squeezeX(m_useButton, 1.1f);
        m_useButton->expansionTouchRect(0, -15, 0, 15);
    }
    // The first request goes out at once instead of after the first interval. The repeated ones
    // pick up changes made by other members of the team.
    requestState();
    schedule(schedule_selector(TeamFormationLayer::requestState), kPollSeconds);
    return true;
}

const MessageRoutes& TeamFormationLayer::routes() {
    static const MessageRoutes r{{{kMsgState, msg_selector(TeamFormationLayer::reflushLayer)},
                                  {kMsgMove, msg_selector(TeamFormationLayer::getMsgUpDown)},
                                  {kMsgUse, msg_selector(TeamFormationLayer::isUseFormtionSecuss)},
                                  {kMsgAllDown, msg_selector(TeamFormationLayer::isDownSecuss)}},
                                 {{TeamNotices::kFormationHideOrShow, callfuncO_selector(TeamFormationLayer::waitHideOrShowMsg)},
                                  {TeamNotices::kInviteLeft, callfuncO_selector(TeamFormationLayer::waitInviteLeftMsg)},
                                  {TeamNotices::kBackToBossList, callfuncO_selector(TeamFormationLayer::waitCloseMsg)},
                                  // The room went (removed from the team, or left): nothing to arrange any more.
                                  {TeamNotices::kRoomDestroyed, callfuncO_selector(TeamFormationLayer::waitCloseMsg)}}};
    return r;
}

void TeamFormationLayer::onEnter() {
    GameBackLayer::onEnter();
    routes().enter(this);
}

void TeamFormationLayer::onExit() {
    routes().leave(this);
    // Posted on every exit, whatever closed the layer, so the room hears of it after the close
    // button, a notification or an accepted formation alike.
    TeamNotices::post(TeamNotices::kRoomHideOrShow, "1");
    GameBackLayer::onExit();
}

void TeamFormationLayer::requestState(float) {
    // Reads m_formationId at the time of sending, so after selectFormation() the repeated requests
    // ask for the new choice too.
    GameCommand::send(kMsgState, {getTeamId(), std::to_string(m_formationId)});
}

engine::Node* TeamFormationLayer::getCell(int cell) const {
    // The range check keeps a wrong number from finding some other child of the layer by its tag.
    // Cell 0, which means no cell, gives null.
    return cell >= 1 && cell <= kCells ? getChildByTag(cell) : nullptr;
}

Point TeamFormationLayer::cellCentre(int cell) const {
    engine::Node* node = getCell(cell);
    return node ? node->getPosition() : Point();
}

engine::Node* TeamFormationLayer::portraitAt(int cell) const {
    // The offset kPortraitTag keeps portraits apart from the open cells' buttons, which sit in the
    // same node with tags from 1 upwards.
    return cell >= 1 && cell <= kCells ? m_content->getChildByTag(kPortraitTag + cell) : nullptr;
}

// Gives the cell under a point in the layer's coordinates, or 0 outside the cells and in the gaps
// between them. With withPortrait an empty cell counts as no hit.
int TeamFormationLayer::cellAt(const Point& point, bool withPortrait) const {
    int found = 0;
    for (int cell = 1; cell <= kCells; ++cell) {
        engine::Node* node = getCell(cell);
        if (!node || !node->boundingBox().containsPoint(point)) continue;
        if (withPortrait && !portraitAt(cell)) continue;
        found = cell;
    }
    return found;
}

// ---- the state -----------------------------------------------------------------------------------

void TeamFormationLayer::reflushLayer(InputMessage* msg) {
    if (!msg) return;
    const Json::Value& m = jsonObject(msg->value, "m");
    const Json::Value& formation = jsonObject(m, "formation");
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const Point c(win.width / 2, win.height / 2);
    // Portraits and buttons are destroyed with each reply, even during a drag. Other methods must
    // look them up by tag and not keep pointers to them.
    m_content->removeAllChildrenWithCleanup(true);
    m_openCount = 0;

    if (m_useButton) {
        const bool inUse = jsonInt(formation, "isUsing") == 1;
        // A formation already in use cannot be chosen again; its caption says so instead.
        m_useButton->setIsTouch(!inUse);
        if (engine::LabelTTF* caption = m_useButton->getBtnName())
            caption->setString(ScreenParts::tr(inUse ? kInUseCaption : kUseCaption));
    }
    ScreenParts::frameSprite(m_content, "0000_0108.png", c + Point(-135, 135));
    ScreenParts::frameSprite(m_content, "0000_0107.png", c + Point(135, 135));

    // Stored before the table is created or reloaded, because the table's callbacks read their
    // count and entries from it.
    m_formations = jsonArray(m, "formationdto");
    const int count = static_cast<int>(m_formations.size());
    for (int i = 0; i < count; ++i) {
        // When no entry has the wanted id, m_shownIndex keeps its earlier value and is checked
        // against the new length below: 4 with a list of three becomes 0.
        if (jsonInt(m_formations[i], "formationid") == m_formationId) m_shownIndex = i;
    }
    // An index from a longer list is of no use for this one.
    if (m_shownIndex >= count) m_shownIndex = 0;

    // The table is made with the first reply and reused after that. It is a child of the layer, so
    // it is not lost when m_content is emptied.
    if (!m_list) {
        m_list = ScreenParts::table(this, this, engine::Size(240, kListCell), c + Point(-120, 105),
                                    engine::ScrollViewDirection::Horizontal);
        if (m_list) reorderChild(m_list, 1);
    } else {
        m_list->reloadData();
    }
    // A list with fewer than kScrollingFrom entries is not dragged.
    if (m_list) m_list->setTouchEnabled(count >= kScrollingFrom);

    // showFormation() reads the entry at m_shownIndex, which an empty list does not have.
    if (count > 0) showFormation(formation);
}

// Joins two parts of the reply: the open cells come from the list entry, the generals from the
// "formation" object. The list must not be empty, and m_openCount must have been set to 0 before
// the call.
void TeamFormationLayer::showFormation(const Json::Value& formation) {
    const Json::Value& entry = m_formations[m_shownIndex];
    const Json::Value& generals = jsonArray(formation, "generals");
    for (int cell = 1; cell <= kCells; ++cell) {
        if (!isOpen(entry, cell)) continue;
        ++m_openCount;
        // The button's id is the cell number, while its tag below is a running number: open cells
        // 2, 5 and 8 get the tags 1, 2 and 3.
        BaseButton* open = ScreenParts::button(m_content, "0008_0019.png", nullptr, cellCentre(cell), this,
                                               event_selector(TeamFormationLayer::selectGeneral), cell,
                                               ScreenParts::tr("邀请好友"), 10);
        if (!open) continue;
        open->setTag(m_openCount);
        for (const Json::Value& g : generals) {
            // An occupied cell takes no press for an invitation, but its button stays as the mark
            // of an open cell. onTouchEnded() looks for that button, so a general can also be
            // dropped on another one.
            if (jsonInt(g, "location") == cell) open->setIsTouch(false);
        }
    }
    for (const Json::Value& g : generals) {
        const int cell = jsonInt(g, "location");
        // A general without a valid place is not drawn; its tag would fall outside the range
        // portraitAt() searches.
        if (cell < 1 || cell > kCells) continue;
        engine::Sprite* portrait = GeneralRecords::portraitSprite(jsonString(g, "pic"));
        if (!portrait) continue;
        portrait->setPosition(cellCentre(cell));
        m_content->addChild(portrait, 1, kPortraitTag + cell);
        const engine::Size ps = portrait->getContentSize();
        const int quality = jsonInt(g, "quality");
        ScreenParts::frameSprite(portrait, qualityFrameName(quality), Point(ps.width / 2, ps.height / 2));
        const engine::Color3B color = quality >= 2 && quality <= 7 ? qualityColor(quality) : engine::colors::white;
        // The name label also carries the general's id as its tag, which onTouchBegan() reads back
        // when a drag starts.
        if (engine::LabelTTF* name = ScreenParts::label(portrait, jsonString(g, "generalname"), 13,
                                                        Point(ps.width / 2, -10), color))
            name->setTag(jsonInt(g, "generalid"));
    }
}

// ---- the formation list --------------------------------------------------------------------------

engine::Size TeamFormationLayer::cellSizeForTable(engine::TableView*) { return engine::Size(kListCell, kListCell); }

int TeamFormationLayer::numberOfCellsInTableView(engine::TableView*) { return static_cast<int>(m_formations.size()); }

engine::TableViewCell* TeamFormationLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = ScreenParts::emptyCell(table);
    // An index outside the current list gives an empty cell instead of reading past the entries.
    if (idx < 0 || idx >= static_cast<int>(m_formations.size())) return cell;
    const Json::Value& entry = m_formations[idx];
    BaseButton* button = ScreenParts::button(cell, "0027_0010.png", nullptr, Point(0, 0), this,
                                             event_selector(TeamFormationLayer::selectFormation),
                                             jsonInt(entry, "formationid"));
    if (!button) return cell;
    button->setAnchorPoint(Point(0, 0));
    button->setScale(0.8f);
    button->setXYTouch(20, 65);
    const float h = button->getContentSize().height;
    // Draws the formation as a small grid, three marks to a row from the top. For f = 5 (position
    // "p6") the column is 2 and the row 1, so the mark is at x = 16 + 40 = 56 and y = h / 2 + 1.
    for (int f = 0; f < kCells; ++f) {
        if (isOpen(entry, f + 1))
            ScreenParts::frameSprite(button, "0027_0009.png", Point(16 + 20.0f * (f % 3), h / 2 + 21 - 20.0f * (f / 3)));
    }
    if (jsonInt(entry, "isUsing") == 1) ScreenParts::frameSprite(button, "0027_0013.png", Point(6, 10));
    // The formation on show cannot be selected again.
    if (idx == m_shownIndex) button->setIsTouch(false);
    return cell;
}

void TeamFormationLayer::selectFormation(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    // Only the wanted id changes here. The grid and the highlighted entry follow when the reply
    // has been read, as reflushLayer() finds m_shownIndex from this id.
    m_formationId = button->getID();
    requestState();
}

// ---- buttons and replies -------------------------------------------------------------------------

void TeamFormationLayer::sendMsgUseFormation(engine::Ref*, unsigned int) {
    GameCommand::send(kMsgUse, {getTeamId(), std::to_string(m_formationId)});
}

void TeamFormationLayer::isUseFormtionSecuss(InputMessage* msg) {
    if (!msg || jsonInt(msg->value, {"m", "status"}) != 1) return;
    // Off the hub without touching the head bar.
    m_closed = true;
    // m_closed is already set, so a closing notification or a delayed closeLater() that still
    // arrives does nothing in close().
    ScreenParts::removeHeld(this);
    SocketDataAndLoad::popMessage(ScreenParts::tr("使用阵法成功"), 10);
}

// Asks again whatever the reply says, so after a refused move the grid also shows the server's
// state.
void TeamFormationLayer::getMsgUpDown(InputMessage*) { requestState(); }

void TeamFormationLayer::isDownSecuss(InputMessage* msg) {
    if (msg && jsonInt(msg->value, {"m", "status"}) == 1) requestState();
}

void TeamFormationLayer::selectGeneral(engine::Ref*, unsigned int) {
    // Created before this layer is hidden, so that a failure leaves the formation on the screen.
    // The layer comes back when kFormationHideOrShow brings "1".
    TeamInviteLayer* invite = TeamInviteLayer::create();
    if (!invite) return;
    setVisible(false);
    MainMenuLayer::addLayer(invite, true);
    invite->showInfo(getTeamId());
}

void TeamFormationLayer::waitHideOrShowMsg(engine::Ref* value) { setVisible(TeamNotices::text(value) == "1"); }

void TeamFormationLayer::waitInviteLeftMsg(engine::Ref*) { TeamNotices::post(TeamNotices::kRoomHideOrShow, "0"); }

void TeamFormationLayer::waitCloseMsg(engine::Ref*) { close(); }

void TeamFormationLayer::closeBtnPressed(engine::Ref*, unsigned int) {
    // Puts the removal off to the scheduler, so the layer is not taken down inside its own
    // button's callback.
    scheduleOnce(schedule_selector(TeamFormationLayer::closeLater), 0);
}

void TeamFormationLayer::closeLater(float) { close(); }

void TeamFormationLayer::close() {
    // Several notifications and the button lead here, and only the first call removes the layer.
    if (m_closed) return;
    m_closed = true;
    MainMenuLayer::removeLayer(this);
}

// ---- dragging ------------------------------------------------------------------------------------

bool TeamFormationLayer::onTouchBegan(engine::Touch* touch) {
    // Hidden under the invitations it opened: their touches are not drags.
    if (!isVisible()) return false;
    const Point p = convertTouchToNodeSpace(touch);
    m_lastPoint = p;
    // 0 when the touch is not on a portrait. The touch is still accepted, but the moves and the
    // end then find nothing to drag.
    m_touchedCell = cellAt(p, true);
    m_touchedGeneral = -1;
    if (engine::Node* portrait = portraitAt(m_touchedCell)) {
        for (engine::Node* child : portrait->getChildren()) {
            if (dynamic_cast<engine::LabelTTF*>(child)) m_touchedGeneral = child->getTag();
        }
        // Raised above the other portraits, which have order 1, so it is not covered while it
        // crosses them. It also jumps to the finger, and later moves add only the difference from
        // m_lastPoint.
        m_content->reorderChild(portrait, 2);
        portrait->setPosition(p);
    }
    return true;
}

void TeamFormationLayer::onTouchMoved(engine::Touch* touch) {
    const Point p = convertTouchToNodeSpace(touch);
    // Looked up again: a reply may have rebuilt the portraits since the touch began.
    if (engine::Node* portrait = portraitAt(m_touchedCell)) portrait->setPosition(portrait->getPosition() + (p - m_lastPoint));
    m_lastPoint = p;
}

void TeamFormationLayer::onTouchEnded(engine::Touch* touch) {
    const Point p = convertTouchToNodeSpace(touch);
    engine::Node* portrait = portraitAt(m_touchedCell);
    // The portrait goes back at once, also for a valid drop. It appears in its new cell only after
    // the server has taken the move and a new state has been read.
    if (portrait) portrait->setPosition(cellCentre(m_touchedCell));
    if (m_touchedCell == 0) return;
    engine::Node* own = getCell(m_touchedCell);
    // A drop on the cell it came from is no move.
    if (own && own->boundingBox().containsPoint(p)) return;
    if (!m_gridRect.containsPoint(p)) return;
    bool sent = false;
    // Only open cells have a button in m_content, so a drop on a closed cell or in a gap finds
    // none and sends nothing.
    for (engine::Node* child : m_content->getChildren()) {
        auto* open = dynamic_cast<BaseButton*>(child);
        if (!open || !open->boundingBox().containsPoint(p)) continue;
        for (int cell = 1; cell <= kCells; ++cell) {
            engine::Node* node = getCell(cell);
            if (!node || !node->boundingBox().containsPoint(p)) continue;
            // The cell number comes from the grid sprite under the point. Dragging from cell 2 to
            // an open cell 5 sends the team id, the formation id, "2" and "5".
            GameCommand::send(kMsgMove, {getTeamId(), std::to_string(m_formationId), std::to_string(m_touchedCell),
                                         std::to_string(cell)});
            sent = true;
        }
    }
    if (!sent) return;
    if (const int under = cellAt(p, false)) m_touchedCell = under;
}
