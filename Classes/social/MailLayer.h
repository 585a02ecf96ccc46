#pragma once
// The mail screen: tabs "系 统" (system box), "玩 家" (mail from players)
// and "写 信" (a new mail) over a content area that holds one page at a
// time: a list page (MailListLayer), a reading page (MailReadLayer) or a
// writing page (MailWriteLayer). Pages replace each other through
// changePage, on the next frame.
//
// Opened by the new-mail indicator with MainMenuLayer::addLayer(
// MailLayer::create(), true); it starts on page 1 of the system box. While
// it exists the indicator's button is off; while it is in the scene the
// floating chat button is hidden.

#include <string>

#include "base/GameBackLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Selectors.h"

namespace engine {
class Sprite;
}
class BaseButton;
class RadioViewLayer;

class MailLayer : public GameBackLayer {
public:
    static constexpr const char* kGroup = "Mail_Layer_MSG";
    enum Tab { kSystemTab = 0, kPlayerTab = 1, kWriteTab = 2 };

    static MailLayer* create();
    // The open mail screen, or null.
    static MailLayer* getInstance() { return s_instance; }
    ~MailLayer() override;
    bool init() override;
    void onEnter() override;

    // Shows page in the content area on the next frame; flag shows or hides
    // the base's content frame. A page still waiting is dropped.
    void changePage(engine::Node* page, bool flag);
    void isShowBg(bool flag);
    // The tab bar.
    void radioUIBtnPressed(engine::Ref* sender, unsigned int event);

    // The buttons of the mail pages: the frames "0008_0060.png" /
    // "0008_0061.png" at 0.6 of their size, the caption at full size.
    static BaseButton* smallButton(const char* text, float fontSize, int id, engine::Ref* target,
                                   engine::SEL_EventHandler callback);

    int getCurrentTab() const { return m_currentTab; }
    engine::Node* getContent() const { return m_content; }
    engine::Node* getPendingPage() const { return m_pendingPage.get(); }
    RadioViewLayer* getTabBar() const { return m_tabs; }

    std::string typeName() const override { return "MailLayer"; }

private:
    MailLayer() = default;
    void showPendingPage(float dt);
    static void setMailNoticeTouch(bool enabled);

    static MailLayer* s_instance;

    engine::Sprite* m_titleSprite = nullptr;  // a child
    engine::Size m_win;
    int m_currentTab = kSystemTab;
    engine::RefPtr<engine::Node> m_pendingPage;  // until shown
    engine::Node* m_content = nullptr;        // a child
    RadioViewLayer* m_tabs = nullptr;         // a child
};
