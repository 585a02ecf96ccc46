#pragma once
// One equipment row of the older bag: the picture with its quality frame,
// fragment count and badge, name, attribute, level, wearer or sale price,
// and the buttons "强化" (id 0, as the picture) and "出售" (id 1). It keeps
// a copy of its record.

#include <json/json.h>

#include "engine/sprites/Scale9Sprite.h"

class BaseButton;
class PackageLayer;

class PackageItemSprite : public engine::Scale9Sprite {
public:
    static constexpr const char* kImage = "MainView/0008_0086.png";
    enum { kInfoId = 0, kSellId = 1 };

    // Null when its picture cannot be loaded.
    static PackageItemSprite* create(const Json::Value& record, PackageLayer* owner);
    // "强化" and the picture open the equipment popup; "出售" sells, asking
    // first above quality 4.
    void equipInfoLayer(engine::Ref* sender, unsigned int event);

    // "%s+%d" of the attribute of equipment type 1-7 and its value; "" for
    // another type.
    static std::string attributeText(int type, int value);

    const Json::Value& getRecord() const { return m_record; }
    BaseButton* getInfoButton() const { return m_infoBtn; }
    BaseButton* getSellButton() const { return m_sellBtn; }
    BaseButton* getPicture() const { return m_picture; }

    std::string typeName() const override { return "PackageItemSprite"; }

private:
    PackageItemSprite() = default;
    bool initRow(const Json::Value& record, PackageLayer* owner);
    void addTexts();

    Json::Value m_record;
    PackageLayer* m_owner = nullptr;  // the screen whose list holds the row
    BaseButton* m_infoBtn = nullptr;  // children
    BaseButton* m_sellBtn = nullptr;
    BaseButton* m_picture = nullptr;
};
