#pragma once
// Reading server and HTTP replies without trusting their shape. Every read
// checks the type at each level and falls back to the caller's default; none
// of them throws or asserts, whatever the value holds.
//
// Numbers and texts stand in for each other where that is unambiguous: an
// integer read accepts a decimal text ("12", "-3"), a text read accepts a
// number (written in decimal). Anything else gives the default.
//
//   int status = jsonInt(msg->value, {"m", "status"});
//   std::string text = jsonString(msg->value, {"m", "message"});
//   for (const Json::Value& g : jsonArray(msg->value, {"m", "general"})) ...
//
// Parsing text goes through the engine's guarded parser (engine::JsonParser):
// comments are allowed (and dropped); nesting deeper than it allows is a
// failure, not an exception.
//
//   Json::Value root;
//   if (!jsonParse(text, root) || !root.isObject()) ...

#include <initializer_list>
#include <string>
#include <string_view>

#include <json/json.h>

using JsonPath = std::initializer_list<const char*>;

// Parses JSON text into out. False when it is not JSON; out is then left as
// it was. Never throws. A caller that parses often keeps an engine::JsonParser.
bool jsonParse(std::string_view text, Json::Value& out);

// The member at the end of the path, or a null value when a level is not an
// object or lacks the key. The reference stays valid while v does.
const Json::Value& jsonAt(const Json::Value& v, JsonPath path);
// The element of an array, or a null value.
const Json::Value& jsonItem(const Json::Value& v, Json::ArrayIndex index);

// Conversions of one value.
int jsonToInt(const Json::Value& v, int def = 0);
long long jsonToInt64(const Json::Value& v, long long def = 0);
double jsonToDouble(const Json::Value& v, double def = 0.0);
// Booleans; numbers count as true when not 0; texts "true", "false", "1", "0".
bool jsonToBool(const Json::Value& v, bool def = false);
std::string jsonToString(const Json::Value& v, const std::string& def = std::string());

// A member of an object by key.
int jsonInt(const Json::Value& v, const char* key, int def = 0);
long long jsonInt64(const Json::Value& v, const char* key, long long def = 0);
double jsonDouble(const Json::Value& v, const char* key, double def = 0.0);
bool jsonBool(const Json::Value& v, const char* key, bool def = false);
std::string jsonString(const Json::Value& v, const char* key, const std::string& def = std::string());
// The member when it has the type asked for, otherwise an empty one.
const Json::Value& jsonArray(const Json::Value& v, const char* key);
const Json::Value& jsonObject(const Json::Value& v, const char* key);

// The same at the end of a path.
int jsonInt(const Json::Value& v, JsonPath path, int def = 0);
long long jsonInt64(const Json::Value& v, JsonPath path, long long def = 0);
double jsonDouble(const Json::Value& v, JsonPath path, double def = 0.0);
bool jsonBool(const Json::Value& v, JsonPath path, bool def = false);
std::string jsonString(const Json::Value& v, JsonPath path, const std::string& def = std::string());
const Json::Value& jsonArray(const Json::Value& v, JsonPath path);
const Json::Value& jsonObject(const Json::Value& v, JsonPath path);

// Strict integers, for a status whose success value is the readers' default
// (0): the member only when it is a JSON integer that fits an int; unknown
// for anything else (missing, null, text, real, array, object), so that a
// missing or mistyped status never reads as success.
//
//   switch (jsonStrictInt(msg->value, {"m", "status"}, -1)) ...
int jsonStrictInt(const Json::Value& v, const char* key, int unknown);
int jsonStrictInt(const Json::Value& v, JsonPath path, int unknown);
