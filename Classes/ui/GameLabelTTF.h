#pragma once
// A rich-text label: a short text in a small mark-up (see RichTextParser)
// laid out at a width (see RichTextLayout) as one child per piece: text
// labels, underlined link labels (GameEventLabelTTF) and emoticons
// (ExpressionSprite). Touching a link inverts the colours of all its pieces;
// touching it again puts them back. Each link piece keeps its TextEvent.
//
//   label = GameLabelTTF::create("你获得了: <font color=\"#71eab5\">" +
//                                GameLabelTTF::escape(itemName) + "</font>", "Thonburi", 12, 200);
//
// Text from outside (names, chat lines, server texts) always goes into
// mark-up through escape(), so that it shows as it was written and cannot
// open tags. Emoticon codes ("/@00" to "/@29") survive escaping.
//
// The label's anchor is its centre and it is placed by it; its content size
// is (widest line, total height) after every setText.

#include <map>
#include <string>
#include <vector>

#include "base/TouchPriority.h"
#include "engine/nodes/Layer.h"

class GameLabelTTF : public engine::Layer {
public:
    static constexpr int kDefaultTouchPriority = TouchPriority::kDialog;

    // Null when the layer cannot be made. Width 0 or less: no wrapping (a
    // negative width also shows an "Assert error" box).
    static GameLabelTTF* create(const std::string& text, const std::string& fontName, float fontSize, float width);

    // The text with "&", "<", ">" and '"' written as entities, so that it
    // can go into mark-up (element text or a double-quoted attribute). Bytes
    // that XML cannot carry (broken UTF-8, control characters other than
    // tab, line feed and carriage return) become U+FFFD.
    static std::string escape(const std::string& text);

    ~GameLabelTTF() override;
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize, float width);

    // Replaces the content and lays it out again at the wrap width.
    void setText(const std::string& text);
    // The last mark-up given.
    const std::string& getText() const { return m_text; }

    // The colour of plain text; a new colour recolours plain pieces at once.
    void setColor(const engine::Color3B& color) override;

    // Resizes every text piece without laying them out again.
    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }
    const std::string& getFontName() const { return m_fontName; }
    float getWrapWidth() const { return m_width; }

    // The touch priority used when the label next registers (default -128).
    void setRegisterWithTouchDispatcher(int priority);

    // A name -> callback object map kept for link handlers (retained).
    static void registerEvenCallBack(const std::string& name, engine::Ref* callback);
    static void unregisterEvenCallBack(const std::string& name);
    static engine::Ref* getEvenCallBack(const std::string& name);

    bool onTouchBegan(engine::Touch* touch) override;

    std::string typeName() const override { return "GameLabelTTF"; }

private:
    GameLabelTTF() = default;

    std::string m_text;
    std::string m_fontName;
    float m_fontSize = 0;
    float m_width = 0;
    int m_linkCounter = 0;
};
