/*
 * Checks rich text from markup to screen: RichTextParser cuts markup into sDataStr runs, and
 * GameLabelTTF turns them into child nodes for text, links and emoticons, wrapped and laid out in
 * lines. The tests read the result back from the label's children, mostly through textPieces and
 * joined, so child order matters. Expected numbers follow from the fixed font metrics, with y
 * growing upward and a piece's position being its top left corner. Some tests change shared state,
 * such as the current font backend or the placeholder switch, so the order of steps inside them
 * counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/BareSceneTest.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/MessageBox.h"
#include "engine/render/PlaceholderFactory.h"
#include "engine/text/FixedMetricFontBackend.h"
#include "engine/text/FontBackend.h"
#include "support/NodeQuery.h"
#include "ui/ExpressionSprite.h"
#include "ui/GameEventLabelTTF.h"
#include "ui/GameLabelTTF.h"
#include "ui/RichTextParser.h"

using namespace engine;

namespace {

// Font size 20 under fixed metrics: ASCII 10 wide, "好" 20 x 20, lines 20.
constexpr float kSize = 20;

// Holds copies of a piece's values, not the node, so a view taken earlier stays readable after the
// label changes its pieces. It also goes stale: take a new one after setColor or setText.
struct PieceView {
    std::string text;
    Point topLeft;
    Color3B color;
    int tag;
};

// The text pieces of a label in child order.
std::vector<PieceView> textPieces(GameLabelTTF* label) {
    std::vector<PieceView> out;
    for (Node* c : label->getChildren()) {
        // The cast filters out children that are not text, such as emoticons, so indexes into the
        // result can differ from child indexes.
        if (auto* l = dynamic_cast<LabelTTF*>(c)) out.push_back({l->getString(), l->getPosition(), l->getColor(), l->getTag()});
    }
    return out;
}

// A bar follows each piece, the last one included, so the string shows where text was cut:
// "aaaaaa" wrapped in twos reads "aa|aa|aa|". Two runs on one line look the same as two lines
// here; positions tell them apart.
std::string joined(GameLabelTTF* label) {
    std::string s;
    for (const PieceView& p : textPieces(label)) s += p.text + "|";
    return s;
}

class GameLabelTest : public testsupport::BareSceneTest {
protected:
    // Width 0 means no wrapping. The null check is an EXPECT because gtest's ASSERT macros return
    // without a value and do not compile in a function that returns one.
    GameLabelTTF* make(const std::string& text, float width = 0) {
        GameLabelTTF* label = GameLabelTTF::create(text, "Thonburi", kSize, width);
        EXPECT_NE(label, nullptr);
        return label;
    }
};

// The kinds in the table are 0 for plain text, 1 for text in a font tag, 2 for a link, 3 for a
// link whose text has its own font tag, and 4 for an emoticon code.
TEST_F(GameLabelTest, ReaderCutsRunsColoursLinksAndEmoticonCodes) {
    struct Case {
        const char* markup;
        std::vector<std::string> runs;  // kind:text, or kind:text@event
    };
    auto describe = [](const std::vector<sDataStr>& segs) {
        std::vector<std::string> out;
        for (const sDataStr& s : segs) {
            // Six hex digits and the terminator need seven bytes.
            char colour[8];
            std::snprintf(colour, sizeof colour, "%02x%02x%02x", s.color.r, s.color.g, s.color.b);
            std::string d = std::to_string(s.kind) + ":" + s.text + ":" + colour;
            if (!s.event.empty()) d += "@" + s.event;
            out.push_back(d);
        }
        return out;
    };
    // A colour stays in force after its closing tag, so "p" carries ff0000 although its kind is 0;
    // the label decides by kind whether to use it. Codes run from two digits 00 to 29: in
    // "/@29/@30/@5a/@3" the first is an emoticon and the rest stays one run of text. Break tags
    // become newlines inside a run instead of splitting it.
    const Case cases[] = {
        {"ab", {"0:ab:ffffff"}},
        {"<font color=\"#FF0000\">r</font>p", {"1:r:ff0000", "0:p:ff0000"}},
        {"<font color=\"#00ff00\">g</font><a href=\"open|7\">L</a>", {"1:g:00ff00", "2:L:00ff00@open|7"}},
        {"<a href=\"x|1\"><font color=\"#0000ff\">b</font></a>", {"3:b:0000ff@x|1"}},
        // Without a leading colour the font tag only marks its text.
        {"<font size=\"3\" color=\"#ff0000\">t</font>", {"1:t:ffffff"}},
        {"x/@05y", {"0:x:ffffff", "4:05:ffffff", "0:y:ffffff"}},
        {"/@29/@30/@5a/@3", {"4:29:ffffff", "0:/@30/@5a/@3:ffffff"}},
        {"a<br>b<br/>c", {"0:a\nb\nc:ffffff"}},
        {"a<b>c</b>d", {"0:a:ffffff", "0:c:ffffff", "0:d:ffffff"}},
        {"&lt;&amp;&gt;", {"0:<&>:ffffff"}},
    };
    for (const Case& c : cases) {
        // Starts as false, so a parse that forgets to report success fails the check below.
        bool ok = false;
        EXPECT_EQ(describe(RichTextParser::parse(c.markup, &ok)), c.runs) << c.markup;
        EXPECT_TRUE(ok) << c.markup;
    }
}

TEST_F(GameLabelTest, MalformedMarkupKeepsWhatCameBeforeTheErrorAndNeverBreaks) {
    // Starts as true, the opposite of the value expected, so the parser has to write it.
    bool ok = true;
    auto segs = RichTextParser::parse("ok<font color=\"#ff0000\">red</font><b>x & y", &ok);
    EXPECT_FALSE(ok);
    // At least two, because the test leaves open whether the "x " just before the bare ampersand
    // becomes a run of its own.
    ASSERT_GE(segs.size(), 2u);
    EXPECT_EQ(segs[0].text, "ok");
    EXPECT_EQ(segs[1].text, "red");

    const char* broken[] = {"<font>", "<font color=\"\">a</font>", "<font color=\"#zz\">a", "<a>b</a>", "</font>",
                            "<text>", "<a href=\"|\">/@05<font color=\"#f\">c</font></a>", "a<", "&bogus;",
                            "<!DOCTYPE x [<!ENTITY e \"e\">]>", "\xff\xfe", "/@", "<br", "<font color=\"#123456789\">q"};
    for (const char* m : broken) {
        // At width 15 one ASCII character of 10 fits per line, so whatever survives the broken
        // markup also goes through wrapping.
        GameLabelTTF* label = make(m, 15);
        ASSERT_NE(label, nullptr) << m;
        // getText gives back the source markup unchanged, even where parsing stopped early.
        EXPECT_EQ(label->getText(), m);
    }
    // An empty colour reads as black, a short one from the left.
    EXPECT_EQ(RichTextParser::parseColor(""), Color3B(0, 0, 0));
    // The digits form one number whose missing high digits are zero: "f" is 0x00000f, which lands
    // in blue.
    EXPECT_EQ(RichTextParser::parseColor("f"), Color3B(0, 0, 15));
    // Past six digits the rest is ignored, here the 78.
    EXPECT_EQ(RichTextParser::parseColor("12345678"), Color3B(0x12, 0x34, 0x56));
}

TEST_F(GameLabelTest, BreakTagsMakeLinesOneProbeHeightApart) {
    for (const char* m : {"a<br>b", "a<br/>b", "a\nb"}) {
        GameLabelTTF* label = make(m);
        auto pieces = textPieces(label);
        ASSERT_EQ(pieces.size(), 2u) << m;
        EXPECT_EQ(pieces[0].text, "a");
        EXPECT_EQ(pieces[1].text, "b");
        // Two lines of 20 make the label 40 high. The first line's top is at 40 and the second's
        // at 20; the width is that of the widest line.
        EXPECT_EQ(pieces[0].topLeft, Point(0, 40));
        EXPECT_EQ(pieces[1].topLeft, Point(0, 20));
        EXPECT_EQ(label->getContentSize(), Size(10, 40));
    }
    // An empty line between two break tags takes its height; trailing breaks add none.
    GameLabelTTF* gap = make("a<br><br>b<br>");
    auto pieces = textPieces(gap);
    ASSERT_EQ(pieces.size(), 2u);
    // Three lines count, 60 in all: "a" has its top at 60, the empty line at 40 and "b" at 20. Had
    // the trailing break counted, the height would be 80.
    EXPECT_EQ(pieces[1].topLeft, Point(0, 20));
    EXPECT_EQ(gap->getContentSize(), Size(10, 60));
}

TEST_F(GameLabelTest, ColouredRunsKeepTheirColourAndPlainTextFollowsTheLabelColour) {
    GameLabelTTF* label = make("<font color=\"#ff0000\">r</font>p");
    auto pieces = textPieces(label);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].color, Color3B(255, 0, 0));
    // The parser hands "p" over with the red of the run before it, but plain text takes the
    // label's colour, white by default.
    EXPECT_EQ(pieces[1].color, colors::white);
    EXPECT_EQ(pieces[1].topLeft, Point(10, 20));
    label->setColor(Color3B(1, 2, 3));
    // Fetched again because the views are copies made before setColor.
    pieces = textPieces(label);
    EXPECT_EQ(pieces[0].color, Color3B(255, 0, 0));
    EXPECT_EQ(pieces[1].color, Color3B(1, 2, 3));
    EXPECT_EQ(label->getColor(), Color3B(1, 2, 3));
    // A new text takes the label colour too.
    label->setText("q");
    EXPECT_EQ(textPieces(label)[0].color, Color3B(1, 2, 3));
}

TEST_F(GameLabelTest, WrapsAtTheWidthAndNoWidthMeansOneLinePerBreak) {
    GameLabelTTF* wrapped = make("aaaaaa", 25);
    // Two characters take 20 of the 25; a third would need 30. The content width is the 20 in use,
    // not the 25 allowed.
    EXPECT_EQ(joined(wrapped), "aa|aa|aa|");
    EXPECT_EQ(wrapped->getContentSize(), Size(20, 60));

    // Runs continue on the same line and break inside the next run.
    GameLabelTTF* mixed = make("aa<font color=\"#ff0000\">bbbb</font>", 45);
    auto pieces = textPieces(mixed);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].text, "aa");
    EXPECT_EQ(pieces[1].text, "bb");
    EXPECT_EQ(pieces[1].topLeft, Point(20, 40));
    EXPECT_EQ(pieces[2].text, "bb");
    EXPECT_EQ(pieces[2].topLeft, Point(0, 20));

    // Zero and negative widths both turn wrapping off, so the middle line of 20 characters stays
    // whole at 200 wide.
    for (float width : {0.0f, -5.0f}) {
        GameLabelTTF* free = make("aaa<br>aaaaaaaaaaaaaaaaaaaa<br>a", width);
        EXPECT_EQ(joined(free), "aaa|aaaaaaaaaaaaaaaaaaaa|a|");
        EXPECT_EQ(free->getContentSize(), Size(200, 60));
    }
}

TEST_F(GameLabelTest, NegativeWidthShowsTheAssertBoxAndStillBuildsTheLabel) {
    GameLabelTTF* label = make("a", -1);
    ASSERT_NE(label, nullptr);
    auto boxes = MessageBox::records();
    // Exactly one record is expected, so the test depends on the list being empty when it starts.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Assert error");
    // The whole text is pinned, path and number included.
    EXPECT_EQ(boxes[0].message, "Classes/ui/GameLabelTTF function:initWithString line:425");
    // The operands of && run from left to right: one record before, a label made with width 0,
    // still one record after. So zero is a valid width and shows no box.
    EXPECT_TRUE(MessageBox::records().size() == 1 && make("b", 0) && MessageBox::records().size() == 1);
}

TEST_F(GameLabelTest, EveryLineHoldsAtLeastOneCharacterHoweverNarrow) {
    // Wider than the whole width: each character on a line of its own.
    GameLabelTTF* label = make("ab\xE5\xA5\xBD" "c", 4);
    EXPECT_EQ(joined(label), "a|b|\xE5\xA5\xBD|c|");
    auto pieces = textPieces(label);
    EXPECT_EQ(pieces[2].topLeft.x, 0);
    // Four lines of 20 high, and the widest holds the 20 wide CJK character, so the content is
    // wider than the width of 4 asked for.
    EXPECT_EQ(label->getContentSize(), Size(20, 80));
    // Multi-byte characters are never split, whatever their length.
    GameLabelTTF* mixed = make("\xC3\xA9\xF0\x9F\x98\x80\xE5\xA5\xBD", 45);
    EXPECT_EQ(joined(mixed), "\xC3\xA9\xF0\x9F\x98\x80|\xE5\xA5\xBD|");
}

TEST_F(GameLabelTest, WidthCacheKeepsFontsAndExactSizesApart) {
    // A backend whose ASCII width depends on the font: "Wide" 1 em, others 0.5 em.
    class ByFont : public FixedMetricFontBackend {
    public:
        // Non-ASCII characters and other fonts fall through to the fixed metrics, so just ASCII
        // text in "Wide" doubles its advance.
        float advance(const std::string& font, float size, char32_t cp) override {
            return font == "Wide" && cp < 0x80 ? size : FixedMetricFontBackend::advance(font, size, cp);
        }
    };
    FontBackend::setCurrent(std::make_shared<ByFont>());
    // Many fonts, each measured right (no table of fonts fills up).
    for (int i = 0; i < 20; ++i) {
        GameLabelTTF* l = GameLabelTTF::create("aaaa", "Font" + std::to_string(i), 20, 25);
        // At 10 per letter two fit into 25, which gives two lines of 20. A width mixed up with
        // another font's would change the line count.
        EXPECT_EQ(l->getContentSize(), Size(20, 40)) << i;
    }
    GameLabelTTF* wide = GameLabelTTF::create("aaaa", "Wide", 20, 45);
    // At 20 per letter two fit into 45, so this is 40 wide on two lines.
    EXPECT_EQ(wide->getContentSize(), Size(40, 40));
    // Sizes that differ by less than a thousandth are measured apart.
    GameLabelTTF* a = GameLabelTTF::create("aaa", "Thonburi", 10.0f, 0);
    // Three letters of half an em: 15 at size 10 and 15.0006 at 10.0004. The difference is well
    // above EXPECT_FLOAT_EQ's tolerance, so a cache key with a rounded size would fail here.
    GameLabelTTF* b = GameLabelTTF::create("aaa", "Thonburi", 10.0004f, 40);
    EXPECT_FLOAT_EQ(a->getContentSize().width, 15.0f);
    EXPECT_FLOAT_EQ(b->getContentSize().width, 15.0006f);
    // A new backend is not answered from the old one's widths.
    FontBackend::setCurrent(std::make_shared<FixedMetricFontBackend>());
    // Same font, size and text as above, now 10 per letter: all four fit on one line. The width is
    // 40 both ways, so the height of 20 instead of 40 is what reveals a stale cache.
    EXPECT_EQ(GameLabelTTF::create("aaaa", "Wide", 20, 45)->getContentSize(), Size(40, 20));
}

TEST_F(GameLabelTest, LinksAreUnderlinedPiecesCarryingTheirEvent) {
    GameLabelTTF* label = make("see <a href=\"openBox|1234567890123\">box</a> or <a href=\"plain\">p</a>");
    std::vector<GameEventLabelTTF*> links;
    for (Node* c : label->getChildren())
        if (auto* l = dynamic_cast<GameEventLabelTTF*>(c)) links.push_back(l);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0]->getString(), "box");
    // An event splits at the bar into a name and an id. The id here is larger than 32 bits hold,
    // so it needs a 64-bit type. Without a bar the name stays empty and the id 0, while the full
    // text is kept.
    EXPECT_EQ(links[0]->getEvent().text, "openBox|1234567890123");
    EXPECT_EQ(links[0]->getEvent().name, "openBox");
    EXPECT_EQ(links[0]->getEvent().idText, "1234567890123");
    EXPECT_EQ(links[0]->getEvent().id, 1234567890123LL);
    EXPECT_EQ(links[1]->getEvent().text, "plain");
    EXPECT_EQ(links[1]->getEvent().name, "");
    EXPECT_EQ(links[1]->getEvent().id, 0);
    EXPECT_GE(links[0]->getTag(), 8888);
    EXPECT_NE(links[0]->getTag(), links[1]->getTag());
    // A new text numbers its links on.
    int before = links[1]->getTag();
    label->setText("<a href=\"a|1\">z</a>");
    auto* again = testsupport::findFirstOf<GameEventLabelTTF>(label);
    ASSERT_NE(again, nullptr);
    EXPECT_GT(again->getTag(), before);
}

TEST_F(GameLabelTest, TouchingALinkInvertsAllItsPiecesAndTouchingAgainRestoresThem) {
    // "ab" of the link breaks over two lines at width 25: "x" + "a" | "b".
    GameLabelTTF* label = make("x<a href=\"go|1\"><font color=\"#102030\">ab</font></a>", 25);
    // Taps go through the scene's touch handling, so the label needs a place on screen and a
    // parent in the scene first.
    label->setPosition(Point(100, 100));
    h.scene()->addChild(label);
    std::vector<GameEventLabelTTF*> pieces;
    for (Node* c : label->getChildren())
        if (auto* l = dynamic_cast<GameEventLabelTTF*>(c)) pieces.push_back(l);
    ASSERT_EQ(pieces.size(), 2u);
    // Both halves of the wrapped link carry the one tag given to the link.
    EXPECT_EQ(pieces[0]->getTag(), pieces[1]->getTag());
    EXPECT_EQ(pieces[1]->getPositionX(), 0);

    // Each channel becomes 255 minus itself, so a second touch undoes the first: 16 becomes 239
    // and then 16 again.
    const Color3B inverted(255 - 0x10, 255 - 0x20, 255 - 0x30);
    // One half is tapped to invert and the other to restore, which shows that the two share one
    // state.
    h.tapNode(pieces[1]);
    EXPECT_EQ(pieces[0]->getColor(), inverted);
    EXPECT_EQ(pieces[1]->getColor(), inverted);
    h.tapNode(pieces[0]);
    EXPECT_EQ(pieces[0]->getColor(), Color3B(0x10, 0x20, 0x30));
    EXPECT_EQ(pieces[1]->getColor(), Color3B(0x10, 0x20, 0x30));

    // A touch on plain text is not claimed: a delegate below still gets it.
    class Below : public Layer {
    public:
        // Counts the touch and claims it; the comma expression yields true.
        bool onTouchBegan(Touch*) override { return ++got, true; }
        int got = 0;
    };
    Below* below = new Below();
    below->init();
    below->autorelease();
    // The label listens at -128, so it is asked before this layer at 0. The count below therefore
    // shows whether the label let a touch through.
    below->setTouchPriority(0);
    below->setTouchEnabled(true);
    h.scene()->addChild(below);
    // The first child is the "x" before the link.
    auto* plain = dynamic_cast<LabelTTF*>(label->getChildren()[0]);
    ASSERT_NE(plain, nullptr);
    h.tapNode(plain);
    EXPECT_EQ(below->got, 1);
    EXPECT_EQ(plain->getColor(), colors::white);
    h.tapNode(pieces[0]);
    EXPECT_EQ(below->got, 1);  // a link touch is swallowed
}

TEST_F(GameLabelTest, EmoticonsSitInlineAndNumbersWithoutPicturesTakeNoRoom) {
    putEmoticon(5, 3, 15, 30);
    GameLabelTTF* label = make("x/@05y");
    auto* face = testsupport::findFirstOf<ExpressionSprite>(label);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getNumber(), 5);
    EXPECT_EQ(face->getContentSize(), Size(15, 30));
    auto pieces = textPieces(label);
    ASSERT_EQ(pieces.size(), 2u);
    // The emoticon's height sets the line: all top-aligned at the top.
    EXPECT_EQ(face->getPosition(), Point(10, 30));
    EXPECT_EQ(pieces[1].topLeft, Point(25, 30));
    EXPECT_EQ(label->getContentSize(), Size(35, 30));
    // It animates through the sheet's frames, 0.2 s each.
    h.scene()->addChild(label);
    EXPECT_EQ(face->numberOfRunningActions(), 1u);
    EXPECT_EQ(face->getImageName(), "bq_05_00.png");
    // 0.25 s passes the 0.2 s frame time once, so the second picture shows.
    h.step(0.25f);
    EXPECT_EQ(face->getImageName(), "bq_05_01.png");

    // The next line starts below the emoticon; a break right after a run breaks.
    GameLabelTTF* two = make("/@05<br>z");
    auto zs = textPieces(two);
    ASSERT_EQ(zs.size(), 1u);
    // The first line is 30 high and the second 20, 50 in all, so "z" has its top at 20.
    EXPECT_EQ(zs[0].topLeft, Point(0, 20));
    EXPECT_EQ(two->getContentSize(), Size(15, 50));
    GameLabelTTF* afterRun = make("<font color=\"#ff0000\">t</font><br>u<br><br>v");
    EXPECT_EQ(joined(afterRun), "t|u|v|");
    // Four lines count: "t" at 80, "u" at 60, an empty one at 40 and "v" at 20.
    EXPECT_EQ(afterRun->getContentSize(), Size(10, 80));
    EXPECT_EQ(textPieces(afterRun)[1].topLeft, Point(0, 60));
    EXPECT_EQ(textPieces(afterRun)[2].topLeft, Point(0, 20));

    // A wrapped emoticon moves to the next line; one wider than the line stays.
    GameLabelTTF* wrapped = make("aa/@05", 25);
    auto* moved = testsupport::findFirstOf<ExpressionSprite>(wrapped);
    ASSERT_NE(moved, nullptr);
    // "aa" and the picture need 35 and just 25 are allowed, so the picture starts the second line.
    EXPECT_EQ(moved->getPositionX(), 0);
    GameLabelTTF* alone = make("/@05", 5);
    // The height of 30 shows that no empty line was put before a picture that is too wide for any
    // line.
    EXPECT_EQ(alone->getContentSize(), Size(15, 30));

    // Only 0 to 29 are emoticons; without a picture there is none.
    EXPECT_EQ(ExpressionSprite::create(30), nullptr);
    EXPECT_EQ(ExpressionSprite::create(-1), nullptr);
    ExpressionSprite* still = ExpressionSprite::create(8);  // no sheet: a still placeholder
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->numberOfRunningActions(), 0u);
    // From here on missing pictures give null instead of a placeholder. It has to come after the
    // still sprite above, which is made from one.
    PlaceholderFactory::setEnabled(false);
    EXPECT_EQ(ExpressionSprite::create(8), nullptr);
    GameLabelTTF* none = make("a/@07b");
    EXPECT_EQ(testsupport::findFirstOf<ExpressionSprite>(none), nullptr);
    EXPECT_EQ(joined(none), "a|b|");
    // "b" follows "a" directly at 10: the code splits the text in two but shows neither a picture
    // nor its own characters.
    EXPECT_EQ(textPieces(none)[1].topLeft.x, 10);
}

TEST_F(GameLabelTest, EscapedOutsideTextShowsAsWrittenAndKeepsEmoticons) {
    putEmoticon(3);
    const std::string name = "<font color=\"#ff0000\">A&B</font>/@03";
    // The font tag around the name is real markup and the one inside the name is escaped. The
    // inner tag therefore appears as text in the outer colour, and "/@03" has nothing to escape
    // and still becomes a picture.
    GameLabelTTF* label = make("<font color=\"#71eab5\">" + GameLabelTTF::escape(name) + "</font>!");
    auto pieces = textPieces(label);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].text, "<font color=\"#ff0000\">A&B</font>");
    EXPECT_EQ(pieces[0].color, Color3B(0x71, 0xea, 0xb5));
    EXPECT_EQ(pieces[1].text, "!");
    auto* face = testsupport::findFirstOf<ExpressionSprite>(label);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getNumber(), 3);

    // The apostrophe stays as it is; the double quote is escaped, which attribute values in double
    // quotes need.
    EXPECT_EQ(GameLabelTTF::escape("a&<>\"'b"), "a&amp;&lt;&gt;&quot;'b");
    EXPECT_EQ(GameLabelTTF::escape("\xE4\xBD\xA0\t\n"), "\xE4\xBD\xA0\t\n");
    // What XML cannot carry would end the parse and lose the rest: replaced.
    const std::string bad = std::string("x\x01y", 3) + std::string(1, '\0') + "\xff" + "\xEF\xBF\xBF" + "z";
    std::string safe = GameLabelTTF::escape(bad);
    // Each bad item becomes one U+FFFD, the three bytes of U+FFFF together counting as one item.
    EXPECT_EQ(safe, "x\xEF\xBF\xBDy\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz");
    bool ok = false;
    auto segs = RichTextParser::parse("<font color=\"#ffffff\">" + safe + "</font>tail", &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(segs.size(), 2u);
    EXPECT_EQ(segs[1].text, "tail");
    // Attribute values escape the same way.
    ok = false;
    // The quote and angle brackets in the value would otherwise end the attribute. The parser
    // decodes them, so the event equals the text before escaping.
    segs = RichTextParser::parse("<a href=\"" + GameLabelTTF::escape("n\"><b|1") + "\">t</a>", &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(segs.size(), 1u);
    EXPECT_EQ(segs[0].event, "n\"><b|1");
}

TEST_F(GameLabelTest, FontSizeChangesPiecesWithoutLayingThemOut) {
    GameLabelTTF* label = make("ab<br>c");
    Size before = label->getContentSize();
    label->setFontSize(40);
    auto pieces = textPieces(label);
    // The pieces take the new font size but keep the places computed for size 20. setText is the
    // call that builds a new layout.
    EXPECT_EQ(pieces[1].topLeft, Point(0, 20));
    EXPECT_EQ(label->getContentSize(), before);
    EXPECT_EQ(dynamic_cast<LabelTTF*>(label->getChildren()[0])->getFontSize(), 40);
    EXPECT_EQ(label->getFontSize(), 40);
}

TEST_F(GameLabelTest, LabelIsCentredOnItsPositionAndRegistersAtItsPriority) {
    GameLabelTTF* label = make("aaaa");
    label->setPosition(Point(100, 100));
    EXPECT_EQ(label->getAnchorPoint(), Point(0.5f, 0.5f));
    // The label is 40 x 20, so centring it on (100, 100) puts its lower left corner at (80, 90).
    EXPECT_EQ(label->boundingBox(), Rect(80, 90, 40, 20));
    EXPECT_EQ(label->getTouchPriority(), -128);
    label->setRegisterWithTouchDispatcher(-5);
    EXPECT_EQ(label->getTouchPriority(), -5);

    Ref* cb = Node::create();
    GameLabelTTF::registerEvenCallBack("openBox", cb);
    EXPECT_EQ(GameLabelTTF::getEvenCallBack("openBox"), cb);
    // Callbacks are registered by name through static functions, outside any one label, so the
    // entry is taken out again before the test ends.
    GameLabelTTF::unregisterEvenCallBack("openBox");
    EXPECT_EQ(GameLabelTTF::getEvenCallBack("openBox"), nullptr);
}

} // namespace
