/*
 * Checks the audio engine through the two things it lets a caller see: a record of the calls made
 * to it, and the state those calls lead to. The record holds each call's name and its arguments as
 * text, while music state, loaded effects, playing ids and volumes are asked for separately. The
 * two can differ on purpose, since a call that is refused or clamped is still recorded as it was
 * made.
 */
#include "engine/audio/SimpleAudioEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using engine::AudioCall;
using engine::SimpleAudioEngine;
using State = engine::SimpleAudioEngine::MusicState;

namespace {

// Gives each test a short name for the engine, which is one instance shared by the whole process.
class AudioEngineTest : public ::testing::Test {
protected:
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
};

TEST_F(AudioEngineTest, CallsAreRecordedInOrderWithTheirArguments) {
    audio->playBackgroundMusic("Music/default1.mp3", true);
    audio->setBackgroundMusicVolume(0.5f);
    unsigned int id = audio->playEffect("Music/BUTTON.ogg");
    audio->stopEffect(id);
    audio->unloadEffect("Music/BUTTON.ogg");
    audio->pauseBackgroundMusic();
    audio->pauseAllEffects();
    audio->resumeBackgroundMusic();
    audio->resumeAllEffects();
    audio->stopBackgroundMusic();

    // Left-out arguments are recorded with their defaults, hence the "false" for playEffect and
    // stopBackgroundMusic. The id is chosen by the engine, so the expected text is built from the
    // value it returned.
    const std::vector<AudioCall> expected = {
        {"playBackgroundMusic", {"Music/default1.mp3", "true"}},
        {"setBackgroundMusicVolume", {"0.5"}},
        {"playEffect", {"Music/BUTTON.ogg", "false"}},
        {"stopEffect", {std::to_string(id)}},
        {"unloadEffect", {"Music/BUTTON.ogg"}},
        {"pauseBackgroundMusic", {}},
        {"pauseAllEffects", {}},
        {"resumeBackgroundMusic", {}},
        {"resumeAllEffects", {}},
        {"stopBackgroundMusic", {"false"}},
    };
    EXPECT_EQ(audio->getCalls(), expected);

    audio->clearCalls();
    EXPECT_TRUE(audio->getCalls().empty());
    // Clearing the record keeps the state.
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.5f);
}

// Walks through the states. Pausing acts only on playing music and resuming only on paused music,
// so either call in another state changes nothing.
TEST_F(AudioEngineTest, BackgroundMusicMovesBetweenPlayingPausedAndStopped) {
    EXPECT_EQ(audio->getBackgroundMusicState(), State::Stopped);
    audio->pauseBackgroundMusic();  // nothing playing: stays stopped
    audio->resumeBackgroundMusic();
    EXPECT_EQ(audio->getBackgroundMusicState(), State::Stopped);

    audio->playBackgroundMusic("Music/default1.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->isBackgroundMusicLooping());

    audio->pauseBackgroundMusic();
    EXPECT_EQ(audio->getBackgroundMusicState(), State::Paused);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    audio->playBackgroundMusic("Music/battle.mp3", true);  // replaces the track
    EXPECT_EQ(audio->getBackgroundMusicPath(), "Music/battle.mp3");

    audio->stopBackgroundMusic();  // keeps the data
    EXPECT_EQ(audio->getBackgroundMusicState(), State::Stopped);
    EXPECT_EQ(audio->getBackgroundMusicPath(), "Music/battle.mp3");
    audio->resumeBackgroundMusic();  // a stopped track does not resume
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Passing true also gives up the track's data, and with it the path that a plain stop keeps.
    audio->stopBackgroundMusic(true);
    EXPECT_EQ(audio->getBackgroundMusicPath(), "");

    // A track that cannot be played leaves the music stopped, but the attempt still ends up in the
    // record.
    audio->playBackgroundMusic(nullptr, true);
    audio->playBackgroundMusic("", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getCalls().back(), (AudioCall{"playBackgroundMusic", {"", "true"}}));
}

TEST_F(AudioEngineTest, EffectsLoadPlayStopAndUnload) {
    // 0 stands for no effect; an id that was really given out is never 0.
    EXPECT_EQ(audio->playEffect(nullptr), 0u);
    EXPECT_EQ(audio->playEffect(""), 0u);

    audio->preloadEffect("Music/buy.ogg");
    EXPECT_TRUE(audio->isEffectLoaded("Music/buy.ogg"));
    // Playing loads a file that was not preloaded. Each play gets its own id, even for the same
    // file, so that one can be stopped without the other.
    unsigned int once = audio->playEffect("Music/BUTTON.ogg");
    unsigned int again = audio->playEffect("Music/BUTTON.ogg");
    EXPECT_NE(once, 0u);
    EXPECT_NE(once, again);
    EXPECT_TRUE(audio->isEffectLoaded("Music/BUTTON.ogg"));
    EXPECT_FALSE(audio->isEffectPlaying(once)) << "a one-shot effect ends at once without a device";

    // A one-shot is over at once, so the checks on stopping and unloading need looping effects,
    // which go on playing.
    unsigned int loopA = audio->playEffect("Music/rain.ogg", true);
    unsigned int loopB = audio->playEffect("Music/wind.ogg", true);
    unsigned int loopC = audio->playEffect("Music/fire.ogg", true);
    EXPECT_TRUE(audio->isEffectPlaying(loopA));
    audio->stopEffect(loopA);
    audio->stopEffect(12345);  // unknown id: ignored
    EXPECT_FALSE(audio->isEffectPlaying(loopA));

    // Unloading stops the effect that uses the file, here loopB, and leaves loopC alone.
    audio->unloadEffect("Music/wind.ogg");
    EXPECT_FALSE(audio->isEffectPlaying(loopB));
    EXPECT_FALSE(audio->isEffectLoaded("Music/wind.ogg"));
    EXPECT_TRUE(audio->isEffectPlaying(loopC));

    audio->pauseAllEffects();
    EXPECT_TRUE(audio->areEffectsPaused());
    audio->resumeAllEffects();
    EXPECT_FALSE(audio->areEffectsPaused());

    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(loopC));
    EXPECT_TRUE(audio->isEffectLoaded("Music/fire.ogg")) << "stopping keeps the data";
}

TEST_F(AudioEngineTest, VolumesAreClampedToZeroToOne) {
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(audio->getEffectsVolume(), 1.0f);
    // NaN is a case of its own because every ordered comparison with it is false, so a plain clamp
    // could let it through; it has to end as 0. Infinity is treated like any value that is too
    // large.
    const struct {
        float in, out;
    } cases[] = {{0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {-0.5f, 0.0f}, {3.0f, 1.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                 {std::numeric_limits<float>::infinity(), 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        audio->setBackgroundMusicVolume(c.in);
        audio->setEffectsVolume(c.in);
        EXPECT_EQ(audio->getBackgroundMusicVolume(), c.out);
        EXPECT_EQ(audio->getEffectsVolume(), c.out);
    }
    // The record shows what was asked, before clamping.
    EXPECT_EQ(audio->getCalls()[8], (AudioCall{"setBackgroundMusicVolume", {"3"}}));
}

// Makes five calls more than the record can hold. The oldest five, e0 to e4, have to fall out, so
// e5 comes first and the last call made is still at the end.
TEST_F(AudioEngineTest, RecordKeepsOnlyTheNewestCalls) {
    const std::size_t total = SimpleAudioEngine::kMaxRecordedCalls + 5;
    for (std::size_t i = 0; i < total; ++i) audio->preloadEffect(("e" + std::to_string(i)).c_str());
    auto calls = audio->getCalls();
    ASSERT_EQ(calls.size(), SimpleAudioEngine::kMaxRecordedCalls);
    EXPECT_EQ(calls.front().args[0], "e5");
    EXPECT_EQ(calls.back().args[0], "e" + std::to_string(total - 1));
}

} // namespace
