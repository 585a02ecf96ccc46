#pragma once
// The ticket form, the first page of the "提交问题" sub-tab: a title, a
// question type from the picker, the question and an optional screenshot.
// "提交" checks the fields in that order and sends the ticket; whatever the
// outcome, the form is cleared for the next ticket. The title box goes
// while the picture viewer is up and comes back with its text.
//
// At most one form lives; getInstance() names it (the picker of the shell
// delivers screenshots to it).

#include <string>

#include "service/ServiceFormLayer.h"

namespace engine {
class LabelTTF;
class String;
}

class MessageRoutes;

class ServiceSubmitFAQ : public ServiceFormLayer {
public:
    static ServiceSubmitFAQ* create();
    static ServiceSubmitFAQ* getInstance();
    ~ServiceSubmitFAQ() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void showInfo();
    // "提交".
    void pressBtn(engine::Ref* button, unsigned int event);
    // The picker's chosen row: the type and its name.
    void pressTTFBtn(engine::Ref* row, unsigned int event);
    void hideTitle(engine::Ref* notification = nullptr);
    void showTitle(engine::Ref* notification = nullptr);

    GameEditBox* getTitleBox() const { return m_titleBox; }
    engine::LabelTTF* getTypeLabel() const { return m_typeLabel; }
    engine::String* getTypeId() const { return m_typeId; }
    engine::String* getTypeName() const { return m_typeName; }

    std::string typeName() const override { return "ServiceSubmitFAQ"; }

protected:
    const char* sitePath() const override { return "question/saveQuestion?"; }
    void afterUpload() override;
    void finishSend(Service::Reply kind, const Json::Value& reply) override;
    void touchBeganAt(const engine::Point& p) override;

private:
    static const MessageRoutes& routes();
    ServiceSubmitFAQ() = default;
    void buildTitleBox(const std::string& text);
    void removeTitleBox();
    void setType(engine::String* id, engine::String* name);

    static ServiceSubmitFAQ* s_instance;
    GameEditBox* m_titleBox = nullptr;      // a child, null while removed
    std::string m_titleText;                // kept while the box is away
    engine::Node* m_typeField = nullptr;    // a child
    engine::LabelTTF* m_typeLabel = nullptr;  // a child
    engine::String* m_typeId = nullptr;     // retained
    engine::String* m_typeName = nullptr;   // retained
};
