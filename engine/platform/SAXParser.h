#pragma once
// Event-driven XML reading over expat.
//
// The delegate hears every start tag (with its attributes in document
// order), every end tag, and every run of text between two tags as one text
// event: expat hands text over in pieces (at line ends, entity references,
// buffer ends) and the parser joins them. Entities are decoded; CDATA is part
// of the run. White space between elements is delivered like any text.
//
// The input is read as UTF-8. A document type with entity declarations is
// refused (it could expand without bound). On a parse error the events read
// before the error have already been delivered (including the text read up
// to the error); parse returns false and logs the reason with the line.
//
// A parser may be used for several documents, one at a time; the delegate
// must not start another parse on the same parser from a callback.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine {

using SAXAttributes = std::vector<std::pair<std::string, std::string>>;

class SAXDelegate {
public:
    virtual ~SAXDelegate() = default;
    virtual void startElement(const std::string& name, const SAXAttributes& attributes) = 0;
    virtual void endElement(const std::string& name) = 0;
    virtual void text(const std::string& text) = 0;
};

class SAXParser {
public:
    SAXParser() = default;
    explicit SAXParser(SAXDelegate* delegate) : m_delegate(delegate) {}
    SAXParser(const SAXParser&) = delete;
    SAXParser& operator=(const SAXParser&) = delete;

    void setDelegate(SAXDelegate* delegate) { m_delegate = delegate; }
    SAXDelegate* getDelegate() const { return m_delegate; }

    // Resolves the name through FileUtils; a missing file is an error.
    bool parseFile(const std::string& filename);
    // source names the document in the log line.
    bool parseBuffer(const char* data, std::size_t size, const std::string& source = "buffer");

    // Line of the event being delivered (inside a callback), else 0.
    long currentLine() const;
    // Of the last failed parse; cleared by the next parse.
    long errorLine() const { return m_errorLine; }
    const std::string& errorMessage() const { return m_errorMessage; }

private:
    struct Access; // the expat handlers
    SAXDelegate* m_delegate = nullptr;
    void* m_parser = nullptr;  // the XML_Parser of the running parse
    std::string m_text;        // text run not yet delivered
    std::string m_abortReason; // set when a handler stopped the parse
    long m_errorLine = 0;
    std::string m_errorMessage;
};

} // namespace engine
