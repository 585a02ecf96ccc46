#pragma once
// What the publisher-account dialogs share: the account site's addresses
// (settings accountSiteLoginBase and accountSiteMainBase), its forms' fixed
// values, the meaning of its one-character reply codes, and the account
// kept on the device: "uname" (the name, plain) and "pwd" (the password,
// kept in the user defaults only as cipher text under the platform's key).

#include <string>

#include "base/TouchPriority.h"
#include "engine/base/Selectors.h"

namespace engine {
class EditBox;
class Node;
}
class BaseButton;

class AccountSite {
public:
    static constexpr const char* kLoginPath = "mobile/iphone/user/login.php?";
    static constexpr const char* kRegisterPath = "mobile/iphone/user/reg.php?";
    static constexpr const char* kBindPath = "mobile/iphone/user/bind.php?";
    static constexpr const char* kLookupPath = "mobile/iphone/user/getAccount.php?";
    static constexpr const char* kFrom = "bs_ios";
    static constexpr const char* kGameId = "1005";

    static constexpr const char* kNameKey = "uname";
    static constexpr const char* kPasswordKey = "pwd";
    static constexpr const char* kDeviceKey = "DefaultUserID";

    enum class Form { Login, Register, Bind };

    // The login host (log-in, registration, binding) and the main host
    // (look-up) followed by path.
    static std::string loginUrl(const char* path);
    static std::string mainUrl(const char* path);

    // The toast for a reply of form that does not name an account; empty
    // when the reply is an account name (longer than one character and not
    // a code). A bind reply "7" (bound already) is not a failure here: see
    // isBoundAlready.
    static std::string failureText(Form form, const std::string& reply);
    static bool isBoundAlready(const std::string& reply) { return reply == "7"; }
    // The bound account's name from a look-up reply; empty when it names none.
    static std::string lookedUpAccount(const std::string& reply);

    // Passwords. The user default (key) holds only the password's protected
    // form (ProtectedStore: cipher text under the platform's key). Reading
    // gives the password, or "" (logged) when the protected form does not
    // open; a value an earlier client left in plain text is accepted and
    // written back protected (and flushed). Writing keeps the protected form,
    // or keeps nothing and returns false when it cannot be protected.
    // Writing and clearing do not flush.
    static std::string readPassword(const std::string& key);
    static bool writePassword(const std::string& key, const std::string& password);
    static void clearPassword(const std::string& key);

    // ---- the dialogs' rows -----------------------------------------------------
    static constexpr int kTouchPriority = TouchPriority::kDialog;
    static constexpr float kBoxWidth = 150;
    static constexpr float kBoxHeight = 24;
    // One input row centred at y: the row's background, its label on the
    // left and an edit box (masked when password) at x = window centre + 5.
    static engine::EditBox* addInputRow(engine::Node* dialog, const char* label, float y, bool password);
    // A dialog button with the common frames, at kTouchPriority.
    static BaseButton* addButton(engine::Node* dialog, const char* label, int id, engine::SEL_EventHandler selector,
                                 float x, float y);

    // Saves the account of a successful log-in, registration or binding:
    // "uname" and "pwd", then a flush.
    static void saveAccount(const std::string& name, const std::string& password);
};
