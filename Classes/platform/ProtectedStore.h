#pragma once
// Secrets the game keeps for a later login (a saved account's password),
// away from the plain user defaults and never written to the log.
//
// The store goes through a backend: the Java shell's protected storage once
// the shell offers one (setBackend); until then a stand-in keeps the secrets
// in a file of their own in the writable folder ("protected/secrets.plist",
// readable by the owner only), apart from the user defaults.

#include <memory>
#include <optional>
#include <string>

class ProtectedStore {
public:
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual bool put(const std::string& key, const std::string& secret) = 0;
        virtual std::optional<std::string> get(const std::string& key) = 0;
        virtual bool remove(const std::string& key) = 0;
    };

    static ProtectedStore* getInstance();

    // Null goes back to the stand-in.
    void setBackend(std::unique_ptr<Backend> backend);

    // False when the secret could not be kept.
    bool putSecret(const std::string& key, const std::string& secret);
    // "" when there is none.
    std::string getSecret(const std::string& key);
    bool hasSecret(const std::string& key);
    bool removeSecret(const std::string& key);

    // The stand-in's file, for the writable folder in use.
    static std::string standInPath();

private:
    ProtectedStore();
    Backend& backend();

    std::unique_ptr<Backend> m_backend;
};
