#pragma once
// The system clipboard. This platform offers none to the game: writes are
// dropped and reads give the empty text.

#include <string>

class GamePasteboard {
public:
    static void setPastebordString(const std::string& text);
    static std::string getPastebordString();
};
