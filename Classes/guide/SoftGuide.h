#pragma once
// One soft guide: a singleton of its own class T, which gives its steps as
// `static const SoftGuideScript kScript`. getInstance() builds it with step 1
// on its bubble; the same object comes back while it lives.

#include "guide/SoftGuideScript.h"
#include "guide/UnForceBaseGuideLayer.h"

template <class T>
class SoftGuide : public UnForceBaseGuideLayer {
public:
    // The live guide, or a new one; null when it cannot be built.
    static T* getInstance() {
        if (!s_instance) {
            T* guide = new T();
            if (!guide->setUp()) {
                delete guide;
                return nullptr;
            }
            guide->autorelease();
            s_instance = guide;
        }
        return s_instance;
    }
    // The live guide; never makes one.
    static T* existing() { return s_instance; }

    bool setUp() override {
        if (!UnForceBaseGuideLayer::setUp()) return false;
        setGuideFlag(T::kScript, true);
        ClickNext();
        return true;
    }
    void ClickNext() override {
        UnForceBaseGuideLayer::ClickNext();
        showCatalogueStep(T::kScript);
    }
    void onEnter() override {
        if (T::kScript.freezesBar) freezeFeatureBar(true);
        UnForceBaseGuideLayer::onEnter();
    }
    void onExit() override {
        setGuideFlag(T::kScript, false);
        if (T::kScript.freezesBar) freezeFeatureBar(false);
        UnForceBaseGuideLayer::onExit();
    }

protected:
    SoftGuide() = default;
    ~SoftGuide() override {
        if (s_instance == this) s_instance = nullptr;
    }

private:
    static inline T* s_instance = nullptr;
};
