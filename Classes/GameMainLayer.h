#pragma once
// The home screen under the hub: the formation in use as a row of five
// general slots, and a scrolling row of eight feature buttons.
//
// A singleton: the hub adds getInstance() as its bottom child; clean()
// removes and forgets it at logout. Its construction resets the guide step
// to 0 (the player data sets the real one afterwards).

#include <string>
#include <vector>

#include <json/json.h>

#include "base/GameLayer.h"
#include "base/TouchPriority.h"
#include "engine/input/TouchDelegate.h"
#include "engine/sprites/Sprite.h"

namespace engine {
class Array;
class LabelTTF;
}
class BaseButton;
class GeneralButton;
class MessageRoutes;
class TableViewLayer;

typedef void (engine::Ref::*SEL_GeneralButton)(GeneralButton*);
#define generalbutton_selector(_S) static_cast<SEL_GeneralButton>(&_S)

// One formation slot: locked (status below 0), open and empty (0) or holding
// a general (1 or more).
class GeneralButton : public engine::Sprite, public engine::TouchDelegate {
public:
    static constexpr const char* kBaseImage = "MainView/0000_0198.png";
    static constexpr const char* kOpenImage = "MainView/0000_0199.png";

    // The image argument is not used: every slot starts from the base image.
    static GeneralButton* create(int id, const std::string& image, const std::string& name);
    virtual bool initWithTarget(int id, const std::string& image, const std::string& name);
    void onEnter() override;
    void onExit() override;

    // Fills the slot from one entry of the player data's "general".
    void setGlInfo(const Json::Value& general);
    void setGlID(int id) { m_generalId = id; }
    void setStatus(int status) { m_status = status; }
    void setQuality(int quality);
    void setGlImg(const std::string& picture);
    void setGlName(const std::string& name);
    void setIsOpen(bool open);
    void setTouchEvent(engine::Ref* target, SEL_GeneralButton handler);
    // Whether the touch lies in the slot's box (window coordinates).
    bool isInTextField(engine::Touch* touch) const;

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    int getGlID() const { return m_generalId; }
    int getStatus() const { return m_status; }
    int getQuality() const { return m_quality; }
    engine::Sprite* getPortrait() const { return m_portrait; }
    engine::Sprite* getOpenOverlay() const { return m_openOverlay; }
    engine::Sprite* getQualityFrame() const { return m_qualityFrame; }
    engine::LabelTTF* getNameLabel() const { return m_nameLabel; }

    // "MainView/mid_0002_00NN.png" for quality + 8 (one zero more below 10).
    static std::string qualityFrameName(int quality);

    std::string typeName() const override { return "GeneralButton"; }
    ~GeneralButton() override;

private:
    GeneralButton() = default;

    int m_generalId = 0;
    int m_status = -1;
    int m_quality = 0;
    engine::Sprite* m_portrait = nullptr;
    engine::Sprite* m_openOverlay = nullptr;
    engine::Sprite* m_qualityFrame = nullptr;
    engine::LabelTTF* m_nameLabel = nullptr;
    engine::Ref* m_target = nullptr;
    SEL_GeneralButton m_handler = nullptr;
};

template <class T> struct HeldSingleton;

class GameMainLayer : public GameLayer {
    friend struct HeldSingleton<GameMainLayer>;

public:
    static constexpr int kSlotCount = 5;
    static constexpr int kFeatureCount = 8;
    static constexpr int kFeatureTouchPriority = TouchPriority::kHubEntry;

    static GameMainLayer* getInstance();
    // Removes the home screen from its parent with clean-up and forgets it.
    static void clean();
    static GameMainLayer* m_instance;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // "BASE_BUTTON_SOUND_EFFECT": the click of every button while home is up.
    void playBtnEffect(engine::Ref* object);
    // Fills slot i from generals[i] for i below 5 and the array's size.
    void setGeneralLayer(const Json::Value& generals);
    // A slot was tapped.
    void showGeneralLayer(GeneralButton* slot);
    // A feature button was tapped (its id is the cell index).
    void sendUserInit(engine::Ref* sender, unsigned int event);
    // Ends the dropped-general show: removes the scene's child tagged 10086.
    void removeSprite(engine::Node* node);

    // The formation slots, left to right, and the feature row (the soft
    // guides freeze and free its scrolling).
    GeneralButton* getSlot(int index) const;
    TableViewLayer* getFeatureBar() const { return m_featureBar; }

    std::string typeName() const override { return "GameMainLayer"; }
    ~GameMainLayer() override;

private:
    static const MessageRoutes& routes();
    GameMainLayer();

    engine::Array* m_slots = nullptr;  // retained
    engine::Sprite* m_bottomStrip = nullptr;
    TableViewLayer* m_featureBar = nullptr;
};
