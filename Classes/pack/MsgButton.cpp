/*
 * Builds a button that holds its own copy of a JSON value for its press handler.
 */
#include "pack/MsgButton.h"

MsgButton* MsgButton::create(const char* normal, const char* pressed, bool frameFlag, const Json::Value& value) {
    auto* b = new MsgButton();
    if (!b->initWithTarget(normal, pressed, frameFlag)) {
        delete b;
        return nullptr;
    }
    b->m_value = value;
    b->autorelease();
    return b;
}
