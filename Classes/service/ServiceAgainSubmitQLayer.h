#pragma once
// The follow-up form, pushed over a ticket's detail by "追问": the ticket's
// first question above, the follow-up text and an optional screenshot
// below. "追问" sends it; whatever the outcome the form pops itself and the
// detail asks for the ticket again. The back button pops it unsent.
//
// At most one form lives; getInstance() names it.

#include <string>

#include "engine/base/RefPtr.h"
#include "service/ServiceFormLayer.h"

namespace engine {
class String;
}

class ServiceAgainSubmitQLayer : public ServiceFormLayer {
public:
    enum ButtonId { kSendId = 0, kBackId = 1 };

    static ServiceAgainSubmitQLayer* create();
    static ServiceAgainSubmitQLayer* getInstance();
    ~ServiceAgainSubmitQLayer() override;
    bool init() override;

    // Lays the form out for the entry ("content", "create_time", "workId").
    void showQuestion(engine::Dictionary* entry);
    // id 0 sends the follow-up, id 1 closes the form.
    void pressBtn(engine::Ref* button, unsigned int event);

    engine::String* getWorkId() const { return m_workId; }

    std::string typeName() const override { return "ServiceAgainSubmitQLayer"; }

protected:
    const char* sitePath() const override { return "question/replyQuestion?"; }
    void beforeUpload() override;
    void finishSend(Service::Reply kind, const Json::Value& reply) override;

private:
    ServiceAgainSubmitQLayer() = default;
    // Back to the page under this one; this form goes.
    void close();

    static ServiceAgainSubmitQLayer* s_instance;
    engine::RefPtr<engine::String> m_workId;
};
