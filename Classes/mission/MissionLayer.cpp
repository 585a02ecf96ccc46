/*
 * Runs the stage carousel and the row of rewards and buttons under its middle card. showMission
 * turns a server reply into records and builds the table, which then asks this layer for its
 * cells. Whenever a card becomes the middle one, waitMissionInfoBarMsg empties m_awardNode and
 * fills it again for that stage. The buttons start a battle, a sweep or the extra challenge, and
 * getFightBack has the lists reloaded after a battle. Cell numbers and list positions differ by
 * kCellsBeforeList, and m_currentIndex holds the cell number.
 */
#include "mission/MissionLayer.h"

#include <cstdio>

#include "GameLayerManager.h"
#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "base/RecordDict.h"
#include "base/ServerImage.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/TableViewCell.h"
#include "guide/StoryWarnGuideLayer.h"
#include "mission/BatchLayer.h"
#include "mission/MagicalLayer.h"
#include "mission/MissionAwardDialog.h"
#include "mission/MissionInfoBar.h"
#include "mission/MissionInfoDialog.h"
#include "mission/StageRecords.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "ui/BaseButton.h"
#include "ui/MyTabelViewEx.h"
#include "ui/Quality.h"

namespace {

constexpr float kRowBelowCentre = 105;
constexpr float kButtonsBelowCentre = 150;
constexpr float kSideButtonOffset = 60;
constexpr float kOddStep = 35;
constexpr float kEvenFirst = 15;
constexpr float kEvenStep = 30;
constexpr float kIconScale = 0.6f;
constexpr float kSideCaptionScale = 0.8f;

void notify(const char* name, engine::Ref* object = nullptr) {
    engine::NotificationCenter::getInstance()->postNotification(name, object);
}

// The soft guide 1013 on the root stack's main layer, when it is there.
engine::Node* storyGuide() {
    engine::Node* main = GameLayer::getMainLayer();
    return main ? main->getChildByTag(GameLayer::kGuideOverlayTag) : nullptr;
}

// Does nothing when no guide is on the main layer, so callers need not check for one.
void setStoryGuideVisible(bool visible) {
    if (engine::Node* guide = storyGuide()) guide->setVisible(visible);
}

// "ZB/%s.jpg" of the item's "pic": a general's portrait or goods live in
// their own folders.
std::string itemPicture(const std::string& pic) {
    // Both prefixes are five characters long, hence the 5 in substr. A path "ZB/s_12.jpg" becomes
    // "WJ/TX/s_12.jpg", and "ZB/4012.jpg" becomes "SC/4012.jpg"; others are returned as they are.
    std::string path = ServerImage::pathOrMissing("ZB/%s.jpg", pic);
    if (path.rfind("ZB/s_", 0) == 0) return "WJ/TX/s_" + path.substr(5);
    if (path.rfind("ZB/40", 0) == 0) return "SC/40" + path.substr(5);
    return path;
}

// The icon's x offset from the row's centre for entry i of c.
float iconOffset(int i, int c) {
    const int half = c / 2;
    if (c % 2 == 1) {
        if (i < half) return -kOddStep * static_cast<float>(i + 1);
        return kOddStep * static_cast<float>(i - half);
    }
    if (i < half) return -(kEvenFirst + kEvenStep * static_cast<float>(i));
    return kEvenFirst + kEvenStep * static_cast<float>(i - half);
}

} // namespace

MissionLayer* MissionLayer::create() {
    auto* layer = new MissionLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

MissionLayer::~MissionLayer() = default;

bool MissionLayer::init() {
    if (!GameLayer::init()) return false;
    m_winSize = engine::Director::getInstance()->getWinSize();
    m_awardNode = engine::Node::create();
    // Depth 2 keeps the row above the carousel, which is added later at the default depth.
    addChild(m_awardNode, 2);
    // An empty list stands in until the first showMission, so code that counts the stages always
    // has an array.
    m_stages = engine::Array::create();
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(TouchPriority::kScreen);
    // Touches are watched, not consumed: the same touch has to reach the carousel as well.
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

const MessageRoutes& MissionLayer::routes() {
    // The first group is empty because this layer takes no server message here; both routes answer
    // notifications posted inside the program.
    static const MessageRoutes r{{},
                                 {{MyTabelViewEx::kMiddleMsg,
                                   callfuncO_selector(MissionLayer::waitMissionInfoBarMsg)},
                                  {kFightReturnMsg, callfuncO_selector(MissionLayer::getFightBack)}}};
    return r;
}

void MissionLayer::onEnter() {
    GameLayer::onEnter();
    routes().enter(this);
}

void MissionLayer::onExit() {
    routes().leave(this);
    GameLayer::onExit();
}

// The band repeats the carousel's position and height from showMission. If one changes the other
// must follow, or the row would hide for touches beside the cards.
engine::Rect MissionLayer::carouselBand() const {
    return engine::Rect(0, m_winSize.height / 2 - kBelowCentre, m_winSize.width, kCarouselHeight);
}

// Can be called again for each new list: the old carousel is removed and a fresh one is built. The
// last parameter is ignored.
void MissionLayer::showMission(InputMessage* message, int index, int powerCount, int difficulty, int) {
    const Json::Value empty;
    // A missing message is read as a null JSON value, so the builders below always receive
    // something to parse.
    const Json::Value& reply = message ? message->value : empty;
    m_stages = StageRecords::stageList(reply);
    m_chapter = StageRecords::chapterRecord(reply);
    // List, chapter and cell count have to be set before the carousel is made, because the table
    // asks this layer for its size, count and cells while loading.
    m_cellCount = static_cast<int>(m_stages->count()) + StageRecords::kCellsAroundList;

    if (m_carousel) removeChild(m_carousel, true);
    m_carousel = MyTabelViewEx::create(this, engine::Size(m_winSize.width, kCarouselHeight),
                                       engine::Size(m_winSize.width * kCellWidthShare, kCarouselHeight), m_cellCount);
    if (!m_carousel) return;
    m_carousel->setDirection(engine::ScrollViewDirection::Horizontal);
    m_carousel->setDelegate(this);
    // Asked before the screen under it, which swallows the band.
    m_carousel->setTouchMode(engine::TouchMode::OneByOne);
    m_carousel->setSwallowsTouches(false);
    m_carousel->setTouchPriority(TouchPriority::kScreen);
    m_carousel->setPosition(0, m_winSize.height / 2 - kBelowCentre);
    addChild(m_carousel);
    m_carousel->reloadData();

    // The cells must be loaded before the carousel can be moved to one of them. The row is then
    // filled by a direct call, with the index wrapped in a string just as the notification would
    // deliver it.
    m_currentIndex = StageRecords::middleCell(m_stages, index);
    m_carousel->initContenOffsetByIndex(m_currentIndex);
    waitMissionInfoBarMsg(engine::String::createWithFormat("%d", m_currentIndex));
    m_carousel->setScaleAndOpacity();

    GlobalData* data = GlobalData::Instance();
    // The guide appears only with a single power, on difficulty 0, at guide step 0, and while
    // neither guide flag is set.
    if (!data->getIsStoryGuideLayer() && powerCount == 1 && data->getguideStep() == 0 && difficulty == 0 &&
        !data->getIsDifficultyGuideLayer()) {
        if (StoryWarnGuideLayer* guide = StoryWarnGuideLayer::getInstance()) {
            // getInstance may return a guide that is already on show; adding a node that has a
            // parent is avoided by this test.
            if (!guide->getParent()) GameLayerManager::addTopLayer(guide, 1);
            // The tag is what storyGuide searches for, so without it the guide could not be shown
            // or hidden later.
            guide->setTag(GameLayer::kGuideOverlayTag);
            // From the carousel the guide opens on its step 2, the fight button.
            guide->ClickNext();
            // The row was filled before this block, so a guide added just now has missed the
            // visibility chosen there and is hidden here if a battle is open.
            if (data->getIsFightLayer()) guide->setVisible(false);
        }
    }
}

// ---- carousel -------------------------------------------------------------------------------

engine::Size MissionLayer::cellSizeForTable(engine::TableView*) {
    return engine::Size(m_winSize.width * kCellWidthShare, kCarouselHeight);
}

int MissionLayer::numberOfCellsInTableView(engine::TableView*) { return m_cellCount; }

// Suppose kCellsBeforeList were 2 and the list held 5 records: cell 1 would be the chapter card,
// cells 2 to 5 stages and cell 6, the last record, the reward. Cells outside that range stay
// empty, which gives the outer cards room to reach the middle.
engine::TableViewCell* MissionLayer::tableCellAtIndex(engine::TableView*, int idx) {
    engine::TableViewCell* cell = engine::TableViewCell::create();
    const int n = static_cast<int>(m_stages->count());
    MissionInfoBar* card = nullptr;
    if (idx == StageRecords::kCellsBeforeList - 1) {
        card = MissionInfoBar::create(m_chapter, MissionInfoBar::kChapter, 1);
    } else if (engine::Dictionary* element = StageRecords::elementOfCell(m_stages, idx)) {
        const bool reward = idx == n + StageRecords::kCellsBeforeList - 1;
        card = MissionInfoBar::create(element, reward ? MissionInfoBar::kReward : MissionInfoBar::kStage, 1);
        if (card) {
            // The card's ID carries its kind and its index the position in m_stages;
            // pressMissionInfoBtn relies on both.
            card->setID(reward ? MissionInfoBar::kReward : MissionInfoBar::kStage);
            card->setIndexID(idx - StageRecords::kCellsBeforeList);
            card->setTouchEvent(this, event_selector(MissionLayer::pressMissionInfoBtn));
        }
    }
    if (card) {
        card->setAnchorPoint(engine::Point(0.5f, 0));
        card->setPosition(0, 0);
        cell->addChild(card);
    }
    return cell;
}

// Anything but a string leaves the row empty and the current index as it was. A chapter or reward
// card in the middle also leaves it empty and hides the guide.
void MissionLayer::waitMissionInfoBarMsg(engine::Ref* index) {
    auto* text = dynamic_cast<engine::String*>(index);
    m_awardNode->removeAllChildren();
    // The icons and captions were children of the node just emptied, so their pointers are dropped
    // at once and cannot be used after the buttons are gone.
    m_icons.clear();
    m_fightCaption = m_challengeCaption = m_sweepCaption = nullptr;
    m_awardNode->setVisible(true);
    if (!text) return;
    m_currentIndex = text->intValue();
    engine::Dictionary* element = StageRecords::elementOfCell(m_stages, m_currentIndex);
    if (StageRecords::isStage(element)) {
        // The stage id is kept because the extra challenge button carries no id of its own, and
        // the other two fall back on it.
        m_stageId = RecordDict::number(element, "armyid");
        showAwardGeneralAndBtn(element->objectFor<engine::Array>("items"), m_stageId,
                               RecordDict::number(element, "attackable"), RecordDict::number(element, "tjsbButton"),
                               RecordDict::number(element, "saodangButton"));
        return;
    }
    setStoryGuideVisible(false);
}

BaseButton* MissionLayer::createAvator(engine::Dictionary* item) {
    const std::string picture = itemPicture(RecordDict::text(item, "pic"));
    BaseButton* icon = BaseButton::create(picture.c_str(), false);
    if (!icon) return nullptr;
    icon->setTopImg(engine::Sprite::createWithSpriteFrameName(qualityFrameName(RecordDict::number(item, "quality"))));
    icon->setScale(kIconScale);
    return icon;
}

// Either half may be null if its picture failed, so both are tested; moving them together keeps
// the caption on its base.
void MissionLayer::ButtonPair::place(float x, float y) {
    if (base) base->setPosition(x, y);
    if (caption) caption->setPosition(x, y);
}

void MissionLayer::ButtonPair::setVisible(bool visible) {
    if (base) base->setVisible(visible);
    if (caption) caption->setVisible(visible);
}

// A button is two layers: a plain base and a caption above it, and only the caption has the
// action. If the caption fails, the base stays visible without doing anything.
MissionLayer::ButtonPair MissionLayer::addButtonPair(const char* normal, const char* pressed, float x, float scale,
                                                     engine::SEL_EventHandler action) {
    ButtonPair pair;
    const float y = m_winSize.height / 2 - kButtonsBelowCentre;
    pair.base = BaseButton::create("0007_0010.png", "0007_0009.png", true);
    if (!pair.base) return pair;
    pair.base->setPosition(x, y);
    m_awardNode->addChild(pair.base);
    pair.caption = BaseButton::create(normal, pressed, true);
    if (!pair.caption) return pair;
    pair.caption->setPosition(x, y);
    pair.caption->setScale(scale);
    // The caption answers over the whole base.
    const engine::Rect b = pair.base->boundingBox();
    const engine::Rect c = pair.caption->boundingBox();
    // Position and scale have to be set before the boxes are compared. The differences widen the
    // touch area: a base from x 100, 80 wide, and a caption from x 110, 60 wide, give -10 and +20,
    // so a tap on the base's rim counts too.
    pair.caption->expansionTouchRect(b.getMinX() - c.getMinX(), b.getMinY() - c.getMinY(),
                                     b.size.width - c.size.width, b.size.height - c.size.height);
    pair.caption->setTouchEvent(this, action);
    m_awardNode->addChild(pair.caption);
    return pair;
}

// The layout is settled in steps, and a later step overrides an earlier one. The fight button
// starts on the left with the challenge on the right, then tjsbButton, the sweep and finally
// attackable may move or hide them, so the order of these blocks matters.
void MissionLayer::showAwardGeneralAndBtn(engine::Array* items, int armyid, int attackable, int tjsbButton,
                                          int saodangButton) {
    const float cx = m_winSize.width / 2;
    const int count = items ? static_cast<int>(items->count()) : 0;
    for (int i = 0; i < count; ++i) {
        BaseButton* icon = createAvator(items->objectAt<engine::Dictionary>(static_cast<std::size_t>(i)));
        if (!icon) continue;
        icon->setPosition(cx + iconOffset(i, count), m_winSize.height / 2 - kRowBelowCentre);
        m_awardNode->addChild(icon);
        // The icon is listed only after it has been made, so m_icons has no null entries.
        m_icons.push_back(icon);
    }

    const float y = m_winSize.height / 2 - kButtonsBelowCentre;
    ButtonPair fight = addButtonPair("0004_0033.png", "0004_0034.png", cx - kSideButtonOffset, 1,
                                     event_selector(MissionLayer::pressFightBtn));
    if (fight.caption) fight.caption->setID(armyid);
    m_fightCaption = fight.caption;
    ButtonPair challenge = addButtonPair("0004_0048.png", "0004_0047.png", cx + kSideButtonOffset, kSideCaptionScale,
                                         event_selector(MissionLayer::pressSBBtn));
    m_challengeCaption = challenge.caption;

    // Without an extra challenge the fight button stands alone and takes the centre.
    if (tjsbButton == 0) {
        challenge.setVisible(false);
        fight.place(cx, y);
    } else if (tjsbButton >= 3 && tjsbButton <= 5 && challenge.caption) {
        char badge[40];
        // Values 3, 4 and 5 become 45, 46 and 47 after the fixed "01", so 3 names
        // "MainView/0004_0145.png".
        std::snprintf(badge, sizeof badge, "MainView/0004_01%d.png", 42 + tjsbButton);
        if (engine::Sprite* mark = engine::Sprite::create(badge)) {
            challenge.caption->setTopImg(mark);
            mark->setPosition(mark->getPosition() + engine::Point(12, 1));
        }
    }
    if (challenge.base && challenge.base->isVisible() && GlobalData::Instance()->getIsStoryGuideLayer())
        GameCommand::send(kGuideDoneMsg, {"1013"});

    if (saodangButton == 2 && attackable == 1) {
        ButtonPair sweep = addButtonPair("0004_0080.png", "0004_0081.png", cx + kSideButtonOffset, kSideCaptionScale,
                                         event_selector(MissionLayer::pressSDBtn));
        if (sweep.caption) sweep.caption->setID(armyid);
        m_sweepCaption = sweep.caption;
        // The fight button may have been centred above, so it is put back on the left to make room
        // for the sweep button.
        fight.place(cx - kSideButtonOffset, y);
        // Under the sweep button the extra challenge would answer the same tap.
        challenge.setVisible(false);
    }

    if (attackable == 1) {
        if (!GlobalData::Instance()->getIsFightLayer()) setStoryGuideVisible(true);
    } else {
        // For a stage that cannot be attacked the fight button stays visible in the centre but is
        // locked. Both halves are locked, and the guide is hidden because it points at this
        // button.
        if (fight.base) fight.base->setIsTouch(false);
        if (fight.caption) fight.caption->setIsTouch(false);
        fight.place(cx, y);
        challenge.setVisible(false);
        setStoryGuideVisible(false);
    }
}

void MissionLayer::getFightBack(engine::Ref*) {
    if (MainMenuLayer* hub = MainMenuLayer::existing()) {
        // The extra challenge is closed before the lists are asked to reload. The cast makes sure
        // that the tagged child really is a layer, and with no hub or no such child only the
        // notifications remain.
        if (auto* screen = dynamic_cast<GameLayer*>(hub->getChildByTag(MagicalLayer::kHubTag)))
            MainMenuLayer::removeLayer(screen);
    }
    notify("MISSION_MAIN_LAYER_REFLESH_LIST_MSG");
    notify("MISSION_MAIN_LAYER_REFLESH_MISSION_LIST_MSG");
}

// ---- buttons ----------------------------------------------------------------------------------

void MissionLayer::postIndex() {
    // The carousel's own middle cell is preferred, since it follows scrolling; the stored index
    // serves only when no carousel exists.
    notify(kIndexMsg, engine::String::createWithFormat("%d", m_carousel ? m_carousel->getCurMidFlag() : m_currentIndex));
}

// The stage id comes from the button, as set when the row was filled. The battle request goes out
// before the index is posted, and the guide is moved on only when a guide step is active.
void MissionLayer::pressFightBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    notify("ShowDuGuideMsg");
    char stage[16];
    // Printed as unsigned, so an id stored as a negative int goes out as its large positive value:
    // -1 would be sent as 4294967295. Ten digits and the terminator fit the buffer.
    std::snprintf(stage, sizeof stage, "%u", static_cast<unsigned>(button ? button->getID() : m_stageId));
    GameCommand::send(kFightMsg, {stage});
    postIndex();
    if (GlobalData::Instance()->getguideStep() > 0) notify("GuideMsg");
}

void MissionLayer::pressSDBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (BatchLayer* sweep = BatchLayer::create(button ? button->getID() : m_stageId)) MainMenuLayer::addLayer(sweep, false);
    postIndex();
}

void MissionLayer::pressSBBtn(engine::Ref*, unsigned int) {
    if (MagicalLayer* challenge = MagicalLayer::create(m_stageId)) {
        // The tag has to be set before the layer joins the hub, because getFightBack finds the
        // challenge by it.
        challenge->setTag(MagicalLayer::kHubTag);
        MainMenuLayer::addLayer(challenge, false);
    }
    notify("ShowDuGuideMsg");
}

// Opens the dialog that fits the card and then brings that card to the middle. The dialog is
// filled first and added to the running scene, not to this layer, so it covers the whole screen.
void MissionLayer::pressMissionInfoBtn(engine::Ref* sender, unsigned int) {
    auto* card = dynamic_cast<MissionInfoBar*>(sender);
    if (!card) return;
    auto* record = m_stages->objectAt<engine::Dictionary>(static_cast<std::size_t>(card->getIndexID()));
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (record && scene) {
        if (card->getID() == MissionInfoBar::kReward) {
            if (MissionAwardDialog* dialog = MissionAwardDialog::create()) {
                dialog->showInfo(record);
                scene->addChild(dialog);
            }
        } else if (MissionInfoDialog* dialog = MissionInfoDialog::create()) {
            dialog->showInfo(record);
            scene->addChild(dialog);
        }
    }
    // Reverses the subtraction made in tableCellAtIndex: list position 3 becomes cell 3 +
    // kCellsBeforeList, the number the carousel works with.
    m_currentIndex = card->getIndexID() + StageRecords::kCellsBeforeList;
    if (m_carousel) m_carousel->initContenOffsetByIndex(m_currentIndex);
}

// ---- touch -------------------------------------------------------------------------------------

bool MissionLayer::onTouchBegan(engine::Touch* touch) {
    // A touch on the carousel may begin a scroll, so the row, which belongs to the card still in
    // the middle, is hidden until the finger lifts.
    if (touch && carouselBand().containsPoint(convertTouchToNodeSpace(touch))) m_awardNode->setVisible(false);
    // The touch is claimed even outside the band, because only a claimed touch reports its end.
    return true;
}

void MissionLayer::onTouchEnded(engine::Touch*) { m_awardNode->setVisible(true); }

// A cancelled touch needs the same treatment as a finished one, or the row would stay hidden after
// an interruption.
void MissionLayer::onTouchCancelled(engine::Touch*) { m_awardNode->setVisible(true); }
