#pragma once
// Tests of the battle playback without a game server: the connection scene
// with the hub up and the game's seams installed (the battle route among
// them), test packs in the writable folder searched before the packaged
// ones, audio recorded from a clean start, and the battle's global state
// (guide steps, the time scale) put back after the test. Replies are handed
// to the hub as the link would (deliverBattle).

#include <string>

#include "base/AnimatePacker.h"
#include "engine/scheduler/Scheduler.h"
#include "fight/GameFight.h"
#include "fight/GameFightResult.h"
#include "support/OfflineHubTest.h"

namespace testsupport {

class BattleScreenTest : public OfflineHubTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The hub gets the reply as from the link; the playback it started, or null.
    GameFight* deliverBattle(const std::string& body, int id = 20019);
    GameFight* fight() const;

    // Writes a file into the writable folder (searched first).
    void put(const std::string& name, const std::string& content);
    // A named skill's pack "fight/ptgj/<word>.xml" (centred and both
    // directional forms) over the packaged gesture sheet: `frames` frames
    // of `delay` seconds each.
    void putSkillPack(const std::string& word, int frames, float delay);

    // Game seconds that pass in the next frame.
    static float frameGameTime();
    // Steps frame by frame up to `seconds` of game time or until pred holds;
    // the game time it took, or -1 when pred never held.
    template <class Pred>
    float gameTimeUntil(Pred pred, float seconds) {
        float t = 0;
        while (t <= seconds) {
            if (pred()) return t;
            t += frameGameTime();
            harness().stepFrames(1);
        }
        return pred() ? t : -1;
    }
    bool resultShown() const;
    int audioCount(const std::string& effect) const;
};

} // namespace testsupport
