#pragma once
// Settings packaged with the game (config/game_settings.json). Secret values
// in here are never written to the log.

#include <string>

class GameSettings {
public:
    static GameSettings* getInstance();

    // Parses the settings text: a JSON object whose "commandSigningKey" is
    // 32 lowercase hex digits. On failure logs what is wrong (never a value),
    // keeps the previous settings and returns false.
    bool loadFromText(const std::string& text);
    // path: a resource name, looked up along the engine's search paths, or
    // an absolute path.
    bool loadFromFile(const std::string& path);
    // The packaged file kPackagedPath, from the package itself (never a
    // file of that name in the writable folder).
    bool loadDefault();

    bool isLoaded() const { return m_loaded; }
    // The command signing value shared with the game server; loads the
    // packaged file on first use when nothing has been loaded. Empty when no
    // valid settings could be loaded.
    const std::string& getCommandSigningKey();

    static const char* const kPackagedPath;

private:
    GameSettings() = default;
    bool m_loaded = false;
    bool m_triedDefault = false;
    std::string m_commandSigningKey;
};
