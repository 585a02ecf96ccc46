// Walks through the guidebook hub, the prestige screen, the settings page
// and the customer-service centre: each entry opens its screen, each
// button there its sub-screen or dialog, and each close gives back the
// scene it was opened from (the guidebook's and the settings page's
// entries close the page they were opened from, so their screens go back
// to the home screen).
#include <gtest/gtest.h>

#include "support/WalkTaps.h"
#include "support/ScreenWalkFixture.h"

namespace {

using testsupport::Route;
using testsupport::Tap;
using namespace walktaps;

// The guidebook hub's entries, top to bottom, and the settings page's rows.
const Tap kLeaderboards = Tap::at(160, 210);
const Tap kPrestige = Tap::at(160, 130);
const Tap kEncyclopedia = Tap::at(160, 50);
const Tap kSoundAndAccount = Tap::at(160, 210);
const Tap kService = Tap::at(160, 130);
const Tap kNoticeBoard = Tap::at(160, 50);
// The encyclopedia's first portrait; the prestige screen's "官职委托" tab
// and its bottom row (officer 0).
const Tap kFirstPortrait = Tap::type("DicBtn");
const Tap kOfficialsTab = Tap::text("官职委托");
const Tap kOfficerZero = Tap::at(160, 218.75);

std::vector<Tap> guidebook(std::initializer_list<Tap> more) { return then(toFeature(3), more); }
std::vector<Tap> settings(std::initializer_list<Tap> more) { return then(toFeature(7), more); }

const Route kRoutes[] = {
    // ---- the guidebook hub ----
    {.name = "Leaderboards", .taps = guidebook({kLeaderboards}), .top = "LeaderboardMainLayer",
     .close = frameClose(), .undoes = 2},
    {.name = "Prestige", .taps = guidebook({kPrestige}), .top = "ParentLayer", .close = frameClose(), .undoes = 2},
    {.name = "Encyclopedia", .taps = guidebook({kEncyclopedia}), .top = "RollPartVisibleLayer",
     .close = frameClose(), .undoes = 2},
    // The popup's close shows the encyclopedia again, nothing else.
    {.name = "EncyclopediaGeneral", .taps = guidebook({kEncyclopedia, kFirstPortrait}), .top = "PopUpInfoLayer",
     .close = frameClose()},
    // The dialog's close leaves the officials: no second dialog.
    {.name = "PrestigeAppoint", .taps = guidebook({kPrestige, kOfficialsTab, kOfficerZero}), .top = "AppointDialog",
     .close = Tap::at(284, 315)},
    // ---- the settings page ----
    {.name = "SoundAndAccount", .taps = settings({kSoundAndAccount}), .top = "SettingLayerPlus",
     .close = frameClose(), .undoes = 2},
    {.name = "ServiceCentre", .taps = settings({kService}), .top = "ServiceMainLayer", .close = frameClose(),
     .undoes = 2},
    {.name = "SettingsNoticeBoard", .taps = settings({kNoticeBoard}), .top = "NoticeNewLayer",
     .close = Tap::at(260, 435)},
};

class GuidebookWalkTest : public testsupport::ScreenWalkTest, public ::testing::WithParamInterface<Route> {};

TEST_P(GuidebookWalkTest, OpensAndCloses) { runRoute(*walk, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Guidebook, GuidebookWalkTest, ::testing::ValuesIn(kRoutes), testsupport::routeName);

} // namespace
