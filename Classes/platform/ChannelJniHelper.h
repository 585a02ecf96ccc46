#pragma once
// The standard operations of a distribution channel's helper: each call goes
// to the Java shell's main activity (ShellJni). One derived singleton per
// channel; this build drives only SDKFalmeJniHelper.

#include <string>

#include "engine/base/Ref.h"

class ChannelJniHelper : public engine::Ref {
public:
    // The activity's "accountLogin": the shell shows the channel's account
    // login and reports it through Java_com_trom_rux_TarvoProject_startGame.
    void login();
    // The activity's "logout".
    void logout();
    // The activity's "showUserCenter".
    void showUserCenter();
    // The activity's four-argument "buyGold".
    void buy(const std::string& orderSerial, const std::string& productId, const std::string& productName,
             int price);

    // Text signature of the four-argument "buyGold".
    static constexpr const char* kBuyGoldSignature =
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V";

    // The static "getChannelId", or "an100" when it cannot be called.
    static std::string channelIdFromShell();
};

// The singleton operations of one helper class: a static instance pointer,
// created on the first call, released by the destroyer.
#define CHANNEL_HELPER_SINGLETON_DECL(Class, getter, destroyer, initName) \
public:                                                                  \
    static Class* getter();                                              \
    static void destroyer();                                             \
    void initName() {}                                                   \
                                                                         \
private:                                                                 \
    static Class* s_instance;

#define CHANNEL_HELPER_SINGLETON_DEF(Class, getter, destroyer) \
    Class* Class::s_instance = nullptr;                        \
    Class* Class::getter() {                                   \
        if (!s_instance) s_instance = new Class();             \
        return s_instance;                                     \
    }                                                          \
    void Class::destroyer() { engine::safeRelease(s_instance); }
