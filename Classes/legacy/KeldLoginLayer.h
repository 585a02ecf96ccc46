#pragma once
// An invisible step of the login phase: logs in again with the publisher
// account saved on the device, or goes on with the game login at once, or
// falls back to the publisher login dialog, and then removes itself. No
// screen constructs it: there is no create function.

#include <string>

#include "base/GameLayer.h"

namespace engine {
class HttpClient;
class HttpResponse;
}

class KeldLoginLayer : public GameLayer {
public:
    // The longest reply taken as an account name.
    static constexpr std::size_t kMaxNameBytes = 64;

    KeldLoginLayer();
    bool init() override;

    void keldLogin();
    void keldmLoginData(engine::HttpClient* client, engine::HttpResponse* response);

    // Whether a reply of the account site can be an account name: two to
    // kMaxNameBytes bytes on one line, without blanks, control bytes or "<".
    static bool isAccountName(const std::string& reply);

    std::string typeName() const override { return "KeldLoginLayer"; }
};
