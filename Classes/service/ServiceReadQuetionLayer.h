#pragma once
// A ticket's conversation, pushed over the ticket list: each entry with its
// heading ("你的提问:" or "客服回答:"), date and text, and a "查看图片"
// button on entries that carry pictures. Below: "追问" (the follow-up form),
// "返回" and a close button. An answered ticket not yet rated shows a
// rating panel instead of part of the conversation, and "返回" becomes
// "评价"; a rated one has no "追问".

#include <string>

#include "engine/nodes/Layer.h"

namespace engine {
class Array;
class Dictionary;
class HttpClient;
class HttpResponse;
class ScrollView;
class String;
}
class BaseButton;
class MessageRoutes;

class ServiceReadQuetionLayer : public engine::Layer {
public:
    static constexpr const char* kRefreshMsg = "SERVICE_READ_Q_LAYER_REFLESH_MSG";
    static constexpr const char* kRatingGroup = "ServiceReadQuetionLayer_Radion_Btn";
    enum ButtonId { kBackId = 0, kRateId = 1, kFollowUpId = 2 };
    // Rating buttons and the "ev" each sends.
    enum RatingButton { kDissatisfiedId = 0, kSoSoId = 1, kSatisfiedId = 2 };
    enum Rating { kSatisfied = 1, kSoSo = 2, kDissatisfied = 3 };

    static ServiceReadQuetionLayer* create();
    ~ServiceReadQuetionLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Takes the ticket ("type", "id", "ev", "status"), asks for its entries
    // and builds the buttons and, for an unrated answer, the rating panel.
    void showMsg(engine::Dictionary* ticket);
    // Also the observer of kRefreshMsg.
    void refleshServiceOrderDetailData(engine::Ref* notification = nullptr);
    void getServiceOrderDetailData(engine::HttpClient* client, engine::HttpResponse* response);
    void showServiceOrderDetailData();
    // A "查看图片" button: the download starts after a toast.
    void pressViewImageBtn(engine::Ref* button, unsigned int event);
    void delayedNet(float dt);
    void showComment();
    void pressCommentBtn(engine::Ref* button, unsigned int event);
    void showBadQuestionType(float dt);
    void pressQuestionTypeBtn(engine::Ref* row, unsigned int event);
    void sendServiceEvaluateQuestinData();
    void getServiceEvaluateQuestinData(engine::HttpClient* client, engine::HttpResponse* response);
    // Back (id 0), rate (1), follow-up (2).
    void pressBtn(engine::Ref* button, unsigned int event);

    engine::Array* getEntries() const { return m_entries; }
    engine::String* getWorkId() const { return m_workId; }
    int getType() const { return m_type; }
    int getRating() const { return m_rating; }
    int getReason() const { return m_reason; }
    bool hasRatingPanel() const { return m_ratingPanel; }
    engine::ScrollView* getConversation() const { return m_scroll; }
    const std::string& getPicturePath() const { return m_picturePath; }

    std::string typeName() const override { return "ServiceReadQuetionLayer"; }

private:
    static const MessageRoutes& routes();
    ServiceReadQuetionLayer() = default;
    // Back to the list under this page; this page goes.
    void close();

    engine::Size m_winSize;
    engine::Array* m_entries = nullptr;  // retained
    engine::String* m_workId = nullptr;  // retained
    int m_type = 0;
    int m_ev = 0;
    int m_rating = kSatisfied;
    int m_reason = 0;
    bool m_ratingPanel = false;
    engine::ScrollView* m_scroll = nullptr;  // a child
    std::string m_picturePath;
};
