#pragma once
// Generals as the server sends them: the captions of their scales, the
// picture of a record, the rows screens copy from lists, and the readers of
// the general detail reply (23004, its "m" object). Records stay JSON
// values or string dictionaries (RecordDict); nothing here models them.

#include <string>

#include <json/json.h>

namespace engine {
class Dictionary;
class Sprite;
}

class GeneralRecords {
public:
    static constexpr int kSlotCount = 8;
    static constexpr const char* kPortraitFormat = "WJ/TX/s_%s.jpg";
    static constexpr const char* kCardFormat = "WJ/KP/b_%s.jpg";

    // ---- scales ------------------------------------------------------------
    // "type": 1 "普攻", 2 "技能", 3 "法术", 4 "辅助"; any other value "普攻".
    static std::string attackTypeName(int type);
    // The troop icon of the detail card, a sprite-frame name.
    static std::string attackTypeIcon(int type);
    // "growthValueType": 1 "良品", 2 "优品", 3 "极品"; any other value "".
    static std::string growthName(int growth);
    // Attribute codes of "init" and "current": "hp" "生命值", "noAgg" "普通攻击",
    // "noDef" "普通防御", "zfAgg" "技能攻击", "zfDef" "技能防御", "jcAgg"
    // "法术攻击", "jcDef" "法术防御"; "" for another code.
    static std::string attributeName(const std::string& code);

    // ---- pictures (server names must be bare: ServerImage) -----------------------
    // The file of "pic" / "bigPic", or "" for a name that is not bare.
    static std::string portraitPath(const std::string& pic);
    static std::string cardPath(const std::string& bigPic);
    // As ServerImage::sprite: a refused name is a missing picture.
    static engine::Sprite* portraitSprite(const std::string& pic);
    // The file a portrait button loads: portraitPath, or "WJ/TX/s_missing.jpg"
    // for a name that is not bare.
    static std::string portraitButtonImage(const std::string& pic);
    static engine::Sprite* cardSprite(const std::string& bigPic);

    // ---- rows ---------------------------------------------------------------------
    // Where a general row comes from: the generals list (23001) and the sale
    // list (23013) store the attack type's caption under "type", the picker
    // its number; the sale list adds "coin", the picker "expCard" (and keeps
    // no "lock").
    enum class Source { List, Sale, Picker };
    // One element of "m"."generals"; auto-released.
    static engine::Dictionary* generalRow(const Json::Value& general, Source source);
    // One element of "m"."souls" (23002); auto-released.
    static engine::Dictionary* warSoulRow(const Json::Value& soul);
    // Souls shown as "chips" / (chips + needNum); recruiting while needNum <= 0.
    static int warSoulTotal(const engine::Dictionary* soulRow);
    static bool canRecruit(const engine::Dictionary* soulRow);

    // ---- the detail reply ("m" of 23004) ----------------------------------------------
    // Whether slot 1-8 is open: its "expression" entry, or the last one when
    // the list is shorter, reads as a non-zero integer. An empty list, a slot
    // outside 1-8 or an entry that is no number: locked.
    static bool slotOpen(const Json::Value& detail, int slot);
    // The "levelLimit" entry of slot 1-8 (the last one when the list is
    // shorter), "" when there is none.
    static std::string slotOpenLevel(const Json::Value& detail, int slot);
    // "init" or "current" value of an attribute code; 0 when missing.
    static int attribute(const Json::Value& detail, const char* which, const char* code);
};
