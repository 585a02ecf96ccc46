#pragma once
// Where the platform's reports lead in the game. The login screens and the
// customer service build on this folder, so their entry points come in as
// routes that AppDelegate::installSeams installs (removeSeams takes them
// away). A report that finds no route is dropped.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ShellRoutes {
public:
    struct Routes {
        // A channel login: the platform's check, then the game login
        // (LoginBackLayer::checkingFalmeUin). False when no login screen is up.
        std::function<bool(const std::string& userId, const std::string& sessionId)> channelLogin;
        // The game login for an account name (LoginBackLayer::loginGame).
        // False when no login screen is up.
        std::function<bool(const std::string& name)> accountLogin;
        // Back to a fresh login screen (LoginBackLayer::logout).
        std::function<void()> logout;
        // The customer service's picked image, from any thread
        // (ServicePlatform::queuePickedImage).
        std::function<void(std::vector<uint8_t> bytes)> pickedImage;
    };

    static void install(Routes routes);
    static const Routes& installed();
};
