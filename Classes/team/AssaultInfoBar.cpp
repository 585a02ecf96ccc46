/*
 * Shows one arena player as a row and reports a press on its challenge button to the owner.
 * recordFrom turns a server entry into the dictionary that addAssaultInfo later reads, so the key
 * names in both have to agree. After create, addAssaultInfo stores the owner's callback and adds
 * the children. A press then runs through pressChallenge to sendBtnMsg, which hands the bar itself
 * to the owner, who can ask it for the player id.
 */
#include "team/AssaultInfoBar.h"

#include <algorithm>

#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "base/ServerImage.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "ui/BaseButton.h"
#include "ui/Quality.h"
#include "ui/ScreenParts.h"

namespace {

const char* const kFont = "Thonburi";
const char* const kRowImage = "MainView/0004_0007.jpg";
const char* const kSeparator = "MainView/0026_0015.png";
const char* const kProtectMark = "0008_0100.png";
const char* const kPortraitFormat = "WJ/TX/s_%s.jpg";
const engine::Point kLeftMiddle(0, 0.5f);

// The label anchored at its left middle, and its right end.
float addCaption(engine::Node* parent, const std::string& text, float x, float y) {
    engine::LabelTTF* l = ScreenParts::label(parent, text, 12, engine::Point(x, y), engine::colors::white, kLeftMiddle);
    // Returns where the following text may begin: a caption at x = 15 that is 30 wide gives 45.
    // Without a label x comes back unchanged.
    return l ? x + l->getContentSize().width : x;
}

} // namespace

bool AssaultInfoBar::init() {
    if (!initWithFile(kRowImage)) return false;
    // Anchored by its top at y = 0, so the separator hangs below the row's picture.
    ScreenParts::place(this, engine::Sprite::create(kSeparator), engine::Point(getContentSize().width / 2, 0),
                       engine::Point(0.5f, 1));
    return true;
}

// The same origin and size as the table in AssaultLayer, so a button scrolled out of the visible
// list does not react. If the table is moved or resized, this has to follow.
engine::Rect AssaultInfoBar::challengeArea(const engine::Size& window) {
    return engine::Rect(window.width / 2 - 150, window.height / 2 - 170, 303, 220);
}

engine::Dictionary* AssaultInfoBar::recordFrom(const Json::Value& entry) {
    if (!entry.isObject()) return nullptr;
    engine::Dictionary* record = RecordDict::build(entry, {{"formationName", RecordDict::Text, nullptr},
                                                           {"playerName", RecordDict::Text, nullptr},
                                                           {"playerId", RecordDict::Int, nullptr},
                                                           {"playerLevel", RecordDict::Int, nullptr},
                                                           {"rank", RecordDict::Int, nullptr},
                                                           {"score", RecordDict::Int, nullptr},
                                                           {"isProtect", RecordDict::Int, nullptr},
                                                           {"seriesBeBeat", RecordDict::Int, nullptr}});
    const Json::Value& generals = jsonArray(entry, "generals");
    // Without generals the key is not set at all, and addGenerals then finds no array and adds
    // nothing.
    if (!generals.empty()) {
        engine::Array* list = engine::Array::create();
        for (const Json::Value& g : generals) {
            list->addObject(RecordDict::build(g, {{"name", RecordDict::Text, nullptr},
                                                  {"pic", RecordDict::Text, nullptr},
                                                  {"quality", RecordDict::Int, nullptr}}));
        }
        record->setObject(list, "generals");
    }
    return record;
}

// Adds children without removing earlier ones, so a bar is meant to be filled once.
void AssaultInfoBar::addAssaultInfo(engine::Dictionary* record, engine::Ref* target, engine::SEL_CallFuncO callback) {
    if (!record) return;
    m_target = target;
    m_callback = callback;
    m_playerId = RecordDict::number(record, "playerId");
    const float cx = getContentSize().width / 2;
    const float cy = getContentSize().height / 2;
    const engine::Size window = engine::Director::getInstance()->getWinSize();

    // The user id goes through the JSON conversion to be comparable with the record's integer,
    // with -1 as the fallback.
    const bool own = m_playerId == jsonToInt(Json::Value(GlobalData::getUserId()), -1);
    std::string name = RecordDict::text(record, "playerName");
    if (own) name += "(自己)";
    addCaption(this, name, cx - 135, cy + 8);
    // The player's own row gets no button, so m_challenge stays null there and getChallengeButton
    // returns null.
    if (!own) {
        m_challenge = BaseButton::create("0008_0060.png", "0008_0061.png", true);
        if (m_challenge) {
            m_challenge->setBtnName(kChallengeText, kFont, 13);
            m_challenge->setTouchRect(challengeArea(window));
            m_challenge->setXYTouch(30, 30);
            m_challenge->expansionTouchRect(0, -15, 0, 30);
            m_challenge->setTouchEvent(this, event_selector(AssaultInfoBar::pressChallenge));
            ScreenParts::place(this, m_challenge, engine::Point(cx + 95, cy));
        }
    }
    if (RecordDict::number(record, "isProtect") == 1)
        ScreenParts::place(this, engine::Sprite::createWithSpriteFrameName(kProtectMark),
                           engine::Point(cx - 70, cy + 8), kLeftMiddle);
    // The caption is created while the value's position is being worked out, and its right end
    // plus 5 is where the value starts. With cx = 150 and a caption 30 wide, the level stands at
    // 15 + 30 + 5 = 50.
    ScreenParts::label(this, RecordDict::text(record, "playerLevel"), 12,
                       engine::Point(addCaption(this, "等级:", cx - 135, cy - 8) + 5, cy - 8), engine::colors::white,
                       kLeftMiddle);
    ScreenParts::label(this, RecordDict::text(record, "rank"), 12,
                       engine::Point(addCaption(this, "排名:", cx - 30, cy + 8) + 5, cy + 8), engine::colors::white,
                       kLeftMiddle);
    addGenerals(record, cx, cy);
}

void AssaultInfoBar::addGenerals(engine::Dictionary* record, float cx, float cy) {
    auto* generals = record->objectFor<engine::Array>("generals");
    if (!generals) return;
    // The row has room for five heads, whatever the reply holds.
    const std::size_t n = std::min<std::size_t>(generals->count(), kMaxGenerals);
    for (std::size_t i = 0; i < n; ++i) {
        auto* g = generals->objectAt<engine::Dictionary>(i);
        // The place comes from the index, so a skipped entry leaves a gap instead of shifting the
        // later heads.
        if (!g) continue;
        // Heads are 55 points apart: with cx = 150 their centres are at 38, 93, 148, 203 and 258.
        const float x = cx - 112 + 55 * static_cast<float>(i);
        const float y = cy - 48;
        const int quality = RecordDict::number(g, "quality");
        // Upper edge of the name. It moves to the head's lower edge once there is a head (22
        // points down for one 44 high); without a portrait the name starts at the head's centre
        // line.
        float below = y;
        const std::string portrait = ServerImage::path(kPortraitFormat, RecordDict::text(g, "pic"));
        BaseButton* head = portrait.empty() ? nullptr : BaseButton::create(portrait.c_str(), false);
        if (head) {
            head->addTopImg(engine::Sprite::createWithSpriteFrameName(qualityFrameName(quality)));
            ScreenParts::place(this, head, engine::Point(x, y));
            below = y - head->getContentSize().height / 2;
        }
        if (engine::LabelTTF* label =
                ScreenParts::label(this, RecordDict::text(g, "name"), 12, engine::Point(x, below),
                                   engine::colors::white, engine::Point(0.5f, 1)))
            label->setColor(qualityColor(quality));
    }
}

void AssaultInfoBar::pressChallenge(engine::Ref*, unsigned int) { sendBtnMsg(); }

void AssaultInfoBar::sendBtnMsg() {
    // With no target or no callback nothing happens at all, and the notification is not posted
    // either.
    if (!m_target || !m_callback) return;
    // A local copy, because release() below may destroy this bar and m_target could then no longer
    // be read.
    engine::Ref* target = m_target;
    target->retain();
    // The callback may make the owner drop its rows, this one included. Holding both objects keeps
    // them alive until the call has returned.
    retain();
    (target->*m_callback)(this);
    release();
    target->release();
    // Posted after the releases, so this line must not touch any member.
    engine::NotificationCenter::getInstance()->postNotification("ShowDuGuideMsg");
}
