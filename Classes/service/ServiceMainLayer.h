#pragma once
// The customer-service centre, pushed on the hub by the settings page: two
// tabs, "常见问题" (the FAQ browser) and "提交问题" (the ticket pages with
// their own small stack). While it is on the scene it opens the picture
// viewer whenever kShowPictureMsg names a picture file (a downloaded ticket
// picture, or the screenshot chosen for a form).

#include <string>

#include "base/GameBackLayer.h"
#include "engine/base/Selectors.h"

namespace engine {
class Node;
}
class MessageRoutes;
class RadioButton;

class ServiceMainLayer : public GameBackLayer {
public:
    static constexpr const char* kTabGroup = "Service_MainLayer_Radio_Btn_MSG";
    static constexpr const char* kShowPictureMsg = "HttpDownLoadFileSuccess";
    static constexpr int kViewerZOrder = 5;
    enum Tab { kTabFaq = 0, kTabTickets = 1 };

    static ServiceMainLayer* create();
    ~ServiceMainLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Replaces the content page by the tab's page.
    void pressRadioButton(engine::Ref* button, unsigned int event);
    // Replaces the title node, over the title plate; null does nothing.
    void addTopTitleInfo(engine::Node* node);
    // The viewer on the file whose path the text object holds.
    void waitMsgShowImg(engine::Ref* path);

    engine::Node* getContent() const { return m_content; }
    // The page of the open tab (null when none).
    engine::Node* getPage() const;

    // A tab button of the centre's look: frames "0008_0057.png" /
    // "0008_0058.png", a "Thonburi" caption; null when it cannot be made.
    static RadioButton* createTab(const std::string& group, int id, const char* caption, float fontSize,
                                  engine::Ref* target, engine::SEL_EventHandler callback);

    std::string typeName() const override { return "ServiceMainLayer"; }

private:
    static const MessageRoutes& routes();
    ServiceMainLayer() = default;

    engine::Size m_winSize;
    engine::Node* m_title = nullptr;    // a child
    engine::Node* m_content = nullptr;  // a child holding the tab's page
};
