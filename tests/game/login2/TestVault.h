#pragma once
// A protected store for tests: seals a password into "t:" and the hex of
// its bytes turned by a fixed mask, so that a sealed value never shows the
// password and opens only when it was sealed here.

#include <cstdio>
#include <memory>
#include <string>

#include "login/PasswordVault.h"

namespace login2test {

class TestVault : public PasswordVault::Backend {
public:
    bool seal(const std::string& password, std::string& sealed) override {
        sealed = "t:";
        char hex[3];
        for (unsigned char c : password) {
            std::snprintf(hex, sizeof hex, "%02x", c ^ 0xa5);
            sealed += hex;
        }
        ++seals;
        return true;
    }
    bool open(const std::string& sealed, std::string& password) override {
        if (sealed.rfind("t:", 0) != 0 || sealed.size() % 2 != 0) return false;
        password.clear();
        for (std::size_t i = 2; i + 1 < sealed.size(); i += 2) {
            password += static_cast<char>(std::stoi(sealed.substr(i, 2), nullptr, 16) ^ 0xa5);
        }
        return true;
    }
    int seals = 0;
};

// Installs a TestVault for the length of a scope.
struct VaultScope {
    VaultScope() : vault(std::make_shared<TestVault>()) { PasswordVault::setBackend(vault); }
    ~VaultScope() { PasswordVault::setBackend(nullptr); }
    std::shared_ptr<TestVault> vault;
};

} // namespace login2test
