#pragma once
// A command with text arguments, built and queued in one call:
//
//   GameCommand::send(20008, {std::to_string(formationId), "3", "-1"});
//
// The arguments go through OutputMessage as they are (it strips the frame's
// separators); lock takes the busy lock for the id. Arguments that come as
// an array (a notification's payload) go as they are: null for none, an
// element that is not text as an empty argument.

#include <initializer_list>
#include <string>
#include <vector>

namespace engine {
class Array;
}

class GameCommand {
public:
    static void send(int id, std::initializer_list<std::string> args = {}, bool lock = true);
    static void send(int id, const std::vector<std::string>& args, bool lock = true);
    static void send(int id, engine::Array* args, bool lock = true);
    // A number as "%u" writes it (the id arguments of many requests).
    static std::string unsignedArg(int value);
    // An auto-released array of text objects.
    static engine::Array* args(const std::vector<std::string>& texts);
};
