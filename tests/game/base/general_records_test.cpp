// Captions, picture names and the rows copied from server records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/JsonRead.h"
#include "engine/base/Ref.h"
#include "engine/base/Values.h"
#include "base/EquipRecords.h"
#include "base/GeneralRecords.h"
#include "base/RecordDict.h"

namespace {

// EXPECT_TRUE notes a failure but lets the test go on with whatever v holds, so a typo in a JSON
// literal is reported with its text.
Json::Value parse(const std::string& text) {
    Json::Value v;
    EXPECT_TRUE(jsonParse(text, v)) << text;
    return v;
}

// Flattens a row into key and text pairs so that it can be compared as a whole: a surplus or
// missing key fails just like a wrong value. The expected lists are written in alphabetical order
// of their keys, the order in which entries() yields them.
std::vector<std::pair<std::string, std::string>> entries(const engine::Dictionary* d) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [key, value] : d->entries()) out.emplace_back(key, RecordDict::text(d, key));
    return out;
}

// The rows are auto-released: drained after each test.
class RecordsTest : public ::testing::Test {
protected:
    // Draining here and not inside a test keeps every row pointer good until the end of the test
    // body.
    void TearDown() override { engine::AutoreleasePool::getInstance()->drain(); }
};

// Caption and icon fall back differently. Outside 1 to 4 the caption is that of type 1, but the
// icon is a picture of its own, 0008_0005.png, so an unknown type still looks different from type
// 1. Growth has names for 1 to 3 alone: 4 is a known attack type and yet gives an empty growth
// name.
TEST_F(RecordsTest, ScalesAndTheirDefaults) {
    const struct {
        int value;
        const char* attack;
        const char* icon;
        const char* growth;
    } rows[] = {
        {1, "普攻", "0000_0218.png", "良品"}, {2, "技能", "0000_0220.png", "优品"},
        {3, "法术", "0000_0219.png", "极品"}, {4, "辅助", "0000_0221.png", ""},
        {0, "普攻", "0008_0005.png", ""},     {5, "普攻", "0008_0005.png", ""},
        {-1, "普攻", "0008_0005.png", ""},
    };
    for (const auto& r : rows) {
        // All rows run through the same lines, so the trace is what tells which value failed.
        SCOPED_TRACE(r.value);
        EXPECT_EQ(GeneralRecords::attackTypeName(r.value), r.attack);
        EXPECT_EQ(GeneralRecords::attackTypeIcon(r.value), r.icon);
        EXPECT_EQ(GeneralRecords::growthName(r.value), r.growth);
    }
    EXPECT_EQ(GeneralRecords::attributeName("hp"), "生命值");
    EXPECT_EQ(GeneralRecords::attributeName("zfDef"), "技能防御");
    EXPECT_EQ(GeneralRecords::attributeName("jcAgg"), "法术攻击");
    // A key without a caption gives an empty text here, unlike the attack type, which falls back
    // to a real caption.
    EXPECT_EQ(GeneralRecords::attributeName("growthValue"), "");
}

// Types 1 to 8 go to the slot of the same number, 9 to 13 share slot 8, and the values outside
// that range give slot 0. The two attribute captions differ for the shared types:
// getEquipAttribute() tells them apart, while listAttributeName() gives them the caption of type
// 1. Type 10, for example, reads 法术攻击 from the first and 普通攻击 from the second.
TEST_F(RecordsTest, TypesSlotsAndAttributes) {
    const struct {
        int type;
        int slot;
        const char* attribute;
        const char* name;
        const char* list;  // the bag lists' caption
    } rows[] = {
        {1, 1, "普通攻击", "武器", "普通攻击"}, {2, 2, "普通防御", "衣服", "普通防御"}, {3, 3, "技能攻击", "坐骑", "技能攻击"},
        {4, 4, "法术攻击", "策书", "法术攻击"}, {5, 5, "技能防御", "披风", "技能防御"}, {6, 6, "生命值", "兵符", "生命值"},
        {7, 7, "法术防御", "帽子", "法术防御"}, {8, 8, "普通攻击", "宝物", "普通攻击"}, {9, 8, "普通防御", "", "普通攻击"},
        {10, 8, "法术攻击", "", "普通攻击"}, {11, 8, "法术防御", "", "普通攻击"}, {12, 8, "技能攻击", "", "普通攻击"},
        {13, 8, "技能防御", "", "普通攻击"}, {0, 0, "普通攻击", "", "普通攻击"}, {14, 0, "普通攻击", "", "普通攻击"},
        {-3, 0, "普通攻击", "", "普通攻击"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.type);
        EXPECT_EQ(EquipRecords::slotOfType(r.type), r.slot);
        EXPECT_EQ(getEquipAttribute(r.type), r.attribute);
        EXPECT_EQ(EquipRecords::typeName(r.type), r.name);
        EXPECT_EQ(EquipRecords::listAttributeName(r.type), r.list);
    }
    // Slot captions are a list apart from typeName(): they have a space between the characters,
    // and slot 6 is empty although type 6 is named 兵符.
    EXPECT_EQ(EquipRecords::slotCaption(1), "武 器");
    EXPECT_EQ(EquipRecords::slotCaption(6), "");
    EXPECT_EQ(EquipRecords::slotCaption(8), "宝 物");
    EXPECT_EQ(EquipRecords::slotCaption(9), "");
    // Filter names are a third list: 0 is the entry for everything, and 2 reads 铠甲 where
    // typeName(2) reads 衣服.
    EXPECT_EQ(EquipRecords::filterName(0), "全部");
    EXPECT_EQ(EquipRecords::filterName(2), "铠甲");
    EXPECT_EQ(EquipRecords::filterName(7), "帽子");
}

// A picture name from a server record becomes part of a file path. A name that is empty or holds a
// slash, a backslash or a control character must therefore give no path at all, or it could point
// outside its folder.
TEST_F(RecordsTest, ServerNamesMustBeBare) {
    EXPECT_EQ(GeneralRecords::portraitPath("g101"), "WJ/TX/s_g101.jpg");
    EXPECT_EQ(GeneralRecords::cardPath("g101"), "WJ/KP/b_g101.jpg");
    EXPECT_EQ(EquipRecords::equipPath("sword"), "ZB/sword.jpg");
    // The folder depends on how the name starts: VIP3 is looked up in HD, while key_VIP, with the
    // same letters at its end, stays in SC like chest.
    EXPECT_EQ(EquipRecords::propPath("VIP3"), "HD/VIP3.jpg");
    EXPECT_EQ(EquipRecords::propPath("chest"), "SC/chest.jpg");
    EXPECT_EQ(EquipRecords::propPath("key_VIP"), "SC/key_VIP.jpg");
    // The length 3 keeps the zero byte inside the string. Built from the bare literal it would end
    // after the a, which is a good name, and the case would fail for the wrong reason.
    for (const std::string& bad : std::vector<std::string>{"", "../x", "a/b", "a\\b", std::string("a\0b", 3), "tab\t"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(GeneralRecords::portraitPath(bad), "");
        EXPECT_EQ(GeneralRecords::cardPath(bad), "");
        EXPECT_EQ(EquipRecords::equipPath(bad), "");
        EXPECT_EQ(EquipRecords::propPath(bad), "");
        // A picture button shows the folder's missing picture instead.
        EXPECT_EQ(EquipRecords::equipButtonImage(bad), "ZB/missing.jpg");
        EXPECT_EQ(EquipRecords::propButtonImage(bad), "SC/missing.jpg");
    }
    // For a good name the button gives the same path as propPath(), so the missing picture above
    // comes from the name being refused.
    EXPECT_EQ(EquipRecords::propButtonImage("VIP3"), "HD/VIP3.jpg");
}

// Turns one record into three kinds of row. Some keys are renamed on the way: growthValueType
// becomes growth, troopname soldierName, troopintro soldierType and skillintro skillInfo. The
// source decides the rest: List keeps lock and stores the caption of the type, Sale stores the
// caption too and has coin, and Picker has expCard, drops lock and leaves the type a number.
TEST_F(RecordsTest, GeneralRowsFollowTheStorageConvention) {
    const Json::Value g = parse(R"({"generalid":7,"generalname":"关羽","generallevel":"12","quality":6,
        "bingli":900,"tong":80,"yong":99,"zhi":60,"onformation":1,"lock":1,"pic":"gy","growthValueType":3,
        "troopname":"骑兵","troopintro":"冲锋","skillname":"s","skillintro":"si","type":3,"expCard":50,
        "coin":1200,"starLv":2})");
    engine::Dictionary* list = GeneralRecords::generalRow(g, GeneralRecords::Source::List);
    // The level was sent as text and the growth as a number; the row gives both back as text, so a
    // reader need not know which form the server chose.
    EXPECT_EQ(RecordDict::text(list, "generallevel"), "12");
    EXPECT_EQ(RecordDict::text(list, "growth"), "3");
    EXPECT_EQ(RecordDict::text(list, "soldierName"), "骑兵");
    EXPECT_EQ(RecordDict::text(list, "soldierType"), "冲锋");
    EXPECT_EQ(RecordDict::text(list, "skillName"), "s");
    EXPECT_EQ(RecordDict::text(list, "skillInfo"), "si");
    EXPECT_EQ(RecordDict::text(list, "type"), "法术");
    EXPECT_EQ(RecordDict::text(list, "lock"), "1");
    // The renamed key does not stay beside its new name, and expCard and coin belong to the other
    // sources. A screen that reads a row of the wrong source gets null for them.
    EXPECT_EQ(list->objectForKey("growthValueType"), nullptr);
    EXPECT_EQ(list->objectForKey("expCard"), nullptr);
    EXPECT_EQ(list->objectForKey("coin"), nullptr);

    engine::Dictionary* sale = GeneralRecords::generalRow(g, GeneralRecords::Source::Sale);
    EXPECT_EQ(RecordDict::text(sale, "type"), "法术");
    EXPECT_EQ(RecordDict::text(sale, "coin"), "1200");

    engine::Dictionary* picker = GeneralRecords::generalRow(g, GeneralRecords::Source::Picker);
    EXPECT_EQ(RecordDict::text(picker, "type"), "3");
    // number() works on this row because Picker keeps the bare 3. In a List or Sale row the same
    // key holds 法术, which is no number.
    EXPECT_EQ(RecordDict::number(picker, "type"), 3);
    EXPECT_EQ(RecordDict::text(picker, "expCard"), "50");
    EXPECT_EQ(picker->objectForKey("lock"), nullptr);

    // Missing keys and wrong types: "0" for numbers, "" for texts; a caption reads 0.
    engine::Dictionary* bare = GeneralRecords::generalRow(parse(R"({"tong":"x","pic":5,"type":[1]})"),
                                                          GeneralRecords::Source::List);
    // The field decides how a wrong type is read: tong is a number, so the text x gives 0, while
    // pic is a text, so the number 5 is kept as its digits.
    EXPECT_EQ(RecordDict::text(bare, "tong"), "0");
    EXPECT_EQ(RecordDict::text(bare, "generalname"), "");
    EXPECT_EQ(RecordDict::text(bare, "pic"), "5");
    // An array is no type, so the row gets the default caption. It is the caption that is stored,
    // which is why number() on the next line gives 0.
    EXPECT_EQ(RecordDict::text(bare, "type"), "普攻");
    EXPECT_EQ(RecordDict::number(bare, "type"), 0);
    EXPECT_EQ(RecordDict::number(nullptr, "tong"), 0);
    // A record that is no object still gives a row with as many entries as the full record did, so
    // a screen finds its keys even after a broken reply.
    EXPECT_EQ(GeneralRecords::generalRow(Json::Value("not an object"), GeneralRecords::Source::Picker)->count(),
              picker->count());
}

TEST_F(RecordsTest, WarSouls) {
    engine::Dictionary* full = GeneralRecords::warSoulRow(parse(R"({"chips":5,"needNum":0,"generalid":3})"));
    // The record has three of the seven keys. The other four are filled in, the names with an
    // empty text and the numbers with 0, so the row has the same shape whatever the server left
    // out.
    EXPECT_EQ(entries(full), (std::vector<std::pair<std::string, std::string>>{{"chips", "5"},
                                                                               {"generalid", "3"},
                                                                               {"generalname", ""},
                                                                               {"needNum", "0"},
                                                                               {"pic", ""},
                                                                               {"quality", "0"},
                                                                               {"starLv", "0"}}));
    // The total is chips plus needNum, the number still lacking. Here 5 + 0 = 5 and nothing is
    // lacking, so the general can be recruited; below, 7 + 3 = 10 with 3 lacking, so he cannot.
    EXPECT_EQ(GeneralRecords::warSoulTotal(full), 5);
    EXPECT_TRUE(GeneralRecords::canRecruit(full));
    engine::Dictionary* short3 = GeneralRecords::warSoulRow(parse(R"({"chips":7,"needNum":3})"));
    EXPECT_EQ(GeneralRecords::warSoulTotal(short3), 10);
    EXPECT_FALSE(GeneralRecords::canRecruit(short3));
    engine::Dictionary* huge =
        GeneralRecords::warSoulRow(parse(R"({"chips":2147483647,"needNum":2147483647})"));
    // Added as plain ints the two would overflow, since their sum is 4294967294; the total stops
    // at the largest int instead of turning negative.
    EXPECT_EQ(GeneralRecords::warSoulTotal(huge), 2147483647);
}

// Both strings are comma-separated lists with one entry per slot. An entry of expression opens its
// slot when it is a number other than 0, so 2 and -1 open it as 1 does; an empty entry or a word
// leaves it closed.
TEST_F(RecordsTest, SlotsOpenAndTheirLevels) {
    const struct {
        const char* expression;
        const char* levelLimit;
        std::vector<bool> open;            // slots 1-8
        // Levels are compared as texts because an empty levelLimit gives an empty text, which a
        // number could not tell from level 0.
        std::vector<std::string> levels;   // slots 1-8
    } cases[] = {
        {"1,1,0,1,0,1,1,1", "1,5,30,10,40,20,15,50",
         {true, true, false, true, false, true, true, true},
         {"1", "5", "30", "10", "40", "20", "15", "50"}},
        // Shorter lists: the last entry stands for the later slots.
        {"1,0", "10,20,30", {true, false, false, false, false, false, false, false},
         {"10", "20", "30", "30", "30", "30", "30", "30"}},
        {"2", "", {true, true, true, true, true, true, true, true}, {"", "", "", "", "", "", "", ""}},
        // Empty, not numbers, blanks.
        {"", "7", {false, false, false, false, false, false, false, false}, {"7", "7", "7", "7", "7", "7", "7", "7"}},
        {"a, 1 ,-1,,x", "", {false, true, true, false, false, false, false, false}, {"", "", "", "", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        Json::Value detail;
        detail["expression"] = c.expression;
        detail["levelLimit"] = c.levelLimit;
        // Slots count from 1 and the vectors from 0, hence slot - 1. Taking "a, 1 ,-1,,x": slot 1
        // is a word and closed, 2 opens despite the blanks, 3 opens, 4 is empty, 5 is a word, and
        // 6 to 8 repeat slot 5. With the levels "10,20,30", slots 4 to 8 repeat 30.
        for (int slot = 1; slot <= 8; ++slot) {
            EXPECT_EQ(GeneralRecords::slotOpen(detail, slot), c.open[slot - 1]) << "slot " << slot;
            EXPECT_EQ(GeneralRecords::slotOpenLevel(detail, slot), c.levels[slot - 1]) << "slot " << slot;
        }
        // Repeating the last entry ends at slot 8: for the expression "2" slots 1 to 8 are open,
        // but 0 and 9 stay closed.
        EXPECT_FALSE(GeneralRecords::slotOpen(detail, 0));
        EXPECT_FALSE(GeneralRecords::slotOpen(detail, 9));
        EXPECT_EQ(GeneralRecords::slotOpenLevel(detail, 9), "");
    }
    // Missing keys and a reply that is no object.
    EXPECT_FALSE(GeneralRecords::slotOpen(Json::Value(), 1));
    EXPECT_FALSE(GeneralRecords::slotOpen(Json::Value(3), 1));
    EXPECT_EQ(GeneralRecords::slotOpenLevel(Json::Value(Json::arrayValue), 1), "");
    // A number instead of the text list.
    EXPECT_TRUE(GeneralRecords::slotOpen(parse(R"({"expression":1})"), 5));

    // noAgg comes once as the text "20" and once as an array, and jcDef is missing. The text reads
    // as 20, the other two as 0, so one bad field does not spoil the rest of its group.
    const Json::Value m = parse(R"({"init":{"hp":100,"noAgg":"20"},"current":{"hp":130,"noAgg":[1]}})");
    EXPECT_EQ(GeneralRecords::attribute(m, "init", "hp"), 100);
    EXPECT_EQ(GeneralRecords::attribute(m, "init", "noAgg"), 20);
    EXPECT_EQ(GeneralRecords::attribute(m, "current", "hp"), 130);
    EXPECT_EQ(GeneralRecords::attribute(m, "current", "noAgg"), 0);
    EXPECT_EQ(GeneralRecords::attribute(m, "current", "jcDef"), 0);
}

TEST_F(RecordsTest, WornItemsFillTheirSlots) {
    // The reply mixes good and odd entries: a type sent as text, a type 20 that has no slot, two
    // types that share slot 8, and an element that is no object. The odd ones must not keep the
    // others from being found.
    const Json::Value m = parse(R"({"equip":[
        {"equipId":11,"equiptype":1,"equipname":"剑","quality":5,"pic":"s1","equipAttribute":"+30"},
        {"equipId":12,"equiptype":"11","equipname":"玉"},
        {"equipId":13,"equiptype":20},
        {"equipId":14,"equiptype":12},
        "junk"]})");
    // Looking up a worn item takes two steps: the items are first gathered by type, then
    // wornEquipInSlot() picks from that dictionary the one that fills a slot.
    engine::Dictionary* byType = EquipRecords::wornEquipByType(m);
    engine::Dictionary* weapon = EquipRecords::wornEquipInSlot(byType, 1);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(RecordDict::text(weapon, "equipname"), "剑");
    EXPECT_EQ(RecordDict::text(weapon, "equipAttribute"), "+30");
    // The record has no isUsing, so this is the default of a number field.
    EXPECT_EQ(RecordDict::text(weapon, "isUsing"), "0");
    // Slot 8 takes the first treasure of types 8 to 13.
    engine::Dictionary* treasure = EquipRecords::wornEquipInSlot(byType, 8);
    ASSERT_NE(treasure, nullptr);
    // Items 12 and 14 have types 11 and 12, so both could fill slot 8. Item 12 wins, being first
    // by type as well as in the reply.
    EXPECT_EQ(RecordDict::text(treasure, "equipId"), "12");
    // 20 is asked for because an item of that type is in the reply: a type must not pass for a
    // slot number.
    for (int slot : {0, 2, 3, 4, 5, 6, 7, 9, 20}) EXPECT_EQ(EquipRecords::wornEquipInSlot(byType, slot), nullptr);
    EXPECT_EQ(EquipRecords::wornEquipInSlot(nullptr, 1), nullptr);
    // An equip that is no array gives an empty dictionary and not null, so the caller can go
    // straight on to look up slots.
    EXPECT_EQ(EquipRecords::wornEquipByType(parse(R"({"equip":{"a":1}})"))->count(), 0u);
}

TEST_F(RecordsTest, CandidateBagAndPropRows) {
    engine::Dictionary* candidate =
        EquipRecords::candidateEquipRow(parse(R"({"equipId":3,"generalName":"张飞","limitLv":"20"})"));
    EXPECT_EQ(RecordDict::text(candidate, "generalName"), "张飞");
    EXPECT_EQ(RecordDict::text(candidate, "limitLv"), "20");
    // Three keys were sent and ten come out, so the count shows that the missing fields are
    // present with their defaults.
    EXPECT_EQ(candidate->count(), 10u);

    engine::Dictionary* item = EquipRecords::bagItemRow(
        parse(R"({"id":9,"name":"甲","degradecoppercost":0,"chip":1,"goodsnum":3,"fnum":10,"intro":"i"})"));
    // Here seven keys become 19. A field added to or dropped from the bag row changes this number,
    // and the count must follow.
    EXPECT_EQ(item->count(), 19u);
    EXPECT_EQ(RecordDict::text(item, "name"), "甲");
    EXPECT_EQ(RecordDict::number(item, "fnum"), 10);
    EXPECT_EQ(RecordDict::text(item, "generalName"), "");
    EXPECT_EQ(RecordDict::text(item, "formal"), "0");

    engine::Dictionary* prop = EquipRecords::propRow(parse(R"({"propId":39,"image":"VIP3","count":2,"useable":0})"));
    // Comparing the whole row also shows that image and useable keep the names the server uses.
    EXPECT_EQ(entries(prop), (std::vector<std::pair<std::string, std::string>>{{"count", "2"},
                                                                               {"image", "VIP3"},
                                                                               {"intro", ""},
                                                                               {"propId", "39"},
                                                                               {"propName", ""},
                                                                               {"propType", "0"},
                                                                               {"qualityType", "0"},
                                                                               {"useable", "0"}}));
}

} // namespace
