#pragma once
// One category bar of the FAQ accordion. A tap on a closed bar asks the
// site for the category's questions and unfolds them under the bar as
// rows; a tap on an open bar folds them away. Either way the bar then
// calls its callback with itself, and the page moves the bars below.
// Question rows call the second callback with themselves.

#include <string>

#include "engine/base/RefPtr.h"
#include "ui/BaseButton.h"

namespace engine {
class Dictionary;
class HttpClient;
class HttpResponse;
class String;
}

class ServiceFAQListBar : public BaseButton {
public:
    // The room one question row takes below the bar.
    static constexpr float kRowStep = 36.5f;

    static ServiceFAQListBar* create();
    ~ServiceFAQListBar() override;
    bool init() override;

    // The category's "name" as the caption; keeps its "Id".
    void showFAQData(engine::Dictionary* category);
    void setTouchEvent2(engine::Ref* target, engine::SEL_EventHandler callback);
    // Closed: asks for the questions. Open: folds them and calls back.
    void showMoreMsg();
    // Folds the questions without a callback.
    void hideMoreMsg();
    void refleshDetailListData();
    void getFAQDetailListData(engine::HttpClient* client, engine::HttpResponse* response);

    float getMoreInfoHeight() const { return m_moreHeight; }
    engine::String* getFAQId() const { return m_faqId; }
    engine::Point getCenterPoint() const;
    bool isOpen() const { return m_open; }
    engine::Node* getRowNode() const { return m_rows; }

    void runTouchEvent() override;

    std::string typeName() const override { return "ServiceFAQListBar"; }

private:
    ServiceFAQListBar() = default;
    // The visible list: touches outside it are not the bar's.
    engine::Rect listRect() const;

    engine::Size m_winSize;
    bool m_open = false;
    engine::RefPtr<engine::String> m_faqId;
    float m_moreHeight = 0;
    engine::Node* m_rows = nullptr;  // a child holding the question rows
    engine::Ref* m_rowTarget = nullptr;  // not retained: the page holds the bar
    engine::SEL_EventHandler m_rowCallback = nullptr;
};
