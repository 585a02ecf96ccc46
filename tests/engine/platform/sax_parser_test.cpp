/*
 * Feeds markup to the SAX parser and checks the events its delegate receives. The recorder
 * flattens each callback into one string, so a test compares a single ordered list with the
 * expected one. Expat is also driven directly once, to show that the input really arrives in
 * pieces before the parser joins them. Failed parses are checked through the error line, the error
 * message and the log, and one parser is used again after a failure.
 */
#include <expat.h>

#include "PlatformFixture.h"
#include "engine/platform/SAXParser.h"

using namespace engine;

namespace {

// Writes every event as one line: "<name k=v ...", ">name", "'text'".
class Recorder : public SAXDelegate {
public:
    // Attributes are appended in the order the container yields them, already unescaped:
    // b="&quot;q&quot;" is recorded as b="q".
    void startElement(const std::string& name, const SAXAttributes& attributes) override {
        std::string e = "<" + name;
        for (const auto& [k, v] : attributes) e += " " + k + "=" + v;
        events.push_back(e);
    }
    void endElement(const std::string& name) override { events.push_back(">" + name); }
    void text(const std::string& text) override { events.push_back("'" + text + "'"); }
    std::vector<std::string> events;
};

// How many pieces expat itself hands the text of a document over in.
int expatTextPieces(const std::string& xml) {
    int pieces = 0;
    XML_Parser p = XML_ParserCreate("UTF-8");
    XML_SetUserData(p, &pieces);
    // The lambda captures nothing, so it converts to the plain function pointer expat takes; the
    // counter reaches it through the user data pointer.
    XML_SetCharacterDataHandler(p, [](void* ud, const XML_Char*, int) { ++*static_cast<int*>(ud); });
    XML_Parse(p, xml.data(), static_cast<int>(xml.size()), XML_TRUE);
    XML_ParserFree(p);
    return pieces;
}

using SAXParserTest = PlatformTest;

TEST_F(SAXParserTest, EachRunOfTextBetweenTagsIsOneEvent) {
    // Mixes what expat reports separately: a line break, the escapes for &, < and >, a character
    // reference (&#x4F60; is 你) and a CDATA section.
    const std::string xml = "<pack>\n  <name>line one\nline two &amp; &lt;3&gt; &#x4F60;<![CDATA[<raw>]]> end</name>\n"
                            "  <spriteFrame a=\"1\" b=\"&quot;q&quot;\">f_01.png</spriteFrame>\n</pack>";
    ASSERT_GT(expatTextPieces(xml), 8) << "expat splits the text; the parser must join it";
    Recorder rec;
    SAXParser parser(&rec);
    ASSERT_TRUE(parser.parseBuffer(xml.data(), xml.size()));
    // White space between tags is text like any other and is not trimmed, hence the '\n  ' events.
    EXPECT_EQ(rec.events, (std::vector<std::string>{
                              "<pack", "'\n  '", "<name", "'line one\nline two & <3> 你<raw> end'", ">name",
                              "'\n  '", "<spriteFrame a=1 b=\"q\"", "'f_01.png'", ">spriteFrame", "'\n'", ">pack"}));
    EXPECT_EQ(parser.errorLine(), 0);
}

TEST_F(SAXParserTest, TextLongerThanOneFeedIsStillOneEvent) {
    std::string body(1536 * 1024, 'x');
    // Line breaks from offset 100 on, every 4096 bytes, make expat hand the body over in many
    // pieces.
    for (std::size_t i = 100; i < body.size(); i += 4096) body[i] = '\n';
    std::string xml = "<a>" + body + "</a>";
    Recorder rec;
    SAXParser parser(&rec);
    ASSERT_TRUE(parser.parseBuffer(xml.data(), xml.size()));
    ASSERT_EQ(rec.events.size(), 3u);
    EXPECT_EQ(rec.events[1], "'" + body + "'");
}

TEST_F(SAXParserTest, AFailureIsReportedAfterTheEventsBeforeIt) {
    struct Case {
        std::string xml;
        std::vector<std::string> events;
        long line;
    };
    const Case cases[] = {
        // A closing tag that does not match: everything before it arrived.
        {"<text>ab<font color=\"#ff0000\">c</text>", {"<text", "'ab'", "<font color=#ff0000", "'c'"}, 1},
        {"<a>\n<b>x</b>\n<c>tail & more</c></a>", {"<a", "'\n'", "<b", "'x'", ">b", "'\n'", "<c", "'tail '"}, 3},
        {"<a>open", {"<a", "'open'"}, 1},
        {"", {}, 1},
        {"<!DOCTYPE a [<!ENTITY e \"xxxxxxxx\">]><a>&e;</a>", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        // The log is kept across rounds of the loop, so it is emptied to let the check below count
        // this parse alone.
        logs.clear();
        Recorder rec;
        SAXParser parser(&rec);
        EXPECT_FALSE(parser.parseBuffer(c.xml.data(), c.xml.size(), "markup"));
        EXPECT_EQ(rec.events, c.events);
        EXPECT_EQ(parser.errorLine(), c.line);
        EXPECT_FALSE(parser.errorMessage().empty());
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find("markup: line " + std::to_string(c.line)), std::string::npos) << logs[0];
    }
}

TEST_F(SAXParserTest, ParsesFilesFromTheSearchPathsAndCanBeReused) {
    put(dir.file("anim.xml"), "<animations><plist>fight/a.plist</plist></animations>");
    FileUtils::getInstance()->setSearchPaths({dir.path()});
    Recorder rec;
    SAXParser parser(&rec);
    // Fails because the element is never closed, which leaves an error for the next parse to
    // clear. The recorder is not reset by the parser, so its events are dropped by hand.
    EXPECT_FALSE(parser.parseBuffer("<a>", 3));
    rec.events.clear();
    ASSERT_TRUE(parser.parseFile("anim.xml"));
    EXPECT_EQ(parser.errorLine(), 0) << "a new parse clears the old error";
    EXPECT_EQ(rec.events, (std::vector<std::string>{"<animations", "<plist", "'fight/a.plist'", ">plist",
                                                    ">animations"}));

    EXPECT_FALSE(parser.parseFile("missing.xml"));
    EXPECT_TRUE(logged("missing.xml: file not found"));
}

} // namespace
