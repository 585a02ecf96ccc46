/*
 * Stands in for a clipboard, storing nothing and returning empty text.
 */
#include "socket/GamePasteboard.h"

void GamePasteboard::setPastebordString(const std::string&) {}

std::string GamePasteboard::getPastebordString() { return std::string(); }
