#pragma once
// One prop row of the older bag: the picture with its quality frame, name,
// count and description, and the "使用" button (its id is the prop's
// "propType"; disabled when "useable" is 0).

#include <json/json.h>

#include "engine/sprites/Scale9Sprite.h"

namespace engine {
class LabelTTF;
class Sprite;
}
class BaseButton;
class PackageLayer;

class GoodsItemSprite : public engine::Scale9Sprite {
public:
    static constexpr const char* kImage = "MainView/0008_0086.png";

    // Null when its picture cannot be loaded.
    static GoodsItemSprite* create(PackageLayer* owner, const Json::Value& record);
    // "使用": 39501 for a timed bonus (type 7), else 39303.
    void btnCallback(engine::Ref* sender, unsigned int event);

    int getPropId() const { return m_propId; }
    engine::LabelTTF* getCountLabel() const { return m_countLabel; }
    BaseButton* getUseButton() const { return m_useBtn; }
    engine::Sprite* getPicture() const { return m_picture; }

    std::string typeName() const override { return "GoodsItemSprite"; }

private:
    GoodsItemSprite() = default;
    bool initRow(PackageLayer* owner, const Json::Value& record);

    int m_propId = 0;
    PackageLayer* m_owner = nullptr;  // the screen whose list holds the row
    engine::LabelTTF* m_countLabel = nullptr;  // children
    BaseButton* m_useBtn = nullptr;
    engine::Sprite* m_picture = nullptr;
};
