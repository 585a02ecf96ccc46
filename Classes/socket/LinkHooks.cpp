/*
 * Keeps one unowned hooks pointer, cleared when the installed object is destroyed.
 */
#include "socket/LinkHooks.h"

namespace {
LinkHooks* g_hooks = nullptr;
}

LinkHooks::~LinkHooks() {
    if (g_hooks == this) g_hooks = nullptr;
}

void LinkHooks::install(LinkHooks* hooks) { g_hooks = hooks; }
LinkHooks* LinkHooks::installed() { return g_hooks; }
