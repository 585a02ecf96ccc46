/*
 * Turns a secret into prefixed cipher text and back through a replaceable key store. Sealing puts
 * the prefix in front of the key store's answer; opening accepts only text with that prefix,
 * strips it and passes on the rest. Both directions share the key store held by the one instance,
 * so text sealed under one key store may not open after another is set.
 */
#include "platform/ProtectedStore.h"

#include "engine/base/Log.h"
#include "platform/ShellJni.h"

namespace {

// The shell's key store. An empty answer is a failure: no secret we keep is
// empty, and no cipher text is.
class ShellKeyStore : public ProtectedStore::KeyStore {
public:
    std::optional<std::string> seal(const std::string& secret) override { return call("seal", secret); }
    std::optional<std::string> open(const std::string& sealed) override { return call("open", sealed); }

private:
    static std::optional<std::string> call(const char* method, const std::string& text) {
        std::optional<std::string> out = ShellJni::callKeyStore(method, text);
        if (out && out->empty()) out.reset();
        return out;
    }
};

} // namespace

ProtectedStore* ProtectedStore::getInstance() {
    static ProtectedStore instance;
    return &instance;
}

ProtectedStore::ProtectedStore() = default;

void ProtectedStore::setKeyStore(std::unique_ptr<KeyStore> keyStore) { m_keyStore = std::move(keyStore); }

ProtectedStore::KeyStore& ProtectedStore::keyStore() {
    // Created on first need, so a key store set earlier is kept, and setting null brings the
    // shell's back at the next call.
    if (!m_keyStore) m_keyStore = std::make_unique<ShellKeyStore>();
    return *m_keyStore;
}

std::optional<std::string> ProtectedStore::protect(const std::string& secret) {
    std::optional<std::string> sealed = keyStore().seal(secret);
    // ShellKeyStore already turns an empty answer into nullopt; this covers key stores put in by
    // setKeyStore, so a bare prefix is never returned.
    if (!sealed || sealed->empty()) {
        engine::log("ProtectedStore: the key store cannot protect a secret, it is not kept");
        return std::nullopt;
    }
    return kSealedPrefix + *sealed;
}

// A backward search from position 0 can match only at the start, so "xsealed1:" does not count.
bool ProtectedStore::isProtected(const std::string& stored) { return stored.rfind(kSealedPrefix, 0) == 0; }

std::optional<std::string> ProtectedStore::reveal(const std::string& stored, const std::string& what) {
    std::optional<std::string> secret;
    // Cuts the eight prefix characters: "sealed1:abc" hands "abc" to the key store. Text without
    // the prefix never reaches it and ends in the same log line as a failed opening.
    if (isProtected(stored)) secret = keyStore().open(stored.substr(std::char_traits<char>::length(kSealedPrefix)));
    if (!secret) engine::log("ProtectedStore: the protected value of %s does not open", what.c_str());
    return secret;
}
