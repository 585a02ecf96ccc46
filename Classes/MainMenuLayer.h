#pragma once
// The in-game hub: the home screen, the head bar, the bottom menu with its
// two extra entry buttons, and the stack of feature screens.
//
// Unlike the root stack, the hub never tells a covered screen that it leaves
// the scene: screens below the top keep running, with their timers and
// message handlers. The hub also receives every battle reply and starts the
// soft guides on 12006; what those open comes in through two seams.
//
// One hub per game session: getInstance() makes it (the instance holds a
// reference until clean()); the login road pushes it on the root stack.

#include <functional>
#include <string>

#include "base/GameLayer.h"
#include "base/SharedTags.h"
#include "base/TouchPriority.h"
#include "engine/base/RefPtr.h"

namespace engine {
class LabelTTF;
class MenuItemSprite;
}
class BaseButton;
class GameHeadLayer;
class GameMainLayer;
class InputMessage;
class MessageRoutes;
class NewMsgNotice;
class TeamButtonLayer;

template <class T> struct HeldSingleton;

class MainMenuLayer : public GameLayer {
    friend struct HeldSingleton<MainMenuLayer>;

public:
    enum Entry { kHome = 0, kCampaign, kArena, kDungeon, kActivity, kStore, kWelfare, kGifts, kEntryCount };

    static constexpr int kMenuZ = 2;
    static constexpr int kEntryButtonPriority = TouchPriority::kHubEntry;
    // The bottom menu: after the screens and dialogs above it, which leave
    // the strip to it where they should.
    static constexpr int kMenuPriority = TouchPriority::kHubEntry;
    static constexpr int kBadgeBackTag = 100;
    static constexpr int kFightTag = 1933;
    static constexpr int kFightZ = 20;
    static constexpr int kChatRollBarTag = SharedTags::kChatRollBar;
    static constexpr int kGuideTag = SharedTags::kGuideOverlay;
    static constexpr int kWideGuideTag = SharedTags::kWideGuideOverlay;
    static constexpr int kGuideRequestId = 12006;
    // Levels up to this one get the home entry's soft-guide request.
    static constexpr int kGuideRequestMaxLevel = 65;
    // Levels up to this one let a story guide go on from a menu entry.
    static constexpr int kStoryGuideMaxLevel = 25;
    static constexpr const char* kButtonSound = "BUTTON.ogg";
    // Below this level the campaign entry lets the story guides advance.
    static constexpr int kCampaignGuideLevel = 41;

    // Battle replies: the message with its "m"."status". Status 1 starts the
    // battle player on the hub (z kFightZ, tag kFightTag), 2 opens the
    // encounter dialog, any other the out-of-stamina panel (FightRoute::open,
    // installed at start-up). Without a route the reply only closes dialogs.
    using BattleRoute = std::function<void(MainMenuLayer* hub, InputMessage* message, int status)>;
    static void setBattleRoute(BattleRoute route);
    // Soft guides: the guide singleton for a guide number, or null
    // (SoftGuideSource::guideFor, installed at start-up). Without a source no
    // guide starts.
    using GuideSource = std::function<engine::Node*(int guideNum)>;
    static void setGuideSource(GuideSource source);

    static MainMenuLayer* m_instance;
    // Makes the hub on first use; the caller adds it to the root stack.
    static MainMenuLayer* getInstance();
    // The hub when it exists; never makes one.
    static MainMenuLayer* existing() { return m_instance; }
    // Removes the hub from its parent with clean-up and forgets it (logout).
    static void clean();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    ~MainMenuLayer() override;
    // A screen that leaves the hub lets its pictures go: the next frame
    // drops the textures nobody holds any more.
    void removeChild(engine::Node* child, bool cleanup = true) override;

    // ---- the screen stack ---------------------------------------------------------
    // Pushes a screen at its own z order; hideHead hides the head bar.
    static void addLayer(GameLayer* screen, bool hideHead);
    // Removes a screen with clean-up, shows the head bar, and lets the home
    // screen enter again when it had left.
    static void removeLayer(GameLayer* screen);
    // The feature screen pushed last (drawn under the menu, which keeps z 2),
    // or null when only the home screen is up.
    static void removeToplayer();
    static GameLayer* getTopLayer();
    // Keeps screen and removes every other screen of the hub.
    static void removeTo(GameLayer* screen);

    // ---- the bottom menu -------------------------------------------------------------
    // The handler of every entry; the sender's tag is the entry. Entries
    // 0..5 are menu items, each in its own menu; 6 and 7 are buttons.
    void mainLayer(engine::Ref* sender);
    void pressEntry(engine::Ref* sender, unsigned int event);
    int getCurrentEntry() const { return m_current; }
    // Entries 0..7 (menu items, then the two buttons); null out of range.
    engine::Node* getEntry(int entry) const;
    // Entries 0..5; null for the others.
    engine::MenuItemSprite* getMenuItem(int entry) const;
    // Entries 6 and 7; null for the others.
    BaseButton* getEntryButton(int entry) const;
    engine::LabelTTF* getActivityBadge() const { return m_activityBadge; }
    engine::LabelTTF* getStoreBadge() const { return m_storeBadge; }

    // ---- notices ---------------------------------------------------------------------------
    void showMailNotice();
    void showTeamNotice();
    NewMsgNotice* getNewMailMsgNotice() const { return m_mailNotice; }
    TeamButtonLayer* getTeamButton() const { return m_teamButton; }

    // ---- server messages ------------------------------------------------------------------
    void onFightMsg(InputMessage* message);
    void onGuideMsg(InputMessage* message);

    std::string typeName() const override { return "MainMenuLayer"; }

private:
    static const MessageRoutes& routes();
    MainMenuLayer() = default;

    // Shows the "Assert error" box when the hub is missing; true when it exists.
    static bool checkHub(const char* operation, int line);
    // The home screen and head bar while they are still the hub's children.
    GameMainLayer* home() const;
    GameHeadLayer* head() const;
    bool isChild(const engine::Node* node) const;
    GameLayer* topScreen() const;
    // A screen entered again, only while the hub itself runs.
    void reenter(GameLayer* screen);
    void showHead();
    void setMailNoticeVisible(bool visible);
    void setChatButtonVisible(bool visible);
    void setChatRollBarVisible(bool visible);
    void setHeadTitle();
    void removeGuideOverlay(int tag);
    // An entry below the level that the player data's key asks for: the
    // toast of format and the head bar reset, and true.
    bool refuseForLevel(const char* key, const char* format);
    void buildMenu();
    engine::LabelTTF* addBadge(engine::Node* item);
    // What each entry opens once the checks every entry shares have passed
    // (mainLayer's table); entry is the one pressed.
    void enterHome(int entry);
    void enterCampaign(int entry);
    void enterArena(int entry);
    void enterDungeon(int entry);
    // The activity centre (kActivity) and the welfare page (kWelfare).
    void enterActivity(int entry);
    void enterStore(int entry);
    void enterGifts(int entry);
    void openActivityCentre(int kind);
    void openStore();
    void openDungeon();
    void openGifts();

    GameMainLayer* m_home = nullptr;
    GameHeadLayer* m_head = nullptr;
    // Held: they live on the home screen and the head bar, whose singletons
    // may be cleaned before the hub.
    engine::RefPtr<NewMsgNotice> m_mailNotice;
    engine::RefPtr<TeamButtonLayer> m_teamButton;
    engine::RefPtr<engine::Node> m_teamNotice;
    // The activity centre of entries 4 and 6.
    engine::RefPtr<GameLayer> m_activityScreen;
    // The store of entry 5.
    engine::RefPtr<GameLayer> m_storeScreen;
    // The gift packs of entry 7.
    engine::RefPtr<GameLayer> m_giftScreen;
    engine::MenuItemSprite* m_items[kWelfare] = {};
    BaseButton* m_buttons[kEntryCount - kWelfare] = {};
    int m_current = kHome;
    // The campaign screen opened last from the menu.
    engine::RefPtr<GameLayer> m_campaign;
    engine::LabelTTF* m_activityBadge = nullptr;
    engine::LabelTTF* m_storeBadge = nullptr;

    static BattleRoute s_battleRoute;
    static GuideSource s_guideSource;
};
