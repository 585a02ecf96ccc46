/*
 * Copies chosen JSON fields into a dictionary of texts through one put(), and reads them back as
 * text or as a number.
 */
#include "base/RecordDict.h"

#include "base/JsonRead.h"
#include "engine/base/Values.h"

engine::Dictionary* RecordDict::build(const Json::Value& record, std::initializer_list<Field> fields) {
    engine::Dictionary* out = engine::Dictionary::create();
    fill(out, record, fields);
    return out;
}

void RecordDict::fill(engine::Dictionary* out, const Json::Value& record, std::initializer_list<Field> fields) {
    if (!out) return;
    for (const Field& f : fields) {
        // An Int field passes through int: 12 and "12" both store "12", while "abc" stores "0".
        const std::string value =
            f.kind == Int ? std::to_string(jsonInt(record, f.json)) : jsonString(record, f.json);
        put(out, f.stored ? f.stored : f.json, value);
    }
}

void RecordDict::put(engine::Dictionary* out, const std::string& key, const std::string& text) {
    if (out) out->setObject(engine::String::create(text), key);
}

std::string RecordDict::text(const engine::Dictionary* record, const std::string& key) {
    return record ? record->valueForKey(key) : std::string();
}

int RecordDict::number(const engine::Dictionary* record, const std::string& key) {
    // Wrapping the text as a JSON string lets jsonToInt() apply its decimal-text rule; a null
    // record gives "" and so 0.
    return jsonToInt(Json::Value(text(record, key)));
}
