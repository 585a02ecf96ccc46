#pragma once
// The flower garden, the second tab of the friends screen: the player's own
// pot with its ripening and speed-up countdowns, the seed shop, the bag of
// grown flowers to sell and the friends' gardens, one page at a time in the
// page container. The server decides what is ripe and pays; the garden
// shows its times, enables the pick and speed-up buttons when their
// countdowns end and reloads after every successful action.
//
// The floating verses and stars of the decoration draw from one random
// source; seedDecoration makes it repeatable.

#include <cstdint>
#include <string>

#include <json/json.h>

#include "base/GameLayer.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"

namespace engine {
class Sprite;
class TableView;
}
class BaseButton;
class CountDownLabel;
class InputMessage;
class MessageRoutes;

class FlowerLayer : public GameLayer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kMsgRoom = 21100;
    static constexpr int kMsgShop = 21101;
    static constexpr int kMsgPack = 21102;
    static constexpr int kMsgHelp = 21103;
    static constexpr int kMsgBuy = 21104;
    static constexpr int kMsgPick = 21105;
    static constexpr int kMsgSpeedUp = 21106;
    static constexpr int kMsgSell = 21107;
    static constexpr int kMsgFriends = 21108;
    static constexpr int kMsgFriendRoom = 21109;
    static constexpr int kMsgFriendPick = 21110;
    static constexpr int kMsgFriendSpeedUp = 21111;
    static constexpr int kMsgGuide = 12006;
    static constexpr int kGuideStep = 1015;
    static constexpr const char* kPageGroup = "FLOWER_LAYER";
    static constexpr const char* kFriendGroup = "FLOWER_FRIEND";

    static FlowerLayer* create();
    ~FlowerLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The request a page button sends: 2 shop, 3 bag, 4 friends, else the own garden.
    static int pageRequest(int buttonId);
    static void seedDecoration(uint32_t seed);

    // Buttons.
    void selectEnterLayer(engine::Ref* sender, unsigned int event);
    void selectFriendFlower(engine::Ref* sender, unsigned int event);
    void sendBuyFlower(engine::Ref* sender, unsigned int event);
    void sendMsgPick(engine::Ref* sender, unsigned int event);
    void sendMsgSpeedUp(engine::Ref* sender, unsigned int event);
    void sellFlower(engine::Ref* sender, unsigned int event);
    void sendHelpMsg(engine::Ref* sender, unsigned int event);
    // Countdown ends.
    void updatePickBtn(engine::Ref* countdown);
    void updateSpeedBtn(engine::Ref* countdown);

    // Server replies.
    void enterRoomLayer(InputMessage* msg);    // 21100
    void enterShopLayer(InputMessage* msg);    // 21101
    void enterPackLayer(InputMessage* msg);    // 21102
    void popUpHelpMsg(InputMessage* msg);      // 21103
    void isBuySuccess(InputMessage* msg);      // 21104
    void getPickMsg(InputMessage* msg);        // 21105, 21110
    void getSpeedUpMsg(InputMessage* msg);     // 21106, 21111
    void getSellMsg(InputMessage* msg);        // 21107
    void enterFriendLayer(InputMessage* msg);  // 21108
    void enterFriendRoom(InputMessage* msg);   // 21109

    // The bag's table.
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;

    engine::Node* getPageContainer() const { return m_pages; }
    engine::Node* getFriendPage() const { return m_friendPage; }
    engine::TableView* getPackTable() const { return m_packTable; }
    BaseButton* getPickButton() const { return m_pickBtn; }
    BaseButton* getSpeedButton() const { return m_speedBtn; }
    CountDownLabel* getRipeCountdown() const { return m_ripeCountdown; }
    CountDownLabel* getSpeedCountdown() const { return m_speedCountdown; }
    int getFriendId() const { return m_friendId; }
    bool isFriendMode() const { return m_friendPage != nullptr; }

    std::string typeName() const override { return "FlowerLayer"; }

private:
    static const MessageRoutes& routes();
    FlowerLayer() = default;
    void postGuideStep();
    // A page reply empties the container and forgets what was on it.
    void newPage();
    // The pot, the flower and the two buttons of a garden record into parent.
    void buildPot(engine::Node* parent, const Json::Value& data, float potX, bool friendGarden);
    BaseButton* addPotButton(engine::Node* parent, const char* normal, const char* pressed, const char* textNormal,
                             const char* textPressed, float x, float y, engine::SEL_EventHandler callback);
    CountDownLabel* addCountdown(engine::Node* parent, int seconds, float x, float y, engine::SEL_CallFuncO done);
    void buildHeader();
    void decorate();
    // A verse picture or a star that fades in and out, then gives way to a new one.
    void addVerse(const engine::Point& at, int opacity);
    void addStar(int opacity);
    void replaceVerse(engine::Node* verse);
    void replaceStar(engine::Node* star);
    static int random();

    engine::Node* m_pages = nullptr;           // a child
    engine::Node* m_friendPage = nullptr;      // on the page container in friend mode
    engine::TableView* m_packTable = nullptr;  // on the page container on the bag page
    BaseButton* m_pickBtn = nullptr;
    BaseButton* m_speedBtn = nullptr;
    CountDownLabel* m_ripeCountdown = nullptr;
    CountDownLabel* m_speedCountdown = nullptr;
    Json::Value m_pack;                        // "m" of the last bag reply
    int m_friendId = 0;
    float m_headerY = 0;
};
