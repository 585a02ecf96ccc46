#pragma once
// The guidebook of generals: the full-screen frame without its inner panel,
// the title, and the generals page.

#include "base/GameBackLayer.h"

class GeneralDicLayer;

class GameDicLayer : public GameBackLayer {
public:
    static GameDicLayer* create();
    bool init() override;

    GeneralDicLayer* getPage() const { return m_page; }

    std::string typeName() const override { return "GameDicLayer"; }

private:
    GameDicLayer() = default;
    GeneralDicLayer* m_page = nullptr;  // a child
};
