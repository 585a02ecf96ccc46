/*
 * Runs the campaign screen as a chain of requests and replies: init asks for the powers of the
 * current difficulty, the reply rebuilds the tab bar and picks a power, that pick asks for its
 * stages, and the stage reply replaces the MissionLayer. Tabs, the difficulty toggle and the
 * reload notifications re-enter the chain at one of its two requests. The chosen tab, the bar's
 * scroll offset and the carousel cell live in members of the screen, so they outlast the nodes
 * they describe; in the two indices -1 means no choice.
 */
#include "mission/MissionMainLayer.h"

#include <algorithm>
#include <cstdio>

#include "GameHeadLayer.h"
#include "GameLayerManager.h"
#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/TableView.h"
#include "guide/TJGuideLayer.h"
#include "guide/TJGuideLayer1.h"
#include "mission/CampaignBackdrop.h"
#include "mission/MissionLayer.h"
#include "mission/StageRecords.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/BaseButton.h"
#include "ui/RadioGroup.h"
#include "ui/RadioViewLayer.h"
#include "ui/ScreenParts.h"

namespace {

// Notification names that routes() binds to handlers. They are matched as text, so a sender must
// use exactly these spellings.
const char* const kReloadPowersMsg = "MISSION_MAIN_LAYER_REFLESH_LIST_MSG";
const char* const kReloadStagesMsg = "MISSION_MAIN_LAYER_REFLESH_MISSION_LIST_MSG";
const char* const kStaminaMsg = "MissionMainLayerRefleshTiLiMsg";
const char* const kVisibleMsg = "MISSION_SPRITE_ISVISIBLE";
const char* const kStoryGuideMsg = "ShowTJGuide";

// Offset from the screen centre, seconds to grow to full size, the scale to shrink back to and the
// seconds that takes.
struct Sparkle {
    float dx, dy, grow, shrinkTo, shrink;
};

// The first entry swells from 0 to 1 in 1.5 s and fades to 0 in another 1.5 s, a 3 s cycle; the
// last takes 1.5 + 3.5 = 5 s. The unequal cycles keep the seven from pulsing as one.
const Sparkle kSparkles[MissionMainLayer::kSparkleCount] = {
    {-120, -90, 1.5f, 0, 1.5f},  {-50, -130, 1.0f, 0.2f, 1.5f}, {120, -90, 1.5f, 0, 2.5f},
    {50, -130, 1.5f, 0.2f, 1.0f}, {60, -140, 2.5f, 0.2f, 1.5f},  {60, 120, 1.5f, 0.2f, 3.5f},
    {-120, 120, 1.5f, 0.2f, 3.5f},
};

void notify(const char* name, engine::Ref* object = nullptr) {
    engine::NotificationCenter::getInstance()->postNotification(name, object);
}

void flip(engine::Node* node) {
    if (node) node->setVisible(!node->isVisible());
}

// The buffer holds the longest result: 6 bytes of UTF-8 for the two characters, the colon, two
// ints of up to 11 characters, the slash and the terminator make 31 of 48.
std::string staminaText() {
    GlobalData* data = GlobalData::Instance();
    char text[48];
    std::snprintf(text, sizeof text, "体力:%d/%d", static_cast<int>(data->getstrength()),
                  static_cast<int>(data->getmaxStrength()));
    return text;
}

// The heavenly-book talk a chapter's "tjsbGuide" names (1: the book opens,
// 2: it is spent), over the hub; any other value, none.
void addStoryGuide(int flag) {
    GameLayer* guide = nullptr;
    if (flag == 1) {
        guide = TJGuideLayer1::create();
    } else if (flag == 2) {
        guide = TJGuideLayer::create();
    }
    if (guide) GameLayerManager::addTopLayer(guide);
}

} // namespace

// Until autorelease is called the new screen belongs to this function, so a failed init deletes it
// directly. The caller gets an autoreleased object and must add or retain it to keep it.
MissionMainLayer* MissionMainLayer::create() {
    auto* screen = new MissionMainLayer();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

MissionMainLayer::~MissionMainLayer() = default;

bool MissionMainLayer::init() {
    if (!GameBackLayer::init()) return false;
    m_winSize = engine::Director::getInstance()->getWinSize();
    const float cx = m_winSize.width / 2;
    const float cy = m_winSize.height / 2;
    addTopTitleInfo(CampaignBackdrop::addTitle(this, "0004_0000.png"));
    // No close button: the player leaves through the hub's menu.
    if (m_panel) removeChild(m_panel, true);
    // The base class's pointers are cleared along with the nodes, because removal may free them
    // and the null tests would not notice.
    m_panel = nullptr;
    if (m_closeButton) removeChild(m_closeButton, true);
    m_closeButton = nullptr;
    if (m_background) removeChild(m_background, true);
    m_background = nullptr;
    if (m_titleBar) reorderChild(m_titleBar, 1);
    if (m_bottomStrip) reorderChild(m_bottomStrip, 2);

    if (CampaignBackdrop* landscape = CampaignBackdrop::create()) addChild(landscape);
    addAnimationEffects();
    ScreenParts::place(this, engine::Sprite::create("MainView/0004_0043.png"), engine::Point(cx, cy - 190),
                       engine::Point(0.5f, 0));
    // The containers group what gets rebuilt: a new power list or a change of difficulty empties
    // one in a single call and leaves the rest of the screen alone.
    m_barContainer = engine::Node::create();
    addChild(m_barContainer);
    m_difficultyContainer = engine::Node::create();
    addChild(m_difficultyContainer);
    addDifficultyToggle(kNormal);

    m_powers = engine::Array::create();
    m_staminaLabel = ScreenParts::label(this, staminaText(), 12, engine::Point(cx + 50, cy + 150),
                                        engine::colors::white, engine::Point(0, 0.5f));
    if (m_staminaLabel) m_staminaLabel->setColor(engine::Color3B(0, 255, 0));
    sendSelectStroyLineMsg(m_difficulty);
    return true;
}

// One table serves both onEnter and onExit, so whatever is registered is also withdrawn. It is
// built once and shared by all instances; the target is passed in by enter and leave.
const MessageRoutes& MissionMainLayer::routes() {
    static const MessageRoutes r{{{kPowerListMsg, msg_selector(MissionMainLayer::getSelectStroyLineMsg)},
                                  {kStageListMsg, msg_selector(MissionMainLayer::getGotoStroyLineMsg)}},
                                 {{kReloadPowersMsg, callfuncO_selector(MissionMainLayer::waitRefleshListMsg)},
                                  {kReloadStagesMsg, callfuncO_selector(MissionMainLayer::refreshMissionListData)},
                                  {kStoryGuideMsg, callfuncO_selector(MissionMainLayer::PopUpTJGuide)},
                                  {MissionLayer::kIndexMsg, callfuncO_selector(MissionMainLayer::waitMissionInfo)},
                                  {kStaminaMsg, callfuncO_selector(MissionMainLayer::waitMsgRefleshTiLiTTF)},
                                  {GlobalData::kPlayerDataChangedMsg, callfuncO_selector(MissionMainLayer::waitMsgRefleshTiLiTTF)},
                                  {kVisibleMsg, callfuncO_selector(MissionMainLayer::setLayerVisible)}}};
    return r;
}

void MissionMainLayer::onEnter() {
    GameBackLayer::onEnter();
    routes().enter(this);
    showPointer(false);
}

void MissionMainLayer::onExit() {
    routes().leave(this);
    showPointer(true);
    GameBackLayer::onExit();
}

// Hides the hub's campaign pointer while this screen is in the scene and shows it again on exit.
// Does nothing if the hub or the pointer does not exist.
void MissionMainLayer::showPointer(bool visible) {
    MainMenuLayer* hub = MainMenuLayer::existing();
    if (engine::Node* pointer = hub ? hub->getChildByTag(GameHeadLayer::kCampaignPointerTag) : nullptr)
        pointer->setVisible(visible);
}

// Records the title and removes the one before it; it does not add the node, which must already be
// a child. Passing the current title again keeps it.
void MissionMainLayer::addTopTitleInfo(engine::Node* node) {
    if (m_title && m_title != node) removeChild(m_title, true);
    m_title = node;
}

void MissionMainLayer::addAnimationEffects() {
    const float cx = m_winSize.width / 2;
    const float cy = m_winSize.height / 2;
    for (const Sparkle& s : kSparkles) {
        engine::Sprite* sparkle = engine::Sprite::createWithSpriteFrameName("0004_0039.png");
        if (!sparkle) continue;
        sparkle->setScale(0);
        ScreenParts::place(this, sparkle, engine::Point(cx + s.dx, cy + s.dy));
        sparkle->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::ScaleTo::create(s.grow, 1), engine::ScaleTo::create(s.shrink, s.shrinkTo)})));
    }
}

// The button's ID is the difficulty now shown, which pressRankBtn reads to switch to the other
// one. Earlier buttons are not cleared here, so the caller empties the container first.
void MissionMainLayer::addDifficultyToggle(int id) {
    const float cx = m_winSize.width / 2;
    const float cy = m_winSize.height / 2;
    m_toggle = BaseButton::create("0020_0019.png", "0020_0020.png", true);
    if (m_toggle) {
        m_toggle->setID(id);
        m_toggle->setTouchEvent(this, event_selector(MissionMainLayer::pressRankBtn));
        m_toggle->setPosition(cx - 135, cy + 180);
        m_difficultyContainer->addChild(m_toggle, 1);
    }
    const bool elite = id == kElite;
    if (BaseButton* caption = BaseButton::create(elite ? "0004_0038.png" : "0004_0036.png",
                                                 elite ? "0004_0037.png" : "0004_0035.png", true)) {
        caption->setPosition(cx - 139, cy + 192);
        m_difficultyContainer->addChild(caption, 1);
    }
}

// ---- requests and replies --------------------------------------------------------------------------

void MissionMainLayer::sendSelectStroyLineMsg(int difficulty) {
    GameCommand::send(kPowerListMsg, {std::to_string(difficulty)});
}

void MissionMainLayer::sendGotoStroyLineMsg(engine::Array* args) {
    GameCommand::send(kStageListMsg, args);
}

// Keeps the power's id before asking for its stages: the reply handler hands it to the new
// MissionLayer, and refreshMissionListData repeats the request with it.
void MissionMainLayer::goToPower(engine::Dictionary* record) {
    if (!record) return;
    m_powerId = RecordDict::number(record, "powerId");
    engine::Array* args = engine::Array::create();
    args->addObject(engine::String::create(RecordDict::text(record, "powerId")));
    sendGotoStroyLineMsg(args);
}

void MissionMainLayer::getSelectStroyLineMsg(InputMessage* message) {
    if (!message) return;
    notify(kStaminaMsg);
    m_powers->removeAllObjects();
    // Must be read before the container is emptied, as the bar goes with it. With no bar, on the
    // first reply or after a change of difficulty, the saved value stands.
    if (m_powerBar) m_savedOffset = m_powerBar->getTableView()->getContentOffset().x;
    m_barContainer->removeAllChildren();
    m_powerBar = nullptr;
    m_powers = StageRecords::powerList(message->value);
    addMissionNaviBar();
}

void MissionMainLayer::addMissionNaviBar() {
    const float cx = m_winSize.width / 2;
    const float cy = m_winSize.height / 2;
    engine::Sprite* back = ScreenParts::place(m_barContainer, engine::Sprite::create("MainView/0004_0028.png"),
                                              engine::Point(cx + 5, cy + 183));
    // Without the back sprite the width counts as 0 and the arrow lands at cx - 3 instead of near
    // the right end.
    const float barWidth = back ? back->getContentSize().width : 0;
    if (engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName("0007_0031.png")) {
        arrow->setRotation(90);
        ScreenParts::place(m_barContainer, arrow, engine::Point(cx + barWidth / 2 - 3, cy + 183));
    }

    m_powerCount = static_cast<int>(m_powers->count());
    engine::Array* normals = engine::Array::create();
    engine::Array* selecteds = engine::Array::create();
    engine::Array* labels = engine::Array::create();
    for (std::size_t i = 0; i < m_powers->count(); ++i) {
        normals->addObject(engine::String::create("0004_0030.png"));
        selecteds->addObject(engine::String::create("0004_0029.png"));
        auto* record = m_powers->objectAt<engine::Dictionary>(i);
        labels->addObject(engine::LabelTTF::create(RecordDict::text(record, "powerName"), "Thonburi", 16));
    }
    const engine::Size view(240, 69);
    // Short lists are padded to kMinTabCells cells, while the three arrays hold one entry per
    // power.
    m_powerBar = RadioViewLayer::create(engine::Point(cx + 15, cy + 168), view, kTabCellWidth,
                                        std::max(m_powerCount, kMinTabCells), normals, selecteds, true, labels, this,
                                        event_selector(MissionMainLayer::pressMissionNaviBarBtn), true,
                                        RadioGroup::kMissionMainLayer, 0,
                                        engine::Rect(cx - 100, cy + 168, view.width, view.height));
    if (!m_powerBar) return;
    // Dragged before the screen, which swallows its band.
    engine::TableView* table = m_powerBar->getTableView();
    table->setTouchMode(engine::TouchMode::OneByOne);
    table->setSwallowsTouches(false);
    table->setTouchPriority(TouchPriority::kScreen);
    m_barContainer->addChild(m_powerBar);

    float offset = m_savedOffset;
    // A saved offset of 0 counts as none. Up to three powers then start at the left; with more,
    // the bar is shifted towards its last tabs. If a tab were 80 wide, five powers would give 270
    // - 400 = -130.
    if (offset == 0) offset = m_powerCount < 4 ? 0 : 270 - kTabCellWidth * static_cast<float>(m_powerCount);
    table->setContentOffset(engine::Point(offset, table->getContentOffset().y));

    // With no tab chosen the last power is taken: five powers give index 4. An empty list gives
    // -1, so there is no record and no stage request follows.
    const int index = m_selectedIndex == -1 ? m_powerCount - 1 : m_selectedIndex;
    auto* record = index >= 0 ? m_powers->objectAt<engine::Dictionary>(static_cast<std::size_t>(index)) : nullptr;
    if (!record) return;
    notify(RadioGroup::plus(RadioGroup::kMissionMainLayer).c_str(), engine::String::createWithFormat("%d", index));
    goToPower(record);
}

void MissionMainLayer::getGotoStroyLineMsg(InputMessage* message) {
    if (!message) return;
    notify(kStaminaMsg);
    if (m_missionLayer) removeChild(m_missionLayer, true);
    m_missionLayer = MissionLayer::create();
    if (m_missionLayer) {
        // Filled before it is added, so the layer already has its stages when it enters the scene.
        // The remembered cell lets a reload reopen the carousel where it was.
        m_missionLayer->showMission(message, static_cast<int>(m_rememberedIndex), m_powerCount, m_difficulty, m_powerId);
        addChild(m_missionLayer, 0);
    }

    GlobalData* data = GlobalData::Instance();
    const int raw = jsonInt(message->value, {"m", "tjsbGuide"});
    engine::log("m_curGuideFlag原数据%d", raw);
    m_curGuideFlag = raw;
    engine::log("m_curGuideFlag:%d", m_curGuideFlag);
    // The talk opens by itself on the first stage reply at most, and not in the hard model. Later
    // replies just store the flag, which PopUpTJGuide can use on request.
    if (m_firstReply && data->getIsHardModel() == 0) addStoryGuide(m_curGuideFlag);
    m_firstReply = false;
    if (m_curGuideFlag == 1 || m_curGuideFlag == 2) data->setIsTJSBGuide(1);
}

// ---- controls --------------------------------------------------------------------------------------

void MissionMainLayer::pressRankBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    GlobalData* data = GlobalData::Instance();
    const int level = data->getlevel();
    const int eliteLevel = jsonInt(data->playerData, "jingying");
    // The level needed comes from the player data: at level 20 with a requirement of 30 the player
    // gets the message and nothing changes.
    if (level < eliteLevel) {
        char text[96];
        std::snprintf(text, sizeof text, "玩家等级达到%d才能切换任务难度!", eliteLevel);
        SocketDataAndLoad::popMessage(text, 10);
        return;
    }
    // Dropping the bar now also protects the reset below: if it still existed when the reply came,
    // getSelectStroyLineMsg would save the old difficulty's offset over the 0.
    if (m_powerBar) m_barContainer->removeChild(m_powerBar, true);
    m_powerBar = nullptr;
    // Read before the container is emptied, since the pressed button is one of its children and
    // may be freed there.
    const int pressed = button->getID();
    m_difficultyContainer->removeAllChildren();
    m_toggle = nullptr;
    m_savedOffset = 0;
    m_selectedIndex = -1;
    m_rememberedIndex = -1;
    if (pressed == kNormal) {
        addDifficultyToggle(kElite);
        if (level < kEliteGuideLevel) notify("ShowDuGuideMsg");
        m_difficulty = kElite;
    } else {
        addDifficultyToggle(kNormal);
        m_difficulty = kNormal;
    }
    sendSelectStroyLineMsg(m_difficulty);
}

void MissionMainLayer::pressMissionNaviBarBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    m_selectedIndex = button->getID();
    // The remembered cell belongs to the previous power's carousel, so it is dropped before the
    // new stages are requested.
    m_rememberedIndex = -1;
    goToPower(m_powers->objectAt<engine::Dictionary>(static_cast<std::size_t>(m_selectedIndex)));
}

// ---- notifications -------------------------------------------------------------------------------

void MissionMainLayer::waitRefleshListMsg(engine::Ref*) { sendSelectStroyLineMsg(m_difficulty); }

void MissionMainLayer::refreshMissionListData(engine::Ref*) {
    GameCommand::send(kStageListMsg, {std::to_string(m_powerId)});
}

// Shows the talk for the last flag received, whatever the hard model says, and stops the first
// stage reply from opening it again.
void MissionMainLayer::PopUpTJGuide(engine::Ref*) {
    engine::log("m_curGuideFlag:%d", m_curGuideFlag);
    addStoryGuide(m_curGuideFlag);
    m_firstReply = false;
}

// Stores the carousel's cell for the next stage reply: the text "4" becomes 4. An object that is
// not a string leaves the old value.
void MissionMainLayer::waitMissionInfo(engine::Ref* index) {
    if (auto* text = dynamic_cast<engine::String*>(index)) m_rememberedIndex = static_cast<float>(text->intValue());
}

void MissionMainLayer::waitMsgRefleshTiLiTTF(engine::Ref*) {
    if (m_staminaLabel) m_staminaLabel->setString(staminaText());
}

// Toggles instead of setting a state, so posts must come in pairs: the first hides the visible
// controls, the second brings them back.
void MissionMainLayer::setLayerVisible(engine::Ref*) {
    flip(m_difficultyContainer);
    flip(m_barContainer);
    flip(m_staminaLabel);
    flip(m_missionLayer);
    flip(m_powerBar);
}
