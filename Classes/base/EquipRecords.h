#pragma once
// Equipment and props as the server sends them: the type and slot scale,
// the attribute an equipment type raises, the pictures of a record, and the
// rows screens copy from the detail reply, the candidate list, the bag and
// the props list. Records stay JSON values or string dictionaries.

#include <string>

#include <json/json.h>

namespace engine {
class Dictionary;
class Sprite;
}

// The attribute an equipment type raises: 2 and 9 "普通防御", 3 and 12
// "技能攻击", 4 and 10 "法术攻击", 5 and 13 "技能防御", 6 "生命值", 7 and 11
// "法术防御", any other type "普通攻击"; through the text lookup.
std::string getEquipAttribute(int type);

class EquipRecords {
public:
    static constexpr const char* kEquipFormat = "ZB/%s.jpg";
    static constexpr const char* kPropFormat = "SC/%s.jpg";

    // ---- types and slots ------------------------------------------------------
    // Slots 1-8 take the type of their number; slot 8 also takes the six
    // treasures 8-13. The slot of a type, 0 for a type that fills none.
    static int slotOfType(int type);
    // The caption on an empty slot button: "武 器", "衣 服", "坐 骑", "策 书",
    // "披 风", "", "帽 子", "宝 物" for slots 1-8; "" otherwise.
    static std::string slotCaption(int slot);
    // "武器", "衣服", "坐骑", "策书", "披风", "兵符", "帽子", "宝物" for 1-8; "" otherwise.
    static std::string typeName(int type);
    // The bag's filter: 0 "全部", 2 "铠甲", otherwise typeName.
    static std::string filterName(int type);
    // The attribute caption of the bag's lists: 1 "普通攻击", 2 "普通防御",
    // 3 "技能攻击", 4 "法术攻击", 5 "技能防御", 6 "生命值", 7 "法术防御", any
    // other type (the treasures included) "普通攻击"; through the text lookup.
    static std::string listAttributeName(int type);

    // ---- pictures (server names must be bare: ServerImage) ----------------------
    // "ZB/%s.jpg" of "pic", or "" for a name that is not bare.
    static std::string equipPath(const std::string& pic);
    static engine::Sprite* equipSprite(const std::string& pic);
    // The file a picture button loads: equipPath, or "ZB/missing.jpg" for
    // a name that is not bare.
    static std::string equipButtonImage(const std::string& pic);
    // "SC/%s.jpg" of "image" with every "SC/VIP" made "HD/VIP"; "" for a name
    // that is not bare.
    static std::string propPath(const std::string& image);
    static engine::Sprite* propSprite(const std::string& image);
    // The same for a picture button: "SC/missing.jpg" for a refused name.
    static std::string propButtonImage(const std::string& image);

    // ---- rows (auto-released dictionaries of texts) ---------------------------------
    // A worn item of "m"."equip" (23004), with the keys the detail screen files.
    static engine::Dictionary* wornEquipRow(const Json::Value& entry);
    // Every worn item of the detail reply filed under its "equiptype" text.
    static engine::Dictionary* wornEquipByType(const Json::Value& detail);
    // The worn item of slot 1-8 in such a map: under the slot's number, for
    // slot 8 the first of 8 to 13. Null when the slot is empty.
    static engine::Dictionary* wornEquipInSlot(const engine::Dictionary* byType, int slot);
    // One element of "m"."equipdto" (39107).
    static engine::Dictionary* candidateEquipRow(const Json::Value& entry);
    // One bag equipment item ("m"."storehousedto"[] of 39100, "m"."equip" of 39104/39105).
    static engine::Dictionary* bagItemRow(const Json::Value& item);
    // One prop item ("m"."goods"[] of 39306).
    static engine::Dictionary* propRow(const Json::Value& prop);
};
