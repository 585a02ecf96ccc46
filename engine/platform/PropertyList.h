#pragma once
// XML property lists, read into and written from the engine's value objects.
//
// Reading: <dict> becomes a Dictionary (keys in document order; a repeated
// key keeps its first position and takes the later value), <array> an Array,
// and every scalar a String:
//   <string>   its text exactly (entities decoded);
//   <integer>, <real>   their text without surrounding white space, checked
//              to be a number (so intValue()/doubleValue() read it);
//   <true/>, <false/>   "1" and "0", so that intValue() and boolValue() agree;
//   <date>     its text without surrounding white space;
//   <data>     its base64 text with all white space removed (not decoded).
// The document is a <plist> element holding exactly one value, or that value
// as the root element itself. Anything else (bad XML, an unknown element, a
// key without a value, text between values, containers nested deeper than
// maxDepth, an entity declaration) makes the read fail: null comes back and
// the reason is logged with its line. No partly read object is ever returned.
// Returned objects are autoreleased.
//
// Writing: a Dictionary, Array or String tree becomes a plist whose scalars
// are all <string>. Text that XML 1.0 cannot carry (bytes that are not UTF-8,
// control characters other than tab, line feed and carriage return) makes
// the write fail instead of producing a file nobody can read back.
//
// Use on the rendering thread (the objects go to the autorelease pool).

#include <cstddef>
#include <string>

#include "engine/base/Values.h"

namespace engine {

class PropertyList {
public:
    // Most <dict> and <array> elements open at once, in reading and writing.
    static constexpr int maxDepth = 256;

    // Root value of the plist found along the search paths; null on failure.
    static Ref* readFile(const std::string& filename);
    // source names the buffer in log lines.
    static Ref* readBuffer(const char* data, std::size_t size, const std::string& source = "buffer");
    // The same, but the root must be a dictionary (or an array).
    static Dictionary* readDictionaryFromFile(const std::string& filename);
    static Dictionary* readDictionaryFromBuffer(const char* data, std::size_t size,
                                                const std::string& source = "buffer");
    static Array* readArrayFromFile(const std::string& filename);

    // The XML text of a Dictionary/Array/String tree; false (logged) when the
    // tree holds another kind of object, is nested deeper than maxDepth, or
    // holds text XML cannot carry.
    static bool toXml(const Ref* root, std::string& out);
    // toXml, then FileUtils::writeToFile (atomic).
    static bool writeToFile(const Ref* root, const std::string& path);

    // True when the text is valid UTF-8 made only of characters XML 1.0
    // allows, so that it survives a write and a read unchanged.
    static bool isStorableText(const std::string& text);
    // Escapes &, <, > and " and writes a carriage return as a character
    // reference (it would read back as a line feed otherwise).
    static std::string escapeText(const std::string& text);
};

} // namespace engine
