#pragma once
// Small persistent settings: typed values under text keys.
//
// File: <writable folder>/UserDefault.xml, an XML property list whose root
// dictionary maps each key to a <string>:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <plist version="1.0">
//   <dict>
//       <key>DeviceToken</key>
//       <string>abc123</string>
//       <key>bgMusic</key>
//       <string>1</string>
//   </dict>
//   </plist>
//
// Values are stored as text: integers in decimal, bools as "true"/"false",
// floats and doubles in the shortest decimal form that reads back exactly.
// Another writer (the Java shell) may add keys with <string>, <integer>,
// <real>, <true/> or <false/>; a <true/> reads as "1". Keys that hold a
// <dict> or <array> are ignored.
//
// Reading a typed value: a missing key, or text that does not read as that
// type, gives the default. Bools read "true"/"yes"/"false"/"no" (any case)
// and integers (non-zero is true).
//
// set...() changes memory only; flush() writes the whole store atomically
// (temporary file and rename) and then the same content to
// UserDefault.xml.bak. At start the main file is read; when it is missing or
// damaged the backup is read instead; when neither can be read the store
// starts empty. A damaged file is logged and the next flush writes a sound
// one, so a write cut short (a leftover temporary file, a truncated main
// file) never loses what an earlier flush wrote.
//
// When the main file changes on disk behind our back (another writer), it is
// read again before the next get, set or flush; keys set here since the last
// flush keep their values, the others take the file's.
//
// A key or value that XML cannot carry (see PropertyList::isStorableText) is
// refused with a log line; an empty key is refused too.
//
// Use on the rendering thread only.

#include <map>
#include <set>
#include <string>
#include <sys/types.h>

namespace engine {

class UserDefault {
public:
    static constexpr const char* fileName = "UserDefault.xml";

    // Reads the file on first use, from FileUtils' writable folder of the time.
    static UserDefault* getInstance();
    // Drops the in-memory store without flushing, as a restart would; the
    // next getInstance() reads the file again from the writable folder in
    // force then (tests point FileUtils elsewhere first).
    static void destroyInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    // Writes the store; false (logged) when the file could not be written,
    // in which case the changes stay in memory for the next flush.
    bool flush();

    // Full path of the main file.
    const std::string& getFilePath() const { return m_path; }

private:
    struct Stamp {
        bool exists = false;
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = 0;
        long mtimeSec = 0;
        long mtimeNsec = 0;
        bool operator==(const Stamp&) const = default;
    };
    enum class ReadResult { Missing, Damaged, Ok };

    UserDefault();
    void load();
    // Re-reads the main file when another writer changed it.
    void refresh();
    ReadResult readStore(const std::string& path, std::map<std::string, std::string>& out) const;
    Stamp stampOf(const std::string& path) const;
    bool lookup(const std::string& key, std::string& value);
    void store(const std::string& key, const std::string& value);

    std::string m_path;
    std::map<std::string, std::string> m_values;
    std::set<std::string> m_dirty; // keys set since the last flush
    Stamp m_stamp;                 // the main file as we last read or wrote it
};

} // namespace engine
