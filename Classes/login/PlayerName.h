#pragma once
// Role creation: the player names the role (or takes a random name from the
// server) and creates it with 11100; on success the first-general choice
// takes this screen's place on the login background.
//
// While in the scene the screen claims and swallows every touch at
// kTouchPriority, so nothing below it can be touched; its buttons sit at
// kButtonPriority and are asked first.

#include <string>

#include "base/GameLayer.h"
#include "base/TouchPriority.h"

namespace engine {
class Array;
}
class GameEditBox;
class InputMessage;
class MessageRoutes;

class PlayerName : public GameLayer {
public:
    static constexpr int kRandomNameMsg = 11091;
    static constexpr int kCreateRoleMsg = 11100;
    static constexpr int kTouchPriority = TouchPriority::kScreen;
    static constexpr int kButtonPriority = TouchPriority::kDialog;
    // Longest name in display characters (StrExt::getAbcAndHanjaCount).
    static constexpr int kMaxNameLength = 5;
    // Characters the box takes.
    static constexpr int kMaxBoxLength = 15;
    static constexpr int kStartButtonId = 0;
    static constexpr int kRandomButtonId = 1;

    ENGINE_CREATE_FUNC(PlayerName)
    ~PlayerName() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;

    // Asks the server for a random name (also done once when built).
    void randomSelect(engine::Ref* sender = nullptr, unsigned int event = 0);
    // Checks the typed name and asks for the role.
    void startCallback(engine::Ref* sender = nullptr, unsigned int event = 0);
    void sendRandomGetNameMsg(engine::Array* args);
    void sendCreateUserMsg(engine::Array* args);
    void getRandomGetNameMsg(InputMessage* msg);
    void getCreateUserMsg(InputMessage* msg);

    GameEditBox* getNameBox() const { return m_nameBox; }

    std::string typeName() const override { return "PlayerName"; }

private:
    static const MessageRoutes& routes();
    PlayerName() = default;

    GameEditBox* m_nameBox = nullptr;  // a child
};
