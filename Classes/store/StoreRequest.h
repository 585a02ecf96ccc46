#pragma once
// One locked request of the store's screens: the message id and its text
// arguments, queued on the link.

#include <initializer_list>
#include <string>

class StoreRequest {
public:
    static void send(int id, std::initializer_list<std::string> args = {});
    // Ids the server answers as whole numbers: "%d" text.
    static std::string number(long long value) { return std::to_string(value); }
    // Prop ids go out as unsigned decimal ("%u").
    static std::string unsignedNumber(int value);
};
