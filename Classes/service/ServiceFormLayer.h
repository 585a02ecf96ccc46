#pragma once
// What the ticket form and the follow-up form share: the long text in a
// scrolling label inside a framed area, edited through an edit box that
// exists only while the player edits; the optional screenshot with its
// picture and view buttons; and the sending - a form post, or, with a
// screenshot, a multipart upload started kTransferDelay after a toast.
//
// The page takes touches at the screen priority without swallowing while
// it is on the scene. A tap inside the area opens the edit box (the label
// turns grey); a touch outside closes it (white again, first lines shown).

#include <string>

#include <json/json.h>

#include "base/TouchPriority.h"
#include "engine/nodes/Layer.h"
#include "engine/views/EditBoxDelegate.h"
#include "service/Service.h"

namespace engine {
class Dictionary;
class HttpClient;
class HttpResponse;
class Scale9Sprite;
}
class BaseButton;
class GameEditBox;
class VariableScrollLabel;

class ServiceFormLayer : public engine::Layer, public engine::EditBoxDelegate {
public:
    static constexpr int kTouchPriority = TouchPriority::kScreen;
    static constexpr int kMaxContentChars = 500;
    // A touch that moved this far (vertically) is a drag, not a tap.
    static constexpr float kTapSlop = 10;
    enum UploadButton { kPickPictureId = 0, kViewPictureId = 1 };

    ~ServiceFormLayer() override;

    // id 0 asks the shell for a screenshot; id 1 shows the chosen one.
    void pressUploadBtn(engine::Ref* button, unsigned int event);
    // A picked screenshot: remembered, with a view button.
    void selectPicCallBack(const std::string& path);
    // The delayed upload (one-shot timer).
    void delaySubmit(float dt);
    // The upload's reply text.
    void uploadPicCallBack(engine::Ref* reply, unsigned int event);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    void editBoxEditingDidBegin(engine::EditBox*) override {}
    void editBoxEditingDidEnd(engine::EditBox*) override {}
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox*) override {}

    engine::Scale9Sprite* getContentArea() const { return m_contentArea; }
    VariableScrollLabel* getContentLabel() const { return m_contentLabel; }
    GameEditBox* getContentEditBox() const { return m_contentBox; }
    BaseButton* getPictureButton() const { return m_pictureButton; }
    BaseButton* getViewButton() const { return m_viewButton; }
    const std::string& getPicturePath() const { return m_picturePath; }
    // The text written so far.
    std::string getContentText() const;
    bool isUploadPending() const { return m_pendingForm != nullptr; }

protected:
    ServiceFormLayer() = default;
    bool initForm();

    // The framed text area centred at centre; its edit box appears at
    // boxCentre.
    void buildContentArea(const engine::Point& centre, const engine::Point& boxCentre);
    // "上传截图:", the picture button and, later, the view button, at y.
    void buildPictureRow(float y);
    // Sends form to the site's path: uploaded after the delay under
    // lockId when a screenshot is chosen, else posted at once.
    void send(engine::Dictionary* form, int lockId);
    // The label and any edit box emptied, the screenshot dropped.
    void clearContentAndPicture();

    // The path of the post ("question/saveQuestion?").
    virtual const char* sitePath() const = 0;
    // Just before the delayed upload starts, and when its reply arrives.
    virtual void beforeUpload() {}
    virtual void afterUpload() {}
    // The outcome of a post or an upload.
    virtual void finishSend(Service::Reply kind, const Json::Value& reply) = 0;
    // A touch began at p (window coordinates), before the content area's
    // own handling.
    virtual void touchBeganAt(const engine::Point& p) {}

    // The form post's callback.
    void onFormReply(engine::HttpClient* client, engine::HttpResponse* response);

    engine::Size m_winSize;
    engine::Point m_centre;

private:
    void openContentBox();
    void closeContentBox();
    bool areaContains(const engine::Point& world) const;

    engine::Scale9Sprite* m_contentArea = nullptr;   // a child
    VariableScrollLabel* m_contentLabel = nullptr;   // a child
    GameEditBox* m_contentBox = nullptr;             // a child while editing
    engine::Point m_boxCentre;
    engine::Point m_touchStart;
    BaseButton* m_pictureButton = nullptr;           // a child
    BaseButton* m_viewButton = nullptr;              // a child while a screenshot is chosen
    float m_pictureRowY = 0;
    std::string m_picturePath;
    engine::Dictionary* m_pendingForm = nullptr;     // retained while an upload waits
};
