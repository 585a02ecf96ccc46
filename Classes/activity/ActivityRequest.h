#pragma once
// The requests of the activity pages: every one goes out with the busy lock,
// its arguments as texts.

#include <initializer_list>
#include <string>

class ActivityRequest {
public:
    static void send(int id, std::initializer_list<std::string> args = {});
};
