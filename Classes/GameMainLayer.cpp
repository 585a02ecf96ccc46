/*
 * Shows the hub's main screen: a row of general slots over a bar of feature buttons. Server data
 * comes in through setGeneralLayer, which hands each array entry to the slot of the same index,
 * and the slot's status then decides its pictures, name and reaction to touches. A touched slot
 * calls back into showGeneralLayer and the feature bar into sendUserInit; both open further
 * screens through MainMenuLayer. The button-sound notification is heard only between onEnter and
 * onExit.
 */
#include "GameMainLayer.h"

#include "base/HeldSingleton.h"
#include <cstdio>

#include "GameHeadLayer.h"
#include "GameLayerManager.h"
#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "base/GuideNotices.h"
#include "base/JsonRead.h"
#include "base/ServerImage.h"
#include "base/TouchPriority.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/NotificationCenter.h"
#include "fight/FormationSelectLayer.h"
#include "general/General.h"
#include "general/GeneralEquipmentLayer.h"
#include "login/SettingLayer.h"
#include "pack/PackMainLayer.h"
#include "pack/WeaponMainLayer.h"
#include "social/FriendLayer.h"
#include "socket/GameCommand.h"
#include "socket/MessageRoutes.h"
#include "team/WeaveMainLayer.h"
#include "ui/BaseButton.h"
#include "ui/TableViewLayer.h"
#include "user/BibleSettingLayer.h"

GameMainLayer* GameMainLayer::m_instance = nullptr;

namespace {

const char* const kButtonSound = "Music/BUTTON.ogg";

} // namespace

// ---- GeneralButton ----------------------------------------------------------------

GeneralButton* GeneralButton::create(int id, const std::string& image, const std::string& name) {
    auto* slot = new GeneralButton();
    if (slot->initWithTarget(id, image, name)) {
        slot->autorelease();
        return slot;
    }
    delete slot;
    return nullptr;
}

GeneralButton::~GeneralButton() = default;

// The picture argument is ignored: a slot starts with the base image, and setGlImg supplies the
// portrait once data arrives.
bool GeneralButton::initWithTarget(int id, const std::string&, const std::string& name) {
    if (!initWithFile(kBaseImage)) return false;
    m_generalId = id;
    const engine::Size size = getContentSize();
    m_nameLabel = engine::LabelTTF::create(name, "Helvetica-Bold", 11);
    if (m_nameLabel) {
        m_nameLabel->setPosition(size.width / 2, 11);
        // z 1 keeps the name above the overlay, portrait and frame, which are added later without
        // a z of their own.
        addChild(m_nameLabel, 1);
    }
    return true;
}

void GeneralButton::onEnter() {
    engine::Sprite::onEnter();
    // Registration lasts from onEnter to onExit, so a slot gets no touches while its screen is off
    // the scene.
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, TouchPriority::kScreen, false);
}

void GeneralButton::onExit() {
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    engine::Sprite::onExit();
}

std::string GeneralButton::qualityFrameName(int quality) {
    // The file number is the quality plus 8, padded to four digits by the two formats below.
    // Quality 1 gives 9 and "mid_0002_0009.png"; quality 2 gives 10 and "mid_0002_0010.png".
    const unsigned n = static_cast<unsigned>(quality + 8);
    char buf[64];
    if (n > 9)
        std::snprintf(buf, sizeof buf, "MainView/mid_0002_00%u.png", n);
    else
        std::snprintf(buf, sizeof buf, "MainView/mid_0002_000%u.png", n);
    return buf;
}

void GeneralButton::setGlInfo(const Json::Value& general) {
    // The status is stored first because the setters below read it. Below 0 the slot stays as it
    // was and ignores touches, at 0 it is open but empty, and from 1 it shows a general.
    m_status = jsonInt(general, "status");
    if (m_status < 0) return;
    setIsOpen(true);
    setGlImg(jsonString(general, "cutPic"));
    setQuality(jsonInt(general, "quality"));
    setGlID(jsonInt(general, "id"));
    setGlName(jsonString(general, "name"));
}

void GeneralButton::setIsOpen(bool open) {
    // The overlay is added once and stays: passing false does not close a slot, and repeated
    // updates do not stack further overlays.
    if (!open || m_openOverlay) return;
    m_openOverlay = engine::Sprite::create(kOpenImage);
    if (!m_openOverlay) return;
    const engine::Size size = getContentSize();
    m_openOverlay->setPosition(size.width / 2, size.height / 2);
    addChild(m_openOverlay);
}

void GeneralButton::setGlImg(const std::string& picture) {
    if (m_portrait) {
        m_portrait->removeFromParent();
        // Cleared at once, because the parent may have held the last reference and the new picture
        // may fail to load.
        m_portrait = nullptr;
    }
    const engine::Size size = getContentSize();
    // An empty slot shows the open picture in place of a portrait, whatever picture name came with
    // the data.
    if (m_status < 1) {
        m_portrait = engine::Sprite::create(kOpenImage);
        if (m_portrait) m_portrait->setPosition(size.width / 2, size.height / 2);
    } else {
        m_portrait = ServerImage::sprite("WJ/JT/t_%s.jpg", picture);
        if (m_portrait) m_portrait->setPosition(size.width / 2, size.height / 2 + 11);
    }
    if (m_portrait) addChild(m_portrait);
}

void GeneralButton::setQuality(int quality) {
    m_quality = quality;
    if (m_qualityFrame) {
        m_qualityFrame->removeFromParent();
        m_qualityFrame = nullptr;
    }
    // Leaving after the old frame is gone means that a slot whose general was taken out also loses
    // its quality frame.
    if (m_status < 1) return;
    m_qualityFrame = engine::Sprite::create(qualityFrameName(quality));
    if (!m_qualityFrame) return;
    const engine::Size size = getContentSize();
    m_qualityFrame->setPosition(size.width / 2, size.height / 2 - 84);
    addChild(m_qualityFrame);
}

void GeneralButton::setGlName(const std::string& name) {
    // An open slot without a general shows the fixed text for "not deployed" and drops the given
    // name.
    if (m_nameLabel) m_nameLabel->setString(m_status > 0 ? name : "未上阵");
}

void GeneralButton::setTouchEvent(engine::Ref* target, SEL_GeneralButton handler) {
    m_target = target;
    m_handler = handler;
}

bool GeneralButton::isInTextField(engine::Touch* touch) const {
    if (!touch || !getParent()) return false;
    // boundingBox is in the parent's coordinates, so the touch is converted to the parent's space
    // and not to the slot's own.
    const engine::Point inParent = getParent()->convertToNodeSpace(touch->getLocation());
    return boundingBox().containsPoint(inParent);
}

// Accepts each touch without a hit test; onTouchEnded checks the position where the finger is
// lifted.
bool GeneralButton::onTouchBegan(engine::Touch*) { return true; }

void GeneralButton::onTouchEnded(engine::Touch* touch) {
    if (!isInTextField(touch) || m_status < 0) return;
    if (m_target && m_handler) {
        // The handler may open or remove screens, so the target is kept alive until its call has
        // returned.
        m_target->retain();
        (m_target->*m_handler)(this);
        m_target->release();
    }
    GuideNotices::postWhileGuiding();
    GameLayerManager::playSoundEffects(kButtonSound);
}

// ---- GameMainLayer ------------------------------------------------------------------

GameMainLayer::GameMainLayer() { GlobalData::Instance()->setguideStep(0); }

GameMainLayer* GameMainLayer::getInstance() { return HeldSingleton<GameMainLayer>::obtain(m_instance); }

void GameMainLayer::clean() { HeldSingleton<GameMainLayer>::drop(m_instance); }

GameMainLayer::~GameMainLayer() {
    // Balances the retain in init; the test covers an object whose init stopped before the array
    // was made.
    if (m_slots) m_slots->release();
    if (m_instance == this) m_instance = nullptr;
}

bool GameMainLayer::init() {
    if (!GameLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float W = win.width, H = win.height;

    m_slots = engine::Array::createWithCapacity(kSlotCount);
    // The array comes auto-released, so without this retain it would not outlive the current
    // frame.
    m_slots->retain();

    if (engine::Sprite* backdrop = engine::Sprite::create("MainView/0000_0111.jpg")) {
        backdrop->setPosition(W / 2, H / 2);
        addChild(backdrop, 1);
    }
    m_bottomStrip = engine::Sprite::create("MainView/0000_0113.png");
    if (m_bottomStrip) {
        m_bottomStrip->setAnchorPoint(engine::Point(0.5f, 1));
        m_bottomStrip->setPosition(W / 2, H / 2 - 170);
        addChild(m_bottomStrip, 1);
    }

    for (int i = 0; i < kSlotCount; ++i) {
        GeneralButton* slot = GeneralButton::create(0, "", "");
        // One slot that cannot be made fails the whole screen, while missing decoration is merely
        // left out.
        if (!slot) return false;
        const float w = slot->getContentSize().width;
        // Slot 2 lands on the middle of the screen. With W 320 and w 64 the first five centres are
        // 32, 96, 160, 224 and 288.
        slot->setPosition(W / 2 - 2 * w + static_cast<float>(i) * w, H / 2);
        slot->setTouchEvent(this, generalbutton_selector(GameMainLayer::showGeneralLayer));
        addChild(slot, 1);
        // Added in index order, since setGeneralLayer pairs entry i of the data with slot i.
        m_slots->addObject(slot);
    }

    static const char* const kNormal[] = {"0000_0151.png", "0000_0139.png", "0000_0137.png", "0000_0141.png",
                                          "0034_0015.png", "0033_0015.png", "0000_0143.png", "0000_0153.png",
                                          "0000_0166.png", "0000_0167.png"};
    static const char* const kPressed[] = {"0000_0152.png", "0000_0172.png", "0000_0138.png", "0000_0142.png",
                                           "0034_0016.png", "0033_0014.png", "0000_0144.png", "0000_0154.png"};
    engine::Array* normal = engine::Array::create();
    for (const char* n : kNormal) normal->addObject(engine::String::create(n));
    engine::Array* pressed = engine::Array::create();
    for (const char* p : kPressed) pressed->addObject(engine::String::create(p));
    // The vertical places hang on H / 2. With H 480 the bar's y is 72 and the rectangle runs from
    // y 45 to 138; across, it covers x 28 to 293, between the two end sprites placed below.
    m_featureBar = TableViewLayer::create(engine::Point(161, H / 2 - 168), engine::Size(273, 78), 55, kFeatureCount,
                                          normal, pressed, true, this,
                                          event_selector(GameMainLayer::sendUserInit),
                                          engine::Rect(28, H / 2 - 195, 265, 93), nullptr, kFeatureTouchPriority);
    if (m_featureBar) {
        addChild(m_featureBar, 1);
        if (GlobalData::Instance()->getguideStep() > 100) m_featureBar->setNotScroll();
    }

    // Taken from the sprite frame cache, so the sheet holding it has to be loaded by then;
    // otherwise the sprite is left out.
    if (engine::Sprite* left = engine::Sprite::createWithSpriteFrameName("0000_0108.png")) {
        left->setPosition(12, H / 2 - 145);
        addChild(left, 1);
    }
    if (engine::Sprite* right = engine::Sprite::createWithSpriteFrameName("0000_0107.png")) {
        right->setPosition(308, H / 2 - 145);
        addChild(right, 1);
    }
    return true;
}

const MessageRoutes& GameMainLayer::routes() {
    // The first list is empty: this screen takes no server messages, just the one notification.
    // The table is built on first use and shared.
    static const MessageRoutes r{{},
                                 {{"BASE_BUTTON_SOUND_EFFECT", callfuncO_selector(GameMainLayer::playBtnEffect)}}};
    return r;
}

void GameMainLayer::onEnter() {
    GameLayer::onEnter();
    routes().enter(this);
}

void GameMainLayer::onExit() {
    // Undone in the reverse order of onEnter. GameLayerManager also calls onExit on a screen that
    // gets covered, so a hidden screen stops answering the sound notification.
    routes().leave(this);
    GameLayer::onExit();
}

void GameMainLayer::playBtnEffect(engine::Ref*) { GameLayerManager::playSoundEffects(kButtonSound); }

GeneralButton* GameMainLayer::getSlot(int index) const {
    // A negative index would turn into a huge one in the cast below.
    if (!m_slots || index < 0) return nullptr;
    return m_slots->objectAt<GeneralButton>(static_cast<std::size_t>(index));
}

void GameMainLayer::setGeneralLayer(const Json::Value& generals) {
    if (!generals.isArray()) return;
    // Entries beyond the last slot are ignored, and slots beyond the last entry keep what they
    // showed before.
    for (Json::ArrayIndex i = 0; i < generals.size() && i < static_cast<Json::ArrayIndex>(kSlotCount); ++i) {
        if (GeneralButton* slot = getSlot(static_cast<int>(i))) slot->setGlInfo(generals[i]);
    }
}

void GameMainLayer::showGeneralLayer(GeneralButton* slot) {
    if (!slot) return;
    engine::log("GeneralID::%u", static_cast<unsigned>(slot->getGlID()));
    // An open slot without a general leads to the formation screens; a filled one goes on to the
    // general's details.
    if (slot->getStatus() < 1) {
        // The formation list, with the detail of the formation in use open at once.
        FormationSelectLayer* list = FormationSelectLayer::create();
        if (!list) return;
        MainMenuLayer::addLayer(list, true);
        // This button is never put on screen. It only carries the formation id, because
        // enterDetailLayer takes a button and not a number.
        if (BaseButton* inUse = BaseButton::create()) {
            inUse->setID(GlobalData::Instance()->getCurFormationID());
            list->enterDetailLayer(inUse);
        }
        return;
    }
    // The detail pages through every placed general.
    GeneralEquipmentLayer* detail = GeneralEquipmentLayer::create();
    if (!detail) return;
    detail->setGeneralID(slot->getGlID());
    std::vector<std::string> placed;
    const Json::Value& generals = GlobalData::Instance()->generals;
    for (Json::ArrayIndex i = 0; generals.isArray() && i < generals.size(); ++i) {
        const Json::Value& general = generals[i];
        // Only generals with status 1 are listed. Example: ids 7, 9 and 12 with status 1, 0 and 1
        // give "7" and "12".
        if (jsonInt(general, "status") == 1) placed.push_back(std::to_string(jsonInt(general, "id")));
    }
    detail->setAllGeneralID(GameCommand::args(placed));
    // Added last, so both the shown id and the list are already set when the screen enters.
    MainMenuLayer::addLayer(detail, true);
}

void GameMainLayer::sendUserInit(engine::Ref* sender, unsigned int) {
    // The id of the pressed button picks the screen; a sender that is not a BaseButton, or an id
    // without a case, does nothing.
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    switch (button->getID()) {
    case 0:
        if (FormationSelectLayer* list = FormationSelectLayer::create()) MainMenuLayer::addLayer(list, true);
        break;
    case 1:
        if (PackMainLayer* bag = PackMainLayer::create()) MainMenuLayer::addLayer(bag, true);
        break;
    case 2:
        GuideNotices::postAtLowLevel();
        if (General* generals = General::create()) MainMenuLayer::addLayer(generals, false);
        if (m_featureBar) m_featureBar->setScroll();
        break;
    case 3:
        GuideNotices::postAtLowLevel();
        if (BibleSettingLayer* guidebook = BibleSettingLayer::create()) MainMenuLayer::addLayer(guidebook, true);
        break;
    case 4:
        if (WeaponMainLayer* weapon = WeaponMainLayer::create()) MainMenuLayer::addLayer(weapon, false);
        break;
    case 5:
        if (WeaveMainLayer* weaving = WeaveMainLayer::create()) MainMenuLayer::addLayer(weaving, false);
        // Posted after the new screen is added, so an observer that it registers on entering can
        // hear it. Level 25 still posts, level 26 does not.
        if (GlobalData::Instance()->getlevel() <= 25)
            engine::NotificationCenter::getInstance()->postNotification("ShowDuGuideMsg");
        break;
    case 6:
        if (FriendLayer* friends = FriendLayer::create()) MainMenuLayer::addLayer(friends, true);
        break;
    case 7:
        if (SettingLayer* settings = SettingLayer::create()) MainMenuLayer::addLayer(settings, true);
        break;
    default: break;
    }
}

void GameMainLayer::removeSprite(engine::Node*) {
    // The show hangs on the running scene and not on this screen, so it is found by its tag there
    // and the node passed in is not needed.
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        scene->removeChildByTag(GameHeadLayer::kDropShowTag);
}
