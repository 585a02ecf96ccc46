/*
 * Mirrors one property list file in a map of texts and turns typed values into text and back at
 * the edges. Gets and accepted sets first go through refresh(), which compares the file's stamp
 * with the last one seen and, when it differs, merges the file's content beneath the keys listed
 * in m_dirty. flush() refreshes in the same way, writes the whole map, and only after a successful
 * write takes a new stamp and empties m_dirty. One lazily created instance holds all this without
 * a lock.
 */
#include "engine/platform/UserDefault.h"

#include <charconv>
#include <climits>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PropertyList.h"

namespace engine {

namespace {

UserDefault* g_instance = nullptr;

std::string trimmed(const std::string& s) {
    std::size_t b = 0, e = s.size();
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (b < e && space(s[b])) ++b;
    while (e > b && space(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Whole-text number reading; a leading '+' is allowed.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    std::string t = trimmed(text);
    const char* b = t.data();
    const char* e = b + t.size();
    // std::from_chars accepts a minus sign but no plus, so the plus is stepped over here: " +42 "
    // reads as 42.
    if (b != e && *b == '+') ++b;
    if (b == e) return false;
    T v{};
    auto r = std::from_chars(b, e, v);
    // Stopping before the end is a failure, so "42abc", or "2.5" read as an int, is refused, as is
    // a number out of T's range. out is left untouched then.
    if (r.ec != std::errc() || r.ptr != e) return false;
    out = v;
    return true;
}

template <class T>
std::string formatNumber(T value) {
    // std::to_chars ignores the locale, so the decimal sign is a point everywhere. 64 bytes are
    // ample for an int and for the shortest form of a double.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

} // namespace

UserDefault* UserDefault::getInstance() {
    if (!g_instance) {
        g_instance = new UserDefault();
        g_instance->load();
    }
    return g_instance;
}

void UserDefault::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

UserDefault::UserDefault() : m_path(FileUtils::getInstance()->getWritablePath() + fileName) {}

// A file that cannot be examined gives the default Stamp with exists false. Device and inode are
// compared too, so a file replaced by a rename is noticed even when size and time agree.
UserDefault::Stamp UserDefault::stampOf(const std::string& path) const {
    Stamp s;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return s;
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtimeSec = static_cast<long>(st.st_mtim.tv_sec);
    s.mtimeNsec = static_cast<long>(st.st_mtim.tv_nsec);
    return s;
}

UserDefault::ReadResult UserDefault::readStore(const std::string& path,
                                               std::map<std::string, std::string>& out) const {
    bool found = false;
    std::vector<unsigned char> data = FileUtils::getInstance()->getDataFromFile(path, &found);
    if (!found) return ReadResult::Missing;
    Dictionary* dict =
        PropertyList::readDictionaryFromBuffer(reinterpret_cast<const char*>(data.data()), data.size(), path);
    if (!dict) return ReadResult::Damaged;
    // Reached only after the text has parsed, so a missing or damaged file leaves the caller's map
    // as it was.
    out.clear();
    for (const auto& [key, value] : dict->entries()) {
        if (auto* s = dynamic_cast<String*>(value)) {
            out[key] = s->getString();
        } else {
            log("UserDefault: %s: key \"%s\" holds no plain value; ignored", path.c_str(), key.c_str());
        }
    }
    return ReadResult::Ok;
}

void UserDefault::load() {
    m_values.clear();
    m_dirty.clear();
    // The stamp is taken before the content is read. If another writer gets in between, the stamp
    // is the older one and the next refresh() reads again; the other way round that change would
    // go unseen.
    m_stamp = stampOf(m_path);
    ReadResult main = readStore(m_path, m_values);
    if (main == ReadResult::Ok) return;

    std::string backup = m_path + ".bak";
    std::map<std::string, std::string> saved;
    // When both files are missing the store starts empty without a log line.
    ReadResult bak = readStore(backup, saved);
    if (bak == ReadResult::Ok) {
        log("UserDefault: %s is %s; read the backup %s", m_path.c_str(),
            main == ReadResult::Missing ? "missing" : "damaged", backup.c_str());
        m_values = std::move(saved);
    } else if (main == ReadResult::Damaged || bak == ReadResult::Damaged) {
        log("UserDefault: %s is damaged and has no sound backup; starting empty", m_path.c_str());
        m_values.clear();
    }
    // The next flush rewrites the main file with what we hold.
    for (const auto& kv : m_values) m_dirty.insert(kv.first);
}

void UserDefault::refresh() {
    Stamp now = stampOf(m_path);
    if (now == m_stamp) return;
    // Remembered before the read is tried, so an unreadable file is read and logged once per
    // change and not on each access.
    m_stamp = now;
    if (!now.exists) return; // removed behind our back: the next flush writes it again
    std::map<std::string, std::string> disk;
    if (readStore(m_path, disk) != ReadResult::Ok) {
        log("UserDefault: %s changed on disk and cannot be read; keeping the values in memory", m_path.c_str());
        // Marking every key as set here makes the values in memory win over the file at the next
        // merge.
        for (const auto& kv : m_values) m_dirty.insert(kv.first);
        return;
    }
    // Lays our unflushed keys over the file's. With a=1, b=2 on disk and b set to 3 here, the
    // result is a=1, b=3; a key that is neither on disk nor dirty disappears.
    for (const auto& key : m_dirty) {
        auto it = m_values.find(key);
        if (it != m_values.end()) disk[key] = it->second;
    }
    m_values.swap(disk);
}

bool UserDefault::lookup(const std::string& key, std::string& value) {
    refresh();
    auto it = m_values.find(key);
    if (it == m_values.end()) return false;
    value = it->second;
    return true;
}

void UserDefault::store(const std::string& key, const std::string& value) {
    if (key.empty()) {
        log("UserDefault: refused an empty key");
        return;
    }
    if (!PropertyList::isStorableText(key) || !PropertyList::isStorableText(value)) {
        log("UserDefault: refused key \"%s\": the key or value holds bytes XML cannot carry", key.c_str());
        return;
    }
    refresh();
    m_values[key] = value;
    m_dirty.insert(key);
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    std::string v;
    if (!lookup(key, v)) return defaultValue;
    std::string t = trimmed(v);
    if (strcasecmp(t.c_str(), "true") == 0 || strcasecmp(t.c_str(), "yes") == 0) return true;
    if (strcasecmp(t.c_str(), "false") == 0 || strcasecmp(t.c_str(), "no") == 0) return false;
    // Neither word matched, so a whole number decides: "2" is true, "0" is false and "1.5" gives
    // the default.
    long long n = 0;
    return parseNumber(t, n) ? n != 0 : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    std::string v;
    int n = 0;
    return lookup(key, v) && parseNumber(v, n) ? n : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    std::string v;
    float n = 0;
    return lookup(key, v) && parseNumber(v, n) ? n : defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    std::string v;
    double n = 0;
    return lookup(key, v) && parseNumber(v, n) ? n : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::string v;
    return lookup(key, v) ? v : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) { store(key, value ? "true" : "false"); }
void UserDefault::setIntegerForKey(const std::string& key, int value) { store(key, formatNumber(value)); }
void UserDefault::setFloatForKey(const std::string& key, float value) { store(key, formatNumber(value)); }
void UserDefault::setDoubleForKey(const std::string& key, double value) { store(key, formatNumber(value)); }
void UserDefault::setStringForKey(const std::string& key, const std::string& value) { store(key, value); }

bool UserDefault::flush() {
    // Picks up keys another writer has added, which rewriting the whole file would otherwise
    // erase.
    refresh();
    Dictionary* dict = Dictionary::create();
    for (const auto& [key, value] : m_values) dict->setObject(String::create(value), key);
    std::string xml;
    if (!PropertyList::toXml(dict, xml)) return false;
    FileUtils* fu = FileUtils::getInstance();
    if (!fu->writeToFile(m_path, xml)) {
        log("UserDefault: flush to %s failed", m_path.c_str());
        return false;
    }
    // Without the new stamp the next refresh() would take our own write for an outside change. On
    // the failure path above, stamp and dirty keys stay as they were.
    m_stamp = stampOf(m_path);
    m_dirty.clear();
    // A second copy for the case where the main file is cut short later
    // (a crash before the data reached the disk); a failure here only
    // costs that fallback.
    if (!fu->writeToFile(m_path + ".bak", xml)) log("UserDefault: cannot write the backup of %s", m_path.c_str());
    return true;
}

} // namespace engine
