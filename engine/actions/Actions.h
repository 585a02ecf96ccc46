#pragma once
// All actions in one include. Layout of engine/actions/:
//   Action.h            base classes (Action, FiniteTimeAction, ActionInterval, ActionInstant)
//   ActionManager.h     runs every action of every target
//   IntervalActions.h   MoveTo/By, JumpTo/By, ScaleTo/By, RotateTo/By, FadeTo/In/Out, TintTo/By, DelayTime
//   Sequence.h, Spawn.h, Repeat.h, RepeatForever.h   composition
//   EaseActions.h       easing wrappers
//   InstantActions.h    Show, Hide, ToggleVisibility, FlipX/Y, Place, RemoveSelf
//   CallFuncActions.h   CallFunc, CallFuncN, CallFuncND, CallFuncO
//   Animate.h           frame animation; AnimationFrames.h and FrameDisplayable.h are its hooks
//   OrbitCamera.h       moves the node's camera eye
//   Flippable.h         the hook of FlipX/FlipY

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/Animate.h"
#include "engine/actions/AnimationFrames.h"
#include "engine/actions/CallFuncActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/Flippable.h"
#include "engine/actions/FrameDisplayable.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/actions/OrbitCamera.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
