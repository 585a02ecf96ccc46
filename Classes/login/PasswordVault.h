#pragma once
// Where the account dialogs keep passwords protected: a backend seals a
// password into an opaque text that can be stored, and opens it again, with
// a key held by the platform's protected store. Without a backend nothing
// can be sealed, so no password is stored at all.

#include <memory>
#include <string>

class PasswordVault {
public:
    class Backend {
    public:
        virtual ~Backend() = default;
        // false when the password cannot be sealed.
        virtual bool seal(const std::string& password, std::string& sealed) = 0;
        // false when the text does not open (another key, damaged text).
        virtual bool open(const std::string& sealed, std::string& password) = 0;
    };

    // Null removes the backend.
    static void setBackend(std::shared_ptr<Backend> backend);
    static bool hasBackend();

    static bool seal(const std::string& password, std::string& sealed);
    static bool open(const std::string& sealed, std::string& password);
};
