/*
 * Presents the ten generals of a server reply as covered cards that unfold one after another and
 * are then uncovered together. showInfo turns the reply into records and hidden cards. A timer in
 * showNextCard moves the cards from m_waiting to m_shown, then hands over to revealCovers, which
 * plays the effect and leaves the clean-up to removeCovers. The records stay in m_records, and the
 * ID of a card's button is its index there, which openGeneral uses to open the details.
 */
#include "store/BugTenGeneralDialog.h"

#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "base/ServerImage.h"
#include "engine/actions/Animate.h"
#include "engine/actions/IntervalActions.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/LayerColor.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/Sprite.h"
#include "socket/SocketDataAndLoad.h"
#include "store/TenGeneralInfoDialog.h"
#include "ui/AnimationHelper.h"

namespace {

constexpr float kCardInterval = 0.1f;
// Longer than kCardInterval, so about three cards are growing at the same time.
constexpr float kCardGrow = 0.3f;
constexpr float kRevealDelay = 0.5f;
// Counted from the start of the reveal: its 15 frames of 0.08 s take 1.2 s, so the covers go only
// after it has played.
constexpr float kCoversGone = 1.7f;
constexpr float kRevealFrameDelay = 0.08f;
constexpr int kFirstRevealFrame = 10001;
constexpr int kRevealFrames = 15;

// Three on top, four in the middle, three below, around the window centre.
const engine::Point kCardOffsets[BugTenGeneralDialog::kCards] = {
    {-100, 140}, {0, 140}, {100, 140}, {-105, 10}, {-35, 10}, {35, 10}, {105, 10}, {-100, -120}, {0, -120}, {100, -120}};

// Builds a new action per call, because one action drives one target. The frames run from
// lianchou10001.png to lianchou10015.png; null when the animation can't be made.
engine::Animate* reveal() {
    engine::Array* names = engine::Array::create();
    for (int i = 0; i < kRevealFrames; ++i) names->addObject(engine::String::createWithFormat("lianchou%d.png", kFirstRevealFrame + i));
    engine::Animation* animation = AnimationHelper::createWithFrameArray(names, kRevealFrameDelay);
    if (!animation) return nullptr;
    animation->setRestoreOriginalFrame(true);
    return engine::Animate::create(animation);
}

} // namespace

BugTenGeneralDialog* BugTenGeneralDialog::create() {
    auto* d = new BugTenGeneralDialog();
    if (!d->init()) {
        delete d;
        return nullptr;
    }
    d->autorelease();
    return d;
}

// Swaps the dialog's frame for a black sheet of the given opacity (150 of 255 is about 59%) and
// puts the close button into the window's top right corner.
void BugTenGeneralDialog::darken(BaseDialogLayer* dialog, uint8_t opacity) {
    if (!dialog) return;
    if (engine::Node* frame = dialog->getFrame()) frame->removeFromParentAndCleanup(true);
    if (engine::LayerColor* black = engine::LayerColor::create(engine::Color4B(0, 0, 0, opacity))) dialog->addChild(black, 0);
    if (BaseButton* close = dialog->getCloseButton()) {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        // Above the black sheet at 0; the cards go in at 2.
        dialog->reorderChild(close, 1);
        close->setAnchorPoint(engine::Point(1, 1));
        close->setPosition(win.width, win.height);
    }
}

bool BugTenGeneralDialog::init() {
    if (!BaseDialogLayer::init()) return false;
    darken(this, 150);
    m_waiting = engine::Array::create();
    m_records = engine::Array::create();
    m_shown = engine::Array::create();
    return true;
}

// makeCard reads only quality, image and name; the whole record is handed to TenGeneralInfoDialog.
engine::Dictionary* BugTenGeneralDialog::drawnRecord(const Json::Value& general) {
    using K = RecordDict::Kind;
    return RecordDict::build(general, {{"hp", K::Int, nullptr},
                                       {"id", K::Int, nullptr},
                                       {"image", K::Text, nullptr},
                                       {"level", K::Int, nullptr},
                                       {"name", K::Text, nullptr},
                                       {"quality", K::Int, nullptr},
                                       {"skillintro", K::Text, nullptr},
                                       {"starLv", K::Int, nullptr},
                                       {"tong", K::Int, nullptr},
                                       {"troopName", K::Text, nullptr},
                                       {"troopintro", K::Text, nullptr},
                                       {"type", K::Int, nullptr},
                                       {"yong", K::Int, nullptr},
                                       {"zhanFaName", K::Text, nullptr},
                                       {"zhi", K::Int, nullptr}});
}

void BugTenGeneralDialog::showInfo(const Json::Value& reply) {
    const Json::Value& generals = jsonArray(reply, {"m", "generals"});
    // A short reply ends here with a toast: no card is made and no timer starts. Of a longer one,
    // only the first kCards generals get a card.
    if (generals.size() < kCards) {
        SocketDataAndLoad::popMessage(kFailedText, 10);
        return;
    }
    for (const Json::Value& general : generals) m_records->addObject(drawnRecord(general));
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    for (int i = 0; i < kCards; ++i) {
        // In a 640 x 960 window the first card lands at (320 - 100, 480 + 140) = (220, 620).
        const engine::Point at(win.width / 2 + kCardOffsets[i].x, win.height / 2 + kCardOffsets[i].y);
        if (engine::Node* card = makeCard(i, at)) m_waiting->addObject(card);
    }
    schedule(schedule_selector(BugTenGeneralDialog::showNextCard), kCardInterval);
}

// Returns null when the record is missing. Such a gap does no harm, since the button carries the
// record's index and not the card's place in m_waiting.
engine::Node* BugTenGeneralDialog::makeCard(int index, const engine::Point& at) {
    const auto* record = m_records->objectAt<engine::Dictionary>(static_cast<std::size_t>(index));
    engine::Node* card = engine::Node::create();
    if (!card || !record) return nullptr;
    card->setPosition(at);
    card->setVisible(false);
    // Flat at first, so that the ScaleTo in showNextCard unfolds the card vertically.
    card->setScaleY(0);
    const int quality = RecordDict::number(record, "quality");
    // Quality 5 gives F_Back5; anything outside 2 to 7, such as 0 or 9, falls back to F_Back1.
    const int back = quality >= 2 && quality <= 7 ? quality : 1;
    if (engine::Sprite* frame = engine::Sprite::create("fight/F_Back" + std::to_string(back) + ".png")) card->addChild(frame);

    // Lower edge of the portrait in card coordinates, 0 without one. At -40 the plate's top is at
    // -48 and the name's at -51.
    float headBottom = 0;
    const std::string head = ServerImage::path("WJ/ZD/zs_%s.jpg", RecordDict::text(record, "image"));
    if (BaseButton* button = head.empty() ? nullptr : BaseButton::create(head.c_str(), false)) {
        button->setID(index);
        button->setTouchPriority(kTouchPriority);
        button->setTouchEvent(this, event_selector(BugTenGeneralDialog::openGeneral));
        card->addChild(button);
        headBottom = button->boundingBox().getMinY();
    }
    if (engine::Sprite* plate = engine::Sprite::create("MainView/0001_0031.png")) {
        plate->setAnchorPoint(engine::Point(0.5f, 1));
        plate->setPosition(0, headBottom - 8);
        card->addChild(plate);
    }
    if (engine::LabelTTF* name = engine::LabelTTF::create(RecordDict::text(record, "name"), "Thonburi", 12)) {
        name->setAnchorPoint(engine::Point(0.5f, 1));
        name->setPosition(0, headBottom - 11);
        card->addChild(name);
    }
    // Two equal covers: the upper one plays the reveal while the lower one stays beneath it until
    // removeCovers.
    for (int tag : {kLowerCoverTag, kUpperCoverTag}) {
        if (engine::Sprite* cover = engine::Sprite::create("MainView/0028_0070.jpg")) {
            cover->setScaleY(1.1f);
            card->addChild(cover, 0, tag);
        }
    }
    addChild(card, 2);
    return card;
}

void BugTenGeneralDialog::showNextCard(float) {
    // The pass after the last card ends the timer. With ten cards that is at about 1.1 s, the
    // reveal starts at 1.6 s and the covers go at 3.3 s.
    if (m_waiting->empty()) {
        unschedule(schedule_selector(BugTenGeneralDialog::showNextCard));
        scheduleOnce(schedule_selector(BugTenGeneralDialog::revealCovers), kRevealDelay);
        return;
    }
    // Holds a reference while the card is in neither array.
    engine::RefPtr<engine::Node> card = m_waiting->objectAt<engine::Node>(0);
    m_waiting->removeObjectAtIndex(0);
    card->setVisible(true);
    card->runAction(engine::ScaleTo::create(kCardGrow, 1, 1));
    m_shown->addObject(card);
}

void BugTenGeneralDialog::revealCovers(float) {
    for (std::size_t i = 0; i < m_shown->count(); ++i) {
        auto* cover = dynamic_cast<engine::Sprite*>(m_shown->objectAt<engine::Node>(i)->getChildByTag(kUpperCoverTag));
        if (!cover) continue;
        if (engine::Animate* animate = reveal()) cover->runAction(animate);
    }
    // Scheduled even when no animation could be made, so the cards are uncovered in any case.
    scheduleOnce(schedule_selector(BugTenGeneralDialog::removeCovers), kCoversGone);
}

void BugTenGeneralDialog::removeCovers(float) {
    for (std::size_t i = 0; i < m_shown->count(); ++i) {
        engine::Node* card = m_shown->objectAt<engine::Node>(i);
        card->removeChildByTag(kLowerCoverTag, true);
        card->removeChildByTag(kUpperCoverTag, true);
    }
}

void BugTenGeneralDialog::openGeneral(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button || button->getID() < 0 || static_cast<std::size_t>(button->getID()) >= m_records->count()) return;
    TenGeneralInfoDialog* dialog = TenGeneralInfoDialog::create();
    if (!dialog) return;
    dialog->showInfo(m_records->objectAt<engine::Dictionary>(static_cast<std::size_t>(button->getID())));
    // Added to the scene and not to this dialog, so it isn't a child that goes away with it.
    SocketDataAndLoad::Instance()->addChild(dialog);
}
