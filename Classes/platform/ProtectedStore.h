#pragma once
// Secrets the game keeps for a later login (a saved account's password).
// They are kept only as cipher text: the key stays in the platform's
// protected key store (the Java shell's, reached through ShellJni), which
// seals a secret into cipher text and opens it again. The library never
// holds the key; the caller stores the sealed text wherever the secret
// would have gone (the user defaults "pwd" and "key" + i).
//
// Stored form: kSealedPrefix followed by the key store's cipher text
// (base64 of a 12-byte nonce, the AES-GCM cipher text and its 16-byte tag).
// Any other text is not protected: a plain value an earlier client wrote.
//
// Without a JVM (no shell) there is no key store: protect() fails, so
// nothing is kept, and a sealed value does not open. Tests put a key store
// of their own in with setKeyStore. Neither secrets nor sealed values are
// ever logged.

#include <memory>
#include <optional>
#include <string>

class ProtectedStore {
public:
    static constexpr const char* kSealedPrefix = "sealed1:";

    class KeyStore {
    public:
        virtual ~KeyStore() = default;
        // The cipher text of secret; nullopt when it cannot be sealed.
        virtual std::optional<std::string> seal(const std::string& secret) = 0;
        // The secret of a cipher text from seal; nullopt when it does not
        // open (damaged, another key, no key).
        virtual std::optional<std::string> open(const std::string& sealed) = 0;
    };

    static ProtectedStore* getInstance();

    // Null goes back to the shell's key store.
    void setKeyStore(std::unique_ptr<KeyStore> keyStore);

    // The text to keep in place of secret; nullopt (logged) when no key
    // store could protect it: then nothing may be kept.
    std::optional<std::string> protect(const std::string& secret);
    // True for text that protect() wrote.
    static bool isProtected(const std::string& stored);
    // The secret of text that protect() wrote; nullopt (logged with what,
    // never with the value) when it does not open.
    std::optional<std::string> reveal(const std::string& stored, const std::string& what);

private:
    ProtectedStore();
    KeyStore& keyStore();

    std::unique_ptr<KeyStore> m_keyStore;
};
