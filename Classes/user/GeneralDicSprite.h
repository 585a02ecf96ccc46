#pragma once
// One guidebook row: up to four cards of kind frame, portrait (grey when
// not collected) and name; a portrait asks for its general (60101).

#include <json/json.h>

#include "engine/sprites/Sprite.h"

class DicBtn;

class GeneralDicSprite : public engine::Sprite {
public:
    static constexpr int kGeneralMsg = 60101;
    static constexpr float kCardPitch = 64;

    // Cards of records[first] .. records[first + count - 1].
    static GeneralDicSprite* create(const Json::Value& records, int first, int count);
    void clickBtn(engine::Ref* sender, unsigned int event);

    // The kind frame of a "type" code.
    static const char* kindFrame(int type);

    std::string typeName() const override { return "GeneralDicSprite"; }

private:
    GeneralDicSprite() = default;
    bool initWithRecords(const Json::Value& records, int first, int count);

    // The nodes of the last card built.
    engine::Sprite* m_card = nullptr;
    engine::Sprite* m_innerFrame = nullptr;
    engine::Sprite* m_kindFrame = nullptr;
    DicBtn* m_portrait = nullptr;
    engine::Node* m_name = nullptr;
};
