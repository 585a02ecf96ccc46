// A player's press puts on the wire the frame the client has always written
// for it, byte for byte: id 0x01 user 0x09 's' 0x02, the arguments joined by
// 0x09, 0x03, the MD5 of id, user, arguments and signing value, 0x04. The
// expected frames are built here with the fake peers' own MD5, for senders
// of the activity, social and team screens.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "activity/ActivityMainLayer.h"
#include "activity/MakeMoneyLayer.h"
#include "base/GlobalData.h"
#include "support/WalkTaps.h"
#include "social/MailListLayer.h"
#include "support/RefMd5.h"
#include "support/ScreenWalkFixture.h"
#include "team/TeamListLayer.h"
#include "ui/BaseButton.h"

namespace {

using testsupport::ReceivedCommand;
using testsupport::Tap;
using namespace walktaps;

struct Press {
    const char* name;
    std::vector<Tap> taps;  // the last one sends
    int id;
    std::vector<std::string> args;
};

void PrintTo(const Press& press, std::ostream* out) { *out << press.name; }

Tap moneyTreeFreeShake() {
    return Tap::node([]() -> engine::Node* {
        auto* centre = dynamic_cast<ActivityMainLayer*>(MainMenuLayer::getTopLayer());
        auto* tree = dynamic_cast<MakeMoneyLayer*>(centre ? centre->getPage() : nullptr);
        return tree ? tree->getFreeButton() : nullptr;
    }, "the money tree's free shake");
}

const Press kPresses[] = {
    {"MoneyTreeFreeShake", {activities(), moneyTreeFreeShake()}, MakeMoneyLayer::kFreeShakeMsg, {"0"}},
    // The mail button opens the list on the system box's first page.
    {"MailList", {mailButton()}, MailListLayer::kMsgList, {"3", "1", "10"}},
    // A new room's second member taken off its position: the confirmation's
    // notification carries the arguments.
    {"TeamRoomMemberRemoved",
     {dungeon(), Tap::at(241.5, 233), Tap::at(160, 92), Tap::at(283, 195), Tap::text("确定")},
     TeamListLayer::kMsgClosePosition, {"t1001", "3"}},
};

class CommandFrameTest : public testsupport::ScreenWalkTest, public ::testing::WithParamInterface<Press> {
protected:
    std::string expectedFrame(int id, const std::vector<std::string>& args) const {
        const std::string idText = std::to_string(id);
        const std::string user = GlobalData::getUserId();
        std::string joined, signedText = idText + user;
        for (std::size_t i = 0; i < args.size(); ++i) {
            joined += (i ? "\t" : "") + args[i];
            signedText += args[i];
        }
        return idText + '\x01' + user + "\x09s\x02" + joined + '\x03' +
               testsupport::refMd5Hex(signedText + server.signingKey()) + '\x04';
    }
};

TEST_P(CommandFrameTest, ThePressSendsTheFrameByteForByte) {
    const Press& press = GetParam();
    for (std::size_t i = 0; i + 1 < press.taps.size(); ++i) ASSERT_TRUE(walk->tap(press.taps[i])) << i;
    walk->mark();
    ASSERT_TRUE(walk->tap(press.taps.back()));
    std::optional<ReceivedCommand> sent;
    for (const ReceivedCommand& c : walk->requestsSinceMark()) {
        if (c.id == press.id && !sent) sent = c;
    }
    ASSERT_TRUE(sent.has_value()) << "no " << press.id;
    EXPECT_EQ(sent->raw, expectedFrame(press.id, press.args));
    EXPECT_TRUE(sent->signatureValid);
}

INSTANTIATE_TEST_SUITE_P(Senders, CommandFrameTest, ::testing::ValuesIn(kPresses),
                         [](const ::testing::TestParamInfo<Press>& info) { return std::string(info.param.name); });

} // namespace
