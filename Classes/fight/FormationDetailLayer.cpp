/*
 * Shows one formation and turns taps and drags into server requests. The reply to kShowMsg ends in
 * reflushLayer, which empties the container and builds buttons and portraits anew; the handlers of
 * the other replies ask for kShowMsg again, so the picture follows the server and not the finger.
 * A drag runs through onTouchBegan, onTouchMoved and onTouchEnded, which share m_pickedPlace and
 * m_pickedGeneral. m_pickedPlace outlives the touch, because the general picker answers later and
 * getGenaralID must still know which place to fill.
 */
#include "fight/FormationDetailLayer.h"

#include <cstdio>

#include "GameLayerManager.h"
#include "MainMenuLayer.h"
#include "base/GameBackLayer.h"
#include "base/GlobalData.h"
#include "base/GuideNotices.h"
#include "base/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Layer.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/TableViewCell.h"
#include "base/GeneralRecords.h"
#include "general/GeneralUpgradeLayer.h"
#include "ui/Quality.h"
#include "base/TouchPriority.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
constexpr float kGap = 3;
constexpr float kUseScaleX = 1.1f;
constexpr float kStripCell = 62;
// Three cells of 62 take 186 and fit the strip's width of 240; four take 248, so from four on the
// strip has to scroll.
constexpr int kStripScrollingCount = 4;

engine::NotificationCenter* notices() { return engine::NotificationCenter::getInstance(); }
} // namespace

// Gives null when init fails, for example when the grid cell picture is missing. On success the
// object is autoreleased, so the caller has to attach or retain it.
FormationDetailLayer* FormationDetailLayer::create(engine::Ref* target, int formationId, engine::SEL_CallFunc back) {
    auto* s = new FormationDetailLayer();
    if (!s->init(target, formationId, back)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

FormationDetailLayer::~FormationDetailLayer() = default;

// Takes the node's position as its centre and leaves scale out of account. A node of 40 x 40 at
// (100, 50) gives (80, 30, 40, 40); a null node gives a default Rect.
engine::Rect FormationDetailLayer::getRect(const engine::Node* node) {
    if (!node) return engine::Rect();
    const engine::Size s = node->getContentSize();
    return engine::Rect(node->getPositionX() - s.width / 2, node->getPositionY() - s.height / 2, s.width, s.height);
}

bool FormationDetailLayer::init(engine::Ref* target, int formationId, engine::SEL_CallFunc back) {
    if (!GameLayer::init()) return false;
    m_target = target;
    m_back = back;
    m_formationId = formationId;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    const float cy = win.height / 2;

    // Holds what a reply redraws, so that reflushLayer can drop it all at once while the grid
    // cells, which are children of the screen itself, stay. Its z of 1 puts portraits and place
    // buttons above the cells at 0.
    m_container = engine::Layer::create();
    addChild(m_container, 1);

    m_backBtn = ScreenParts::button(this, "0002_0017.png", "0002_0018.png", Point(cx + 132, cy + 185), this,
                                    event_selector(FormationDetailLayer::backPressed));
    if (m_backBtn) m_backBtn->expansionTouchRect(-15, -15, 30, 30);

    engine::LabelTTF* caption = ScreenParts::label(this, ScreenParts::tr("当前上阵:"), 12, Point(cx - 143, cy + 182),
                                                   engine::colors::white, Point(0, 0.5f));
    const float countX = caption ? caption->boundingBox().getMaxX() : cx - 143;
    m_countLabel = ScreenParts::label(this, "0/9", 12, Point(countX, cy + 182), engine::colors::green, Point(0, 0.5f));
    // The intro's x is fixed here from the width of "0/9" plus 25; reflushLayer changes the texts
    // later but not the positions. A missing label falls back to the x of the one before it.
    const float introX = (m_countLabel ? m_countLabel->boundingBox().getMaxX() : countX) + 25;
    m_introLabel = ScreenParts::label(this, "", 12, Point(introX, cy + 182), engine::colors::white, Point(0, 0.5f));

    engine::Size cell(40, 40);
    float place7Y = cy;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            engine::Sprite* s = engine::Sprite::createWithSpriteFrameName("0008_0020.png");
            if (!s) {
                engine::log("FormationDetailLayer: no cell 0008_0020.png");
                return false;
            }
            cell = s->getContentSize();
            // Row 1, column 2 is place 3 + 2 + 1 = 6. The number also becomes the cell's tag,
            // which getCell looks up.
            const int place = 3 * r + c + 1;
            // The middle column lies on cx. With a 40 x 40 cell the columns are at cx - 43, cx and
            // cx + 43, and the rows at cy + 24, cy - 19 and cy - 62.
            s->setPosition(cx - cell.width - kGap + c * (cell.width + kGap),
                           cy + cell.height - 16 - r * (cell.height + kGap));
            addChild(s, 0, place);
            if (place == 7) place7Y = s->getPositionY();
        }
    }
    // Place 7 is the bottom left cell, so its lower left corner is the origin of the grid's box.
    // The box counts three gaps where the cells have two between them: with 40-wide cells it is
    // 129 wide, reaching 3 past the right column and, likewise, past the top row.
    const Point p7 = getChildByTag(7)->getPosition();
    m_gridRect = engine::Rect(p7.x - cell.width / 2, p7.y - cell.height / 2, (cell.width + kGap) * 3,
                              (cell.height + kGap) * 3);

    const float buttonsY = place7Y - cell.height / 2 - 15;
    m_allDownBtn = ScreenParts::button(this, "0008_0060.png", "0008_0061.png", Point(cx - 70, buttonsY), this,
                                       event_selector(FormationDetailLayer::sendMsgAllDown), 0,
                                       ScreenParts::tr("全部下阵"), 12);
    if (m_allDownBtn) m_allDownBtn->expansionTouchRect(0, -15, 0, 15);
    m_useBtn = ScreenParts::button(this, "0008_0060.png", "0008_0061.png", Point(cx + 70, buttonsY), this,
                                   event_selector(FormationDetailLayer::sendMsgUseFormation), 0,
                                   ScreenParts::tr("使用此阵出战"), 12);
    if (m_useBtn) {
        ScreenParts::squeezeX(m_useBtn, kUseScaleX);
        m_useBtn->expansionTouchRect(0, -15, 0, 15);
    }

    setTouchPriority(TouchPriority::kScreen);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // Until the reply arrives the screen has just its empty cells, buttons and labels. The reply
    // comes in through the routes taken in onEnter, so the layer has to enter the scene to be
    // drawn.
    GameCommand::send(kShowMsg, {std::to_string(m_formationId)});
    return true;
}

// The table is built on the first call and shared by all instances. onEnter and onExit use the
// same one, so what is registered is also what is given up; a handler added here needs no other
// change.
const MessageRoutes& FormationDetailLayer::routes() {
    static const MessageRoutes r{{{kShowMsg, msg_selector(FormationDetailLayer::reflushLayer)},
                                  {kAllDownMsg, msg_selector(FormationDetailLayer::isDownSecuss)},
                                  {kUseMsg, msg_selector(FormationDetailLayer::isUseFormtionSecuss)},
                                  {kPlaceMsg, msg_selector(FormationDetailLayer::getMsgUpDown)}},
                                 {{kPickedMsg, callfuncO_selector(FormationDetailLayer::getGenaralID)}}};
    return r;
}

void FormationDetailLayer::onEnter() {
    GameLayer::onEnter();
    routes().enter(this);
}

// Mirrors onEnter: the routes are given up before the base class leaves. kLeaveMsg is posted on
// each exit, whatever caused it, not just after the back button.
void FormationDetailLayer::onExit() {
    routes().leave(this);
    notices()->postNotification(kLeaveMsg);
    GameLayer::onExit();
}

void FormationDetailLayer::backPressed(engine::Ref*, unsigned int) {
    if (!m_target || !m_back) return;
    // The target is held for the length of the call, so the callback may drop other references to
    // it.
    m_target->retain();
    (m_target->*m_back)();
    m_target->release();
}

// Null when no general stands on the place, which the touch code uses as its test for an occupied
// one.
engine::Node* FormationDetailLayer::getPortrait(int place) const {
    return m_container->getChildByTag(place + kPortraitTagBase);
}

void FormationDetailLayer::reflushLayer(InputMessage* msg) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    const float cy = win.height / 2;
    const Json::Value& m = jsonObject(msg->value, "m");
    const Json::Value& formation = jsonObject(m, "formation");

    m_container->removeAllChildren();
    // The place buttons went with the container's children, so their tags start again from 1.
    m_placeButtonCount = 0;
    m_formationDto = jsonArray(m, "formationdto");
    m_dtoCount = static_cast<int>(m_formationDto.size());

    if (m_useBtn) {
        const bool inUse = jsonInt(formation, "isUsing") == 1;
        // A formation already in use can't be put to use again, so the button stops taking touches
        // and its caption says why.
        m_useBtn->setIsTouch(!inUse);
        m_useBtn->setBtnName(ScreenParts::tr(inUse ? "当前使用阵型" : "使用此阵出战"), ScreenParts::kFont, 12);
        ScreenParts::squeezeX(m_useBtn, kUseScaleX);
    }
    char count[32];
    // Two ints of at most 11 characters each, the slash and the ending zero need 24 bytes, so the
    // buffer can't cut the text.
    std::snprintf(count, sizeof count, "%d/%d", jsonInt(formation, "size"), jsonInt(formation, "maxSize"));
    if (m_countLabel) m_countLabel->setString(count);
    if (m_introLabel) m_introLabel->setString(jsonString(formation, "intro"));

    ScreenParts::frameSprite(m_container, "0000_0108.png", Point(cx - 135, cy + 135));
    ScreenParts::frameSprite(m_container, "0000_0107.png", Point(cx + 135, cy + 135));

    // The strip is made on the first reply and then kept. It is a child of the screen and not of
    // the container, so clearing the container leaves m_strip valid. m_formationDto and m_dtoCount
    // are set above because the table reads its cells from this object.
    if (!m_strip) {
        m_strip = ScreenParts::table(nullptr, this, engine::Size(240, kStripCell), Point(cx - 120, cy + 105),
                                     engine::ScrollViewDirection::Horizontal);
        if (!m_strip) return;
        addChild(m_strip, 1);
    }
    m_strip->setTouchEnabled(m_dtoCount >= kStripScrollingCount);

    // The result points into m_formationDto, so comparing addresses finds its index, and it holds
    // just until that value is next assigned. m_shownIndex has to be set before reloadData, as
    // tableCellAtIndex reads it; it stays -1 for an unknown id.
    const Json::Value* shown = FormationRecords::findFormation(m_formationDto, m_formationId);
    m_shownIndex = -1;
    for (int i = 0; shown && i < m_dtoCount; ++i) {
        if (&m_formationDto[static_cast<Json::ArrayIndex>(i)] == shown) m_shownIndex = i;
    }
    m_strip->reloadData();

    // A formation the list does not know has no usable place.
    if (shown) addUsablePlaces(FormationRecords::usablePlaces(*shown));
    // Portraits come from "formation" and not from the list entry, so they are drawn even when the
    // id is not in the list. Being added after the place buttons at the same z, they lie above
    // them.
    for (const Json::Value& general : jsonArray(formation, "generals")) addPortrait(general);

    // Set by getGenaralID when it sends a general to a place, so the sound comes with the redraw
    // and not with the request. Clearing the flag keeps later redraws silent.
    if (m_playSound) {
        GameLayerManager::playSoundEffects("Music/Generals_1.ogg");
        m_playSound = false;
    }
}

// The button's id is the place, but its tag is a running count: usable places 2, 5 and 8 get ids
// 2, 5, 8 and tags 1, 2, 3. The count rises just when a button was really made, so onTouchEnded
// can walk the tags without a gap.
void FormationDetailLayer::addUsablePlaces(const FormationRecords::Places& places) {
    for (int p = 1; p <= FormationRecords::kPlaceCount; ++p) {
        if (!places[static_cast<std::size_t>(p - 1)]) continue;
        BaseButton* b = ScreenParts::button(nullptr, "0008_0019.png", nullptr, getCell(p)->getPosition(), this,
                                            event_selector(FormationDetailLayer::selectGeneral), p,
                                            ScreenParts::tr("选择武将"), 10);
        if (!b) continue;
        m_container->addChild(b, 0, ++m_placeButtonCount);
    }
}

// A record with a location outside 1-9 or without a picture is logged and left out; the other
// generals are still drawn.
void FormationDetailLayer::addPortrait(const Json::Value& general) {
    const int place = FormationRecords::portraitPlace(general);
    if (!place) {
        engine::log("FormationDetailLayer: general outside the grid");
        return;
    }
    engine::Sprite* portrait = GeneralRecords::portraitSprite(jsonString(general, "pic"));
    if (!portrait) {
        engine::log("FormationDetailLayer: no portrait");
        return;
    }
    const Point at = getCell(place)->getPosition();
    // The lift of 5 is repeated in onTouchEnded, which puts a dragged portrait back; the two have
    // to agree or it would jump.
    portrait->setPosition(at.x, at.y + 5);
    const engine::Size ps = portrait->getContentSize();
    const int quality = jsonInt(general, "quality");
    ScreenParts::frameSprite(portrait, qualityFrameName(quality), Point(ps.width / 2, ps.height / 2));
    // Qualities outside 2-7, such as 1 or a missing value, are written in white and never reach
    // qualityColor.
    const engine::Color3B color = quality >= 2 && quality <= 7 ? qualityColor(quality) : engine::colors::white;
    // The tag on this label is the one place where the portrait keeps its general's id;
    // onTouchBegan reads it from there. Another LabelTTF added to the portrait would be taken for
    // it too.
    if (engine::LabelTTF* name = ScreenParts::label(portrait, jsonString(general, "generalname"), 13,
                                                    Point(ps.width / 2, -10), color))
        name->setTag(jsonInt(general, "generalid"));
    m_container->addChild(portrait, 0, place + kPortraitTagBase);
}

engine::Size FormationDetailLayer::cellSizeForTable(engine::TableView*) { return engine::Size(kStripCell, kStripCell); }

int FormationDetailLayer::numberOfCellsInTableView(engine::TableView*) { return m_dtoCount; }

// An index outside the list gets the empty cell, not null. The icon carries the formation id as
// its button id, which selectFormation reads back after a tap.
engine::TableViewCell* FormationDetailLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = ScreenParts::emptyCell(table);
    if (idx < 0 || idx >= m_dtoCount) return cell;
    engine::log("第几个:%d", idx);
    const Json::Value& entry = m_formationDto[static_cast<Json::ArrayIndex>(idx)];
    BaseButton* icon = ScreenParts::button(cell, FormationRecords::kIconFrame, nullptr, Point(), this,
                                           event_selector(FormationDetailLayer::selectFormation),
                                           jsonInt(entry, "formationid"));
    if (!icon) return cell;
    icon->setScale(0.8f);
    icon->setAnchorPoint(Point(0, 0));
    icon->setXYTouch(20, 65);
    FormationRecords::addPlaceDots(icon, FormationRecords::usablePlaces(entry));
    if (jsonInt(entry, "isUsing") == 1) {
        if (engine::Sprite* mark = ScreenParts::frameSprite(icon, "0027_0013.png", Point(6, 10)))
            mark->setAnchorPoint(Point(0, 0));
    }
    // The formation on show can't be tapped, which spares a request for what is already there.
    if (idx == m_shownIndex) icon->setIsTouch(false);
    return cell;
}

void FormationDetailLayer::selectFormation(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    notices()->postNotification("ShowDuGuideMsg");
    engine::log("阵法ID:%d", button->getID());
    // The id changes at once, before the reply, because reflushLayer looks for this id in the new
    // list to find the usable places and the strip's marked icon.
    m_formationId = button->getID();
    GameCommand::send(kShowMsg, {std::to_string(m_formationId)});
}

// With move, the picked general goes to the given place; without it, -1 goes out for the place and
// clears it. Dragging general 57 from place 2 to 6 sends place 6 and 57; taking it down sends
// place 2 and -1. The pick is forgotten afterwards so that it can't leak into the next request.
void FormationDetailLayer::sendMsgUpDown(int place, bool move) {
    const int general = move ? m_pickedGeneral : kNoGeneral;
    if (move)
        engine::log("换位：把原来位置换到%d", place);
    else
        engine::log("下阵：把%d位下阵", place);
    GameCommand::send(kPlaceMsg, {std::to_string(m_formationId), std::to_string(place), std::to_string(general)});
    m_pickedGeneral = kNoGeneral;
}

void FormationDetailLayer::sendMsgAllDown(engine::Ref*, unsigned int) {
    GameCommand::send(kAllDownMsg, {std::to_string(m_formationId)});
}

void FormationDetailLayer::sendMsgUseFormation(engine::Ref*, unsigned int) {
    notices()->postNotification("ShowDuGuideMsg");
    GameCommand::send(kUseMsg, {std::to_string(m_formationId)});
}

// The tapped button and its place are not used here. The place to fill is the m_pickedPlace left
// by onTouchEnded, and getGenaralID uses it once the picker answers.
void FormationDetailLayer::selectGeneral(engine::Ref*, unsigned int) {
    // The picker is in the scene, holding 20015, before the request goes.
    if (GeneralUpgradeLayer* picker = GeneralUpgradeLayer::create()) {
        picker->generalUpgrade(GeneralUpgradeLayer::kSingle);
        MainMenuLayer::addLayer(picker, true);
    }
    GameCommand::send(kPickerMsg, {std::to_string(m_formationId)});
    GuideNotices::postWhileGuiding();
}

void FormationDetailLayer::getGenaralID(engine::Ref* text) {
    // Cleared first, so that an answer which sends nothing also leaves no sound waiting for a
    // later redraw.
    m_playSound = false;
    auto* id = dynamic_cast<engine::String*>(text);
    if (!id) return;
    const int general = id->intValue();
    // A place must have been recorded by a tap on the grid.
    const bool placed = m_pickedPlace >= 1 && m_pickedPlace <= FormationRecords::kPlaceCount;
    // Nothing is sent without a recorded place, for the general already picked by touch, or for
    // -1, which the server request uses to clear a place.
    if (placed && general != m_pickedGeneral && general != kNoGeneral) {
        GameCommand::send(kPlaceMsg,
                          {std::to_string(m_formationId), std::to_string(m_pickedPlace), std::to_string(general)});
        m_playSound = true;
    }
    m_pickedGeneral = kNoGeneral;
}

// The status is not looked at: a refused move also asks for the formation again, and the redraw
// then shows what the server holds.
void FormationDetailLayer::getMsgUpDown(InputMessage*) { GameCommand::send(kShowMsg, {std::to_string(m_formationId)}); }

void FormationDetailLayer::isDownSecuss(InputMessage* msg) {
    // Any status but 1 leaves the screen as it is, since nothing on it was changed ahead of the
    // reply.
    if (jsonInt(msg->value, {"m", "status"}) == 1) GameCommand::send(kShowMsg, {std::to_string(m_formationId)});
}

void FormationDetailLayer::isUseFormtionSecuss(InputMessage* msg) {
    if (jsonInt(msg->value, {"m", "status"}) != 1) return;
    GlobalData::Instance()->setCurFormationID(m_formationId);
    GameCommand::send(kShowMsg, {std::to_string(m_formationId)});
    // The list below keeps the new list while this screen is open.
    GameCommand::send(20010);
}

// A point in the gap of 3 between two cells belongs to neither and gives 0, as does one outside
// the grid.
int FormationDetailLayer::placeAt(const Point& p) const {
    for (int place = 1; place <= FormationRecords::kPlaceCount; ++place) {
        if (getRect(getCell(place)).containsPoint(p)) return place;
    }
    return 0;
}

bool FormationDetailLayer::onTouchBegan(engine::Touch* touch) {
    // Reset before the check below, so a touch on the menu strip also forgets the place recorded
    // by the last touch.
    m_pickedPlace = 0;
    const Point p = convertTouchToNodeSpace(touch);
    // The bottom menu's strip stays the menu's: the screen asks before it and swallows.
    if (p.y < GameBackLayer::touchBand(engine::Director::getInstance()->getWinSize()).getMinY()) return false;
    m_lastPoint = p;
    for (int place = 1; place <= FormationRecords::kPlaceCount; ++place) {
        // An empty place is not picked here, so there is nothing to drag; onTouchEnded still
        // records it for the general picker.
        if (getRect(getCell(place)).containsPoint(m_lastPoint) && getPortrait(place)) m_pickedPlace = place;
    }
    if (engine::Node* portrait = m_pickedPlace ? getPortrait(m_pickedPlace) : nullptr) {
        // The portrait's children are its quality frame and its name label, and the cast tells
        // them apart.
        for (engine::Node* c : portrait->getChildren()) {
            if (dynamic_cast<engine::LabelTTF*>(c)) m_pickedGeneral = c->getTag();
        }
        // The other portraits stay at z 0, so the dragged one passes over them. Its centre then
        // jumps to the finger.
        m_container->reorderChild(portrait, 1);
        portrait->setPosition(m_lastPoint);
    }
    // True even when no portrait was hit: the end of the touch is needed to record the tapped
    // place.
    return true;
}

void FormationDetailLayer::onTouchMoved(engine::Touch* touch) {
    const Point p = convertTouchToNodeSpace(touch);
    // The portrait moves by the step since the last point: from (100, 80) to (104, 77) it goes 4
    // right and 3 down. m_lastPoint therefore has to be updated after this, on each move.
    if (engine::Node* portrait = m_pickedPlace ? getPortrait(m_pickedPlace) : nullptr)
        portrait->setPosition(portrait->getPositionX() + p.x - m_lastPoint.x,
                              portrait->getPositionY() + p.y - m_lastPoint.y);
    m_lastPoint = p;
}

void FormationDetailLayer::onTouchEnded(engine::Touch* touch) {
    const Point p = convertTouchToNodeSpace(touch);
    const int endPlace = placeAt(p);
    if (m_pickedPlace) {
        if (engine::Node* portrait = getPortrait(m_pickedPlace)) {
            // The portrait goes home whatever the drop means; if the server accepts a change, the
            // redraw shows it in its new place.
            const Point home = getCell(m_pickedPlace)->getPosition();
            portrait->setPosition(home.x, home.y + 5);
        }
        // A drop on its own place or outside the grid's box sends nothing. Inside the box, a drop
        // on a usable place is a move, and one on an unusable cell or in a gap takes the general
        // down.
        if (endPlace != m_pickedPlace && m_gridRect.containsPoint(p)) {
            bool onPlaceButton = false;
            for (int tag = 1; tag <= m_placeButtonCount; ++tag) {
                if (getRect(m_container->getChildByTag(tag)).containsPoint(p)) onPlaceButton = true;
            }
            bool sent = false;
            if (onPlaceButton) {
                for (int place = 1; place <= FormationRecords::kPlaceCount; ++place) {
                    if (!getRect(getCell(place)).containsPoint(p)) continue;
                    engine::log("触摸结束第%d个格子", place);
                    sendMsgUpDown(place, true);
                    sent = true;
                }
            }
            // Reached without a move when the point is on no place button, or on a button but
            // inside no cell. The place sent is the one the drag began on.
            if (!sent) sendMsgUpDown(m_pickedPlace, false);
        }
    }
    // Kept after the touch for getGenaralID. A touch that ends outside the cells stores 0, which
    // makes a later answer from the picker send nothing.
    m_pickedPlace = endPlace;
}
