/*
 * Shows one entry of a team array in a weave dialog, above a back button and a join button that
 * runs the opener's action. initWith builds the frame, stores the action, has showEntry lay out
 * the entry and then adds the buttons. Without an entry the dialog still opens with both buttons.
 */
#include "team/ScanExistTeamDialog.h"

#include "base/JsonRead.h"
#include "engine/director/Director.h"
#include "engine/sprites/Sprite.h"
#include "team/WeaveMarkup.h"
#include "ui/ScreenParts.h"

ScanExistTeamDialog* ScanExistTeamDialog::create(engine::Ref* target, engine::SEL_CallFunc action,
                                                 const Json::Value& teams, int index) {
    auto* dialog = new ScanExistTeamDialog();
    if (!dialog->initWith(target, action, teams, index)) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool ScanExistTeamDialog::initWith(engine::Ref* target, engine::SEL_CallFunc action, const Json::Value& teams,
                                   int index) {
    if (!initFrame(265, 10, 227)) return false;
    setAction(target, action);
    // A negative index means no entry. It has to be stopped before the cast, which would turn -1
    // into 4294967295.
    if (index >= 0) showEntry(jsonItem(teams, static_cast<Json::ArrayIndex>(index)));
    const float cx = engine::Director::getInstance()->getWinSize().width / 2;
    const float y = panelBottom() + 25;
    addButton(kBackText, false, "0008_0060.png", "0008_0061.png", 13, cx - 70, y);
    addButton(kJoinText, true, "0008_0060.png", "0008_0061.png", 13, cx + 70, y);
    return true;
}

void ScanExistTeamDialog::showEntry(const Json::Value& entry) {
    const float cx = engine::Director::getInstance()->getWinSize().width / 2;
    WeaveMarkup::Place place;
    place.pictureX = panelLeft() + 35;
    place.pictureY = panelTop() - 30;
    place.descriptionLeft = cx - kFrameWidth / 2 + 10;
    place.caption = "秘制棉麻布";
    WeaveMarkup::product(this, entry, place);
    // The product call above runs for an entry that isn't an object too; only the divider is left
    // out then. With the panel's top at 300, pictureY is 270, the description starts at 228 and
    // the divider lies at 193.
    if (!entry.isObject()) return;
    // The divider sits 35 points below the top of the description.
    if (engine::Sprite* divider = ScreenParts::place(this, engine::Sprite::createWithSpriteFrameName("0007_0029.png"),
                                                     engine::Point(cx, place.pictureY - 42 - 35)))
        divider->setScaleX(4);
}
