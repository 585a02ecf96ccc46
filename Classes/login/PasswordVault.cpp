/*
 * Hands sealing and opening to the one backend installed for the whole process; with none
 * installed, both calls return false.
 */
#include "login/PasswordVault.h"

#include "engine/base/Log.h"

namespace {
std::shared_ptr<PasswordVault::Backend>& backend() {
    static std::shared_ptr<PasswordVault::Backend> b;
    return b;
}
} // namespace

void PasswordVault::setBackend(std::shared_ptr<Backend> b) { backend() = std::move(b); }

bool PasswordVault::hasBackend() { return backend() != nullptr; }

bool PasswordVault::seal(const std::string& password, std::string& sealed) {
    // This copy of the pointer keeps the backend alive through the call, even if setBackend
    // replaces it meanwhile.
    std::shared_ptr<Backend> b = backend();
    if (!b) {
        engine::log("PasswordVault: no protected store, password not kept");
        return false;
    }
    return b->seal(password, sealed);
}

bool PasswordVault::open(const std::string& sealed, std::string& password) {
    std::shared_ptr<Backend> b = backend();
    return b && b->open(sealed, password);
}
