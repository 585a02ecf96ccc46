#pragma once
// Observes the soft keyboard. Register with IMEDispatcher; a delegate that is
// also a Ref is retained while registered, so register at onEnter and remove
// at onExit.

#include "engine/views/IMEKeyboardNotificationInfo.h"

namespace engine {

class IMEDelegate {
public:
    virtual ~IMEDelegate() = default;
    virtual void keyboardWillShow(IMEKeyboardNotificationInfo& info) {}
    virtual void keyboardWillHide(IMEKeyboardNotificationInfo& info) {}
};

} // namespace engine
