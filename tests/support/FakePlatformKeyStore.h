#pragma once
// The platform's key store for tests that run without the shell (no JVM):
// seals with a random key of its own object and a check value, so that a
// sealed text never shows its secret and a damaged or foreign one does not
// open. It can also be told to refuse, as a key store that is not there.
//
//   ProtectedStore::getInstance()->setKeyStore(std::make_unique<FakePlatformKeyStore>());
//   ...
//   ProtectedStore::getInstance()->setKeyStore(nullptr);  // back to the shell's

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "platform/ProtectedStore.h"

namespace testsupport {

class FakePlatformKeyStore : public ProtectedStore::KeyStore {
public:
    struct State {
        std::atomic<bool> refuse{false};
        std::atomic<int> seals{0};
        std::atomic<int> opens{0};
    };

    FakePlatformKeyStore();
    // state outlives the key store (ProtectedStore owns it), for a test to
    // switch and count.
    explicit FakePlatformKeyStore(std::shared_ptr<State> state);

    std::optional<std::string> seal(const std::string& secret) override;
    std::optional<std::string> open(const std::string& sealed) override;

private:
    std::string m_key;
    std::shared_ptr<State> m_state;
};

} // namespace testsupport
