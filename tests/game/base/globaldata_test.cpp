/*
 * Checks GlobalData, the state that the game's screens share: its starting values, its bounded
 * histories, its reset and its life as a singleton. Tests that need known values build an object
 * of their own and leave the instance alone. The user id, gold and copper are static, so they
 * belong to no single object, and what one test sets is still there for the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/GlobalData.h"
#include "engine/base/Values.h"

namespace {
// A fresh object, whatever other tests did to the singleton. The accessors
// are virtual: this fails to build otherwise.
struct FreshGlobalData : GlobalData {
    int getlevel() const override { return GlobalData::getlevel(); }
};

using GlobalDataTest = ::testing::Test;
}

TEST_F(GlobalDataTest, StartsEmptyWithItsTrueFlags) {
    FreshGlobalData d;
    EXPECT_EQ(d.getstrength(), 0.0f);
    EXPECT_EQ(d.getmaxExp(), 0.0f);
    EXPECT_EQ(d.getlevel(), 0);
    EXPECT_EQ(d.getvipRank(), 0);
    EXPECT_EQ(d.getname(), "");
    EXPECT_EQ(d.getguideStep(), 0);
    EXPECT_EQ(d.getIsChat(), 0.0f);
    EXPECT_TRUE(d.getTaskVectort().empty());
    EXPECT_FALSE(d.getIsbowGuide());
    EXPECT_FALSE(d.getIsFightLayer());
    EXPECT_EQ(d.getPlaceGuideFlag(), 0);
    EXPECT_EQ(d.getisExistWeaveTeam(), 0);
    EXPECT_FALSE(d.getisBossListOrTeam());
    EXPECT_FALSE(d.getshowTeamBtnAnimation());
    // These three start as true, unlike the flags above, so filling the object with zeros would
    // not give the right start.
    EXPECT_TRUE(d.getshowTeamBtn());
    EXPECT_TRUE(d.getMainPage());
    EXPECT_TRUE(d.getTeamShowFaultResult());
    EXPECT_TRUE(d.playerData.isNull());
    EXPECT_TRUE(d.generals.isNull());
    // The lists exist from construction on and are empty, so a screen can append to them without
    // creating them first.
    for (engine::Array* list : {d.marqueeTexts, d.playerChat, d.edictChat, d.systemChat}) {
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count(), 0u);
    }
    ASSERT_NE(d.teamInviteInfo, nullptr);
    EXPECT_EQ(d.teamInviteInfo->count(), 0u);
}

TEST_F(GlobalDataTest, UserIdIsUnsignedDecimal) {
    GlobalData::setUserId(1024);
    EXPECT_EQ(GlobalData::getUserId(), "1024");
    // The id comes in as a signed int and is written as an unsigned 32-bit number: -1 becomes
    // 4294967296 - 1.
    GlobalData::setUserId(-1);
    EXPECT_EQ(GlobalData::getUserId(), "4294967295");
    // The lowest int, written as a subtraction because 2147483648 itself does not fit an int. Its
    // unsigned form is that same number without the sign.
    GlobalData::setUserId(-2147483647 - 1);
    EXPECT_EQ(GlobalData::getUserId(), "2147483648");

    GlobalData::setUserGold(12);
    // Unlike the id, the amounts keep their sign.
    GlobalData::setUserCopper(-3);
    EXPECT_EQ(GlobalData::getUserGold(), 12);
    EXPECT_EQ(GlobalData::getUserCopper(), -3);
}

TEST_F(GlobalDataTest, TaskListIsReturnedAsACopy) {
    FreshGlobalData d;
    d.setTaskVectort({"1", "3"});
    std::vector<std::string> copy = d.getTaskVectort();
    copy.push_back("5");
    copy[0] = "x";
    EXPECT_EQ(d.getTaskVectort(), (std::vector<std::string>{"1", "3"}));
}

TEST_F(GlobalDataTest, HistoriesKeepTheNewestHundred) {
    // Frees what earlier tests left in the pool, so that it is not freed later and does not upset
    // the count of live objects.
    engine::AutoreleasePool::getInstance()->drain();
    long before = engine::Ref::liveCount();
    {
        // The inner scope ends the life of d and its lists before the live objects are counted
        // again.
        FreshGlobalData d;
        // The numbers 0 to 249 go in and 100 stay, so the oldest 150 are dropped: the first line
        // left is 150 and the last 249.
        for (int i = 0; i < 250; ++i) GlobalData::appendBounded(d.playerChat, engine::String::createWithFormat("%d", i));
        engine::AutoreleasePool::getInstance()->drain();
        ASSERT_EQ(d.playerChat->count(), GlobalData::kHistoryLimit);
        EXPECT_EQ(d.playerChat->objectAt<engine::String>(0)->getString(), "150");
        EXPECT_EQ(d.playerChat->objectAt<engine::String>(99)->getString(), "249");
        // A null line or a null list is ignored, and the count stays as it was.
        GlobalData::appendBounded(d.playerChat, nullptr);
        GlobalData::appendBounded(nullptr, engine::String::create("x"));
        EXPECT_EQ(d.playerChat->count(), GlobalData::kHistoryLimit);
        // Frees the string offered to the null list: no list took it, so it would still count as
        // live.
        engine::AutoreleasePool::getInstance()->drain();
    }
    EXPECT_EQ(engine::Ref::liveCount(), before);  // dropped lines were freed
}

namespace {
// One overload for each kind of field, giving a value that differs from the one passed in, so the
// test need not know how a field starts.
float changed(float v) { return v + 1; }
int changed(int v) { return v + 1; }
// Without this overload a bool would go to the int one, and true + 1 turns back into true: the
// field would not change.
bool changed(bool v) { return !v; }
std::string changed(const std::string& v) { return v + "x"; }
std::vector<std::string> changed(std::vector<std::string> v) {
    v.push_back("x");
    return v;
}
void fill(engine::Array* a) { a->addObject(engine::String::create("x")); }
void fill(engine::Dictionary* d) { d->setObject(engine::String::create("x"), "k"); }
} // namespace

// Walks the same list that declares the fields, so a new field is covered
// without touching this test.
TEST_F(GlobalDataTest, ResetPutsEveryFieldBackAndEmptiesTheLists) {
    FreshGlobalData d;
    const FreshGlobalData fresh;
    std::vector<engine::Ref*> lists;
// Each macro handles one kind of entry in the field list. The check after the set makes sure that
// the value really moved; otherwise the comparison after reset() could pass with nothing to undo.
#define CHANGE_FIELD(T, name, initial)                 \
    d.set##name(changed(d.get##name()));              \
    EXPECT_NE(d.get##name(), fresh.get##name()) << #name;
#define CHANGE_FIELD_REF(T, name) CHANGE_FIELD(T, name, T())
#define CHANGE_MEMBER(T, name) d.name["x"] = 1;
// Notes the address of each list in the order of the walk. The second walk takes them out with
// list++ in the same order, so each list meets its own address.
#define CHANGE_LIST(T, name, make) \
    fill(d.name);                  \
    lists.push_back(d.name);
#define CHANGE_SHARED(T, name, initial) GlobalData::name = changed(GlobalData::name);
    GLOBAL_DATA_FIELDS(CHANGE_FIELD, CHANGE_FIELD_REF, CHANGE_MEMBER, CHANGE_LIST, CHANGE_SHARED)

    d.reset();
    std::size_t list = 0;
#define SAME_FIELD(T, name, initial) EXPECT_EQ(d.get##name(), fresh.get##name()) << #name;
#define SAME_FIELD_REF(T, name) SAME_FIELD(T, name, T())
#define SAME_MEMBER(T, name) EXPECT_EQ(d.name, T()) << #name;
// reset() must empty a list in place and not replace it: a screen that kept the pointer would
// otherwise go on showing the old one.
#define SAME_LIST(T, name, make)                                       \
    EXPECT_EQ(d.name, lists[list++]) << #name " is the same object"; \
    EXPECT_EQ(d.name->count(), 0u) << #name;
// Compared with the initial value itself: fresh shares these members with d, so it would agree
// whatever reset() did.
#define SAME_SHARED(T, name, initial) EXPECT_EQ(GlobalData::name, initial) << #name;
    GLOBAL_DATA_FIELDS(SAME_FIELD, SAME_FIELD_REF, SAME_MEMBER, SAME_LIST, SAME_SHARED)
    EXPECT_EQ(GlobalData::getUserId(), "");
}

TEST_F(GlobalDataTest, TheInstanceOutlivesFramesAndKeepsWhatScreensSet) {
    GlobalData* data = GlobalData::Instance();
    const int level = data->getlevel();
    data->setlevel(level + 7);
    engine::Array* chat = data->playerChat;
    GlobalData::appendBounded(chat, engine::String::create("kept"));
    // The end of a frame frees what nothing holds: the singleton and its lists stay.
    engine::AutoreleasePool::getInstance()->drain();
    ASSERT_EQ(GlobalData::Instance(), data);
    EXPECT_EQ(GlobalData::Instance()->getlevel(), level + 7);
    ASSERT_EQ(GlobalData::Instance()->playerChat, chat);
    ASSERT_GT(chat->count(), 0u);
    EXPECT_EQ(chat->objectAt<engine::String>(chat->count() - 1)->getString(), "kept");
    // The instance lives on after this test, so the level and the added line are taken back.
    data->setlevel(level);
    chat->removeLastObject();
}
