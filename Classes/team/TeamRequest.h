#pragma once
// One locked request of the arena and weaving screens: the message id and
// its arguments as texts.

#include <initializer_list>
#include <string>

class TeamRequest {
public:
    static void send(int id, std::initializer_list<std::string> args = {});
};
