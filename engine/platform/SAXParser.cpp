/*
 * Drives expat over a buffer and passes its callbacks on to a delegate. Character data gathers in
 * m_text and is handed over just before the next tag event, which joins expat's pieces into one
 * run. Each parse creates and frees its own expat parser; m_parser points to it only while the
 * parse runs, so currentLine works inside callbacks and gives 0 elsewhere. Failures end up in
 * m_errorLine and m_errorMessage and in the log.
 */
#include "engine/platform/SAXParser.h"

#include <algorithm>
#include <cstdint>
#include <random>

#include <expat.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

// Nested so that these plain static functions, which expat can call, reach the private members of
// the SAXParser passed as user data.
struct SAXParser::Access {
    static SAXParser* self(void* userData) { return static_cast<SAXParser*>(userData); }

    // Must run before each tag event to keep document order. Expat is then already at that tag, so
    // currentLine() inside text() gives the line of the tag after the run.
    static void flushText(SAXParser* p) {
        if (p->m_text.empty()) return;
        std::string run;
        // Empties m_text before the delegate is called, ready for the next run.
        run.swap(p->m_text);
        if (p->m_delegate) p->m_delegate->text(run);
    }

    static void XMLCALL onStart(void* userData, const XML_Char* name, const XML_Char** atts) {
        SAXParser* p = self(userData);
        flushText(p);
        SAXAttributes attributes;
        // Expat passes names and values alternately and ends the array with a null.
        for (int i = 0; atts && atts[i] && atts[i + 1]; i += 2) attributes.emplace_back(atts[i], atts[i + 1]);
        if (p->m_delegate) p->m_delegate->startElement(name, attributes);
    }

    static void XMLCALL onEnd(void* userData, const XML_Char* name) {
        SAXParser* p = self(userData);
        flushText(p);
        if (p->m_delegate) p->m_delegate->endElement(name);
    }

    static void XMLCALL onText(void* userData, const XML_Char* s, int len) {
        if (len > 0) self(userData)->m_text.append(s, static_cast<std::size_t>(len));
    }

    static void XMLCALL onEntityDecl(void* userData, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                     const XML_Char*, const XML_Char*, const XML_Char*) {
        SAXParser* p = self(userData);
        p->m_abortReason = "entity declarations are not accepted";
        // XML_FALSE makes the stop final: XML_Parse then returns an error, and parseBuffer reports
        // m_abortReason instead of expat's general "aborted" text.
        XML_StopParser(static_cast<XML_Parser>(p->m_parser), XML_FALSE);
    }
};

namespace {

// Expat salts its hash tables against names made to collide; left to itself
// it asks the system for a fresh salt, a system call, for every parser (every
// rich-text label). One random salt for the process guards the same way.
unsigned long hashSalt() {
    // A static local is initialised once, even when several threads arrive together.
    static const unsigned long salt = [] {
        std::random_device random;
        const uint64_t bits = (static_cast<uint64_t>(random()) << 32) ^ random();
        const auto s = static_cast<unsigned long>(bits);
        return s ? s : 1UL;  // 0 asks expat to make one
    }();
    return salt;
}

} // namespace

long SAXParser::currentLine() const {
    return m_parser ? static_cast<long>(XML_GetCurrentLineNumber(static_cast<XML_Parser>(m_parser))) : 0;
}

bool SAXParser::parseFile(const std::string& filename) {
    bool found = false;
    std::vector<unsigned char> data = FileUtils::getInstance()->getDataFromFile(filename, &found);
    if (!found) {
        // parseBuffer resets the error fields itself, but this path never gets there, so values
        // from an earlier parse are replaced here.
        m_errorLine = 0;
        m_errorMessage = "file not found";
        log("SAXParser: %s: file not found", filename.c_str());
        return false;
    }
    return parseBuffer(reinterpret_cast<const char*>(data.data()), data.size(), filename);
}

bool SAXParser::parseBuffer(const char* data, std::size_t size, const std::string& source) {
    // Clears what an earlier document left behind, so the parser can be used again.
    m_errorLine = 0;
    m_errorMessage.clear();
    m_abortReason.clear();
    m_text.clear();

    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser) {
        m_errorMessage = "out of memory";
        log("SAXParser: %s: cannot create the XML parser", source.c_str());
        return false;
    }
    m_parser = parser;
    // The salt has to be set before the first XML_Parse call.
    XML_SetHashSalt(parser, hashSalt());
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, &Access::onStart, &Access::onEnd);
    XML_SetCharacterDataHandler(parser, &Access::onText);
    XML_SetEntityDeclHandler(parser, &Access::onEntityDecl);

    // XML_Parse takes an int length: feed large buffers in pieces.
    constexpr std::size_t chunk = 1 << 20;
    bool ok = true;
    std::size_t off = 0;
    // Runs at least once, so empty input still makes a final call and expat reports the missing
    // root element. A buffer of 2.5 MiB goes in as 1, 1 and 0.5 MiB, with last true only for the
    // third piece.
    do {
        std::size_t n = std::min(chunk, size - off);
        bool last = off + n == size;
        if (XML_Parse(parser, data ? data + off : "", static_cast<int>(n), last ? XML_TRUE : XML_FALSE) !=
            XML_STATUS_OK) {
            ok = false;
            break;
        }
        off += n;
    } while (off < size);

    if (!ok) {
        // What was read before the error still reaches the delegate.
        Access::flushText(this);
        // Line and error code are read from expat here because the parser is freed below.
        m_errorLine = static_cast<long>(XML_GetCurrentLineNumber(parser));
        m_errorMessage = !m_abortReason.empty() ? m_abortReason : XML_ErrorString(XML_GetErrorCode(parser));
        log("SAXParser: %s: line %ld: %s", source.c_str(), m_errorLine, m_errorMessage.c_str());
    } else {
        Access::flushText(this);
    }
    // Cleared before the free so that currentLine() cannot reach a freed parser.
    m_parser = nullptr;
    XML_ParserFree(parser);
    return ok;
}

} // namespace engine
