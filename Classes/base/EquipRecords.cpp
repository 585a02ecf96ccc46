/*
 * Turns server equipment and prop data into what screens show: captions, attribute names, pictures
 * and flat rows. Types run from 1 to 13 but slots only from 1 to 8, because types 8 to 13 share
 * the last slot. wornEquipByType() files rows by type, and wornEquipInSlot() then searches that
 * map by slot. Picture names go through ServerImage, which refuses names that are not bare, and
 * prop paths get one more rewrite here. The functions keep no state between calls.
 */
#include "base/EquipRecords.h"

#include "base/GameLanguageString.h"
#include "base/StrExt.h"
#include "base/JsonRead.h"
#include "engine/base/Values.h"
#include "engine/sprites/Sprite.h"
#include "base/RecordDict.h"
#include "base/ServerImage.h"

namespace {
constexpr RecordDict::Kind Int = RecordDict::Int;
constexpr RecordDict::Kind Text = RecordDict::Text;
// Both ends are inclusive. The first value is also the number of the shared slot, so slotOfType()
// and wornEquipInSlot() use it in both senses and must change together.
constexpr int kTreasureFirst = 8;
constexpr int kTreasureLast = 13;
} // namespace

std::string getEquipAttribute(int type) {
    // Types 1 and 8 have no case below and rely on this start value, as does a type outside 1 to
    // 13.
    const char* name = "普通攻击";
    switch (type) {
    case 2: case 9: name = "普通防御"; break;
    case 3: case 12: name = "技能攻击"; break;
    case 4: case 10: name = "法术攻击"; break;
    case 5: case 13: name = "技能防御"; break;
    case 6: name = "生命值"; break;
    case 7: case 11: name = "法术防御"; break;
    default: break;
    }
    engine::String* s = GameLanguageString::localization(name);
    // Without a localized text the lookup key itself is shown, so the caption is not left blank.
    return s ? s->getString() : std::string(name);
}

// Type 5 gives slot 5, type 11 gives slot 8, and types 0 and 14 give 0.
int EquipRecords::slotOfType(int type) {
    if (type >= 1 && type < kTreasureFirst) return type;
    if (type >= kTreasureFirst && type <= kTreasureLast) return kTreasureFirst;
    return 0;
}

std::string EquipRecords::slotCaption(int slot) {
    static const char* const kCaptions[] = {"武 器", "衣 服", "坐 骑", "策 书", "披 风", "", "帽 子", "宝 物"};
    // Slots count from 1 and the array from 0, so slot 8 reads index 7. Slot 6 yields an empty
    // caption just like a slot out of range, so the result cannot tell the two apart.
    return slot >= 1 && slot <= 8 ? kCaptions[slot - 1] : "";
}

// Covers the slot numbers only: treasure types 9 to 13 give an empty text unless the caller maps
// them through slotOfType() first.
std::string EquipRecords::typeName(int type) {
    static const char* const kNames[] = {"武器", "衣服", "坐骑", "策书", "披风", "兵符", "帽子", "宝物"};
    return type >= 1 && type <= 8 ? kNames[type - 1] : "";
}

std::string EquipRecords::filterName(int type) {
    if (type == 0) return "全部";
    // The filter wording for type 2 differs from typeName(), so the two are not interchangeable as
    // keys or labels.
    if (type == 2) return "铠甲";
    return typeName(type);
}

// Agrees with getEquipAttribute() for types 1 to 8 but not for the later treasures: type 9 gives
// "普通攻击" here and "普通防御" there.
std::string EquipRecords::listAttributeName(int type) {
    static const char* const kNames[] = {"普通攻击", "普通防御", "技能攻击", "法术攻击", "技能防御", "生命值", "法术防御"};
    const char* name = type >= 1 && type <= 7 ? kNames[type - 1] : kNames[0];
    engine::String* s = GameLanguageString::localization(name);
    return s ? s->getString() : std::string(name);
}

std::string EquipRecords::equipPath(const std::string& pic) { return ServerImage::path(kEquipFormat, pic); }
engine::Sprite* EquipRecords::equipSprite(const std::string& pic) { return ServerImage::sprite(kEquipFormat, pic); }

std::string EquipRecords::equipButtonImage(const std::string& pic) {
    return ServerImage::pathOrMissing(kEquipFormat, pic);
}

std::string EquipRecords::propButtonImage(const std::string& image) {
    std::string path = ServerImage::pathOrMissing(kPropFormat, image);
    StrExt::replace_all_distinct(path, "SC/VIP", "HD/VIP");
    return path;
}

std::string EquipRecords::propPath(const std::string& image) {
    std::string path = ServerImage::path(kPropFormat, image);
    // The same rewrite as in propButtonImage(); keep the two alike, or a prop's button and its
    // sprite would load different files.
    StrExt::replace_all_distinct(path, "SC/VIP", "HD/VIP");
    return path;
}

engine::Sprite* EquipRecords::propSprite(const std::string& image) {
    // The sprite is made from the rewritten path, since ServerImage::sprite() given the plain
    // format would not apply the "HD/VIP" change.
    const std::string path = propPath(image);
    // A refused name goes the way ServerImage shows a missing picture.
    return path.empty() ? ServerImage::sprite(kPropFormat, image) : engine::Sprite::create(path);
}

// Int and Text state how a member is read from the JSON; the finished row holds texts in both
// cases, so readers convert numbers back.
engine::Dictionary* EquipRecords::wornEquipRow(const Json::Value& entry) {
    return RecordDict::build(entry, {{"equipId", Int, nullptr},
                                     {"equiptype", Int, nullptr},
                                     {"pic", Text, nullptr},
                                     {"equipAttribute", Text, nullptr},
                                     {"equiplevel", Int, nullptr},
                                     {"equipname", Text, nullptr},
                                     {"isUsing", Int, nullptr},
                                     {"limitLv", Int, nullptr},
                                     {"quality", Int, nullptr},
                                     {"type", Int, nullptr}});
}

engine::Dictionary* EquipRecords::wornEquipByType(const Json::Value& detail) {
    engine::Dictionary* byType = engine::Dictionary::create();
    for (const Json::Value& entry : jsonArray(detail, "equip")) {
        // The key is the raw type, not the slot: treasures of types 9 and 12 are filed under "9"
        // and "12" and do not displace each other.
        byType->setObject(wornEquipRow(entry), std::to_string(jsonInt(entry, "equiptype")));
    }
    return byType;
}

engine::Dictionary* EquipRecords::wornEquipInSlot(const engine::Dictionary* byType, int slot) {
    if (!byType || slot < 1 || slot > kTreasureFirst) return nullptr;
    // Slots 1 to 7 look at a single key, while slot 8 tries "8" to "13" in rising order. With
    // types 10 and 12 both worn, the row of type 10 is returned.
    const int last = slot == kTreasureFirst ? kTreasureLast : slot;
    for (int type = slot; type <= last; ++type) {
        if (auto* row = byType->objectFor<engine::Dictionary>(std::to_string(type))) return row;
    }
    return nullptr;
}

// Close to wornEquipRow(), but it carries "generalName" and has no "type".
engine::Dictionary* EquipRecords::candidateEquipRow(const Json::Value& entry) {
    return RecordDict::build(entry, {{"equipAttribute", Text, nullptr},
                                     {"equipId", Int, nullptr},
                                     {"equiplevel", Int, nullptr},
                                     {"equipname", Text, nullptr},
                                     {"equiptype", Int, nullptr},
                                     {"isUsing", Int, nullptr},
                                     {"pic", Text, nullptr},
                                     {"quality", Int, nullptr},
                                     {"limitLv", Int, nullptr},
                                     {"generalName", Text, nullptr}});
}

// The keys differ from the worn and candidate rows: "id", "name" and "level" here stand against
// "equipId", "equipname" and "equiplevel" there, so code reading one kind of row cannot be handed
// the other.
engine::Dictionary* EquipRecords::bagItemRow(const Json::Value& item) {
    return RecordDict::build(item, {{"id", Int, nullptr},
                                    {"name", Text, nullptr},
                                    {"pic", Text, nullptr},
                                    {"quality", Int, nullptr},
                                    {"level", Int, nullptr},
                                    {"limitLv", Int, nullptr},
                                    {"equiptype", Int, nullptr},
                                    {"attribute", Int, nullptr},
                                    {"upgrade", Int, nullptr},
                                    {"coppercost", Int, nullptr},
                                    {"degradecoppercost", Int, nullptr},
                                    {"salePrice", Int, nullptr},
                                    {"generalName", Text, nullptr},
                                    {"chip", Int, nullptr},
                                    {"goodsnum", Int, nullptr},
                                    {"fnum", Int, nullptr},
                                    {"formal", Int, nullptr},
                                    {"intro", Text, nullptr},
                                    {"usable", Int, nullptr}});
}

// The "image" text is the name that propPath(), propSprite() and propButtonImage() take. The key
// "useable" is spelled differently from "usable" in bagItemRow().
engine::Dictionary* EquipRecords::propRow(const Json::Value& prop) {
    return RecordDict::build(prop, {{"count", Int, nullptr},
                                    {"image", Text, nullptr},
                                    {"intro", Text, nullptr},
                                    {"propId", Int, nullptr},
                                    {"propName", Text, nullptr},
                                    {"propType", Int, nullptr},
                                    {"qualityType", Int, nullptr},
                                    {"useable", Int, nullptr}});
}
