/*
 * Builds the level-up result in one pass: create makes the dialog, initDialog lays out the panel,
 * name, level and value rows, and addRow places one value. The attack type in the record picks the
 * rows through linesOf, while the numbers come from the reply's "m". addRow reads through m_before
 * and m_after, so both must be set before its first call. Heights hang from the title, or from the
 * frame when there is no title.
 */
#include "general/SuccessDialog.h"

#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "socket/InputMessage.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
const Point kLeftMiddle(0, 0.5f);

struct Cell {
    const char* caption;
    const char* code;
};
struct Line {
    Cell left;
    Cell right;  // caption null: none
};
constexpr Cell kNone = {nullptr, nullptr};
constexpr Cell kHp = {"血量: ", "hp"};
constexpr Cell kNoDef = {"普通防御:", "noDef"};
constexpr Cell kZfDef = {"技能防御:", "zfDef"};
constexpr Cell kJcDef = {"法术防御:", "jcDef"};

// The value lines of an attack type; none for an unknown type.
std::vector<Line> linesOf(int type) {
    // Types 1 to 3 differ only in the attack value they show; type 4 has no attack value, so the
    // first defence moves up beside "hp".
    switch (type) {
    case 1:
        return {{kHp, kNone}, {{"普通攻击:", "noAgg"}, kNoDef}, {kZfDef, kJcDef}};
    case 2:
        return {{kHp, kNone}, {{"技能攻击:", "zfAgg"}, kNoDef}, {kZfDef, kJcDef}};
    case 3:
        return {{kHp, kNone}, {{"法术攻击:", "jcAgg"}, kNoDef}, {kZfDef, kJcDef}};
    case 4:
        return {{kHp, kNoDef}, {kZfDef, kJcDef}};
    default:
        return {};
    }
}
} // namespace

SuccessDialog* SuccessDialog::create(engine::Dictionary* record, InputMessage* reply) {
    auto* d = new SuccessDialog();
    if (!d->initDialog(record, reply)) {
        delete d;
        return nullptr;
    }
    d->autorelease();
    return d;
}

bool SuccessDialog::initDialog(engine::Dictionary* record, InputMessage* reply) {
    if (!BaseDialogLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setTitleName("0015_0001.png");
    if (engine::Scale9Sprite* panel = engine::Scale9Sprite::create("MainView/0019_0010.png")) {
        const engine::Size size = panel->getContentSize();
        panel->setPreferredSize(engine::Size(size.width, size.height + 10));
        panel->setPosition(win.width / 2, win.height / 2 - 15);
        addChild(panel);
    }
    const float titleY = m_title ? m_title->getPositionY() : frameY() + frameHeight() / 2;
    const Point nameAt(frameX() - frameWidth() / 2 + 25, titleY - 25);
    ScreenParts::label(this, RecordDict::text(record, "name"), 16, nameAt, engine::colors::white, kLeftMiddle);

    static const Json::Value kEmpty;
    const Json::Value& m = reply ? jsonObject(reply->value, "m") : kEmpty;
    if (engine::Sprite* badge = ScreenParts::frameSprite(this, "0000_0106.png", Point(frameX() - 40, nameAt.y))) {
        badge->setAnchorPoint(kLeftMiddle);
        ScreenParts::label(this, std::to_string(jsonInt(m, "level")), 12,
                           Point(badge->getPositionX() + badge->getContentSize().width, nameAt.y),
                           engine::colors::white, kLeftMiddle);
    }

    // Both point into the reply, which this dialog does not keep, so they are cleared once the
    // rows are built.
    m_before = &jsonObject(m, "before");
    m_after = &jsonObject(m, "after");
    // For type 1 the lines lie 40, 60 and 80 below the name: the first holds one value, the other
    // two hold two each, five in all.
    float y = nameAt.y - 40;
    for (const Line& line : linesOf(RecordDict::number(record, "type"))) {
        addRow(line.left.caption, line.left.code, Point(nameAt.x, y));
        if (line.right.caption) addRow(line.right.caption, line.right.code, Point(frameX(), y));
        y -= 20;
    }
    m_before = m_after = nullptr;
    return true;
}

void SuccessDialog::addRow(const char* caption, const char* code, const Point& at) {
    const long long before = jsonInt64(*m_before, code);
    // A before of 100 and an after of 130 show as "100" and "+30".
    const long long gain = jsonInt64(*m_after, code) - before;
    const std::string texts[] = {ScreenParts::tr(caption), std::to_string(before), "+" + std::to_string(gain)};
    const float sizes[] = {13, 12, 12};
    const engine::Color3B colours[] = {engine::colors::white, engine::colors::white, engine::colors::green};
    float x = at.x;
    for (int i = 0; i < 3; ++i) {
        engine::LabelTTF* l = ScreenParts::label(this, texts[i], sizes[i], Point(x, at.y), colours[i], kLeftMiddle);
        // The next text starts where this one ends, so captions of different length need no fixed
        // columns; a label that could not be made leaves x as it was.
        if (l) x += l->getContentSize().width;
    }
    m_rows.push_back(texts[0] + " " + texts[1] + " " + texts[2]);
}
