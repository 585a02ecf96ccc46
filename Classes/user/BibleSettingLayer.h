#pragma once
// The guidebook hub the home screen opens: four entries, each opening its
// feature screen on the hub stack and closing the hub (leaderboards 0,
// encyclopedia 1, help 2, prestige 3). It sends nothing.

#include "base/GameBackLayer.h"

class BibleSettingLayer : public GameBackLayer {
public:
    enum Entry { kLeaderboards = 0, kEncyclopedia = 1, kHelp = 2, kPrestige = 3 };

    static BibleSettingLayer* create();
    bool init() override;

    void pressBtn(engine::Ref* sender, unsigned int event);
    void addTopTitleInfo(engine::Node* node);

    // The label button of an entry (it calls back), null when missing.
    BaseButton* getEntry(int id) const { return id >= 0 && id < 4 ? m_entries[id] : nullptr; }
    engine::Node* getTitle() const { return m_title; }

    std::string typeName() const override { return "BibleSettingLayer"; }

private:
    BibleSettingLayer() = default;

    engine::Size m_win;
    engine::Node* m_title = nullptr;    // a child
    BaseButton* m_entries[4] = {};      // in the background's plates
};
