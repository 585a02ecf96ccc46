#pragma once
// Background music and sound effects. There is no sound device: the engine
// keeps the state a player would have (what is loaded, playing or paused, the
// volumes) and records every call in order, so tests and the desktop run can
// see what the game asked for. Safe to call from any thread.
//
// With no clock behind the sound, an effect played once counts as finished at
// once; a looping effect plays until it is stopped or unloaded.

#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace engine {

// One recorded call: the method's name and its arguments as text (paths as
// given, flags "true"/"false", numbers in decimal).
struct AudioCall {
    std::string name;
    std::vector<std::string> args;
    bool operator==(const AudioCall&) const = default;
};

class SimpleAudioEngine {
public:
    enum class MusicState { Stopped, Playing, Paused };

    static SimpleAudioEngine* getInstance();
    // Back to the start: nothing loaded or playing, volumes 1, no calls recorded.
    static void end();

    // A null or empty path is recorded and otherwise ignored.
    void preloadBackgroundMusic(const char* path);
    void playBackgroundMusic(const char* path, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    // Volumes are clamped to 0..1.
    float getBackgroundMusicVolume() const;
    void setBackgroundMusicVolume(float volume);

    void preloadEffect(const char* path);
    // Loads the effect when needed; returns its id (never 0), or 0 for no path.
    unsigned int playEffect(const char* path, bool loop = false);
    void stopEffect(unsigned int soundId);
    // Drops the effect's data, stopping it where it still plays.
    void unloadEffect(const char* path);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    float getEffectsVolume() const;
    void setEffectsVolume(float volume);

    // What has been asked for, in order: the newest kMaxRecordedCalls calls.
    static constexpr std::size_t kMaxRecordedCalls = 1000;
    std::vector<AudioCall> getCalls() const;
    void clearCalls();

    MusicState getBackgroundMusicState() const;
    // The loaded track (kept by a stop without releaseData); empty when none.
    std::string getBackgroundMusicPath() const;
    bool isBackgroundMusicLooping() const;
    bool isEffectLoaded(const std::string& path) const;
    bool isEffectPlaying(unsigned int soundId) const;
    bool areEffectsPaused() const;

    SimpleAudioEngine(const SimpleAudioEngine&) = delete;
    SimpleAudioEngine& operator=(const SimpleAudioEngine&) = delete;

private:
    SimpleAudioEngine() = default;
    void record(std::string name, std::vector<std::string> args);
    void resetLocked();

    mutable std::mutex m_mutex;
    std::deque<AudioCall> m_calls;
    std::string m_musicPath;
    bool m_musicLoop = false;
    MusicState m_musicState = MusicState::Stopped;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    std::set<std::string> m_loadedEffects;
    std::map<unsigned int, std::string> m_loopingEffects;  // id -> path
    bool m_effectsPaused = false;
    unsigned int m_nextEffectId = 1;
};

} // namespace engine
