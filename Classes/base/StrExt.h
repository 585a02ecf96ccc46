#pragma once
// Small text helpers shared by the screens. Text is UTF-8.

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

class StrExt {
public:
    // Pieces of text cut at every separator, empty pieces kept: "a,,b" gives
    // a, "", b; "" gives one empty piece. An empty separator gives the whole
    // text as one piece.
    static std::vector<std::string> split(std::string text, std::string separator);

    // Reads a number the way a text stream does (leading blanks, a sign,
    // digits up to the first non-digit). A text without a number gives 0.
    template <class T>
    static T stringToNum(const std::string& text) {
        std::istringstream in(text);
        T value{};
        if (!(in >> value)) return T{};
        return value;
    }

    static std::string intToString(int value);

    // Replaces every occurrence of from by to, left to right, never
    // rescanning inserted text. An empty from changes nothing.
    static std::string& replace_all_distinct(std::string& text, const std::string& from, const std::string& to);

    // Display length: bytes below 0x80 count one, the others one per three.
    // Null gives 0.
    static int getAbcAndHanjaCount(const char* text);

    // A copy of text with pattern after every character but the last. Null
    // gives "".
    static std::string insertPatternInString(const char* text, const std::string& pattern);

    // Bytes of the character that starts at text[i], from its UTF-8 lead
    // byte (a stray continuation byte stands alone), never past the end of
    // text; 0 at or past the end.
    static std::size_t charBytesAt(const std::string& text, std::size_t i);
};
