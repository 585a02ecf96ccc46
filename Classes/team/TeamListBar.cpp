/*
 * Draws one slot of the team room and carries out its buttons. shouInfo chooses texts and buttons
 * from three things: whether the slot holds a player, whether that player brought a general, and
 * whether the viewer is the leader or the player shown. It leaves the ids in m_action and the
 * general's data in m_card, and pressBtn works from these two records alone, without the member
 * record. Presses end in a notification, a general card or a dialog; no request is sent from here.
 */
#include "team/TeamListBar.h"

#include <algorithm>

#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "base/ServerImage.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/Texture2D.h"
#include "engine/sprites/TextureCache.h"
#include "general/GeneralInfoFrame.h"
#include "team/TeamAllocateLayer.h"
#include "team/TeamListBarDialog.h"
#include "team/TeamNotices.h"
#include "ui/BaseButton.h"
#include "ui/Quality.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"

using engine::Point;

namespace {

// The member keys the general card reads, under the card's names.
const RecordDict::Field kCardFields[] = {
    {"bingli", RecordDict::Text, nullptr},       {"pic", RecordDict::Text, nullptr},
    {"tong", RecordDict::Text, nullptr},         {"yong", RecordDict::Text, nullptr},
    {"zhi", RecordDict::Text, nullptr},          {"quality", RecordDict::Text, nullptr},
    {"type", RecordDict::Text, nullptr},         {"generalLevel", RecordDict::Text, "generallevel"},
    {"generalName", RecordDict::Text, "generalname"}, {"skillintro", RecordDict::Text, "skillInfo"},
    {"skillname", RecordDict::Text, "skillName"},     {"troopintro", RecordDict::Text, "soldierType"},
    {"troopname", RecordDict::Text, "soldierName"},
};

// text with its first "%s" replaced by value (a player's name is no format).
std::string withName(const char* format, const std::string& value) {
    std::string text = ScreenParts::tr(format);
    const std::size_t at = text.find("%s");
    // A text without "%s" is returned as it is, without the name.
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

} // namespace

TeamListBar* TeamListBar::create() {
    auto* bar = new TeamListBar();
    if (bar->initWithFile(kImage)) {
        // Both records are made here because shouInfo and pressBtn use them without a null check.
        bar->m_action = engine::Dictionary::create();
        bar->m_card = engine::Dictionary::create();
        bar->autorelease();
        return bar;
    }
    delete bar;
    return nullptr;
}

BaseButton* TeamListBar::getButton(ButtonId id) const {
    // The ids index m_buttons directly, so a new id needs a larger array and a wider range here.
    return id >= kPortraitId && id <= kRemoveId ? m_buttons[id] : nullptr;
}

BaseButton* TeamListBar::addButton(ButtonId id, const char* caption, const Point& at) {
    // The remove button has its own images and no caption, which is why callers may pass null for
    // it. The id given to each button is what pressBtn switches on.
    BaseButton* b = id == kRemoveId
                        ? ScreenParts::button(this, "0014_0006.png", "0014_0010.png", at, this,
                                              event_selector(TeamListBar::pressBtn), id)
                        : ScreenParts::button(this, "0008_0060.png", "0008_0061.png", at, this,
                                              event_selector(TeamListBar::pressBtn), id, ScreenParts::tr(caption));
    if (!b) return nullptr;
    b->setXYTouch(25, 25);
    // Reads m_clipRect, so shouInfo has to store the clip before it adds a button.
    b->setTouchRect(m_clipRect);
    m_buttons[id] = b;
    return b;
}

void TeamListBar::addNote(const char* text, const Point& at) {
    engine::LabelTTF* note = engine::LabelTTF::create(ScreenParts::tr(text), ScreenParts::kFont, 12,
                                                      engine::Size(getContentSize().width * 0.6f, 0),
                                                      engine::TextHAlignment::Center);
    if (!note) return;
    note->setColor(engine::colors::green);
    // Anchored at the middle of its top edge, so a text that wraps onto more lines grows downwards
    // from the given point.
    note->setAnchorPoint(Point(0.5f, 1));
    note->setPosition(at);
    addChild(note);
}

void TeamListBar::shouInfo(const engine::Dictionary* member, int leaderId, const std::string& teamId, int slot,
                           const engine::Rect& clip) {
    m_clipRect = clip;
    // Emptied first so that a slot that has lost its player or general keeps no old player id or
    // card data.
    m_action->removeAllObjects();
    m_card->removeAllObjects();
    RecordDict::put(m_action, "teamId", teamId);
    RecordDict::put(m_action, "index", std::to_string(slot));
    // The user id is compared as a number. The fallback of -1 keeps an unreadable id from matching
    // an ordinary player id.
    const int self = jsonToInt(Json::Value(GlobalData::getUserId()), -1);
    const bool leader = self == leaderId;

    if (!member || member->count() == 0) {
        if (engine::Texture2D* empty = engine::TextureCache::getInstance()->addImage(kEmptyImage)) {
            setTexture(empty);
            const engine::Size size = empty->getContentSize();
            // The rectangle has to follow the texture, as the sprite still has that of kImage.
            // Size and centre are worked out only after this, so the parts are placed by the image
            // really shown.
            setTextureRect(engine::Rect(0, 0, size.width, size.height));
        }
        const engine::Size size = getContentSize();
        const Point c(size.width / 2, size.height / 2);
        ScreenParts::frameSprite(this, "0028_0007.png", c + Point(-120, 0));
        addNote("当前位置为空，可邀请好友或其他玩家加入！", c + Point(25, 20));
        // In an empty slot only the leader gets a button; other viewers see just the note.
        if (leader) addButton(kAllocateId, "队伍分配", c + Point(70, -15));
        return;
    }

    const engine::Size size = getContentSize();
    const Point c(size.width / 2, size.height / 2);
    const int playerId = RecordDict::number(member, "playerId");
    const std::string name = RecordDict::text(member, "playerName");
    // Kept as text for the dialogs, while playerId above is the number used for comparing. An
    // empty slot returns before this, so its action record has no player keys.
    RecordDict::put(m_action, "playerId", RecordDict::text(member, "playerId"));
    RecordDict::put(m_action, "playerName", name);
    const bool own = playerId == self;
    const Point actionAt = c + Point(70, -15);
    const Point removeAt = c + Point(123, 25);

    // An id of 1 or more means the player brought a general; 0 or less leads to the branch with
    // the empty frame and a note.
    if (RecordDict::number(member, "generalId") >= 1) {
        showGeneral(member, c);
        if (leader) {
            // The leader can change the general in their own slot and hand the leadership to the
            // player in any other, and can remove either. Another member gets a button only in
            // their own slot. The two captions share one position because a slot never gets both.
            if (own)
                addButton(kGeneralId, "更换武将", actionAt);
            else
                addButton(kLeaderId, "设为队长", actionAt);
            addButton(kRemoveId, nullptr, removeAt);
        } else if (own) {
            addButton(kGeneralId, "更换武将", actionAt);
        }
    } else {
        ScreenParts::frameSprite(this, "0028_0007.png", c + Point(-120, 0));
        if (own) {
            addNote("您还没有上阵武将！", c + Point(25, 20));
            addButton(kGeneralId, "选择武将", actionAt);
            if (leader) addButton(kRemoveId, nullptr, removeAt);
        } else {
            // The leader has the same two buttons for a player without a general as for one with a
            // general; other viewers see only the note.
            if (leader) {
                addButton(kRemoveId, nullptr, removeAt);
                addButton(kLeaderId, "设为队长", actionAt);
            }
            addNote("该玩家没有上阵武将！", c + Point(25, 20));
        }
    }

    if (VariableLabelTTF* who = VariableLabelTTF::create()) {
        // Green marks the viewer's own name. The leader's tag depends on the player shown, not on
        // who is looking, so everyone sees it.
        who->addTTF(name, ScreenParts::kFont, 12, own ? engine::colors::green : engine::colors::white);
        if (playerId == leaderId) who->addTTF(ScreenParts::tr("(队长)"), ScreenParts::kFont, 12, engine::colors::red);
        who->setPosition(c + Point(-93, -22));
        addChild(who);
    }
}

void TeamListBar::showGeneral(const engine::Dictionary* member, const Point& c) {
    // Copies each field as text under the card's name, or under its own when no other is given:
    // "skillintro" is stored as "skillInfo", "pic" stays "pic". This also fills m_card, without
    // which a press on the portrait does nothing.
    for (const RecordDict::Field& f : kCardFields)
        RecordDict::put(m_card, f.stored ? f.stored : f.json, RecordDict::text(member, f.json));
    const int quality = RecordDict::number(member, "quality");
    const std::string portrait = ServerImage::pathOrMissing("WJ/TX/s_%s.jpg", RecordDict::text(member, "pic"));
    if (BaseButton* b = BaseButton::create(portrait.c_str(), nullptr, false)) {
        if (engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName(qualityFrameName(quality)))
            b->setTopImg(frame);
        b->setID(kPortraitId);
        b->setTouchEvent(this, event_selector(TeamListBar::pressBtn));
        b->setPosition(c + Point(-120, 0));
        b->setXYTouch(25, 25);
        // The portrait is not made through addButton, so the touch margin, the clip and the entry
        // in m_buttons are set here separately. A change to the touch handling there has to be
        // made here too.
        b->setTouchRect(m_clipRect);
        addChild(b);
        m_buttons[kPortraitId] = b;
    }
    ScreenParts::label(this, RecordDict::text(member, "generalName"), 12, c + Point(-93, 8), qualityColor(quality),
                       Point(0, 0.5f));
    if (VariableLabelTTF* level = VariableLabelTTF::create()) {
        level->addTTF("LV:", ScreenParts::kFont, 12, engine::colors::green);
        level->addTTF(RecordDict::text(member, "generalLevel"), ScreenParts::kFont, 12, engine::colors::red);
        level->setPosition(c + Point(-30, 8));
        addChild(level);
    }
    // The server's count is drawn as far as a row has room.
    const int stars = std::clamp(RecordDict::number(member, "starLv"), 0, kMaxStars);
    for (int i = 0; i < stars; ++i) {
        engine::Sprite* star = ScreenParts::frameSprite(this, "0003_0001.png", c + Point(25, 15));
        if (!star) break;
        // Each star stands 1.1 star widths from the one before, which leaves a gap of a tenth.
        // With a width of 10, the first three are at 25, 36 and 47 from the centre.
        star->setPositionX(c.x + 25 + i * 1.1f * star->getContentSize().width);
    }
}

// Sends the dialog [team id, second id], where idKey picks the second from m_action: "playerId"
// for the leadership, "index" for a removal. The kind tells the dialog which of the two it is
// asking about.
void TeamListBar::openDialog(int kind, const char* idKey, const char* format) {
    engine::Array* args = engine::Array::create();
    args->addObject(engine::String::create(RecordDict::text(m_action, "teamId")));
    args->addObject(engine::String::create(RecordDict::text(m_action, idKey)));
    TeamListBarDialog* dialog = TeamListBarDialog::create();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Without a running scene there is nothing to attach the dialog to, so the press has no
    // effect.
    if (!dialog || !scene) return;
    dialog->showInfo(args, withName(format, RecordDict::text(m_action, "playerName")), kind);
    scene->addChild(dialog);
}

void TeamListBar::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    switch (button->getID()) {
    case kPortraitId:
        // The card record is empty unless showGeneral has filled it.
        if (m_card->count() == 0) break;
        if (GeneralInfoFrame* card = GeneralInfoFrame::create(m_card)) MainMenuLayer::addLayer(card, true);
        break;
    case kGeneralId: {
        engine::Dictionary* change = engine::Dictionary::create();
        // A new record with just the team and the slot is posted; m_action also holds the player's
        // id and name and stays with the row.
        RecordDict::put(change, "teamId", RecordDict::text(m_action, "teamId"));
        RecordDict::put(change, "index", RecordDict::text(m_action, "index"));
        engine::NotificationCenter::getInstance()->postNotification(TeamNotices::kReplaceGeneral, change);
        break;
    }
    case kLeaderId:
        // The leadership goes to a player, so this dialog gets the player id and not the slot.
        openDialog(TeamListBarDialog::kTransferLeader, "playerId", "确定要把队长权限移交给(%s)玩家吗？");
        break;
    case kAllocateId:
    {
        TeamAllocateLayer* dialog = TeamAllocateLayer::create();
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!dialog || !scene) break;
        // Offered only for an empty slot, so team and slot are all there is to pass on. The index
        // is stored as text and read back as a number here.
        dialog->showInfo(RecordDict::text(m_action, "teamId"), RecordDict::number(m_action, "index"));
        scene->addChild(dialog);
        break;
    }
    case kRemoveId:
        // Removal goes by slot index; the player's name is used only in the question.
        openDialog(TeamListBarDialog::kClosePosition, "index", "确定把玩家(%s)从该位置移除吗？");
        break;
    default:
        break;
    }
}
