/*
 * Reads values out of JSON that may be missing or of the wrong type, giving a default instead of
 * throwing. A keyed reader finds its value with member, a path reader with jsonAt, and both pass
 * it to the same jsonTo converter, so the two forms agree on every conversion. Lookups return
 * references, either into the caller's value or to shared constants, so a result from the caller's
 * value must not outlive it. The strict readers alone accept nothing but JSON integers.
 */
#include "base/JsonRead.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/base/JsonParser.h"

namespace {

const Json::Value& nullValue() {
    // Static, so a reference to it stays valid after the lookup returns.
    static const Json::Value v;
    return v;
}
const Json::Value& emptyArray() {
    static const Json::Value v(Json::arrayValue);
    return v;
}
const Json::Value& emptyObject() {
    static const Json::Value v(Json::objectValue);
    return v;
}

const Json::Value& member(const Json::Value& v, const char* key) {
    // Tested before find, which jsoncpp permits only on objects and null.
    if (!key || !v.isObject()) return nullValue();
    // find reports an absent key as a null pointer and adds nothing to the object.
    const Json::Value* m = v.find(key, key + std::strlen(key));
    return m ? *m : nullValue();
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The text without surrounding blanks.
std::string_view trimmed(const std::string& s) {
    // b moves to the first character that is no blank and e to just past the last: " 42 " gives b
    // = 1, e = 3 and the view "42". All blanks give an empty view. The view points into s, which
    // must outlive it.
    std::size_t b = 0, e = s.size();
    while (b < e && isSpace(s[b])) ++b;
    while (e > b && isSpace(s[e - 1])) --e;
    return std::string_view(s).substr(b, e - b);
}

// A whole decimal integer, optionally signed.
bool parseInteger(const std::string& s, long long* out) {
    std::string_view t = trimmed(s);
    // from_chars takes a leading minus but no plus, so the plus is removed first.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return false;
    auto r = std::from_chars(t.data(), t.data() + t.size(), *out);
    // Both tests are needed: "12a" parses as 12 but stops before the end, and a number too large
    // for 64 bits sets the error code.
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

bool parseReal(const std::string& s, double* out) {
    std::string_view t = trimmed(s);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return false;
    auto r = std::from_chars(t.data(), t.data() + t.size(), *out);
    // from_chars also reads "inf" and "nan"; these are refused here.
    return r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(*out);
}

// The value as a 64-bit integer within [lo, hi]; reals are truncated.
bool toInteger(const Json::Value& v, long long lo, long long hi, long long* out) {
    long long n = 0;
    switch (v.type()) {
    case Json::intValue:
        n = v.asLargestInt();
        break;
    case Json::uintValue:
        // An unsigned value above LLONG_MAX would change its sign in the cast below.
        if (v.asLargestUInt() > static_cast<Json::LargestUInt>(LLONG_MAX)) return false;
        n = static_cast<long long>(v.asLargestUInt());
        break;
    case Json::realValue: {
        // Truncates towards zero: 2.9 gives 2 and -2.9 gives -2. The range test must come before
        // the cast, which is undefined for a double that does not fit.
        double d = std::trunc(v.asDouble());
        // 2^63 itself is out of range; every smaller double converts exactly.
        if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0) return false;
        n = static_cast<long long>(d);
        break;
    }
    case Json::stringValue:
        // Text must be a whole integer, so the string "2.9" fails where the number 2.9 gives 2.
        if (!parseInteger(v.asString(), &n)) return false;
        break;
    // Null, booleans, arrays and objects are no integers here; true does not become 1.
    default:
        return false;
    }
    // Narrows to the caller's range: 3000000000 passes for jsonToInt64, while jsonToInt falls back
    // to its default.
    if (n < lo || n > hi) return false;
    *out = n;
    return true;
}

int strictInt(const Json::Value& v, int unknown) {
    // The string "5" and the real 5.0 both give unknown, unlike in jsonToInt.
    if (v.type() != Json::intValue && v.type() != Json::uintValue) return unknown;
    // An integer outside the int range gives unknown as well, since asInt would throw on it.
    return v.isInt() ? v.asInt() : unknown;
}

} // namespace

const Json::Value& jsonAt(const Json::Value& v, JsonPath path) {
    const Json::Value* cur = &v;
    for (const char* key : path) {
        // Moves one level down per key. Only the pointer changes, so nothing is copied, and an
        // empty path returns v itself.
        cur = &member(*cur, key);
        // Below a null every further key would give null too.
        if (cur->isNull()) break;
    }
    return *cur;
}

const Json::Value& jsonItem(const Json::Value& v, Json::ArrayIndex index) {
    // A value that is no array and an index past the end both give the shared null.
    if (!v.isArray() || index >= v.size()) return nullValue();
    return v[index];
}

int jsonToInt(const Json::Value& v, int def) {
    long long n = 0;
    return toInteger(v, INT_MIN, INT_MAX, &n) ? static_cast<int>(n) : def;
}

long long jsonToInt64(const Json::Value& v, long long def) {
    long long n = 0;
    return toInteger(v, LLONG_MIN, LLONG_MAX, &n) ? n : def;
}

double jsonToDouble(const Json::Value& v, double def) {
    switch (v.type()) {
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
        // Integers beyond 2^53 may be rounded, as a double cannot hold each of them.
        return v.asDouble();
    case Json::stringValue: {
        double d = 0;
        return parseReal(v.asString(), &d) ? d : def;
    }
    default:
        return def;
    }
}

bool jsonToBool(const Json::Value& v, bool def) {
    switch (v.type()) {
    case Json::booleanValue:
        return v.asBool();
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
        // Any non-zero number is true, so 2 and 0.5 both count.
        return v.asDouble() != 0.0;
    case Json::stringValue: {
        // Kept in a named string because the trimmed view points into it.
        const std::string text = v.asString();
        std::string_view t = trimmed(text);
        if (t == "true" || t == "1") return true;
        if (t == "false" || t == "0") return false;
        // Text is stricter than numbers: "2" and "True" match neither list and give the default.
        return def;
    }
    default:
        return def;
    }
}

std::string jsonToString(const Json::Value& v, const std::string& def) {
    switch (v.type()) {
    case Json::stringValue:
        return v.asString();
    case Json::intValue:
        return std::to_string(v.asLargestInt());
    case Json::uintValue:
        return std::to_string(v.asLargestUInt());
    case Json::realValue: {
        double d = v.asDouble();
        // Infinity and NaN have no JSON form, so they give the default.
        if (!std::isfinite(d)) return def;
        char buf[32];
        // Writes the shortest text that reads back as the same double, so 0.1 gives "0.1". It adds
        // no terminating zero, hence the string is built from the end pointer.
        auto r = std::to_chars(buf, buf + sizeof buf, d);
        return r.ec == std::errc() ? std::string(buf, r.ptr) : def;
    }
    default:
        return def;
    }
}

int jsonInt(const Json::Value& v, const char* key, int def) { return jsonToInt(member(v, key), def); }
long long jsonInt64(const Json::Value& v, const char* key, long long def) {
    return jsonToInt64(member(v, key), def);
}
double jsonDouble(const Json::Value& v, const char* key, double def) { return jsonToDouble(member(v, key), def); }
bool jsonBool(const Json::Value& v, const char* key, bool def) { return jsonToBool(member(v, key), def); }
std::string jsonString(const Json::Value& v, const char* key, const std::string& def) {
    return jsonToString(member(v, key), def);
}
const Json::Value& jsonArray(const Json::Value& v, const char* key) {
    const Json::Value& m = member(v, key);
    // A missing or mistyped member reads as an empty array, so a caller can loop over the result
    // without a test.
    return m.isArray() ? m : emptyArray();
}
const Json::Value& jsonObject(const Json::Value& v, const char* key) {
    const Json::Value& m = member(v, key);
    return m.isObject() ? m : emptyObject();
}

int jsonInt(const Json::Value& v, JsonPath path, int def) { return jsonToInt(jsonAt(v, path), def); }
long long jsonInt64(const Json::Value& v, JsonPath path, long long def) {
    return jsonToInt64(jsonAt(v, path), def);
}
double jsonDouble(const Json::Value& v, JsonPath path, double def) { return jsonToDouble(jsonAt(v, path), def); }
bool jsonBool(const Json::Value& v, JsonPath path, bool def) { return jsonToBool(jsonAt(v, path), def); }
std::string jsonString(const Json::Value& v, JsonPath path, const std::string& def) {
    return jsonToString(jsonAt(v, path), def);
}
const Json::Value& jsonArray(const Json::Value& v, JsonPath path) {
    // Here a failure at any step of the path ends in the same empty array.
    const Json::Value& m = jsonAt(v, path);
    return m.isArray() ? m : emptyArray();
}
const Json::Value& jsonObject(const Json::Value& v, JsonPath path) {
    const Json::Value& m = jsonAt(v, path);
    return m.isObject() ? m : emptyObject();
}

// The bool is the parser's verdict on the text; the kind of the root value is left for the caller
// to check.
bool jsonParse(std::string_view text, Json::Value& out) { return engine::JsonParser().parse(text, out); }

// Lets a caller tell a missing or mistyped field from a real number, given an unknown value the
// field cannot hold.
int jsonStrictInt(const Json::Value& v, const char* key, int unknown) { return strictInt(member(v, key), unknown); }
int jsonStrictInt(const Json::Value& v, JsonPath path, int unknown) { return strictInt(jsonAt(v, path), unknown); }
