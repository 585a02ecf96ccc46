#pragma once
// The leaderboard screen the guidebook hub opens: one radio tab ("排行榜")
// over a container that holds the current LeaderboardLayer.

#include "base/GameBackLayer.h"

class LeaderboardLayer;
class RadioButton;

class LeaderboardMainLayer : public GameBackLayer {
public:
    static constexpr const char* kRadioGroup = "Service_MainLayer_Radio_Btn_MSG";

    static LeaderboardMainLayer* create();
    bool init() override;

    // Tab 0 shows a new list layer; other ids leave the container empty.
    void pressRadioButton(engine::Ref* sender, unsigned int event);
    void addTopTitleInfo(engine::Node* node);

    LeaderboardLayer* getList() const;
    engine::Node* getTitle() const { return m_title; }

    std::string typeName() const override { return "LeaderboardMainLayer"; }

private:
    LeaderboardMainLayer() = default;

    engine::Size m_win;
    engine::Node* m_title = nullptr;      // a child
    engine::Node* m_container = nullptr;  // a child
};
