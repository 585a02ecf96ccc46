#pragma once
// Receives the device's back and menu keys. A delegate that is also a Ref is
// retained while it is registered and around every call.

namespace engine {

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void onKeyBack() {}
    virtual void onKeyMenu() {}
};

} // namespace engine
