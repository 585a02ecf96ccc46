/*
 * Models an audio player as plain state behind one mutex. Each command locks, records itself with
 * its arguments as given, and only then validates them and changes the state, so ignored calls
 * show up in the record too. Queries lock as well but leave no record. Music is a single track
 * with a three-way state, while effects are a set of loaded paths plus a map of the looping
 * sounds.
 */
#include "engine/audio/SimpleAudioEngine.h"

#include <cstdio>
#include <utility>

namespace engine {

namespace {

// Null and the empty string both become empty text, so the record cannot tell them apart.
std::string text(const char* path) { return path ? std::string(path) : std::string(); }
std::string text(bool flag) { return flag ? "true" : "false"; }
std::string text(float value) {
    char buf[32];
    // %g keeps up to six significant digits and drops trailing zeros: 0.5 gives "0.5" and 1 gives
    // "1".
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
    return buf;
}

float clampVolume(float v) {
    if (!(v >= 0.0f)) return 0.0f;  // also NaN
    return v > 1.0f ? 1.0f : v;
}

} // namespace

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    // Built on the first call, which the language makes thread-safe, and owned here: callers must
    // not delete it.
    static SimpleAudioEngine engine;
    return &engine;
}

void SimpleAudioEngine::end() {
    SimpleAudioEngine* e = getInstance();
    std::lock_guard<std::mutex> lock(e->m_mutex);
    e->resetLocked();
}

// The caller must hold m_mutex; taking it here would deadlock, since std::mutex is not recursive.
void SimpleAudioEngine::resetLocked() {
    m_calls.clear();
    m_musicPath.clear();
    m_musicLoop = false;
    m_musicState = MusicState::Stopped;
    m_musicVolume = 1.0f;
    m_effectsVolume = 1.0f;
    m_loadedEffects.clear();
    m_loopingEffects.clear();
    m_effectsPaused = false;
    // Ids start over, so an id kept from before the reset may name a new sound.
    m_nextEffectId = 1;
}

// The caller must hold m_mutex. Call 1001 pushes out the oldest entry.
void SimpleAudioEngine::record(std::string name, std::vector<std::string> args) {
    m_calls.push_back(AudioCall{std::move(name), std::move(args)});
    // The record lives as long as the process: keep it bounded.
    if (m_calls.size() > kMaxRecordedCalls) m_calls.pop_front();
}

void SimpleAudioEngine::preloadBackgroundMusic(const char* path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    record("preloadBackgroundMusic", {text(path)});
    if (!path || !*path) return;
    // Preloading the current track leaves it playing or paused; a different path replaces it and
    // ends playback.
    if (m_musicPath != path) {
        m_musicPath = path;
        m_musicState = MusicState::Stopped;
    }
}

void SimpleAudioEngine::playBackgroundMusic(const char* path, bool loop) {
    std::lock_guard<std::mutex> lock(m_mutex);
    record("playBackgroundMusic", {text(path), text(loop)});
    if (!path || !*path) return;
    m_musicPath = path;
    m_musicLoop = loop;
    // Playing starts from any state, so it also lifts a pause.
    m_musicState = MusicState::Playing;
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
    std::lock_guard<std::mutex> lock(m_mutex);
    record("stopBackgroundMusic", {text(releaseData)});
    // Once stopped, the music cannot be resumed, even if the path is kept; it takes a new play
    // call.
    m_musicState = MusicState::Stopped;
    if (releaseData) {
        m_musicPath.clear();
        m_musicLoop = false;
    }
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    std::lock_guard<std::mutex> lock(m_mutex);
    record("pauseBackgroundMusic", {});
    // Only playing music can be paused. Otherwise a pause followed by a resume would start stopped
    // music.
    if (m_musicState == MusicState::Playing) m_musicState = MusicState::Paused;
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    std::lock_guard<std::mutex> lock(m_mutex);
    record("resumeBackgroundMusic", {});
    if (m_musicState == MusicState::Paused) m_musicState = MusicState::Playing;
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_musicState == MusicState::Playing;
}

float SimpleAudioEngine::getBackgroundMusicVolume() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_musicVolume;
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    std::lock_guard<std::mutex> lock(m_mutex);
    record("setBackgroundMusicVolume", {text(volume)});
    // The record holds the requested value and the field the clamped one: 1.5 is recorded as "1.5"
    // and stored as 1.
    m_musicVolume = clampVolume(volume);
}

void SimpleAudioEngine::preloadEffect(const char* path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    record("preloadEffect", {text(path)});
    if (path && *path) m_loadedEffects.insert(path);
}

unsigned int SimpleAudioEngine::playEffect(const char* path, bool loop) {
    std::lock_guard<std::mutex> lock(m_mutex);
    record("playEffect", {text(path), text(loop)});
    if (!path || !*path) return 0;
    m_loadedEffects.insert(path);
    unsigned int id = m_nextEffectId++;
    // After the largest unsigned value the counter wraps to 0, which means failure to callers, so
    // it moves on to 1.
    if (m_nextEffectId == 0) m_nextEffectId = 1;
    // Only looping sounds are tracked. A sound played once gets an id too, but isEffectPlaying is
    // false for it right away.
    if (loop) m_loopingEffects[id] = path;
    return id;
}

void SimpleAudioEngine::stopEffect(unsigned int soundId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    record("stopEffect", {std::to_string(soundId)});
    // An unknown id, or that of a sound played once, erases nothing.
    m_loopingEffects.erase(soundId);
}

void SimpleAudioEngine::unloadEffect(const char* path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    record("unloadEffect", {text(path)});
    if (!path) return;
    m_loadedEffects.erase(path);
    // Several looping sounds may share this path, so the whole map is scanned; erase returns the
    // next valid iterator.
    for (auto it = m_loopingEffects.begin(); it != m_loopingEffects.end();) {
        if (it->second == path) {
            it = m_loopingEffects.erase(it);
        } else {
            ++it;
        }
    }
}

void SimpleAudioEngine::pauseAllEffects() {
    std::lock_guard<std::mutex> lock(m_mutex);
    record("pauseAllEffects", {});
    // Looping sounds stay in the map, so isEffectPlaying remains true for them during a pause.
    m_effectsPaused = true;
}

void SimpleAudioEngine::resumeAllEffects() {
    std::lock_guard<std::mutex> lock(m_mutex);
    record("resumeAllEffects", {});
    m_effectsPaused = false;
}

void SimpleAudioEngine::stopAllEffects() {
    std::lock_guard<std::mutex> lock(m_mutex);
    record("stopAllEffects", {});
    m_loopingEffects.clear();
    // The pause is lifted as well, so effects played afterwards do not start out paused.
    m_effectsPaused = false;
}

float SimpleAudioEngine::getEffectsVolume() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_effectsVolume;
}

void SimpleAudioEngine::setEffectsVolume(float volume) {
    std::lock_guard<std::mutex> lock(m_mutex);
    record("setEffectsVolume", {text(volume)});
    m_effectsVolume = clampVolume(volume);
}

std::vector<AudioCall> SimpleAudioEngine::getCalls() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The caller gets a copy made under the lock and can read it while other threads go on
    // recording.
    return {m_calls.begin(), m_calls.end()};
}

void SimpleAudioEngine::clearCalls() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
}

SimpleAudioEngine::MusicState SimpleAudioEngine::getBackgroundMusicState() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_musicState;
}

std::string SimpleAudioEngine::getBackgroundMusicPath() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returned by value, because a reference would be read after the lock is gone.
    return m_musicPath;
}

bool SimpleAudioEngine::isBackgroundMusicLooping() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_musicLoop;
}

bool SimpleAudioEngine::isEffectLoaded(const std::string& path) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_loadedEffects.count(path) != 0;
}

bool SimpleAudioEngine::isEffectPlaying(unsigned int soundId) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_loopingEffects.count(soundId) != 0;
}

bool SimpleAudioEngine::areEffectsPaused() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_effectsPaused;
}

} // namespace engine
