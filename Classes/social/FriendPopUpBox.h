#pragma once
// The friend dialog of the friends screen, on the running scene at z 5, one
// page at a time: page 0 the actions ("留  言", "删  除"), page 1 the delete
// confirmation, page 2 a short message to the friend (the tap-to-edit
// field), page 3 a plain "发送成功!" notice. The dialog reports what the
// player chose by notifications the friends screen observes; a page change
// opens a new dialog for the same player and closes this one.

#include <string>

#include "base/BaseDialogLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"

class TapEditField;

class FriendPopUpBox : public BaseDialogLayer {
public:
    static constexpr const char* kAddFriendMsg = "FRIEND_POPUP_BOX_ADD_FRIEND_MSG";
    static constexpr const char* kDeleteFriendMsg = "FRIEND_POPUP_BOX_DELETE_FRIEND_MSG";
    static constexpr const char* kMessageMsg = "FRIEND_POPUP_BOX_MESSAGE_MSG";
    static constexpr const char* kHint = "请输入邮件内容(最多500字)";
    static constexpr int kSceneZ = 5;

    enum Page { kActions = 0, kDeleteConfirm = 1, kMessage = 2, kSent = 3 };
    enum ButtonId { kLeaveMessage = 0, kDelete = 2, kSend = 3, kConfirm = 4, kCancel = 5 };

    static FriendPopUpBox* create();
    bool init() override;

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    void setPlayerID(int id) { m_playerId = id; }
    int getPlayerID() const { return m_playerId; }
    void setPlayerName(const std::string& name);
    std::string getPlayerName() const;
    void addPage(int page);
    // Every page button.
    void pressBtn(engine::Ref* sender, unsigned int event);

    // A new dialog for the player on the running scene at z 5, on a page.
    static FriendPopUpBox* open(int playerId, const std::string& name, int page);

    TapEditField* getField() const { return m_field; }

    std::string typeName() const override { return "FriendPopUpBox"; }

private:
    FriendPopUpBox() = default;
    BaseButton* addPageButton(const char* text, int id, float x, float y);
    void send();

    int m_playerId = -1;
    engine::RefPtr<engine::String> m_playerName;
    TapEditField* m_field = nullptr;         // a child on the message page
};
