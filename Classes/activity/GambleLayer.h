#pragma once
// The lucky draw page of the activity centre: a ring of reward tiles, a
// carousel of draw tiers with their prices, the player's free draws and
// gold, and a strip that scrolls other players' wins.
//
// A draw (50261) may bring several results; each spins a highlight twice
// round the ring from tile 1 and stops on the result's tile, then shows the
// won items as rising lines and lights the bonus tiles, and the next result
// follows. The carousel is locked from the reply until the last result has
// been shown.
//
// The ring holds at most 16 tiles; an index from the server that names no
// tile lights none, and the spin and the lines still run. Names from the
// server are escaped before they go into mark-up.

#include <deque>
#include <string>
#include <vector>

#include <json/json.h>

#include "base/GameLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/ScrollView.h"
#include "ui/GameLabelTTF.h"

class BaseButton;
class InputMessage;
class MessageRoutes;
class MyScrollView;

class GambleLayer : public GameLayer {
public:
    static constexpr int kBoardMsg = 50260;
    static constexpr int kDrawMsg = 50261;
    static constexpr int kHelpMsg = 50262;
    static constexpr int kWinnerPush = 50263;
    static constexpr int kMaxTiles = 16;
    static constexpr float kTileStep = 48;
    static constexpr std::size_t kAnnouncementLimit = 100;
    static constexpr float kLineRise = 30;
    static constexpr float kLineSeconds = 0.8f;
    static constexpr float kBonusWait = 0.5f;
    static constexpr float kPlainWait = 1.0f;
    static constexpr float kFadeSeconds = 0.8f;

    // Builds the page and sends 50260. Null when it cannot be made.
    static GambleLayer* create();
    ~GambleLayer() override;

    void onEnter() override;
    void onExit() override;

    // Replies.
    void initGameData(InputMessage* message);
    void endGame(InputMessage* message);
    void getHelpMsg(InputMessage* message);
    void getGambleMsg(InputMessage* message);

    // Shows tier t of the board reply and selects it.
    void resetNeedGold(int tier);
    // The carousel's arrows for a position.
    void showArrows(int position);
    // The tier buttons: a draw.
    void startGame(engine::Ref* sender, unsigned int event);
    void playIndexWardAction();
    void playAction();
    void getSpecialWard(bool hasBonus);
    void removeAwardSp(engine::Node* line);
    void stopAction();
    void resetAction();
    void sendMsgHelp(engine::Ref* sender, unsigned int event);

    // The text colour of a quality for mark-up ("fff584" for an unknown one).
    static std::string qualityColorHex(int quality);

    // ---- what tests look at --------------------------------------------------
    int getCurrentTile() const { return m_currentTile; }
    int getStepsLeft() const { return m_stepsLeft; }
    float getStepInterval() const { return m_stepInterval; }
    int getSelectedTier() const { return m_selectedTier; }
    int getTileCount() const { return static_cast<int>(m_tiles.size()); }
    // The centre of tile n's frame (1 from the first).
    engine::Point tileFrame(int n) const;
    engine::Scale9Sprite* getHighlight() const { return m_highlight; }
    engine::LabelTTF* getFreeLabel() const { return m_freeLabel; }
    engine::LabelTTF* getPriceLabel() const { return m_priceLabel; }
    engine::LabelTTF* getGoldLabel() const { return m_goldLabel; }
    engine::Sprite* getTierPicture() const { return m_tierPicture; }
    engine::Sprite* getLeftArrow() const { return m_leftArrow; }
    engine::Sprite* getRightArrow() const { return m_rightArrow; }
    MyScrollView* getCarousel() const { return m_carousel; }
    engine::Layer* getBonusLayer() const { return m_bonusLayer; }
    GameLabelTTF* getAnnouncementLabel() const { return m_announcement; }
    bool isAnnouncementRunning() const { return m_announcementRunning; }
    const std::deque<std::string>& getAnnouncementQueue() const { return m_announcements; }
    engine::Scale9Sprite* getResultPanel() const { return m_resultPanel; }
    bool isDrawing() const { return m_drawing; }
    std::vector<BaseButton*> getTierButtons() const;

    std::string typeName() const override { return "GambleLayer"; }

private:
    static const MessageRoutes& routes();
    GambleLayer() = default;
    bool init() override;

    void buildHeader(const engine::Rect& board);
    void buildBoard();
    void buildCarousel();
    void buildTiles(const Json::Value& datas);
    void lockCarousel(bool locked);
    void step(float dt);
    // The highlight over tile n; false when n names no tile.
    bool moveHighlight(engine::Scale9Sprite* frame, int n) const;
    engine::Scale9Sprite* makeHighlight() const;
    void showLine(const std::string& markup, float y);
    void nextResultAfter(float seconds);
    static std::string itemLine(int quality, const std::string& name);

    float m_stepClock = 0;
    float m_stepInterval = 0;
    int m_currentTile = 1;
    engine::RefPtr<engine::Sprite> m_tierPicture;
    engine::RefPtr<engine::Sprite> m_leftArrow;
    engine::RefPtr<engine::Sprite> m_rightArrow;
    engine::RefPtr<MyScrollView> m_carousel;
    engine::RefPtr<engine::Sprite> m_board;
    engine::RefPtr<engine::Scale9Sprite> m_highlight;
    engine::RefPtr<engine::LabelTTF> m_freeLabel;
    engine::RefPtr<engine::LabelTTF> m_priceLabel;
    std::vector<std::string> m_resultLines;
    std::vector<std::string> m_bonusTiles;
    // Newest kAnnouncementLimit kept.
    std::deque<std::string> m_announcements;
    int m_stepsLeft = 0;
    Json::Value m_boardReply;
    Json::Value m_drawReply;
    engine::RefPtr<engine::Layer> m_bonusLayer;
    int m_resultCount = 0;
    int m_resultCursor = 0;
    engine::RefPtr<GameLabelTTF> m_announcement;
    bool m_announcementRunning = false;
    engine::RefPtr<engine::Scale9Sprite> m_resultPanel;
    engine::RefPtr<engine::LabelTTF> m_goldLabel;
    int m_selectedTier = 0;

    // Where the board reply's pieces live, so a repeated reply replaces them.
    engine::RefPtr<engine::Layer> m_boardLayer;
    // Tile frame centres, tile 1 first.
    std::vector<engine::Point> m_tiles;
    // The index of the result being shown lights its tile.
    int m_resultIndex = 0;
    bool m_drawing = false;
};
