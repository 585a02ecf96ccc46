/*
 * Shows one general's record as a dialog over a darkened background. create gives an empty dialog;
 * showInfo then fills it with the card picture, three values and the ability text, all placed
 * relative to the window centre. A picture or label that cannot be made is left out and the rest
 * still appears.
 */
#include "store/TenGeneralInfoDialog.h"

#include "base/RecordDict.h"
#include "base/ServerImage.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "store/BugTenGeneralDialog.h"
#include "ui/BaseButton.h"

TenGeneralInfoDialog* TenGeneralInfoDialog::create() {
    auto* d = new TenGeneralInfoDialog();
    if (!d->init()) {
        delete d;
        return nullptr;
    }
    d->autorelease();
    return d;
}

bool TenGeneralInfoDialog::init() {
    if (!BaseDialogLayer::init()) return false;
    BugTenGeneralDialog::darken(this, 150);
    return true;
}

// Meant to be called once per dialog, as it adds nodes and removes none. A null record leaves the
// dialog empty.
void TenGeneralInfoDialog::showInfo(const engine::Dictionary* record) {
    if (!record) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Point c(win.width / 2, win.height / 2);
    const std::string card = ServerImage::path("WJ/KP/b_%s.jpg", RecordDict::text(record, "image"));
    // An empty path skips the card without trying to load it.
    if (BaseButton* big = card.empty() ? nullptr : BaseButton::create(card.c_str(), false)) {
        big->setTopImg(engine::Sprite::create("MainView/0000_0018.png"));
        big->setTouchPriority(kTouchPriority);
        big->setPosition(c.x, c.y + 80);
        addChild(big, 2);
    }
    if (engine::Sprite* plate = engine::Sprite::create("MainView/0000_0016.png")) {
        plate->setScaleY(2);
        plate->setPosition(c.x, c.y - 100);
        addChild(plate, 2);
    }
    const char* const icons[] = {"0008_0008.png", "0008_0009.png", "0008_0010.png"};
    const char* const keys[] = {"tong", "yong", "zhi"};
    for (int i = 0; i < 3; ++i) {
        // Rows are 30 apart going down, so the icons sit 80, 110 and 140 below the centre. Icon
        // and value are paired by index in the two arrays.
        const float dy = -30.0f * static_cast<float>(i);
        if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(icons[i])) {
            icon->setAnchorPoint(engine::Point(0, 0.05f));
            icon->setPosition(c.x - 100, c.y - 80 + dy);
            addChild(icon, 3);
        }
        if (engine::LabelTTF* value = engine::LabelTTF::create(RecordDict::text(record, keys[i]), "Thonburi", 12)) {
            value->setAnchorPoint(engine::Point(0, 0));
            value->setPosition(c.x - 55, c.y - 75 + dy);
            addChild(value, 3);
        }
    }
    const engine::Point abilityAt(c.x - 5, c.y - 70);
    if (engine::LabelTTF* caption = engine::LabelTTF::create("能力:", "Thonburi", 12)) {
        caption->setColor(engine::colors::yellow);
        caption->setAnchorPoint(engine::Point(0, 1));
        caption->setPosition(abilityAt);
        addChild(caption, 3);
    }
    // The text shares its top left corner with the caption, so the leading underscores push its
    // first line clear of it. Lines wrap at 130 and grow downwards from the top anchor.
    if (engine::LabelTTF* text = engine::LabelTTF::create("______" + RecordDict::text(record, "troopintro"), "Thonburi",
                                                          10, engine::Size(130, 0), engine::TextHAlignment::Left)) {
        text->setAnchorPoint(engine::Point(0, 1));
        text->setPosition(abilityAt);
        addChild(text, 3);
    }
}
