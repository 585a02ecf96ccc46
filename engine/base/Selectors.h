#pragma once
// Callbacks are a target object and one of its member functions. The engine
// retains the target around every call it makes, so a callback may remove or
// release its own target safely.

#include "engine/base/Ref.h"

namespace engine {

class Node;

using SEL_SCHEDULE = void (Ref::*)(float);
using SEL_CallFunc = void (Ref::*)();
using SEL_CallFuncN = void (Ref::*)(Node*);
using SEL_CallFuncND = void (Ref::*)(Node*, void*);
using SEL_CallFuncO = void (Ref::*)(Ref*);
using SEL_MenuHandler = void (Ref::*)(Ref*);
// Widget callbacks: (sender, event).
using SEL_EventHandler = void (Ref::*)(Ref* sender, unsigned int event);

} // namespace engine

#define schedule_selector(_S) static_cast<engine::SEL_SCHEDULE>(&_S)
#define callfunc_selector(_S) static_cast<engine::SEL_CallFunc>(&_S)
#define callfuncN_selector(_S) static_cast<engine::SEL_CallFuncN>(&_S)
#define callfuncND_selector(_S) static_cast<engine::SEL_CallFuncND>(&_S)
#define callfuncO_selector(_S) static_cast<engine::SEL_CallFuncO>(&_S)
#define menu_selector(_S) static_cast<engine::SEL_MenuHandler>(&_S)
#define event_selector(_S) static_cast<engine::SEL_EventHandler>(&_S)
