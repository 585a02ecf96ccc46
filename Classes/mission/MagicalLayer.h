#pragma once
// A stage's extra challenge: ten opponents, five to a page on two pages
// (drawn only when the server sends at least ten), the tries left, a help
// button (the server's rules in the help popup) and an opponent's card
// (MagicalInfoLayer) from which the fight starts. The stage carousel opens
// it on the hub with the tag kHubTag and removes it when the hub starts
// playing the campaign battle.
//
// While in the scene it holds 20016, 20017 and 20020 and closes on
// "CloseCallback" (the card's close button). The opponent list lives as long
// as the screen.

#include "base/GameBackLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"

class InputMessage;
class MessageRoutes;

class MagicalLayer : public GameBackLayer {
public:
    // The hub's tag of the open extra challenge.
    static constexpr int kHubTag = 10088;
    static constexpr int kListMsg = 20016;
    static constexpr int kCardMsg = 20017;
    static constexpr int kHelpMsg = 20020;
    static constexpr int kPageTag = 10086;
    // A portrait's tag is its opponent's gmId + kPortraitTagBase.
    static constexpr int kPortraitTagBase = 10086;
    static constexpr int kPerPage = 5;
    static constexpr int kDrawnAtLeast = 10;
    static constexpr const char* kCloseMsg = "CloseCallback";

    static MagicalLayer* create(int stageId);
    ~MagicalLayer() override;
    using GameBackLayer::init;
    virtual bool init(int stageId);
    void onEnter() override;
    void onExit() override;

    void getList(InputMessage* message);
    void showInfo(InputMessage* message);
    void getHelpInfo(InputMessage* message);
    // Draws the current page when the list holds at least ten opponents.
    void initInfoView();

    void nextBut(engine::Ref* sender, unsigned int event);
    void lookInfo(engine::Ref* sender, unsigned int event);
    void helpBut(engine::Ref* sender, unsigned int event);
    // Posts "ShowDuGuideMsg" and leaves the hub (also on kCloseMsg).
    void close(engine::Ref* object = nullptr);
    void closeBtnPressed(engine::Ref* sender, unsigned int event) override;

    int getStageId() const { return m_stageId; }
    int getPage() const { return m_page; }
    engine::Array* getOpponents() const { return m_opponents; }
    engine::LabelTTF* getTriesLabel() const { return m_tries; }
    engine::Sprite* getPagePicture() const { return m_pagePicture; }

    // The place of opponent i (0..9) as an offset from the window centre.
    static engine::Point placeOf(int i);

    std::string typeName() const override { return "MagicalLayer"; }

private:
    static const MessageRoutes& routes();
    MagicalLayer() = default;

    int m_stageId = 0;
    int m_page = 0;
    engine::LabelTTF* m_tries = nullptr;        // a child
    engine::Sprite* m_pagePicture = nullptr;    // a child
    engine::RefPtr<engine::Array> m_opponents;
};
