/*
 * Checks that property list XML becomes a tree of dictionaries, arrays and strings, and that such
 * a tree can be written and read back unchanged. Numbers, dates, booleans and data all arrive as
 * String objects whose accessors convert on demand. Bad input gives null and a logged reason, and
 * writing refuses a tree that the reader could not restore. The nesting limit maxDepth applies in
 * both directions.
 */
#include <filesystem>

#include "PlatformFixture.h"
#include "engine/base/Values.h"
#include "engine/platform/PropertyList.h"

using namespace engine;

namespace {

class PropertyListTest : public PlatformTest {
protected:
    // Pointer and length are passed separately. The label test stands in for a file name, and the
    // malformed cases look for it in the log line.
    Ref* read(const std::string& xml) { return PropertyList::readBuffer(xml.data(), xml.size(), "test"); }
};

// Covers each element kind along with details that are easy to lose: spaces around an integer, a
// line break and a numeric character reference inside a string, an empty string element, data
// split over two lines, and empty containers.
const char* kEveryKind = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
        <key>sb_10001.png</key>
        <dict>
            <key>frame</key><string>{{2,4},{60,80}}</string>
            <key>rotated</key><false/>
        </dict>
        <key>sb_10002.png</key>
        <dict>
            <key>frame</key><string>{{64,4},{60,80}}</string>
            <key>rotated</key><true/>
        </dict>
    </dict>
    <key>Version</key><string>1.0.3</string>
    <key>text</key><string>  a &amp; b &lt;c&gt; 三国 &#x4F60;
second line</string>
    <key>empty</key><string/>
    <key>count</key><integer> -42 </integer>
    <key>scale</key><real>0.5e1</real>
    <key>when</key><date>2013-05-01T12:00:00Z</date>
    <key>blob</key><data>
        aGVs
        bG8=
    </data>
    <key>list</key>
    <array>
        <string>x</string>
        <integer>7</integer>
        <array/>
        <dict/>
    </array>
</dict>
</plist>
)";

TEST_F(PropertyListTest, ReadsEveryValueKind) {
    Dictionary* root = dynamic_cast<Dictionary*>(read(kEveryKind));
    ASSERT_NE(root, nullptr);
    // Keys keep the order of the document, not alphabetical order.
    EXPECT_EQ(root->allKeys(), (std::vector<std::string>{"frames", "Version", "text", "empty", "count", "scale",
                                                          "when", "blob", "list"}));
    auto* frames = root->objectFor<Dictionary>("frames");
    ASSERT_NE(frames, nullptr);
    ASSERT_EQ(frames->count(), 2u);
    auto* f1 = frames->objectFor<Dictionary>("sb_10001.png");
    auto* f2 = frames->objectFor<Dictionary>("sb_10002.png");
    ASSERT_TRUE(f1 && f2);
    EXPECT_EQ(f1->valueForKey("frame"), "{{2,4},{60,80}}");
    // true and false read as "1" and "0": intValue and boolValue agree.
    EXPECT_EQ(f1->valueForKey("rotated"), "0");
    EXPECT_EQ(f2->valueForKey("rotated"), "1");
    EXPECT_FALSE(f1->objectFor<String>("rotated")->boolValue());
    EXPECT_TRUE(f2->objectFor<String>("rotated")->boolValue());
    EXPECT_EQ(f2->objectFor<String>("rotated")->intValue(), 1);

    EXPECT_EQ(root->valueForKey("Version"), "1.0.3");
    EXPECT_EQ(root->valueForKey("text"), "  a & b <c> 三国 你\nsecond line") << "string text is kept exactly";
    // The fallback would come back if the key were missing, so an empty result proves that the key
    // exists with an empty value.
    EXPECT_EQ(root->valueForKey("empty", "unset"), "");
    // Spaces around a number are trimmed, unlike those in a string element.
    EXPECT_EQ(root->valueForKey("count"), "-42");
    EXPECT_EQ(root->objectFor<String>("count")->intValue(), -42);
    // A real keeps its spelling as text; only doubleValue turns 0.5e1 into 5.
    EXPECT_EQ(root->valueForKey("scale"), "0.5e1");
    EXPECT_DOUBLE_EQ(root->objectFor<String>("scale")->doubleValue(), 5.0);
    EXPECT_EQ(root->valueForKey("when"), "2013-05-01T12:00:00Z");
    // The line breaks and indentation inside the data are removed, but the base64 text is not
    // decoded.
    EXPECT_EQ(root->valueForKey("blob"), "aGVsbG8=");

    auto* list = root->objectFor<Array>("list");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 4u);
    EXPECT_EQ(list->objectAt<String>(0)->getString(), "x");
    EXPECT_EQ(list->objectAt<String>(1)->intValue(), 7);
    // The pointer is tested first, since objectAt gives null when the element is of another type.
    EXPECT_TRUE(list->objectAt<Array>(2) && list->objectAt<Array>(2)->empty());
    EXPECT_TRUE(list->objectAt<Dictionary>(3) && list->objectAt<Dictionary>(3)->count() == 0);
}

TEST_F(PropertyListTest, RootMayBeAnyValueWithOrWithoutThePlistElement) {
    auto* s = dynamic_cast<String*>(read("<plist><string>solo</string></plist>"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getString(), "solo");
    auto* a = dynamic_cast<Array*>(read("<array><true/><false/></array>"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->count(), 2u);

    // Nesting up to the limit reads, writes and reads back.
    std::string deep;
    // Exactly maxDepth arrays around one string is the deepest nesting expected to pass. The same
    // tree must also be accepted by toXml, so reader and writer have to count depth alike.
    for (int i = 0; i < PropertyList::maxDepth; ++i) deep += "<array>";
    deep += "<string>core</string>";
    for (int i = 0; i < PropertyList::maxDepth; ++i) deep += "</array>";
    Ref* root = read("<plist>" + deep + "</plist>");
    ASSERT_NE(root, nullptr);
    std::string xml;
    ASSERT_TRUE(PropertyList::toXml(root, xml));
    EXPECT_NE(read(xml), nullptr);
}

TEST_F(PropertyListTest, MalformedDocumentsGiveNullAndALoggedReason) {
    std::string deep;
    // Five levels over the limit. The tags are balanced, so depth is the only thing wrong with
    // this document.
    for (int i = 0; i < PropertyList::maxDepth + 5; ++i) deep += "<array>";
    for (int i = 0; i < PropertyList::maxDepth + 5; ++i) deep += "</array>";
    struct Case {
        const char* what;
        std::string xml;
        // A part of the expected log message, not the whole text, so wording around it may change
        // freely.
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "line"},
        {"cut short", "<plist><dict><key>a</key><string>b</string>", "line 1"},
        {"mismatched tags", "<plist><dict></array></plist>", "mismatched"},
        {"unknown element", "<plist><dict><key>a</key><float>1</float></dict></plist>", "unknown element"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>", "has no value"},
        {"value without key", "<plist><dict><string>a</string></dict></plist>", "without a key"},
        {"two keys", "<plist><dict><key>a</key><key>b</key><string/></dict></plist>", "two keys"},
        {"key outside dict", "<plist><array><key>a</key></array></plist>", "outside"},
        {"text between values", "<plist><array>oops<string/></array></plist>", "text outside"},
        {"two roots in plist", "<plist><string/><string/></plist>", "more than one"},
        {"empty plist", "<plist></plist>", "no value"},
        {"nested plist", "<plist><array><plist/></array></plist>", "misplaced"},
        {"element in string", "<plist><string>a<b/></string></plist>", "inside <string>"},
        {"bad integer", "<plist><integer>12abc</integer></plist>", "not an integer"},
        {"empty integer", "<plist><integer/></plist>", "not an integer"},
        {"bad real", "<plist><real>1.2.3</real></plist>", "not a number"},
        {"text in true", "<plist><true>yes</true></plist>", "holds text"},
        {"entity declaration", "<!DOCTYPE plist [<!ENTITY a \"aaaa\">]><plist><string>&a;</string></plist>", "entity"},
        {"too deep", deep, "too deep"},
        {"line reported", "<plist>\n<dict>\n<key>a</key>\n<bogus/>\n</dict></plist>", "line 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a message from the previous case could satisfy the checks below.
        logs.clear();
        EXPECT_EQ(read(c.xml), nullptr);
        ASSERT_FALSE(logs.empty());
        // The last logged line must name the source as well as the reason.
        EXPECT_NE(logs.back().find("test"), std::string::npos) << logs.back();
        EXPECT_NE(logs.back().find(c.reason), std::string::npos) << logs.back();
    }
}

TEST_F(PropertyListTest, WritesAndReadsBackTheSameTree) {
    Dictionary* root = Dictionary::create();
    // Ampersands and angle brackets have to be escaped, and the sequence ]]> is not allowed to
    // stand unescaped in XML text.
    root->setObject(String::create("a & b <c> \"q\" 'x' ]]> 三国"), "text");
    // XML parsers turn a raw carriage return and line feed into a single line feed, so the writer
    // has to store the carriage return as a character reference for it to survive.
    root->setObject(String::create("cr\r\nlf\ttab"), "lines");
    root->setObject(String::create(""), "empty");
    Array* list = Array::create();
    list->addObject(String::create("1"));
    Dictionary* inner = Dictionary::create();
    // Keys need the same escaping as values; this one is looked up again after reading.
    inner->setObject(String::create("v"), "k<&>");
    list->addObject(inner);
    root->setObject(list, "list");

    std::string path = dir.file("out.plist");
    ASSERT_TRUE(PropertyList::writeToFile(root, path));
    // Writing used a full path, but the reader is given a bare name, which is looked up in the
    // search folders.
    FileUtils::getInstance()->setSearchPaths({dir.path()});
    Dictionary* back = PropertyList::readDictionaryFromFile("out.plist");
    ASSERT_NE(back, nullptr);
    // Compares the order of the keys as well as their names.
    EXPECT_EQ(back->allKeys(), root->allKeys());
    EXPECT_EQ(back->valueForKey("text"), "a & b <c> \"q\" 'x' ]]> 三国");
    EXPECT_EQ(back->valueForKey("lines"), "cr\r\nlf\ttab") << "a carriage return survives";
    EXPECT_EQ(back->valueForKey("empty", "unset"), "");
    auto* backList = back->objectFor<Array>("list");
    ASSERT_TRUE(backList && backList->count() == 2);
    EXPECT_EQ(backList->objectAt<Dictionary>(1)->valueForKey("k<&>"), "v");

    // The root kind is checked by the typed readers.
    EXPECT_EQ(PropertyList::readArrayFromFile("out.plist"), nullptr);
    EXPECT_TRUE(logged("not an array"));
    EXPECT_EQ(PropertyList::readFile("absent.plist"), nullptr);
    EXPECT_TRUE(logged("absent.plist: file not found"));
}

TEST_F(PropertyListTest, RefusesToWriteWhatCannotBeReadBack) {
    // A marker value: after the failed calls it must still be there, which shows that toXml leaves
    // its output alone on failure.
    std::string xml = "unchanged";
    Dictionary* d = Dictionary::create();
    d->setObject(String::create("bell\x07"), "k");
    EXPECT_FALSE(PropertyList::toXml(d, xml));
    d->setObject(String::create("\xff\xfe"), "k");
    EXPECT_FALSE(PropertyList::toXml(d, xml));
    // Removes the bad value first, so that the next refusal can only come from the key.
    d->removeAllObjects();
    d->setObject(String::create("ok"), "bad\x01key");
    EXPECT_FALSE(PropertyList::toXml(d, xml));
    EXPECT_EQ(xml, "unchanged");

    // A bare Ref is none of the kinds a property list can hold. The array keeps its own reference,
    // so the local one can be released at once.
    Ref* plain = new Ref();
    Array* a = Array::create();
    a->addObject(plain);
    plain->release();
    EXPECT_FALSE(PropertyList::toXml(a, xml));
    EXPECT_FALSE(PropertyList::toXml(nullptr, xml));

    // An array that holds itself ends at the depth limit, not in a crash.
    Array* loop = Array::create();
    loop->addObject(loop);
    EXPECT_FALSE(PropertyList::toXml(loop, xml));
    // Breaks the cycle. While the array holds itself its reference count cannot reach zero, and it
    // would leak.
    loop->removeAllObjects();
    EXPECT_TRUE(logged("nested too deep"));

    // Checked before and after, so the second check proves that the refused write created no file,
    // not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(dir.file("never.plist")));
    EXPECT_FALSE(PropertyList::writeToFile(a, dir.file("never.plist")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("never.plist")));
}

TEST_F(PropertyListTest, StorableTextFollowsXmlCharacters) {
    EXPECT_TRUE(PropertyList::isStorableText("plain 三国 \t\n\r 🀄"));
    // Each entry is either a control character, malformed UTF-8 or a code point that XML forbids.
    // Being valid UTF-8 is not enough: U+FFFE is well encoded and still refused.
    for (const char* bad : {"\x01", "\x1f", "\xc0\xaf" /* overlong */, "\xed\xa0\x80" /* surrogate */,
                            "\xef\xbf\xbe" /* U+FFFE */, "\xe4\xb8" /* cut */, "\xf4\x90\x80\x80" /* > U+10FFFF */}) {
        // Prints the bytes in escaped form, because the raw ones would be unreadable in a failure
        // message.
        SCOPED_TRACE(testing::PrintToString(std::string(bad)));
        EXPECT_FALSE(PropertyList::isStorableText(bad));
    }
    // The explicit length carries the zero byte into the string; XML has no way to represent that
    // character, even as a reference.
    EXPECT_FALSE(PropertyList::isStorableText(std::string("a\0b", 3)));
}

} // namespace
