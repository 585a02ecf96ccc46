/*
 * Relays edit-box callbacks to the notification center and keeps no state, so one delegate can
 * serve several boxes. The changed text is not passed on; a listener has to read it from the box.
 */
#include "ui/AotoEditBoxDelegate.h"

#include "engine/platform/NotificationCenter.h"
#include "engine/views/EditBox.h"

AotoEditBoxDelegate* AotoEditBoxDelegate::create() {
    auto* d = new AotoEditBoxDelegate();
    d->autorelease();
    return d;
}

void AotoEditBoxDelegate::editBoxEditingDidBegin(engine::EditBox* box) {
    engine::NotificationCenter::getInstance()->postNotification(kDidBeginMsg, box);
}

void AotoEditBoxDelegate::editBoxEditingDidEnd(engine::EditBox* box) {
    engine::NotificationCenter::getInstance()->postNotification(kDidEndMsg, box);
}

void AotoEditBoxDelegate::editBoxTextChanged(engine::EditBox* box, const std::string&) {
    engine::NotificationCenter::getInstance()->postNotification(kChangedMsg, box);
}
