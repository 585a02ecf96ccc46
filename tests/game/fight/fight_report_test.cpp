// The battle report parser: sides, operations, malformed input, and the
// result screen's record of a reply.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/JsonRead.h"
#include "fight/FightReport.h"
#include "game/fight/FightTestSupport.h"

namespace fighttest {
namespace {

// Starts from a fresh report each time, so no places or operations carry over from one case to the
// next.
FightReport parseText(const std::string& text) {
    FightReport r;
    FightReport::parseReport(text, r);
    return r;
}

FightState st(int place, const char* state, int value) { return FightState{place, state, value}; }

// `filled` counts as 0 or 1 when added, so the sum is the number of cards on both sides together.
int filledCount(const FightReport& r) {
    int n = 0;
    for (const FightPlace& p : r.places) n += p.filled;
    return n;
}

TEST(FightReportTest, NumbersMustBeWholeDecimalIntegers) {
    struct Case {
        const char* text;
        int value;
    };
    // The whole text must be a number that fits an int, with at most one sign and no spaces;
    // anything else reads 0. This is stricter than StrExt::stringToNum, which reads "12ab" as 12.
    // At the limit, 2147483647 is kept, and one more reads 0 instead of wrapping or stopping at
    // the maximum.
    const Case cases[] = {{"350", 350}, {"-30", -30}, {"+5", 5},   {"0", 0},   {"12ab", 0}, {"ab", 0},
                          {"", 0},      {" 7", 0},    {"7 ", 0},   {"-", 0},   {"+-3", 0},  {"--3", 0},
                          {"1.5", 0},   {"0x10", 0},  {"2147483647", 2147483647}, {"2147483648", 0},
                          {"-2147483648", -2147483647 - 1}, {"99999999999999999999", 0}};
    for (const Case& c : cases) EXPECT_EQ(FightReport::readNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(FightReportTest, SidesFillPlacesInOrderAndNameZeroIsEmpty) {
    // The empty braces make a card without a name, which side() writes as seven "0" fields. Archer
    // therefore stays in the third place instead of moving up to the second.
    const FightReport r = parseText(report({{"Guard", 1200, 1200, 4, 5, "1001", 30}, {}, {"Archer", 800, 600, 2, 6}},
                                           {{"Boss", 5000, 4000, 7, 9}}, {}));
    const FightPlace& guard = r.places[0];
    EXPECT_TRUE(guard.filled);
    EXPECT_EQ(guard, (FightPlace{true, "Guard", "1001", 30, 5, 1200, 1200, 4}));
    EXPECT_FALSE(r.places[1].filled);
    EXPECT_EQ(r.places[2].name, "Archer");
    EXPECT_EQ(r.places[2].hp, 600);
    // Each side has nine places, so the second side starts at index 9.
    EXPECT_EQ(r.places[9].name, "Boss");
    EXPECT_EQ(filledCount(r), 3);
    EXPECT_TRUE(r.operations.empty());
    // The tens digit of a place number is the side and the units digit the place from 1 to 9. So
    // 11 gives (1 - 1) * 9 + (1 - 1) = 0, and 29 gives (2 - 1) * 9 + (9 - 1) = 17.
    EXPECT_EQ(FightReport::placeIndex(11), 0);
    EXPECT_EQ(FightReport::placeIndex(29), 17);
    // Numbers outside 11 to 19 and 21 to 29 give -1, which must be ruled out before it is used as
    // an index into places.
    for (int none : {0, 10, 20, 30, -11, 110}) EXPECT_EQ(FightReport::placeIndex(none), -1) << none;
}

TEST(FightReportTest, ShortOrMissingSidesLeaveTheirPlacesEmpty) {
    // Side A stops inside place 2 (six of its seven fields), side B is missing.
    const FightReport cut = parseText("0|0|0|A|p|1|1|10|10|1|B|p|1|2|10|10");
    EXPECT_TRUE(cut.places[0].filled);
    // After the three leading fields A takes seven, and B has just six left. A place that is cut
    // short is dropped whole, not filled up with a default quality.
    EXPECT_FALSE(cut.places[1].filled);
    EXPECT_EQ(filledCount(cut), 1);
    // Nine "0" names show no card; two sections and a ";" have no operation.
    EXPECT_EQ(filledCount(parseText(side({}) + ";" + side({}) + ";")), 0);
    EXPECT_TRUE(parseText(side({{"A"}}) + ";" + side({{"B"}}) + ";").operations.empty());
    EXPECT_EQ(filledCount(parseText("")), 0);
    EXPECT_EQ(filledCount(parseText(";;;")), 0);
}

TEST(FightReportTest, OperationsAsTheReportWritesThem) {
    struct Case {
        const char* section;
        bool kept;
        // How the fields land here: FI_ZT has four, and its number goes to the sixth member. The
        // other types need five, and their fifth field goes to the fourth member, before the word.
        // Triples of place, state and number may follow them and fill the last member.
        FightOperation op;
    };
    const Case cases[] = {
        {"FI_GJ|11|21|SK_PT|0|21|FI_SH|350|11|FI_SQ|25", true,
         {"FI_GJ", 11, 21, 0, "SK_PT", 0, {st(21, "FI_SH", 350), st(11, "FI_SQ", 25)}}},
        {"FI_GJ|11|21|SK_PT|0", true, {"FI_GJ", 11, 21, 0, "SK_PT", 0, {}}},
        {"FI_JC|12|0|SK_GW|0|21|FI_SQ|-30|22|FI_SH|100", true,
         {"FI_JC", 12, 0, 0, "SK_GW", 0, {st(21, "FI_SQ", -30), st(22, "FI_SH", 100)}}},
        {"FI_GJ|11|21|SK_PT|0|21|FI_DD|FI_CS", true, {"FI_GJ", 11, 21, 0, "SK_PT", 0, {st(21, "FI_DD", 0)}}},
        // A last incomplete triple is ignored (one and two trailing fields).
        {"FI_GJ|11|21|SK_PT|0|21|FI_SH|350|11", true, {"FI_GJ", 11, 21, 0, "SK_PT", 0, {st(21, "FI_SH", 350)}}},
        {"FI_GJ|11|21|SK_PT|0|21|FI_SH|350|11|FI_SQ", true, {"FI_GJ", 11, 21, 0, "SK_PT", 0, {st(21, "FI_SH", 350)}}},
        {"FI_ZT|15|ST_TB|1", true, {"FI_ZT", 15, 0, 0, "ST_TB", 1, {}}},
        {"FI_ZT|15|ST_TB|1|99|extra", true, {"FI_ZT", 15, 0, 0, "ST_TB", 1, {}}},
        {"FI_ZF|13|24|FI_BJ|0|24|FI_SH|900", true, {"FI_ZF", 13, 24, 0, "FI_BJ", 0, {st(24, "FI_SH", 900)}}},
        {"FI_GJ|12|22|SK_LY|1", true, {"FI_GJ", 12, 22, 1, "SK_LY", 0, {}}},
        // Unknown types are kept; malformed numbers read 0.
        {"FI_XX|1x|21|SK_PT|0|2a|FI_SH|3b", true, {"FI_XX", 0, 21, 0, "SK_PT", 0, {st(0, "FI_SH", 0)}}},
        {"FI_ZT|15", false, {}},
        {"FI_ZT|15|ST_TB", false, {}},
        {"FI_GJ|11|21|SK_PT", false, {}},
        {"FI_GJ", false, {}},
        {"|||", false, {}},
    };
    for (const Case& c : cases) {
        // The tested section stands before a known good operation, so a section that is wrongly
        // dropped, or that swallows its neighbour, shows in the count or in the last entry.
        const FightReport r = parseText(side({}) + ";" + side({}) + ";" + c.section + ";FI_ZT|11|FI_SQ|5");
        // Must stop the test on failure, because the lines below read operations[0] and back().
        ASSERT_EQ(r.operations.size(), c.kept ? 2u : 1u) << c.section;
        if (c.kept) {
            EXPECT_EQ(r.operations[0], c.op) << c.section;
        }
        // The operation after a dropped one still plays.
        EXPECT_EQ(r.operations.back(), (FightOperation{"FI_ZT", 11, 0, 0, "FI_SQ", 5, {}})) << c.section;
    }
    // Empty sections between operations are skipped.
    EXPECT_EQ(parseText(";;FI_ZT|11|FI_SQ|5;;;FI_ZT|12|FI_SQ|6;").operations.size(), 2u);
}

TEST(FightReportTest, AReplyWithoutAReportHasNoCardsAndNoOperations) {
    Json::Value body;
    ASSERT_TRUE(jsonParse(R"({"m":{"status":1,"exp":5,"battlereport":{"evaluate":2}}})", body));
    const FightReport r = FightReport::parse(body, 20019);
    EXPECT_EQ(filledCount(r), 0);
    EXPECT_TRUE(r.operations.empty());
    EXPECT_EQ(r.result.evaluate, 2);
    // Here battlereport is text, and below the whole body is. The parser has to check types before
    // it looks up members, because JsonCpp does not allow a lookup by key on a string value.
    ASSERT_TRUE(jsonParse(R"({"m":{"status":1,"battlereport":"text"}})", body));
    EXPECT_TRUE(FightReport::parse(body, 20019).operations.empty());
    EXPECT_TRUE(FightReport::parse(Json::Value("nonsense"), 20019).operations.empty());
}

TEST(FightReportTest, ParsingTheSameReplyTwiceGivesTheSameBattle) {
    const Json::Value body = fixtureReply(20019);
    const FightReport a = FightReport::parse(body, 20019);
    const FightReport b = FightReport::parse(body, 20019);
    EXPECT_EQ(a.places, b.places);
    EXPECT_EQ(a.operations, b.operations);
    // Both sides are full in this fixture: 2 * 9 = 18.
    EXPECT_EQ(filledCount(a), 18);
    EXPECT_GE(a.operations.size(), 10u);
    EXPECT_EQ(a.attackerName, "本地主公");
    EXPECT_EQ(a.defenderLevel, 31);
}

TEST(FightReportTest, ResultRecordFollowsTheBattleKind) {
    Json::Value m;
    ASSERT_TRUE(jsonParse(R"({"copper":300,"exp":40,"prestige":7,"exploit":9,"score":-15,"seriesKillScore":3,
        "battlereport":{"evaluate":2,"fround":6},"items":[{"pic":"1"}],"gainStatus":1,"guideDesc":"d",
        "jumpButtons":"1,2","isGuide":1,"generalLevel":30,"fGenerals":5,"isUpgrade":1,"isResult":1})", m));
    // For 20018 the two shared fields take copper and exp; the ids in the loop below fill the same
    // fields from prestige and exploit.
    const FightResultData campaign = FightResultData::read(m, 20018);
    EXPECT_EQ(campaign.copperOrPrestige, 300);
    EXPECT_EQ(campaign.expOrExploit, 40);
    // A campaign has no score of its own: the -15 and the 3 in the reply are ignored and read as
    // -1 and 0.
    EXPECT_EQ(campaign.score, -1);
    EXPECT_EQ(campaign.seriesKillScore, 0);
    EXPECT_EQ(campaign.isNotCampaign, 0);
    EXPECT_EQ(campaign.fround, 6);
    EXPECT_EQ(campaign.items.size(), 1u);
    EXPECT_EQ(campaign.jumpButtons, "1,2");
    for (int id : {22006, 60024, 12345}) {
        const FightResultData other = FightResultData::read(m, id);
        EXPECT_EQ(other.copperOrPrestige, 7) << id;
        EXPECT_EQ(other.expOrExploit, 9) << id;
        EXPECT_EQ(other.score, -15) << id;
        EXPECT_EQ(other.seriesKillScore, 3) << id;
        EXPECT_EQ(other.isNotCampaign, 1) << id;
    }
    // Missing keys and wrong types read 0, "" and an empty item list.
    ASSERT_TRUE(jsonParse(R"({"items":"x","guideDesc":5,"evaluate":"3"})", m));
    const FightResultData empty = FightResultData::read(m, 20019);
    // Text in place of the list becomes an empty array, so the items can be walked without a
    // check.
    EXPECT_TRUE(empty.items.isArray());
    EXPECT_EQ(empty.items.size(), 0u);
    // A number in a text field is converted instead of being dropped.
    EXPECT_EQ(empty.guideDesc, "5");
    EXPECT_EQ(empty.evaluate, 0);
    EXPECT_EQ(empty.isUpgrade, 0);
}

TEST(FightReportTest, AnOversizedReportIsCutToWhatABattleCanPlay) {
    std::string text = side({{"A"}}) + ";" + side({{"B"}});
    // Ten more than the limit, so the FI_GJ operation added after the loop also lies past the cut
    // in the first parse.
    for (std::size_t i = 0; i < FightReport::kMaxOperations + 10; ++i) text += ";FI_ZT|11|FI_SQ|1";
    text += ";FI_GJ|11|21|SK_PT|0";
    for (std::size_t i = 0; i < FightReport::kMaxStatesPerOperation + 5; ++i) text += "|21|FI_SH|1";
    EXPECT_EQ(parseText(text).operations.size(), FightReport::kMaxOperations);
    // rfind cuts that last operation out, together with its leading ";", and sets it behind two
    // empty sides. In the full text it is never reached, so its limit on states could not be
    // checked there.
    const FightReport one = parseText(side({}) + ";" + side({}) + text.substr(text.rfind(";FI_GJ")));
    ASSERT_EQ(one.operations.size(), 1u);
    EXPECT_EQ(one.operations[0].states.size(), FightReport::kMaxStatesPerOperation);
}

} // namespace
} // namespace fighttest
