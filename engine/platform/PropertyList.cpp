/*
 * Reads XML property lists into value objects and writes such objects back as XML. For reading,
 * SAXParser feeds its events to Builder, which keeps a stack of open containers, attaches each
 * value to the top one and gathers a scalar's text until its end tag. XML errors come from the
 * parser and plist errors from Builder; readBuffer checks both before it hands out the root. The
 * typed readers add a check of the root's class. Writing is a recursive walk into a private
 * string, which reaches the caller only when the whole tree succeeded.
 */
#include "engine/platform/PropertyList.h"

#include <charconv>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SAXParser.h"

namespace engine {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string trimmed(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && isSpace(s[b])) ++b;
    while (e > b && isSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool allSpace(const std::string& s) {
    for (char c : s)
        if (!isSpace(c)) return false;
    return true;
}

// Accepts an optional sign and at least one digit: "-12" passes, while "", "+" and "1.5" do not.
// The size of the number is not checked.
bool isInteger(const std::string& s) {
    std::size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

bool isReal(const std::string& s) {
    const char* b = s.data();
    const char* e = b + s.size();
    // from_chars does not take a leading plus, so "+1.5" is parsed from the "1".
    if (b != e && *b == '+') ++b;
    double v = 0;
    // r.ptr must reach the end, so "1.5x" is refused although its first three characters parse.
    auto r = std::from_chars(b, e, v);
    // Out of range still names a number; keep its text.
    return b != e && r.ptr == e && (r.ec == std::errc() || r.ec == std::errc::result_out_of_range);
}

// Builds the value tree from the parse events. The first fault is kept and
// every later event ignored; the result is then thrown away.
class Builder : public SAXDelegate {
public:
    explicit Builder(SAXParser& parser) : m_parser(parser) {}

    void startElement(const std::string& name, const SAXAttributes&) override {
        if (!m_error.empty()) return;
        // Scalars hold text only; m_scalar being set means one is still open.
        if (!m_scalar.empty()) return fail("element <" + name + "> inside <" + m_scalar + ">");
        if (name == "plist") {
            // A <plist> may appear once and only as the outermost element.
            if (!m_stack.empty() || m_root || m_sawPlist) return fail("misplaced <plist>");
            m_sawPlist = true;
            m_stack.push_back({Frame::Plist, nullptr});
            return;
        }
        if (name == "dict" || name == "array") {
            // With 256 containers open the next one is refused, so the 256th is the deepest
            // accepted.
            if (m_containers >= PropertyList::maxDepth) return fail("nested too deep");
            Ref* container = name == "dict" ? static_cast<Ref*>(Dictionary::create()) : Array::create();
            // The container joins its parent before it is filled; its own children are added later
            // through the frame pushed below.
            if (!addValue(container)) return;
            m_stack.push_back({name == "dict" ? Frame::Dict : Frame::Array, container});
            ++m_containers;
            return;
        }
        if (name == "key") {
            // A key waits in its dict's frame until the next value takes it, so only one may be
            // pending.
            if (m_stack.empty() || m_stack.back().kind != Frame::Dict) return fail("<key> outside a <dict>");
            if (m_stack.back().hasKey) return fail("two keys in a row");
        } else if (name != "string" && name != "integer" && name != "real" && name != "true" && name != "false" &&
                   name != "date" && name != "data") {
            return fail("unknown element <" + name + ">");
        } else if (!canTakeValue()) {
            // canTakeValue has already recorded the fault. Checking here as well as in addValue
            // reports the line of the start tag rather than that of the end tag.
            return;
        }
        // Scalars get no frame on the stack; the name held here is what marks one as open.
        m_scalar = name;
        m_text.clear();
    }

    // The parser has already matched the tag names, so with no scalar open this end tag belongs to
    // the top frame.
    void endElement(const std::string& name) override {
        if (!m_error.empty()) return;
        if (!m_scalar.empty()) {
            endScalar();
            return;
        }
        if (m_stack.empty()) return fail("unexpected </" + name + ">");
        Frame& top = m_stack.back();
        if (top.kind == Frame::Dict && top.hasKey) return fail("key \"" + top.key + "\" has no value");
        if (top.kind == Frame::Plist && !top.hasValue) return fail("<plist> holds no value");
        // The <plist> frame was never counted as a container, so it must not be subtracted.
        if (top.kind != Frame::Plist) --m_containers;
        m_stack.pop_back();
    }

    // Text counts only inside a scalar; between elements, white space such as indentation is
    // dropped and anything else is a fault.
    void text(const std::string& text) override {
        if (!m_error.empty()) return;
        if (!m_scalar.empty()) {
            m_text += text;
        } else if (!allSpace(text)) {
            fail("text outside a value");
        }
    }

    // Null after a fault, even if part of the tree was built.
    Ref* result() const { return m_error.empty() ? m_root : nullptr; }
    const std::string& error() const { return m_error; }
    long errorLine() const { return m_errorLine; }

private:
    // One open <plist>, <dict> or <array>. hasKey and key serve dicts and hasValue serves <plist>;
    // hasKey is separate so that an empty <key></key> still counts as a key.
    struct Frame {
        enum Kind { Plist, Dict, Array } kind;
        Ref* container;
        bool hasKey = false;
        bool hasValue = false;
        std::string key = {};
    };

    // A non-empty m_error is the sign of failure, so why must not be empty. The line is taken now
    // because the parser reports 0 once the parse has ended.
    void fail(const std::string& why) {
        if (!m_error.empty()) return;
        m_error = why;
        m_errorLine = m_parser.currentLine();
    }

    // Tells whether a value may stand at the current place, and records the fault if not. Arrays
    // take any number of values, a dict needs a pending key, and <plist> or the bare document
    // takes one.
    bool canTakeValue() {
        if (m_stack.empty()) {
            if (m_root) {
                fail("more than one root value");
                return false;
            }
            return true;
        }
        const Frame& top = m_stack.back();
        if (top.kind == Frame::Dict && !top.hasKey) {
            fail("value without a key");
            return false;
        }
        if (top.kind == Frame::Plist && top.hasValue) {
            fail("<plist> holds more than one value");
            return false;
        }
        return true;
    }

    // Places a finished scalar or a newly opened container: as the root when nothing or only
    // <plist> encloses it, otherwise in the top container. Returns false with the fault recorded,
    // so the caller must not push a frame then.
    bool addValue(Ref* value) {
        if (!canTakeValue()) return false;
        if (m_stack.empty()) {
            m_root = value;
            return true;
        }
        Frame& top = m_stack.back();
        switch (top.kind) {
        case Frame::Plist:
            m_root = value;
            top.hasValue = true;
            break;
        case Frame::Array:
            static_cast<engine::Array*>(top.container)->addObject(value);
            break;
        case Frame::Dict:
            static_cast<Dictionary*>(top.container)->setObject(value, top.key);
            // Uses up the key, so a second value straight after this one fails as a value without
            // a key.
            top.hasKey = false;
            top.key.clear();
            break;
        }
        return true;
    }

    void endScalar() {
        std::string kind;
        // Empties m_scalar first, so the scalar is closed on every path out of here.
        kind.swap(m_scalar);
        if (kind == "key") {
            // The top frame is a dict: startElement checked that, and nothing can be pushed while
            // a scalar is open.
            m_stack.back().key = m_text;
            m_stack.back().hasKey = true;
            return;
        }
        std::string value;
        if (kind == "string") {
            value = m_text;
        } else if (kind == "true" || kind == "false") {
            // White space is tolerated, so "<true> </true>" still gives "1".
            if (!allSpace(m_text)) return fail("<" + kind + "> holds text");
            value = kind == "true" ? "1" : "0";
        } else if (kind == "data") {
            // Drops line breaks and indentation: "QU", a line feed and "JD" become "QUJD".
            for (char c : m_text)
                if (!isSpace(c)) value.push_back(c);
        } else {
            // Covers integer, real and date; " 42 " becomes "42". A date gets no further check.
            value = trimmed(m_text);
            if (kind == "integer" && !isInteger(value)) return fail("<integer> \"" + value + "\" is not an integer");
            if (kind == "real" && !isReal(value)) return fail("<real> \"" + value + "\" is not a number");
        }
        addValue(String::create(value));
    }

    SAXParser& m_parser;
    std::vector<Frame> m_stack;
    int m_containers = 0; // open <dict> and <array> elements
    Ref* m_root = nullptr;
    bool m_sawPlist = false;
    std::string m_scalar; // name of the open scalar element, if any
    std::string m_text;
    std::string m_error;
    long m_errorLine = 0;
};

const char* kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";

// depth: the number of containers around the value.
bool writeValue(const Ref* value, int depth, std::string& out, std::string& why) {
    // The root has depth 0, so containers at depths 0 to 255 are written and one at 256 is
    // refused; a string at depth 256 is still fine. This also bounds the recursion, even for a
    // container that holds itself.
    bool container = dynamic_cast<const Dictionary*>(value) || dynamic_cast<const Array*>(value);
    if (container && depth >= PropertyList::maxDepth) {
        why = "nested too deep";
        return false;
    }
    std::string indent(static_cast<std::size_t>(depth), '\t');
    if (auto* s = dynamic_cast<const String*>(value)) {
        if (!PropertyList::isStorableText(s->getString())) {
            why = "a string holds text XML cannot carry";
            return false;
        }
        out += indent + "<string>" + PropertyList::escapeText(s->getString()) + "</string>\n";
        return true;
    }
    if (auto* d = dynamic_cast<const Dictionary*>(value)) {
        out += indent + "<dict>\n";
        for (const auto& [key, item] : d->entries()) {
            // Keys follow the same rule as strings, since both end up as XML text.
            if (!PropertyList::isStorableText(key)) {
                why = "a key holds text XML cannot carry";
                return false;
            }
            out += indent + "\t<key>" + PropertyList::escapeText(key) + "</key>\n";
            // On failure out keeps a partial document, which toXml discards.
            if (!writeValue(item, depth + 1, out, why)) return false;
        }
        out += indent + "</dict>\n";
        return true;
    }
    if (auto* a = dynamic_cast<const Array*>(value)) {
        out += indent + "<array>\n";
        for (const Ref* item : *a)
            if (!writeValue(item, depth + 1, out, why)) return false;
        out += indent + "</array>\n";
        return true;
    }
    // A null value fails each cast above and ends up here, as does an object of another class.
    why = value ? "an object that is not a String, Array or Dictionary" : "a null value";
    return false;
}

} // namespace

Ref* PropertyList::readBuffer(const char* data, std::size_t size, const std::string& source) {
    SAXParser parser;
    Builder builder(parser);
    parser.setDelegate(&builder);
    // A parser failure wins over any fault the builder recorded, so one failed read logs one
    // reason.
    if (!parser.parseBuffer(data, size, source)) return nullptr; // logged by the parser
    if (!builder.error().empty()) {
        log("PropertyList: %s: line %ld: %s", source.c_str(), builder.errorLine(), builder.error().c_str());
        return nullptr;
    }
    return builder.result();
}

Ref* PropertyList::readFile(const std::string& filename) {
    bool found = false;
    // found separates a missing file from an empty one; an empty file goes on to the parser, which
    // rejects it for having no root element.
    std::vector<unsigned char> data = FileUtils::getInstance()->getDataFromFile(filename, &found);
    if (!found) {
        log("PropertyList: %s: file not found", filename.c_str());
        return nullptr;
    }
    return readBuffer(reinterpret_cast<const char*>(data.data()), data.size(), filename);
}

Dictionary* PropertyList::readDictionaryFromBuffer(const char* data, std::size_t size, const std::string& source) {
    Ref* root = readBuffer(data, size, source);
    auto* dict = dynamic_cast<Dictionary*>(root);
    // A null root was already logged by readBuffer, so only a root of the wrong class is reported
    // here.
    if (root && !dict) log("PropertyList: %s: the root is not a dictionary", source.c_str());
    return dict;
}

Dictionary* PropertyList::readDictionaryFromFile(const std::string& filename) {
    Ref* root = readFile(filename);
    auto* dict = dynamic_cast<Dictionary*>(root);
    if (root && !dict) log("PropertyList: %s: the root is not a dictionary", filename.c_str());
    return dict;
}

Array* PropertyList::readArrayFromFile(const std::string& filename) {
    Ref* root = readFile(filename);
    auto* array = dynamic_cast<Array*>(root);
    if (root && !array) log("PropertyList: %s: the root is not an array", filename.c_str());
    return array;
}

// Builds the text in body and swaps it in at the end, so out is unchanged on failure.
bool PropertyList::toXml(const Ref* root, std::string& out) {
    std::string body = kHeader;
    std::string why;
    if (!writeValue(root, 0, body, why)) {
        log("PropertyList: cannot write: %s", why.c_str());
        return false;
    }
    body += "</plist>\n";
    out.swap(body);
    return true;
}

bool PropertyList::writeToFile(const Ref* root, const std::string& path) {
    std::string xml;
    // When toXml fails the file is not touched.
    return toXml(root, xml) && FileUtils::getInstance()->writeToFile(path, xml);
}

bool PropertyList::isStorableText(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        std::size_t n = utf8::sequenceAt(text, i, cp);
        // Zero means no valid sequence starts here; going on would also leave i where it is and
        // never end.
        if (n == 0) return false;
        // The gaps leave out the other control characters, the surrogates D800 to DFFF, and FFFE
        // and FFFF.
        bool allowed = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
                       (cp >= 0xE000 && cp <= 0xFFFD) || cp >= 0x10000;
        if (!allowed) return false;
        i += n;
    }
    return true;
}

std::string PropertyList::escapeText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Going byte by byte is fine for UTF-8, because the bytes of multi-byte characters are all
    // 0x80 or above and match no case; "a<é" becomes "a&lt;é".
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\r': out += "&#13;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

} // namespace engine
