/*
 * Turns mark-up into child nodes: the parser splits it into segments, the layout measures them
 * into placed pieces, and setText makes one node for each piece that can be built. The tags given
 * to the pieces are the link between the methods, as setColor finds plain text by them and
 * onTouchBegan finds links. Any change of text throws all children away and builds new ones, so
 * pointers to them must not be kept across setText. The callback map is separate from this and
 * shared by all labels.
 */
#include "ui/GameLabelTTF.h"

#include <cstdio>

#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/MessageBox.h"
#include "engine/text/TextLayout.h"
#include "ui/ExpressionSprite.h"
#include "ui/GameEventLabelTTF.h"
#include "ui/RichTextLayout.h"
#include "ui/RichTextParser.h"

namespace {

std::map<std::string, engine::RefPtr<engine::Ref>>& callbacks() {
    // Made on first use, so names can be registered before this file's own globals would be set
    // up.
    static std::map<std::string, engine::RefPtr<engine::Ref>> map;
    return map;
}

bool isXmlChar(char32_t cp) {
    if (cp < 0x20) return cp == 0x09 || cp == 0x0A || cp == 0x0D;
    return cp != 0xFFFE && cp != 0xFFFF;
}

} // namespace

std::string GameLabelTTF::escape(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    // Going by code points lets one that XML refuses be replaced as a whole. Escape a text just
    // once: "A&B" becomes "A&amp;B", and a second pass would make it "A&amp;amp;B".
    for (char32_t cp : engine::TextLayout::decodeUtf8(text)) {
        switch (cp) {
            case U'&': out += "&amp;"; break;
            case U'<': out += "&lt;"; break;
            case U'>': out += "&gt;"; break;
            case U'"': out += "&quot;"; break;
            default: engine::TextLayout::appendUtf8(out, isXmlChar(cp) ? cp : 0xFFFD); break;
        }
    }
    return out;
}

GameLabelTTF* GameLabelTTF::create(const std::string& text, const std::string& fontName, float fontSize, float width) {
    auto* label = new GameLabelTTF();
    if (label->initWithString(text, fontName, fontSize, width)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

GameLabelTTF::~GameLabelTTF() = default;

bool GameLabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize, float width) {
    // A negative width is reported, but the label is still built.
    if (width < 0) {
        char msg[256];
        std::snprintf(msg, sizeof msg, "%s function:%s line:%d", "Classes/ui/GameLabelTTF", "initWithString", 425);
        engine::messageBox(msg, "Assert error");
    }
    if (!Layer::init()) return false;
    m_width = width;
    m_fontName = fontName;
    m_fontSize = fontSize;
    // setText reads the width, font name and size, so these are stored before it.
    setText(text);
    setAnchorPoint(engine::Point(0.5f, 0.5f));
    ignoreAnchorPointForPosition(false);
    // The priority is set before touch is enabled, since registering uses it.
    m_touchPriority = kDefaultTouchPriority;
    m_swallowsTouches = true;
    setTouchEnabled(true);
    return true;
}

void GameLabelTTF::setText(const std::string& text) {
    removeAllChildrenWithCleanup(true);
    m_text = text;

    std::vector<sDataStr> segments = RichTextParser::parse(text);
    RichTextLayout layout(m_fontName, m_fontSize, m_width);
    // Plain pieces start in the label's present colour, which is what lets setColor return early
    // for an equal one.
    layout.setLabelColor(getColor());
    // Emoticon sprites are made while measuring and used in the same order.
    std::vector<engine::RefPtr<ExpressionSprite>> emoticons;
    layout.setEmoticonSize([&emoticons](int n, engine::Size* size) {
        ExpressionSprite* s = ExpressionSprite::create(n);
        if (!s) return false;
        // create returns an autoreleased sprite; the list holds it until it is added as a child.
        emoticons.push_back(s);
        *size = engine::Size(s->getContentSize().width * s->getScaleX(), s->getContentSize().height * s->getScaleY());
        return true;
    });
    layout.layout(segments, m_linkCounter);

    std::size_t nextEmoticon = 0;
    for (const RichTextLayout::Piece& p : layout.pieces()) {
        engine::Node* node = nullptr;
        if (p.kind == RichTextLayout::Kind::Emoticon) {
            // Sprites are matched to pieces by order alone: the first emoticon piece takes the
            // first sprite. The layout must therefore ask for each emoticon's size once, in
            // reading order.
            if (nextEmoticon < emoticons.size()) node = emoticons[nextEmoticon++];
        } else if (p.kind == RichTextLayout::Kind::Link) {
            GameEventLabelTTF* link = GameEventLabelTTF::create(p.text, m_fontName, m_fontSize);
            if (link) link->setEvent(p.event);
            node = link;
        } else {
            node = engine::LabelTTF::create(p.text, m_fontName, m_fontSize);
        }
        // A piece that could not be made leaves a gap, as the others keep the places worked out
        // for them.
        if (!node) continue;
        // Emoticons are left untinted, because a node colour would tint their artwork.
        if (p.kind != RichTextLayout::Kind::Emoticon) node->setColor(p.color);
        // The anchor makes the piece's position its top left corner.
        node->setAnchorPoint(engine::Point(0, 1));
        node->setPosition(p.position);
        if (p.tag != -1) node->setTag(p.tag);
        addChild(node);
    }
    setContentSize(layout.getContentSize());
}

void GameLabelTTF::setColor(const engine::Color3B& color) {
    if (color == getColor()) return;
    Layer::setColor(color);
    for (engine::Node* child : getChildren()) {
        // Coloured text and links carry other tags and keep their colours.
        if (child->getTag() == RichTextLayout::kPlainTag) child->setColor(color);
    }
}

void GameLabelTTF::setFontSize(float size) {
    m_fontSize = size;
    for (engine::Node* child : getChildren()) {
        // Link labels derive from LabelTTF and are resized too; emoticons are passed over.
        // Positions and the content size stay as they were until the next setText.
        if (auto* label = dynamic_cast<engine::LabelTTF*>(child)) label->setFontSize(size);
    }
}

void GameLabelTTF::setRegisterWithTouchDispatcher(int priority) { m_touchPriority = priority; }

void GameLabelTTF::registerEvenCallBack(const std::string& name, engine::Ref* callback) {
    // A name already in use gets the new object and lets go of the old one. Null does not clear an
    // entry; unregisterEvenCallBack does.
    if (callback) callbacks()[name] = callback;
}

void GameLabelTTF::unregisterEvenCallBack(const std::string& name) {
    auto& map = callbacks();
    auto it = map.find(name);
    if (it == map.end()) return;
    // Released once out of the map.
    const engine::RefPtr<engine::Ref> r = std::move(it->second);
    // The local may hold the last reference. Its object is then destroyed after the erase, so a
    // destructor that uses this map again finds it in order.
    map.erase(it);
}

engine::Ref* GameLabelTTF::getEvenCallBack(const std::string& name) {
    auto it = callbacks().find(name);
    return it == callbacks().end() ? nullptr : it->second;
}

bool GameLabelTTF::onTouchBegan(engine::Touch* touch) {
    if (!touch) return false;
    // boundingBox is in the parent's coordinates, so the touch is converted to those; without a
    // parent its plain location is used.
    engine::Point inParent = getParent() ? getParent()->convertTouchToNodeSpace(touch) : touch->getLocation();
    if (!boundingBox().containsPoint(inParent)) return false;
    int tag = -1;
    for (engine::Node* child : getChildren()) {
        // Tags from kLinkTagBase up mark links, so plain text and emoticons cannot be hit.
        if (child->getTag() < RichTextLayout::kLinkTagBase) continue;
        engine::Point p = child->convertTouchToNodeSpace(touch);
        const engine::Size& s = child->getContentSize();
        // The test is made in the child's own space, where its box starts at (0, 0) whatever its
        // anchor or scale.
        if (engine::Rect(0, 0, s.width, s.height).containsPoint(p)) {
            tag = child->getTag();
            break;
        }
    }
    // A touch beside the links is not claimed, so it can go on to other layers.
    if (tag < 0) return false;
    // A link broken over lines has one piece per line, all with its tag.
    for (engine::Node* child : getChildren()) {
        if (child->getTag() != tag) continue;
        const engine::Color3B& c = child->getColor();
        // Inverting twice gives the first colour back: (113, 234, 181) becomes (142, 21, 74), and
        // 255 minus each of these is the start again.
        child->setColor(engine::Color3B(255 - c.r, 255 - c.g, 255 - c.b));
    }
    return true;
}
