#pragma once
// The hub, head bar and home screen are singletons that hold a reference of
// their own until clean(), so the instance never dangles whoever else adds or
// removes the layer; clean() takes the layer off its parent and lets go.

template <class T>
struct HeldSingleton {
    // The instance in slot, made and initialised on first use; null when init fails.
    static T* obtain(T*& slot) {
        if (!slot) {
            T* layer = new T();
            if (!layer->init()) {
                delete layer;
                return nullptr;
            }
            layer->retain();
            layer->autorelease();
            slot = layer;
        }
        return slot;
    }

    static void drop(T*& slot) {
        T* layer = slot;
        if (!layer) return;
        slot = nullptr;
        layer->removeFromParentAndCleanup(true);
        layer->release();
    }
};
