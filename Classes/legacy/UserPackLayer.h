#pragma once
// The singleton bag: a full-screen hub screen with one tab, "装 备", whose
// content is a UserPackInfoLayer. At most one exists: getInstance makes it
// on the first call and the pointer clears when the screen is destroyed.

#include "base/GameBackLayer.h"

class UserPackInfoLayer;

class UserPackLayer : public GameBackLayer {
public:
    // The screen, made (auto-released) on the first call; null when it
    // cannot be built.
    static UserPackLayer* getInstance();
    bool init() override;

    // Tab 0 puts a new content layer in place of the old one (which asks
    // for type 0 again); other tabs do nothing.
    void radioUIBtnCallBack(engine::Ref* sender, unsigned int event);

    UserPackInfoLayer* getContent() const { return m_content; }

    std::string typeName() const override { return "UserPackLayer"; }
    ~UserPackLayer() override;

private:
    UserPackLayer() = default;
    static UserPackLayer* s_instance;

    UserPackInfoLayer* m_content = nullptr;  // a child
};
