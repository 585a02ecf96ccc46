#pragma once
// The notice board shown when the player enters the game: the notes of the
// current version, the announcements and the picture banners, which lead to
// a feature of the game. The banner pictures are fetched first (see
// NoticeIMGDownload); the board lays itself out when its own downloader
// posts its results, once. Every jump closes the board.
//
// Opened on the hub with MainMenuLayer::addLayer(board, false) by the head
// bar's 10997 handler while no guide step is active (showReply); another
// 10997 while a board is in the scene shows its content in that board, so
// a burst of them leaves one board with one download at a time. It claims
// every touch at -127 while it is in the scene.

#include <string>

#include <json/json.h>

#include "base/GameLayer.h"
#include "base/TouchPriority.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"

namespace engine {
class ScrollView;
}
class InputMessage;
class MessageRoutes;
class NoticeIMGDownload;

class NoticeNewLayer : public GameLayer {
public:
    static constexpr int kTouchPriority = TouchPriority::kScreen;
    static constexpr float kViewWidth = 245;
    static constexpr float kViewHeight = 352;

    // message: the 10997 reply (its "m" is kept).
    static NoticeNewLayer* create(InputMessage* message);
    // Opens a board of the reply on the hub, or, while a board is in the
    // scene, replaces that board's content with the reply's (its unfinished
    // banner downloads dropped).
    static void showReply(InputMessage* message);
    ~NoticeNewLayer() override;

    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;

    // "NoticeIMGDownload": lays the board out from its own downloader's results.
    void waitNoticeIMGDownloadMsg(engine::Ref* results);
    // A banner: its id is the jump; the board closes after every jump.
    void jumpToLayer(engine::Ref* sender, unsigned int event);
    void close(engine::Ref* sender = nullptr, unsigned int event = 0);

    // The log text of a jump; null outside 0..23.
    static const char* jumpLogText(int jumpType);

    bool isLaidOut() const { return m_laidOut; }
    engine::ScrollView* getScrollView() const { return m_scrollView; }
    engine::Node* getContainer() const { return m_container; }
    float getRunningHeight() const { return m_runningHeight; }
    const Json::Value& getMessage() const { return m_message; }

    std::string typeName() const override { return "NoticeNewLayer"; }

private:
    static const MessageRoutes& routes();
    NoticeNewLayer() = default;
    bool initWithMessage(InputMessage* message);
    // Keeps the reply's "m" and fetches its pictures with the running
    // downloader, or a new one when it has ended.
    bool startDownloads(InputMessage* message);
    void layoutNotes();
    void layoutAnnouncement(const Json::Value& activity);
    void layoutBanner(engine::Dictionary* result);
    // The picture of a result: its file when it loads, else the error picture.
    static std::string bannerImage(const std::string& path);

    engine::Node* m_container = nullptr;      // a child of the scroll view
    engine::ScrollView* m_scrollView = nullptr;  // a child
    float m_runningHeight = 0;
    Json::Value m_message;
    engine::RefPtr<engine::Array> m_results;  // what this board's downloader posts
    engine::RefPtr<NoticeIMGDownload> m_loader;  // a child until its downloads end
    bool m_laidOut = false;

    // The board in the scene, or null.
    static NoticeNewLayer* s_shown;
};
