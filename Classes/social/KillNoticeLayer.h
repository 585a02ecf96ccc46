#pragma once
// The kill banner: turns each feat push (10996: a kill streak or a rank
// taken) into a banner that slides across the top of the window, one at a
// time, in arrival order. The layer only listens; the banners go on the
// running scene above the hub, so they show over every screen.

#include <cstddef>
#include <string>

#include "engine/nodes/Layer.h"

namespace engine {
class Array;
class Dictionary;
}
class InputMessage;
class MessageRoutes;

class KillNoticeLayer : public engine::Layer {
public:
    static constexpr int kMsgKill = 10996;
    static constexpr int kBannerZ = 5;
    static constexpr float kMoveSeconds = 12.0f;
    static constexpr float kHiddenSeconds = 1.0f;
    // Banners still to come are kept up to this many, newest first dropped
    // last: the server may push faster than banners play.
    static constexpr std::size_t kQueueLimit = 100;

    static KillNoticeLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // 10996.
    void getKillMsg(InputMessage* msg);
    // Plays the banner of the first queued entry; nothing with an empty queue.
    void killAction();
    // The two ends of a banner: hidden when its text has passed, removed 1 s
    // later (then the next banner starts).
    void hideBg(engine::Node* banner);
    void removeBg(engine::Node* banner);

    bool isIdle() const { return m_idle; }
    std::size_t queuedCount() const;

    // Picture of a streak length and of a rank (first and closing picture).
    static std::string streakImage(int count);
    static std::string rankImage(int rank);
    static std::string rankClosingImage(int rank);

    std::string typeName() const override { return "KillNoticeLayer"; }
    ~KillNoticeLayer() override;

private:
    static const MessageRoutes& routes();
    KillNoticeLayer() = default;
    // Lays the pieces of one entry into content, left to right from x; the
    // x after the last piece.
    void layoutStreak(engine::Node* content, engine::Dictionary* entry, float x, float y);
    void layoutRank(engine::Node* content, engine::Dictionary* entry, float x, float y);

    engine::Array* m_queue = nullptr;  // retained, dictionaries of texts
    bool m_idle = true;
};
